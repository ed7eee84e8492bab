#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "game/core/level/LevelInfo.h"
#include "game/core/physics/Player.h"
#include "support/level/LevelRun.h"

namespace zindo::test {

// Plays a level with taps it chooses by replaying the run ahead: whenever the hero clings to an obstacle,
// it tries taps at later and later frames, each on a fresh run from the start with the taps chosen so far,
// and keeps the first that lands him, alive, on an obstacle further right. Tutorial pauses are ended by a
// tap.
class LevelBot {
public:
    LevelBot(const LevelInfo& level, std::int32_t start, std::string goal)
        : _level(level), _start(start), _goal(std::move(goal)) {}

    // True when the hero reaches the goal obstacle; `why` tells where it got stuck otherwise.
    bool play(int maxFrames, std::string& why) {
        LevelRun run(_level, _start);
        std::string from;
        while (run.frame() < maxFrames) {
            if (run.dead()) {
                why = "died at frame " + std::to_string(run.frame()) + " after " + from;
                return false;
            }
            const auto on = run.stuckOn();
            if (on == _goal) {
                return true;
            }
            if (run.pausedForTutorial()) {
                _taps.insert(run.frame());
                run.step(true);
                continue;
            }
            if (!on.empty() && on != _lastDecided && !run.stuckOnWarp()) {
                int tap = decide(run);
                if (tap < 0) {
                    why = "no tap leaves " + on + " at frame " + std::to_string(run.frame());
                    return false;
                }
                _taps.insert(tap);
                _lastDecided = on;
                from = on;
            }
            run.step(_taps.contains(run.frame()));
            // Landing anywhere else (or back on the same obstacle after a flight) asks for a new decision.
            if (run.stuckOn().empty()) {
                _lastDecided.clear();
            }
        }
        why = "out of time after " + from;
        return false;
    }

    const std::set<int>& taps() const { return _taps; }
    long simulatedFrames() const { return _simulated; }

private:
    // The frame of the tap to make, or -1.
    int decide(LevelRun& live) {
        const int now = live.frame();
        const std::string from = live.stuckOn();
        const double fromX = live.stuckX();
        const double f = std::abs(live.stuckFrequency());
        const int turn = f > 0 ? static_cast<int>(std::ceil(60 / f)) : 120;
        const int window = std::min(turn, 180);
        for (int k = 0; k < window; k += 2) {
            const int tap = now + k;
            if (lands(tap, from, fromX)) {
                return tap;
            }
        }
        // A stop wheel at full speed brakes on a tap and throws on the next: choose both.
        if (live.stuckOnStopWheel()) {
            for (int brake = now; brake < now + window; brake += 3) {
                _taps.insert(brake);
                for (int k = 4; k < 110; k += 3) {
                    if (lands(brake + k, from, fromX)) {
                        return brake + k;
                    }
                }
                _taps.erase(brake);
            }
        }
        return -1;
    }

    // Whether a tap at `tap` lands the hero, alive for a while, on an obstacle right of `fromX`.
    bool lands(int tap, const std::string& from, double fromX) {
        LevelRun run(_level, _start);
        auto taps = _taps;
        taps.insert(tap);
        int horizon = tap + 240;
        int held = 0;
        std::string on;
        bool left = false;
        while (run.frame() < horizon) {
            const bool tapNow = taps.contains(run.frame()) || (run.frame() > tap && run.pausedForTutorial());
            run.step(tapNow);
            ++_simulated;
            if (std::getenv("BOT_TRACE") && run.frame() > tap && (run.frame() - tap) % 10 == 0) {
                const auto& p = run.controller().getHero()->getPosition();
                std::printf("tap %d +%d: %.0f %.0f on '%s' dead %d\n", tap, run.frame() - tap, p.x, p.y,
                            run.stuckOn().c_str(), run.dead() ? 1 : 0);
            }
            if (run.dead()) {
                return false;
            }
            if (run.frame() <= tap) {
                continue;
            }
            const auto current = run.stuckOn();
            if (run.stuckOnWarp() && horizon < tap + 900) {
                ++horizon;  // a warp takes its time
            }
            if (current.empty() || run.stuckOnWarp()) {
                left = true;
                held = 0;
                continue;
            }
            if (current == from && !left) {
                continue;
            }
            if (current == _goal) {
                return true;
            }
            if (current != on) {
                on = current;
                held = 0;
            }
            if (++held >= 20) {
                return run.stuckX() > fromX + 1;
            }
        }
        return false;
    }

    const LevelInfo& _level;
    std::int32_t _start;
    std::string _goal;
    std::set<int> _taps;
    std::string _lastDecided;
    long _simulated = 0;
};

}  // namespace zindo::test
