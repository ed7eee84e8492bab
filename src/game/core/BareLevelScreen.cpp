#include "game/core/BareLevelScreen.h"

#include <fstream>
#include <stdexcept>

#include "game/core/level/LevelGenerator.h"
#include "game/core/level/LevelInfo.h"
#include "game/events/LevelEvent.h"
#include "platform/display/Quad.h"

namespace zindo {

BareLevelScreen::BareLevelScreen(const std::filesystem::path& appFolder,
                                 const std::filesystem::path& levelFile, std::uint64_t seed,
                                 double stageWidth, double stageHeight, double frameRate,
                                 IBackgroundSource* planes)
    : _assets(1.0), _random(seed), _stageWidth(stageWidth), _stageHeight(stageHeight) {
    std::ifstream in(levelFile);
    if (!in) {
        throw std::runtime_error("cannot read the level file " + levelFile.string());
    }
    try {
        _level = LevelGenerator::generateLevelInfo(nlohmann::json::parse(in));
    } catch (const std::exception& error) {
        throw std::runtime_error(levelFile.string() + ": " + error.what());
    }
    bool queued = false;
    for (const auto& folder : {appFolder / "textures" / "1x", appFolder / "fonts" / "1x"}) {
        if (std::filesystem::is_directory(folder)) {
            _assets.enqueue(folder.string());
            queued = true;
        }
    }
    if (queued) {
        _assets.loadQueueNow();
    }
    _art = std::make_unique<AssetGameArt>(_assets);
    _placeholderArt = std::make_unique<PlaceholderGameArt>(_assets, *_art);
    _context.random = &_random;
    _context.art = _placeholderArt.get();
    _context.sound = &_sound;
    _context.services = &_services;
    _context.stageWidth = stageWidth;
    _context.stageHeight = stageHeight;
    _controller = std::make_shared<GameController>(_context, planes ? *planes : *this, frameRate);
    addChild(_controller);
    const auto again = [this] { _restartPending = true; };
    fw::listen(*_controller, GameController::STATUS_WIN, fw::ListenerKey(this, "win"), again);
    fw::listen(*_controller, LevelEvent::ASK_REVIVE, fw::ListenerKey(this, "dead"), again);
    // A death or a win is answered between frames, once the physics step that caused it is over.
    addEventListener(fw::Event::ENTER_FRAME, fw::ListenerKey(this, "restart"), [this](fw::Event&) {
        if (_restartPending) {
            restart();
        }
    });
}

BareLevelScreen::~BareLevelScreen() {
    if (_controller) {
        _controller->destroy();
    }
}

void BareLevelScreen::start() {
    auto run = _level->copy();
    run->updateCheckPointInfo(std::vector<std::int32_t>(9, -1));
    run->updateDiamandPosition(_random, 0);
    _controller->startLevel(run);
    // A clear pane takes the touches that no picture of the level takes (the stage's colour is the sky, and
    // a pane of alpha 0 costs nothing to draw).
    auto pane = std::make_shared<fw::Quad>(_stageWidth, _stageHeight, 0xFFFFFF);
    pane->setAlpha(0);
    _controller->addChildAt(pane, 0);
    _controller->resumeGame();
}

void BareLevelScreen::restart() {
    _restartPending = false;
    _controller->clean();
    _controller->removeChildren(0, -1, true);
    start();
}

}  // namespace zindo
