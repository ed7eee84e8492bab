// Peak resident memory of the program, headless at 854 x 480: from its start to the title's first frame,
// through a run of 3,600 frames (a minute) left on the title, and through 3,600 frames in which a newcomer
// taps play on the title and then keeps jumping, replaying after each fall (the game screen adds its own
// atlases to the title's).
// Targets: under 60 MB at the title, under 70 MB through the run. The engine's test card is printed beside
// them: the program with one bare picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace {

std::map<std::string, double>& peaks() {
    static std::map<std::string, double> all;
    return all;
}

void measure(benchmark::State& state, const std::string& name, const std::vector<std::string>& switches) {
    const std::string program = std::string(ZINDO_APP_DIR) + "/zindohop";
    if (!std::filesystem::exists(program)) {
        state.SkipWithError("zindohop is not built");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        zindo::test::ScratchFolder dir("zindo_peak_memory");
        std::vector<std::string> args{program, "--data-dir", (dir / "data").string()};
        for (const auto& s : switches) {
            args.push_back(s == "SCRIPT" ? (dir / "taps.txt").string() : s);
        }
        // Play on the title, then every 35 frames: a jump (left of every popup), where the end-of-run
        // popup has its replay button (beside the revive popup's buttons) and where the popups that may
        // follow a run have their close button (the end-of-run popup's share there does nothing offline).
        // In a run the last two are jumps too; each fall is followed by a new run.
        std::string script = "150 tap 284 243\n";
        for (int frame = 320; frame < 3600; frame += 35) {
            script += std::to_string(frame) + " tap 30 180\n";
            script += std::to_string(frame + 12) + " tap 450 283\n";
            script += std::to_string(frame + 24) + " tap 447 37\n";
        }
        zindo::test::ScratchFolder::writeFile(dir / "taps.txt", script);
        const auto cost = zindo::test::measureProgram(args);
        if (cost.exitCode != 0) {
            state.SkipWithError("zindohop did not exit 0");
            return;
        }
        peak = std::max(peak, cost.peakMegabytes);
        state.SetIterationTime(cost.seconds);
    }
    state.counters["peak_MB"] = peak;
    peaks()[name] = peak;
}

void BM_PeakMemoryAtTitle(benchmark::State& state) {
    measure(state, "title", {"--headless", "--exit-on-screen", "title"});
}

void BM_PeakMemoryThroughRun(benchmark::State& state) {
    measure(state, "run", {"--headless", "--frames", "3600", "--seed", "3"});
}

void BM_PeakMemoryThroughPlayedRun(benchmark::State& state) {
    measure(state, "played", {"--headless", "--frames", "3600", "--seed", "3", "--script", "SCRIPT"});
}

void BM_PeakMemoryTestCard(benchmark::State& state) {
    measure(state, "test card", {"--headless", "--test-card"});
}

}  // namespace

BENCHMARK(BM_PeakMemoryAtTitle)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryThroughRun)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryThroughPlayedRun)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryTestCard)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& all = peaks();
    auto print = [&all](const char* name, const char* what) {
        if (all.count(name) != 0) {
            std::printf("peak RSS %s: %.1f MB\n", what, all.at(name));
        } else {
            std::printf("peak RSS %s: not measured\n", what);
        }
    };
    print("title", "at the title (target < 60 MB)");
    print("run", "through a 3,600-frame run on the title (target < 70 MB)");
    print("played", "through a 3,600-frame run played from the title");
    print("test card", "of the test card beside them");
    return 0;
}
