#include "support/level/LevelRun.h"

#include "game/core/physics/Player.h"
#include "game/obstacle/AObstacle.h"
#include "game/obstacle/wheel/AWheel.h"

namespace zindo::test {

LevelRun::LevelRun(const LevelInfo& level, std::int32_t startCheckPoint, std::uint64_t seed) : _world(seed) {
    _world.art.setImageSize("orvidBg01", 570, 320);
    _world.art.setImageSize("orvidBg06", 640, 320);
    // The bomb's fuse burns as long as the real burn clip: 18 frames at 6 a second.
    _world.art.setClipFrameCount("wheelTNTBurn", 18);
    auto run = level.copy();
    run->updateCheckPointInfo(std::vector<std::int32_t>(9, -1));
    run->updateDiamandPosition(_world.random, 0);
    if (startCheckPoint > 0) {
        run->placeZindoOnCheckPoint(startCheckPoint);
    }
    _controller = std::make_shared<GameController>(_world.context, _planes, 60);
    _controller->startLevel(run);
    _controller->resumeGame();
    auto hero = _controller->getHero();
    fw::listen(*hero, Player::STATUS_DEAD, [this] { _dead = true; });
    fw::listen(*hero, Player::STATUS_WIN, [this] { _won = true; });
}

LevelRun::~LevelRun() {
    _controller->destroy();
}

void LevelRun::step(bool tap) {
    if (tap) {
        _controller->touchBegan();
    }
    _controller->gameLoop(1.0 / 60);
    ++_frame;
    const auto name = stuckOn();
    if (!name.empty()) {
        _reached.insert(name);
    }
}

std::string LevelRun::stuckOn() const {
    const auto& hero = _controller->getHero();
    if (!hero || hero->getState() != StickablePhysicObject::STATE_STICKED) {
        return {};
    }
    auto obstacle = hero->getStickedObstacle();
    return obstacle ? obstacle->getName() : std::string();
}

double LevelRun::stuckX() const {
    const auto& hero = _controller->getHero();
    auto obstacle = hero ? hero->getStickedObstacle() : nullptr;
    return obstacle ? obstacle->getPosition().x : -1e18;
}

std::int32_t LevelRun::stuckType() const {
    const auto& hero = _controller->getHero();
    auto obstacle = hero ? hero->getStickedObstacle() : nullptr;
    return obstacle ? obstacle->getCategory() : -1;
}

bool LevelRun::stuckOnWarp() const {
    const auto& hero = _controller->getHero();
    auto obstacle = hero ? hero->getStickedObstacle() : nullptr;
    return obstacle && obstacle->getType() == AWheel::TYPE_WARP;
}

bool LevelRun::stuckOnStopWheel() const {
    const auto& hero = _controller->getHero();
    auto obstacle = hero ? hero->getStickedObstacle() : nullptr;
    return obstacle && obstacle->getType() == AWheel::TYPE_STOP;
}

double LevelRun::stuckFrequency() const {
    const auto& hero = _controller->getHero();
    auto wheel = std::dynamic_pointer_cast<AWheel>(hero ? hero->getStickedObstacle() : nullptr);
    return wheel ? wheel->getFrequency() : 0;
}

}  // namespace zindo::test
