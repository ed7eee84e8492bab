#include "game/core/BareLevelScreen.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/core/level/LevelGenerator.h"
#include "game/core/level/LevelInfo.h"
#include "game/core/physics/Player.h"
#include "game/events/LevelEvent.h"
#include "game/obstacle/wheel/AWheel.h"
#include "platform/core/Int32.h"
#include "platform/display/Quad.h"
#include "platform/log/LogChannel.h"

namespace zindo {

namespace {
const fw::LogChannel& channel() {
    static const fw::LogChannel log("BareLevelScreen");
    return log;
}
}  // namespace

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
        level_ = LevelGenerator::generateLevelInfo(nlohmann::json::parse(in));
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
    // What happens in the run is told in the log, so that a scripted run can be followed from outside.
    fw::listen(*controller_, GameController::STATUS_WIN, fw::ListenerKey(this, "win"), [this] {
        channel().info("the hero won: the level starts again");
        restartPending_ = true;
    });
    fw::listen(*controller_, LevelEvent::ASK_REVIVE, fw::ListenerKey(this, "dead"), [this] {
        const auto hero = controller_->getHero();
        const auto where = hero ? hero->getPosition() : fw::Point();
        channel().info("the hero died at x " + std::to_string(fw::toInt32(where.x)) + ", y " +
                       std::to_string(fw::toInt32(where.y)) + ": the level starts again");
        restartPending_ = true;
    });
    fw::listen(
        *controller_, Player::STATUS_CHECK_POINT, fw::ListenerKey(this, "checkPoint"),
        [](const Player::WheelPtr& wheel) {
            channel().info("the hero reached " + (wheel ? wheel->getName() : std::string("a checkpoint")));
        });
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

const nlohmann::json& BareLevelScreen::getBackground() {
    static const nlohmann::json none = nlohmann::json::array();
    return none;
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
