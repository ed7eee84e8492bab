#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "orvid/AppEnvironment.h"
#include "platform/core/AliveToken.h"
#include "platform/core/DelayedCallHandle.h"
#include "platform/display/Sprite.h"

namespace fw {
class AssetManager;
class ScreenNavigator;
class Texture;
}  // namespace fw

namespace zindo {
class FitScreenImage;
class ProgressBar;
}  // namespace zindo

namespace zindo::orvid {

class ZindoDataManager;
class NotificationManager;
class OrvidShopHost;

// The root object of the display framework: it owns the progress store, starts the services in their
// fixed order, registers the screens, loads the first queue behind the splash and a progress bar and
// shows the title screen.
class Main : public fw::Sprite {
public:
    static inline const std::string TITLE_SCREEN = "title";
    static inline const std::string MAP_SCREEN = "map";
    static inline const std::string GAME_SCREEN = "game";
    static inline const std::string LOADER_SCREEN = "loader";

    // Makes the progress store (rebuilt from local storage) and takes the version label.
    explicit Main(AppEnvironment environment);
    ~Main() override;

    // The one progress store; throws while no root exists.
    static ZindoDataManager& dataManager();
    static bool hasDataManager();
    static const std::shared_ptr<fw::ScreenNavigator>& navigator();
    static const std::shared_ptr<fw::AssetManager>& assets();
    // The platform services of the root now running (nullptr while there is none); the screens take
    // the dialogs, the game service, the rate prompt and the randomness from here.
    static const AppEnvironment* runningEnvironment();
    // The root now running, or nullptr.
    static Main* running();
    // The same as runningEnvironment().
    static const AppEnvironment* appEnvironment();

    // Called once by the bootstrap with the splash texture and the asset manager whose first queue is
    // filled.
    void start(std::shared_ptr<fw::Texture> background, std::shared_ptr<fw::AssetManager> assets);
    // Shows the title screen and starts the local reminders, once the first queue has been handled.
    void displayGame();

    bool isAssetsLoaded() const { return isAssetsLoaded_; }
    // The view port's width in pixels over the stage width in points.
    double contentScale() const;
    ProgressBar* progressBar() const { return progressBar_.get(); }
    FitScreenImage* backgroundImage() const { return backgroundImg_.get(); }
    NotificationManager* notificationManager() const { return notifications_; }
    // The alert that tells the player, once, that progress could not be saved.
    static constexpr int SAVE_FAILED_ALERT = 121;
    // Saves the player's progress once more when the last save failed; false when it is still not on
    // disk, with the reason in `why`. The application asks at exit.
    static bool writeUnsavedProgress(std::string& why);
    // The manifest as the screen loader got it (after the _2x groups were appended).
    static nlohmann::json readManifest(const std::filesystem::path& appFolder, bool appendHighDefinition);

    void dispose() override;

protected:
    virtual void initScreens();
    void record(const std::string& step) const;
    const AppEnvironment& environment() const { return env_; }

private:
    void assetsLoaded();
    // False (after telling the environment) when the first queue left out something the title needs.
    bool firstQueueUsable();
    // The first screen cannot show: tells the environment's onFatalError, else throws.
    void fail(const std::string& message);
    // The shop table over the advertising, the dialogs and the reminders, and the shop buttons' clock.
    void startShop();
    void stopShop();
    // The developer switch's popup over the title.
    void showDeveloperPopup();
    void onSaveFailed(const std::string& why);
    void tellUnsavedProgress();
    void logRecoveryReport();

    AppEnvironment env_;
    fw::AliveToken alive_;
    std::shared_ptr<fw::Texture> background_;
    std::shared_ptr<FitScreenImage> backgroundImg_;
    std::shared_ptr<ProgressBar> progressBar_;
    NotificationManager* notifications_ = nullptr;  // the registered instance
    std::unique_ptr<OrvidShopHost> shopHost_;
    fw::DelayedCallHandle loadedCall_;
    std::shared_ptr<fw::DisplayObject> developerPopup_;
    bool isAssetsLoaded_ = false;
    bool ownsAchievements_ = false;
    bool ownsNotifications_ = false;
    bool toldUnsaved_ = false;
    bool recoveryLogged_ = false;
    bool ownsRankingSource_ = false;
};

}  // namespace zindo::orvid
