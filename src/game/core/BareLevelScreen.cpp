#include "game/core/BareLevelScreen.h"

#include <fstream>
#include <stdexcept>

#include "game/core/level/LevelGenerator.h"
#include "game/core/level/LevelInfo.h"
#include "game/events/LevelEvent.h"
#include "platform/core/JsonText.h"
#include "platform/display/Quad.h"

namespace zindo {

BareLevelScreen::BareLevelScreen(const std::filesystem::path& appFolder,
                                 const std::filesystem::path& levelFile, std::uint64_t seed,
                                 double stageWidth, double stageHeight, double frameRate,
                                 IBackgroundSource* planes)
    : assets_(1.0), random_(seed), stageWidth_(stageWidth), stageHeight_(stageHeight) {
    std::ifstream in(levelFile);
    if (!in) {
        throw std::runtime_error("cannot read the level file " + levelFile.string());
    }
    try {
        level_ = LevelGenerator::generateLevelInfo(fw::JsonText::parse(in, levelFile.string()));
    } catch (const std::exception& error) {
        throw std::runtime_error(levelFile.string() + ": " + error.what());
    }
    bool queued = false;
    for (const auto& folder : {appFolder / "textures" / "1x", appFolder / "fonts" / "1x"}) {
        if (std::filesystem::is_directory(folder)) {
            assets_.enqueue(folder.string());
            queued = true;
        }
    }
    if (queued) {
        assets_.loadQueueNow();
    }
    art_ = std::make_unique<AssetGameArt>(assets_);
    placeholderArt_ = std::make_unique<PlaceholderGameArt>(assets_, *art_);
    context_.random = &random_;
    context_.art = placeholderArt_.get();
    context_.sound = &sound_;
    context_.services = &services_;
    context_.stageWidth = stageWidth;
    context_.stageHeight = stageHeight;
    controller_ = std::make_shared<GameController>(context_, planes ? *planes : *this, frameRate);
    addChild(controller_);
    const auto again = [this] { restartPending_ = true; };
    fw::listen(*controller_, GameController::STATUS_WIN, fw::ListenerKey(this, "win"), again);
    fw::listen(*controller_, LevelEvent::ASK_REVIVE, fw::ListenerKey(this, "dead"), again);
    // A death or a win is answered between frames, once the physics step that caused it is over.
    addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "restart"), [this](fw::Event&) {
        if (restartPending_) {
            restart();
        }
    });
}

BareLevelScreen::~BareLevelScreen() {
    if (controller_) {
        controller_->destroy();
    }
}

void BareLevelScreen::start() {
    auto run = level_->copy();
    run->updateCheckPointInfo(std::vector<std::int32_t>(9, -1));
    run->updateDiamandPosition(random_, 0);
    controller_->startLevel(run);
    // A clear pane takes the touches that no picture of the level takes (the stage's colour is the sky, and
    // a pane of alpha 0 costs nothing to draw).
    auto pane = std::make_shared<fw::Quad>(stageWidth_, stageHeight_, 0xFFFFFF);
    pane->setAlpha(0);
    controller_->addChildAt(pane, 0);
    controller_->resumeGame();
}

void BareLevelScreen::restart() {
    restartPending_ = false;
    controller_->clean();
    controller_->removeChildren(0, -1, true);
    start();
}

}  // namespace zindo
