#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "orvid/AppEnvironment.h"
#include "platform/core/AliveToken.h"
#include "platform/core/DelayedCallHandle.h"
#include "platform/display/Sprite.h"

namespace fw {
class AssetManager;
class Juggler;
class Random;
class ScreenNavigator;
class Texture;
}  // namespace fw

namespace zindo {
class FitScreenImage;
class ProgressBar;
}  // namespace zindo

namespace zindo::story {

class User;

// The root of the story mode: starts the services the story mode uses, builds the story user store and
// the model, restores the current world and level, registers the six story screens with the navigator,
// loads the first queue behind the splash and a progress bar, and shows the title. Every later switch
// goes through the screen loader with the loader screen in between.
//
// One root a process: the running root is reachable through getInstance(); it hands the screens its
// clock, random generator and content scale through StoryContext.
class Main : public fw::Sprite {
public:
    static inline const std::string TITLE_SCREEN = "title";
    static inline const std::string WORLD_SCREEN = "world";
    static inline const std::string LEVEL_SCREEN = "level";
    static inline const std::string GAME_SCREEN = "game";
    static inline const std::string LOADER_SCREEN = "loader";
    static inline const std::string COMICS_SCREEN = "comics";
    static inline const std::string MANIFEST_FILE = "data/manifest_story.json";
    static constexpr double VEIL_ALPHA = 0.9;

    // Throws when another story root exists already.
    explicit Main(orvid::AppEnvironment environment);
    ~Main() override;

    static Main* getInstance();
    static const std::shared_ptr<fw::ScreenNavigator>& navigator();

    // Called once by the bootstrap with the splash texture and the asset manager whose first queue is
    // enqueued but not loaded.
    void start(std::shared_ptr<fw::Texture> background, std::shared_ptr<fw::AssetManager> assets);
    // Once the first assets are in: removes the splash and the bar and shows the title; before, nothing.
    void displayGame();

    User* user() const { return user_.get(); }
    const std::string& versionNumber() const { return env_.version; }
    const orvid::AppEnvironment& environment() const { return env_; }
    bool isAssetsLoaded() const { return isAssetsLoaded_; }
    ProgressBar* progressBar() const { return progressBar_.get(); }

    // The story manifest: groups by screen id; with `appendHighDefinition` each of the five groups gets
    // its "_2x" group appended (which must then exist). Throws naming the file when it is unreadable,
    // not an object of lists, or lacks a group.
    static nlohmann::json readManifest(const std::filesystem::path& appFolder, bool appendHighDefinition);
    static nlohmann::json parseManifest(const std::string& text, const std::string& origin,
                                        bool appendHighDefinition);

    // A developer switch: the level "W-L" opened at once instead of the title (empty: the title).
    static void setStoryLevel(std::string worldAndLevel) { storyLevel() = std::move(worldAndLevel); }
    static std::string& storyLevel() {
        static std::string level;
        return level;
    }

    void dispose() override;

private:
    void initScreens();
    void assetsLoaded();
    // The developer switch --story-level: sets the current world and level and opens the level screen;
    // false (the title shows) when the level does not exist.
    bool openStoryLevel(const std::string& worldAndLevel);

    orvid::AppEnvironment env_;
    fw::AliveToken alive_;
    std::unique_ptr<User> user_;
    std::shared_ptr<fw::Texture> background_;
    std::shared_ptr<FitScreenImage> backgroundImg_;
    std::shared_ptr<ProgressBar> progressBar_;
    fw::DelayedCallHandle loadedCall_;
    bool isAssetsLoaded_ = false;
};

}  // namespace zindo::story
