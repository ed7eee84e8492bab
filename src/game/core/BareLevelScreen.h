#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/core/AssetGameArt.h"
#include "game/core/BareCoreServices.h"
#include "game/core/CoreContext.h"
#include "game/core/GameController.h"
#include "game/core/IBackgroundSource.h"
#include "game/core/PlaceholderGameArt.h"
#include "game/core/SilentSoundPlayer.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Random.h"
#include "platform/display/Sprite.h"

namespace zindo {

class LevelInfo;

// A level file played on a bare screen, for the developer switch --play-level: the game core alone, over
// a plain sky, with the game's textures, no sound and no saved progress. A tap jumps; a death or a win
// starts the level again.
class BareLevelScreen : public fw::Sprite, public IBackgroundSource {
public:
    // Reads the level file (errors name it) and the textures of `appFolder`. The backdrop planes come from
    // `planes` when given (it must outlive the screen), else the sky stays plain.
    BareLevelScreen(const std::filesystem::path& appFolder, const std::filesystem::path& levelFile,
                    std::uint64_t seed, double stageWidth, double stageHeight, double frameRate,
                    IBackgroundSource* planes = nullptr);
    ~BareLevelScreen() override;

    // The files the screen queues for a level: the atlases of the front end's game screen, the fonts of
    // the game's texts and the pictures of the backdrop's planes (`planes` may be null: a plain sky).
    static std::vector<std::filesystem::path> levelFiles(const std::filesystem::path& appFolder,
                                                         IBackgroundSource* planes);

    // Starts the first run.
    void start();
    // No planes: the sky stays plain.
    const nlohmann::json& getBackground() override;
    GameController& controller() { return *controller_; }
    const PlaceholderGameArt& art() const { return *placeholderArt_; }

private:
    void restart();

    fw::AssetManager assets_;
    std::unique_ptr<AssetGameArt> art_;
    std::unique_ptr<PlaceholderGameArt> placeholderArt_;
    fw::Random random_;
    SilentSoundPlayer sound_;
    BareCoreServices services_;
    CoreContext context_;
    std::shared_ptr<LevelInfo> level_;
    std::shared_ptr<GameController> controller_;
    double stageWidth_;
    double stageHeight_;
    bool restartPending_ = false;
};

}  // namespace zindo
