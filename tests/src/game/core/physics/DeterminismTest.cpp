/*
 * Plays a whole scripted level headlessly and reduces it to one 64-bit number, so that a change in
 * the physics, in the order of events or in rounding shows up as a different hash. The fixture
 * builds the level and the hero, links the wheels that need each other, and hands everything to
 * the engine last. Each frame then goes through tap, physics, view, flying coins and clock, in
 * that order, and ends by hashing the hero's state. Events are hashed at the moment they are
 * dispatched, between those per-frame values. The test plays the script twice at each of two step
 * rates, comparing the runs with each other and with a stored value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/core/physics/PhysicEngine.h"
#include "game/core/physics/Player.h"
#include "game/obstacle/Coin.h"
#include "game/obstacle/wheel/BasicWheel.h"
#include "game/obstacle/wheel/HaflWheel.h"
#include "game/obstacle/wheel/WarpWheel.h"
#include "platform/core/Int32.h"
#include "support/core/CoreTestWorld.h"

namespace zindo {
namespace {

// FNV-1a over the bytes of what is fed to it.
class Hash {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            // The xor comes before the multiply, and the unsigned product wraps modulo 2^64 by
            // definition. Each byte therefore affects all that follow, and feeding the same values
            // in another order gives another hash.
            _value = (_value ^ bytes[i]) * 1099511628211ULL;
        }
    }
    // The raw bytes of the double are hashed, not a rounded value, so a difference in the last bit
    // counts, and 0.0 and -0.0 hash differently.
    void add(double v) { add(&v, sizeof v); }
    void add(std::int32_t v) { add(&v, sizeof v); }
    void add(const std::string& s) { add(s.data(), s.size()); }
    std::uint64_t value() const { return _value; }

private:
    std::uint64_t _value = 1469598103934665603ULL;
};

// A small closed level: walls all around, wheels of most kinds inside, coins between them. The obstacles are
// all in view for the whole run, the view follows the hero the way the camera does, touched coins fly each
// frame and an exploded bomb leaves the level, as the scene does it.
class FixtureRun {
public:
    // The order of the add calls is part of the fixture: the engine receives the obstacles in this
    // order, and the first to enter wins when several touch the hero. Moving a wall, wheel or coin
    // in the sequence can change the run and its hash.
    explicit FixtureRun(int stepsPerSecond) : _rate(stepsPerSecond) {
        auto wall = [&](double xs, double ys, double xe, double ye) {
            add(world.makeWall(xs, ys, xe, ye, 22));
        };
        wall(-40, 380, 250, 430);  // a zigzag floor
        wall(250, 430, 520, 380);
        wall(520, 380, 780, 430);
        wall(780, 430, 1040, 380);
        wall(-40, -60, 1040, -60);   // ceiling
        wall(-30, -70, -30, 430);    // left side
        wall(1030, -70, 1030, 430);  // right side
        wall(300, 300, 420, 240);    // a slope
        struct Wheel {
            const char* type;
            double x, y, radius, frequency;
            nlohmann::json extra;
        };
        // A grid of wheels, row by row, so that every throw meets something.
        const char* kinds[] = {AWheel::TYPE_BASIC,  AWheel::TYPE_POWER, AWheel::TYPE_STOP,
                               AWheel::TYPE_BUMPER, AWheel::TYPE_EJECT, AWheel::TYPE_BASIC,
                               AWheel::TYPE_BOMB,   AWheel::TYPE_POWER, AWheel::TYPE_BASIC,
                               AWheel::TYPE_STOP,   AWheel::TYPE_HALF,  AWheel::TYPE_BASIC,
                               AWheel::TYPE_BUMPER, AWheel::TYPE_BASIC, AWheel::TYPE_EJECT,
                               AWheel::TYPE_POWER,  AWheel::TYPE_BASIC, AWheel::TYPE_BOMB};
        std::vector<Wheel> wheels;
        // The count must match the 18 entries of kinds, laid out as three rows of six. For i = 8:
        // row 1, column 2, x = 90 + 330 + 70 = 490, y = 175, radius 36, frequency +0.4, power 40
        // and angle 584 % 360 = 224. Odd rows are shifted by 70, and odd indexes turn the other
        // way.
        for (int i = 0; i < 18; ++i) {
            const int row = i / 6;
            const int column = i % 6;
            const double x = 90 + 165 * column + (row % 2) * 70;
            const double y = 60 + 115 * row;
            const double frequency = (i % 2 == 0 ? 1 : -1) * (0.25 + 0.05 * (i % 5));
            wheels.push_back({kinds[i],
                              x,
                              y,
                              28.0 + (i % 3) * 4,
                              frequency,
                              {{"power", 40 + 10 * (i % 4)}, {"angle", (i * 73) % 360}}});
        }
        // The two warps name each other's ID and carry each other's position, so moving one means
        // editing the linked data of the other as well.
        wheels.push_back(
            {AWheel::TYPE_WARP,
             40,
             400,
             24,
             0,
             {{"warpID", 1}, {"linkedWarpID", 2}, {"linkedObstacleData", {{"x", 960}, {"y", 30}}}}});
        wheels.push_back(
            {AWheel::TYPE_WARP,
             960,
             30,
             24,
             0,
             {{"warpID", 2}, {"linkedWarpID", 1}, {"linkedObstacleData", {{"x", 40}, {"y", 400}}}}});
        int index = 0;
        for (const auto& w : wheels) {
            auto wheel = world.makeWheel(w.type, w.x, w.y, w.radius, w.frequency, w.extra, 0,
                                         "wheel_" + std::to_string(index++));
            add(wheel);
        }
        std::vector<std::shared_ptr<WarpWheel>> warps;
        for (const auto& obstacle : _obstacles) {
            if (auto warp = std::dynamic_pointer_cast<WarpWheel>(obstacle)) {
                warps.push_back(warp);
            }
        }
        // The pointers can be set only once both warps exist. Indexes 0 and 1 are enough because
        // kinds holds no warp, which leaves just the pair added by hand.
        warps[0]->setLinkedWheel(warps[1]);
        warps[1]->setLinkedWheel(warps[0]);
        for (int i = 0; i < 24; ++i) {
            // Coins run from x = 60 to 980 in steps of 40, with y cycling from 40 to 152. Those
            // with i % 7 == 3, that is 3, 10 and 17, are diamonds.
            add(world.makeCoin(60 + 40 * i, 40 + 14 * (i % 9), i % 7 == 3));
        }
        hero = world.makeHero(90, 0);
        // The hero is made after the wheels, so his target links are filled in by this second
        // pass.
        for (const auto& obstacle : _obstacles) {
            if (auto basic = std::dynamic_pointer_cast<BasicWheel>(obstacle)) {
                basic->setTarget(hero);
            } else if (auto half = std::dynamic_pointer_cast<HaflWheel>(obstacle)) {
                half->setTarget(hero);
            }
        }
        for (const char* type :
             {Player::STATUS_DEAD.name(), Player::STATUS_WIN.name(), Player::SAFE_WHEEL.name(),
              Coin::COIN_TOUCHED.name(), Player::COIN_COLLECTED.name()}) {
            // The event's name goes into the hash at the moment of dispatch, so two events
            // swapping places change the result even if the hero's path stays the same.
            hero->addEventListener(type, [this, type](fw::Event&) { record(type); });
        }
        // A dead hero leaves the engine, but play() goes on to the last frame and keeps hashing
        // his position, speed and state.
        fw::listen(*hero, Player::STATUS_DEAD, [this] { engine.removePhysicsObject(hero); });
        fw::listen(*hero, Coin::COIN_TOUCHED,
                   [this](const std::shared_ptr<Coin>& coin) { _flying.push_back(coin); });
        engine.init({hero}, _obstacles);
    }

    ~FixtureRun() {
        // Obstacles destroyed during the run are still in this list, so destroy() is called on
        // them again here and has to accept that.
        for (const auto& obstacle : _obstacles) {
            obstacle->destroy();
        }
        hero->destroy();
    }

    // Plays `seconds` of game time with a tap at each of `taps` (seconds), and returns the run's hash.
    std::uint64_t play(double seconds, const std::vector<double>& taps) {
        const double step = 1.0 / _rate;
        // 30 seconds give 1800 frames at 60 steps a second and 900 at 30. Taps are rounded the
        // same way: the one at 0.9 s falls on frame 54 or frame 27.
        const int frames = static_cast<int>(std::lround(seconds * _rate));
        std::set<int> tapFrames;
        for (double t : taps) {
            tapFrames.insert(static_cast<int>(std::lround(t * _rate)));
        }
        for (int frame = 0; frame < frames; ++frame) {
            if (tapFrames.count(frame) > 0) {
                // The jump is asked for before the engine's step, so it takes effect in this very
                // frame. The tap is recorded whether or not the hero was able to jump.
                hero->jump();
                record("tap");
            }
            engine.ticks(step);
            followHero();
            // The loop runs over a copy because a COIN_TOUCHED listener appends to _flying, and
            // growing the vector while it is being walked would invalidate the iterators.
            for (const auto& coin : std::vector<std::shared_ptr<Coin>>(_flying)) {
                coin->tick(0);
            }
            std::erase_if(_flying, [](const auto& coin) { return coin->isTaken(); });
            world.juggler->advanceTime(step);
            if (auto stuck = hero->getStickedObstacle()) {
                _visited.insert(stuck->getType());
            }
            _hash.add(hero->getPosition().x);
            _hash.add(hero->getPosition().y);
            _hash.add(hero->getSpeed().x);
            _hash.add(hero->getSpeed().y);
            _hash.add(hero->getState());
        }
        return _hash.value();
    }

    const std::set<std::string>& visited() const { return _visited; }
    int count(const std::string& event) const {
        auto it = _events.find(event);
        return it == _events.end() ? 0 : it->second;
    }

    test::CoreTestWorld world;
    PhysicEngine engine;
    std::shared_ptr<Player> hero;

private:
    void add(const std::shared_ptr<AObstacle>& obstacle) {
        _obstacles.push_back(obstacle);
        // The engine lets go of the obstacle before destroy() runs on it. It stays in _obstacles,
        // so followHero() still positions it and the destructor still reaches it.
        fw::listen(*obstacle, AObstacle::OBSTACLE_DESTROYED, [this](const std::shared_ptr<AObstacle>& gone) {
            engine.destroyObstacle(gone);
            gone->destroy();
            record("obstacleDestroyed");
        });
    }
    void record(const std::string& event) {
        ++_events[event];
        _hash.add(event);
    }
    // The view moves a fifth of the way toward the hero each frame; the hero is drawn at his place in it.
    void followHero() {
        const fw::Point& p = hero->getPosition();
        // The view aims to keep the hero 240 right of and 160 below its corner. With the view at
        // (-140, -40) and the hero at (90, 0), the aim is (-150, -160), and a fifth of the way
        // leads to (-142, -64).
        _view.x += (p.x - 240 - _view.x) / 5;
        _view.y += (p.y - 160 - _view.y) / 5;
        // The view's top stops at 430 + 30 - 320 = 140, however far down the hero goes.
        _view.y = std::min(_view.y, 430 + 30 - 320.0);
        hero->setPosition(p.x - _view.x, p.y - _view.y);
        for (const auto& obstacle : _obstacles) {
            obstacle->setPosition(obstacle->getPosition().x - _view.x, obstacle->getPosition().y - _view.y);
        }
    }

    int _rate;
    std::vector<std::shared_ptr<AObstacle>> _obstacles;
    std::vector<std::shared_ptr<Coin>> _flying;
    std::set<std::string> _visited;
    std::map<std::string, int> _events;
    fw::Point _view{-140, -40};
    Hash _hash;
};

std::vector<double> scriptedTaps() {
    std::vector<double> taps;
    // The gap varies from 0.55 to just under 0.9 seconds without any random source: after 0.9
    // comes 0.9 + 0.55 + 0.35 * 0.3 = 1.555. Even the shortest gap is 16.5 frames at 30 steps a
    // second, so no two taps round to the same frame.
    for (double t = 0.9; t < 30; t += 0.55 + 0.35 * std::fmod(t * 7, 1.0)) {
        taps.push_back(t);
    }
    return taps;
}

// Same level, same taps, same seed: the same run to the bit, at 60 and at 30 steps a second.
TEST(DeterminismTest, ScriptedRunHashesToItsStoredValue) {
    struct Case {
        int rate;
        std::uint64_t expected;
    };
    // Each rate has its own value because the step length enters the physics and the number of
    // hashed frames differs. Any deliberate change to the level, the taps, the view or what is
    // hashed calls for new values.
    const Case cases[] = {{60, 1986383250822407001ULL}, {30, 3572553541478982173ULL}};
    for (const auto& c : cases) {
        FixtureRun run(c.rate);
        const std::uint64_t hash = run.play(30, scriptedTaps());
        FixtureRun again(c.rate);
        // Checked apart from the stored value, so a failure tells a run that does not repeat
        // itself from one that repeats but has changed.
        EXPECT_EQ(again.play(30, scriptedTaps()), hash) << c.rate;
        EXPECT_EQ(hash, c.expected) << c.rate;
        // The run is worth hashing: the hero met walls and several kinds of wheel and took coins.
        EXPECT_GE(run.visited().size(), 4u) << c.rate;
        EXPECT_TRUE(run.visited().count(AWall::TYPE_BASIC_WALL) > 0) << c.rate;
        EXPECT_GE(run.count(Player::COIN_COLLECTED.name()), 5) << c.rate;
        // The taps are held as a set of frames, so this fails if two of them fall together or one
        // rounds past the last frame.
        EXPECT_EQ(run.count("tap"), static_cast<int>(scriptedTaps().size())) << c.rate;
    }
}

}  // namespace
}  // namespace zindo
