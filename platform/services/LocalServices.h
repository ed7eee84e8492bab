#pragma once

#include <filesystem>
#include <memory>

#include "platform/services/JsonlAnalytics.h"
#include "platform/services/LocalAdvertising.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/LocalNativeDialogs.h"
#include "platform/services/LocalNotificationService.h"
#include "platform/services/LocalPushNotifications.h"
#include "platform/services/LocalRatePrompt.h"
#include "platform/services/LocalSocialNetwork.h"

namespace fw {

class HttpClient;
class LocalStorage;
class TimeSource;
class UrlOpener;

// Every local stand-in, wired together for an offline game: one script (the --services file), one loop,
// the storage folder for their state, analytics.jsonl in the data folder, pictures served through the
// HTTP client, addresses opened through the URL opener. Storage, opener and HTTP client may be absent
// (tests); all given objects must outlive this one.
class LocalServices {
public:
    LocalServices(MainLoop& loop, TimeSource& time, std::shared_ptr<ServiceScript> script,
                  LocalStorage* storage, UrlOpener* opener, HttpClient* http,
                  const std::filesystem::path& dataFolder);

    LocalNativeDialogs& dialogs() { return dialogs_; }
    LocalSocialNetwork& social() { return social_; }
    LocalGameServices& games() { return games_; }
    LocalAdvertising& ads() { return ads_; }
    LocalPushNotifications& push() { return push_; }
    JsonlAnalytics& analytics() { return analytics_; }
    LocalNotificationService& notifications() { return notifications_; }
    ServiceScript& script() { return *script_; }

    // The script of a --services file, or the defaults when no file is given.
    static std::shared_ptr<ServiceScript> loadScript(const std::filesystem::path& file);

private:
    std::shared_ptr<ServiceScript> script_;
    LocalNativeDialogs dialogs_;  // first: the rate prompt of the game service uses it
    LocalSocialNetwork social_;
    LocalGameServices games_;
    LocalAdvertising ads_;
    LocalPushNotifications push_;
    JsonlAnalytics analytics_;
    LocalNotificationService notifications_;
};

}  // namespace fw
