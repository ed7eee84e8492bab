// A whole run of the edition's level on the game core, as the level bot plays it from the start to the
// ninth checkpoint: physics, scene streaming, camera, game clock and background, without rendering. The
// counter "realtime_x" is how many times faster than real time (60 steps a second) the run goes.
#include <benchmark/benchmark.h>

#include <fstream>

#include "game/core/level/LevelGenerator.h"
#include "game/obstacle/wheel/WheelKinds.h"
#include "orvid/game/obstacle/wheel/OrvidWheelKinds.h"
#include "support/level/LevelBot.h"

namespace {

struct Plan {
    std::shared_ptr<zindo::LevelInfo> level;
    std::set<int> taps;
    bool ok = false;
    std::string why;
};

const Plan& plan() {
    static Plan p = [] {
        Plan result;
        // The edition's level holds its checkpoints.
        zindo::orvid::OrvidWheelKinds::addTo(zindo::WheelKinds::shared());
        std::ifstream in(std::string(ZINDO_APP_DIR) + "/levels/orvid.json");
        if (!in) {
            result.why = "build/app/levels/orvid.json is missing: build bake_levels";
            return result;
        }
        result.level = zindo::LevelGenerator::generateLevelInfo(nlohmann::json::parse(in));
        zindo::test::LevelBot bot(*result.level, 0, "check_8");
        result.ok = bot.play(60 * 900, result.why);
        result.taps = bot.taps();
        return result;
    }();
    return p;
}

void BM_WholeRun(benchmark::State& state) {
    const Plan& p = plan();
    if (!p.ok) {
        state.SkipWithError(("the bot found no way through: " + p.why).c_str());
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        zindo::test::LevelRun run(*p.level, 0);
        while (run.stuckOn() != "check_8" && !run.dead() && run.frame() < 60 * 900) {
            run.step(p.taps.contains(run.frame()));
        }
        frames = run.frame();
        if (run.stuckOn() != "check_8") {
            state.SkipWithError("the replay did not reach the ninth checkpoint");
            return;
        }
    }
    state.counters["frames"] = frames;
    state.counters["game_seconds"] = frames / 60.0;
    state.counters["realtime_x"] = benchmark::Counter(frames / 60.0 * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
