#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace fw {
class Advertising;
class Analytics;
class AudioDevice;
class Device;
class Engine;
class GameServices;
class HttpClient;
class LocalStorage;
class NativeDialogs;
class NotificationService;
class PushNotifications;
class Random;
class SocialNetwork;
class TimeSource;
class UrlOpener;
}  // namespace fw

namespace zindo::orvid {

class StartUpJournal;

// What the application hands the bootstrap: the engine, the device facts, the baked application
// folder, storage, clocks, randomness and the platform services (the local stand-ins, or fakes in
// tests). Every pointer must outlive the application's root; a missing service is skipped the way a
// device without it would be.
struct AppEnvironment {
    fw::Engine* engine = nullptr;
    fw::Device* device = nullptr;
    std::filesystem::path appFolder;
    std::shared_ptr<fw::LocalStorage> storage;
    fw::TimeSource* time = nullptr;
    fw::Random* random = nullptr;
    fw::AudioDevice* audio = nullptr;
    fw::GameServices* games = nullptr;
    fw::SocialNetwork* social = nullptr;
    // The network client (the friends' pictures).
    fw::HttpClient* http = nullptr;
    fw::Advertising* ads = nullptr;
    // Alerts (the shop's): drawn by the platform's panel presenter.
    fw::NativeDialogs* dialogs = nullptr;
    // Where addresses open (share links, store pages, partner apps): the browser, or a recording opener in
    // headless runs.
    fw::UrlOpener* urlOpener = nullptr;
    fw::PushNotifications* push = nullptr;
    fw::NotificationService* notifications = nullptr;
    fw::Analytics* analytics = nullptr;
    // A developer switch: the popup laid over the title once it shows ("nubo", "ranking"; empty: none).
    std::string developerPopup;
    // Developer switch: a social login starts over the title once it shows.
    bool startSocialLogin = false;
    // The application descriptor's version label.
    std::string version = "1.0.0";
    // Assets handed over per frame while loading (0: as many as the frame budget allows); reproducible
    // runs fix it.
    int assetsPerUpdate = 0;
    StartUpJournal* journal = nullptr;
    // Told of every uncaught error after it has been logged (the application counts them).
    std::function<void(const std::string& where, const std::string& description)> onUncaughtError;
    // Told when the first screen cannot show (a required asset is missing or unreadable): the program
    // says so and ends. Without it, the failure is thrown.
    std::function<void(const std::string& message)> onFatalError;
};

}  // namespace zindo::orvid
