#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "orvid/AppEnvironment.h"

namespace fw {
class AssetManager;
class Texture;
}  // namespace fw

namespace zindo {
class AnalyticsTracker;
}

namespace zindo::orvid {

class Main;

// The bootstrap: sizes the logical stage from the screen, makes the asset manager and fills its first
// queue, takes the splash picture, makes the framework's root (Main) and starts it, then listens to the
// application's lifecycle and its uncaught errors. It lives as long as the application.
class ZindohopOrvid {
public:
    explicit ZindohopOrvid(AppEnvironment environment);
    virtual ~ZindohopOrvid();
    ZindohopOrvid(const ZindohopOrvid&) = delete;
    ZindohopOrvid& operator=(const ZindohopOrvid&) = delete;

    const std::shared_ptr<Main>& root() const { return root_; }
    int textureScale() const { return textureScale_; }
    // Whether the sound engine was muted at the last deactivation.
    bool soundEnginePreviousState() const { return soundEnginePreviousState_; }

    // The application's lifecycle (the engine's signals call them).
    void onActivate();
    void onDeactivate();
    // The one handler of every error no code caught: logged as "id:... msg:... stack:...".
    void onUncaughtError(const std::string& where, std::exception_ptr error);

    // The texture scale for a screen: 1 up to 480 pixels wide, else 2.
    static int textureScaleFor(int screenWidthPx);
    // The name the uncaught-error handler logs an error under.
    static std::string uncaughtErrorName(std::exception_ptr error);

protected:
    struct DeferBoot {};
    // For the entry class: its own first step runs before boot().
    ZindohopOrvid(AppEnvironment environment, DeferBoot);
    void boot();
    void record(const std::string& step) const;
    const AppEnvironment& environment() const { return env_; }

private:
    // Queues the fonts of the folder that the language can draw: never another language's large faces.
    static void enqueueFonts(fw::AssetManager& assets, const std::filesystem::path& folder,
                             const std::string& language);
    void fillFirstQueue(fw::AssetManager& assets) const;

    AppEnvironment env_;
    std::shared_ptr<Main> root_;
    std::shared_ptr<AnalyticsTracker> tracker_;
    int textureScale_ = 1;
    bool soundEnginePreviousState_ = false;
    bool deactivated_ = false;
    bool booted_ = false;
};

}  // namespace zindo::orvid
