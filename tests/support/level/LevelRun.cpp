/*
 * Sets up a seeded world and a game controller for one level, then advances it frame by frame
 * while noting deaths, wins and the obstacles reached. The constructor prepares its own copy of
 * the level, starts and resumes the game, and then listens to the hero. After that, step drives
 * the controller, and the stuck queries read the hero's current obstacle straight from it.
 */
#include "support/level/LevelRun.h"

#include <filesystem>
#include <memory>

#include "game/core/AssetGameArt.h"
#include "game/core/PlaceholderGameArt.h"
#include "game/core/physics/Player.h"
#include "game/obstacle/AObstacle.h"
#include "game/obstacle/wheel/AWheel.h"
#include "platform/assets/AssetManager.h"

namespace zindo::test {

namespace {

// The program's own pictures for a level file played on the bare screen: the baked textures and fonts at
// scale 1 behind the same art, loaded once for every run.
IGameArt& bakedArt() {
    // The art objects are built on the asset manager, so all three are kept together and live
    // equally long.
    struct Baked {
        fw::AssetManager assets{1.0};
        std::unique_ptr<AssetGameArt> art;
        std::unique_ptr<PlaceholderGameArt> placeholders;
    };
    // Built on the first call and never deleted, so the art stays valid for every later run in the
    // process.
    static Baked* baked = [] {
        auto* made = new Baked();
        const auto app = std::filesystem::path(ZINDO_APP_DIR);
        for (const auto& folder : {app / "textures" / "1x", app / "fonts" / "1x"}) {
            // A missing folder is skipped, so loading goes on with whatever is there.
            if (std::filesystem::is_directory(folder)) {
                made->assets.enqueue(folder.string());
            }
        }
        made->assets.loadQueueNow();
        made->art = std::make_unique<AssetGameArt>(made->assets);
        made->placeholders = std::make_unique<PlaceholderGameArt>(made->assets, *made->art);
        return made;
    }();
    return *baked->placeholders;
}

}  // namespace

LevelRun::LevelRun(const LevelInfo& level, std::int32_t startCheckPoint, std::uint64_t seed) : _world(seed) {
    // The pictures the program draws: their sizes and clip lengths decide when springs throw.
    _world.context.art = &bakedArt();
    auto run = level.copy();
    run->updateCheckPointInfo(std::vector<std::int32_t>(9, -1));
    // Draws from the world's seeded generator, so the same seed leads to the same draws in a
    // replay.
    run->updateDiamandPosition(_world.random, 0);
    if (startCheckPoint > 0) {
        run->placeZindoOnCheckPoint(startCheckPoint);
    }
    _controller = std::make_shared<GameController>(_world.context, _planes, 60);
    _controller->startLevel(run);
    _controller->resumeGame();
    auto hero = _controller->getHero();
    // The listeners capture this run and only set flags, which stay set for the rest of its life.
    fw::listen(*hero, Player::STATUS_DEAD, [this] { _dead = true; });
    fw::listen(*hero, Player::STATUS_WIN, [this] { _won = true; });
}

LevelRun::~LevelRun() {
    _controller->destroy();
}

void LevelRun::step(bool tap) {
    if (tap) {
        // The tap goes in before the frame advances, so a tap chosen for frame n is handled by the
        // step that begins while frame() is n.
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
    // Requires the stuck state as well as an obstacle, unlike the queries below, which look only
    // at the obstacle.
    if (!hero || hero->getState() != StickablePhysicObject::STATE_STICKED) {
        return {};
    }
    auto obstacle = hero->getStickedObstacle();
    return obstacle ? obstacle->getName() : std::string();
}

double LevelRun::stuckX() const {
    const auto& hero = _controller->getHero();
    auto obstacle = hero ? hero->getStickedObstacle() : nullptr;
    // Far left of any real position, so a check for being further right fails when there is no
    // obstacle.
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
    // The cast yields null for an obstacle that is not a wheel, and the answer is then 0, as it is
    // with no obstacle.
    auto wheel = std::dynamic_pointer_cast<AWheel>(hero ? hero->getStickedObstacle() : nullptr);
    return wheel ? wheel->getFrequency() : 0;
}

}  // namespace zindo::test
