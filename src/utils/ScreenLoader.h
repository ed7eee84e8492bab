#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/DelayedCallHandle.h"

namespace fw {
class AssetManager;
class DisplayObject;
class Event;
class Juggler;
class ScreenNavigator;
}  // namespace fw

namespace zindo {

class ILoading;
class ISoundManager;

// Switches screens with their assets. The manifest gives, per screen id, the ordered group of atlases,
// single textures, sounds and music the screen needs. A switch unloads what the next screen does not
// need, shows the loader screen, loads what is missing (its progress on the loader screen), waits
// delayBeforeScreen on the framework's clock, registers the new sounds with the sound manager and shows
// the next screen. Screens never call it: they dispatch an event whose type is the next screen's id,
// which their navigator items route to loadScreen.
class ScreenLoader {
    struct Token {};

public:
    using Callback = std::function<void()>;

    static ScreenLoader& instance();
    // Only instance() makes the loader; another construction throws
    // "Instantiation failed: Use ScreenLoader.instance instead of new."
    explicit ScreenLoader(Token);
    ~ScreenLoader();
    ScreenLoader(const ScreenLoader&) = delete;
    ScreenLoader& operator=(const ScreenLoader&) = delete;

    // Settings (public fields in the manner of a plain record).
    bool active = true;
    double delayBeforeScreen = 0.4;
    std::string loaderScreenID;
    ISoundManager* soundManager = nullptr;
    std::optional<std::string> globalAssetsPath;
    std::string soundAssetsPath = "audio";
    std::string textureAssetsPath = "textures";
    std::string textureAtlasAssetsPath = "textures";
    int scaleFactor = 1;

    // The application folder that relative asset paths are read from; empty: the platform offers none.
    void setApplicationFolder(std::filesystem::path folder) { applicationFolder_ = std::move(folder); }
    // The framework's main clock, which carries the wait before a screen.
    void setJuggler(fw::Juggler* juggler) { juggler_ = juggler; }

    void init(std::shared_ptr<fw::ScreenNavigator> navigator, std::shared_ptr<fw::AssetManager> assetManager,
              const nlohmann::json& assetsByScreen, const std::string& loaderScreen = "",
              Callback onLoadProgressCallback = {}, Callback onLoadCompleteCallback = {});

    // Switches to the screen named by the event's type.
    void loadScreen(const fw::Event& e);
    // Switches to the screen of that id. Throws "No screen to load" for an empty id.
    void loadScreen(const std::string& screenToShow);

    void addAssetForScreen(const std::string& screenID, const nlohmann::json& asset);
    void removeAssetForScreen(const std::string& screenID, const std::string& assetName);
    void setAssetsForScreen(const std::string& screenID, const nlohmann::json& assetsForScreen);
    void unloadScreen(const std::string& screenToUnload);
    void unloadLastLoadedScreen();

    const std::optional<std::string>& lastLoadedScreen() const { return lastLoadedScreen_; }
    const std::optional<std::string>& lastUnloadedScreen() const { return lastUnloadedScreen_; }
    void onLoadProgress(Callback callback) { onLoadProgressCallback_ = std::move(callback); }
    void onLoadComplete(Callback callback) { onLoadCompleteCallback_ = std::move(callback); }
    const nlohmann::json& assetsByScreen() const { return assetsByScreen_; }
    // True from the start of a load until its screen is shown.
    bool isLoading() const { return loading_; }

    // The file path of an entry (with the extension given) as the loader reads it.
    std::string soundPath(const nlohmann::json& entry) const;
    std::vector<std::string> atlasPaths(const nlohmann::json& entry) const;
    std::string texturePath(const nlohmann::json& entry) const;

    // The entry's name in the asset manager (after the last "/") and its sound tag (family rule).
    static std::string assetName(const nlohmann::json& entry);
    static std::string soundTag(const nlohmann::json& entry);
    // Whether a family entry is a further variant (its name ends in a digit other than "1").
    static bool isFurtherVariant(const nlohmann::json& entry);

    // Back to a loader that was never initialised (the application's end, tests).
    void reset();

private:
    static bool isSoundEntry(const nlohmann::json& entry);
    static bool isAtlasEntry(const nlohmann::json& entry);
    const nlohmann::json* group(const std::string& id) const;
    std::vector<nlohmann::json> difference(const nlohmann::json* from, const nlohmann::json* other) const;
    void unload(const std::vector<nlohmann::json>* list);
    void registerSounds();
    void showScreen(const std::string& id);
    std::string resolve(const std::string& path) const;
    std::string extensionOf(const nlohmann::json& entry) const;
    void onProgress(double ratio);
    void complete();
    ILoading* loaderScreen() const;

    std::shared_ptr<fw::ScreenNavigator> navigator_;
    std::shared_ptr<fw::AssetManager> assetManager_;
    nlohmann::json assetsByScreen_ = nlohmann::json::object();
    Callback onLoadProgressCallback_;
    Callback onLoadCompleteCallback_;
    std::weak_ptr<fw::DisplayObject> loaderScreen_;
    std::optional<std::string> lastLoadedScreen_;
    std::optional<std::string> lastUnloadedScreen_;
    std::filesystem::path applicationFolder_;
    fw::Juggler* juggler_ = nullptr;
    fw::DelayedCallHandle pendingShow_;
    bool loading_ = false;
};

}  // namespace zindo
