// The edition's whole level played by the program itself, headless on the bare level screen with
// `--render shots` (only the last frame is drawn, for its screenshot): how many times faster than real time
// (60 frames a second) it goes. The taps are those the level bot finds from the start to the ninth
// checkpoint, and the run lasts as many frames as the bot's. The program's start (the same switches with
// one frame) is measured apart and taken off. Target: at least 1,000 x real time. The same frames drawn
// every one are printed beside it for a tenth of the level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/core/level/LevelGenerator.h"
#include "game/obstacle/wheel/WheelKinds.h"
#include "orvid/game/obstacle/wheel/OrvidWheelKinds.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"
#include "support/level/LevelBot.h"

namespace {

struct Plan {
    std::set<int> taps;
    int frames = 0;
    bool ok = false;
    std::string why;
};

const Plan& plan() {
    static Plan p = [] {
        Plan result;
        zindo::orvid::OrvidWheelKinds::addTo(zindo::WheelKinds::shared());
        std::ifstream in(std::string(ZINDO_APP_DIR) + "/levels/orvid.json");
        if (!in) {
            result.why = "build/app/levels/orvid.json is missing";
            return result;
        }
        auto level = zindo::LevelGenerator::generateLevelInfo(nlohmann::json::parse(in));
        zindo::test::LevelBot bot(*level, 0, "check_8");
        result.ok = bot.play(60 * 900, result.why);
        result.taps = bot.taps();
        zindo::test::LevelRun run(*level, 0);
        while (run.stuckOn() != "check_8" && !run.dead() && run.frame() < 60 * 900) {
            run.step(result.taps.contains(run.frame()));
        }
        result.frames = run.frame();
        return result;
    }();
    return p;
}

std::map<std::string, double>& speeds() {
    static std::map<std::string, double> all;
    return all;
}

// Runs `frames` frames of the level with the bot's taps and answers the seconds they took beyond the start.
double levelSeconds(benchmark::State& state, const std::string& render, int frames) {
    const std::string program = std::string(ZINDO_APP_DIR) + "/zindohop";
    zindo::test::ScratchFolder dir("zindo_headless_level");
    std::string script;
    for (int tap : plan().taps) {
        if (tap + 1 < frames) {
            script += std::to_string(tap + 1) + " tap 284 160\n";
        }
    }
    zindo::test::ScratchFolder::writeFile(dir / "taps.txt", script);
    auto run = [&](int n) {
        return zindo::test::measureProgram({program, "--headless", "--play-level",
                                            std::string(ZINDO_APP_DIR) + "/levels/orvid.json", "--render",
                                            render, "--seed", "3", "--frames", std::to_string(n), "--script",
                                            (dir / "taps.txt").string(), "--screenshot-at",
                                            std::to_string(n) + ":" + (dir / "end.png").string()});
    };
    const auto start = run(1);
    const auto whole = run(frames);
    if (start.exitCode != 0 || whole.exitCode != 0) {
        state.SkipWithError("zindohop did not exit 0");
        return 0;
    }
    return std::max(whole.seconds - start.seconds, 1e-6);
}

void measure(benchmark::State& state, const std::string& render, int share) {
    if (!std::filesystem::exists(std::string(ZINDO_APP_DIR) + "/zindohop")) {
        state.SkipWithError("zindohop is not built");
        return;
    }
    if (!plan().ok) {
        state.SkipWithError(("the bot found no way through: " + plan().why).c_str());
        return;
    }
    const int frames = std::max(2, plan().frames / share);
    double best = 0;
    for (auto _ : state) {
        const double seconds = levelSeconds(state, render, frames);
        if (seconds <= 0) {
            return;
        }
        state.SetIterationTime(seconds);
        best = std::max(best, frames / 60.0 / seconds);
    }
    state.counters["frames"] = frames;
    state.counters["realtime_x"] = best;
    speeds()[render] = best;
}

void BM_HeadlessLevelRenderShots(benchmark::State& state) {
    measure(state, "shots", 1);
}

void BM_HeadlessLevelRenderEvery(benchmark::State& state) {
    measure(state, "every", 10);
}

}  // namespace

BENCHMARK(BM_HeadlessLevelRenderShots)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessLevelRenderEvery)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& all = speeds();
    auto figure = [&all](const char* name) { return all.count(name) != 0 ? all.at(name) : 0.0; };
    std::printf(
        "the whole level headless, --render shots: %.0f x real time over %d frames (target >= 1000 x)\n",
        figure("shots"), plan().frames);
    std::printf("the same frames drawn, --render every:     %.0f x real time\n", figure("every"));
    return 0;
}
