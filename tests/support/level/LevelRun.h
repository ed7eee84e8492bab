#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/GameController.h"
#include "game/core/IBackgroundSource.h"
#include "game/core/level/LevelInfo.h"
#include "support/core/CoreTestWorld.h"

namespace zindo::test {

// One headless run of a level on the real core (scene, physics, camera, clock, background) with the
// program's baked pictures, stepped at 60 frames a second, with taps at chosen frames. A run is a pure
// function of the level, the start and the taps, so a bot can replay it to look ahead, and the program
// playing the level file replays its taps the same way.
class LevelRun {
public:
    // `startCheckPoint` 0 starts at the level's start, n above checkpoint n.
    LevelRun(const LevelInfo& level, std::int32_t startCheckPoint, std::uint64_t seed = 1);
    ~LevelRun();

    // One frame; a tap first when `tap`.
    void step(bool tap);
    int frame() const { return _frame; }
    bool dead() const { return _dead; }
    bool won() const { return _won; }
    // The obstacle the hero clings to (empty when none), and its centre x.
    std::string stuckOn() const;
    double stuckX() const;
    std::int32_t stuckType() const;
    bool stuckOnStopWheel() const;
    // A warp carries the hero by itself.
    bool stuckOnWarp() const;
    double stuckFrequency() const;
    bool pausedForTutorial() const { return _controller->isPausedForTutorial(); }
    GameController& controller() { return *_controller; }
    const std::set<std::string>& reached() const { return _reached; }

private:
    class Planes : public IBackgroundSource {
    public:
        const nlohmann::json& getBackground() override { return planes; }
        nlohmann::json planes = nlohmann::json::array({{{"parallax", 0.2}, {"textureName", "orvidBg01"}},
                                                       {{"parallax", 0}, {"textureName", "orvidBg06"}}});
    };

    CoreTestWorld _world;
    Planes _planes;
    std::shared_ptr<GameController> _controller;
    int _frame = 0;
    bool _dead = false;
    bool _won = false;
    std::set<std::string> _reached;
};

}  // namespace zindo::test
