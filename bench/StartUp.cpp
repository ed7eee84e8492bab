// Process start to the first frame of the title screen, headless, printed beside the start of the engine's
// test card (the same program with one bare picture: the floor of what the game's start can cost).
// `zindohop --headless --exit-on-screen title` loads the whole first queue (fonts, "theme", the click
// family, the edition's atlas at scale 2 and the loader background), waits the start-up's 0.1 s of frame
// time, shows the title, draws it and exits; every frame is drawn, as in a window. Target: under 0.2 s.
// Where a display is at hand ($DISPLAY, e.g. under xvfb-run), the same start in a window is timed too, with
// SDL's dummy sound driver when no other is asked for (the window build's music decodes then as on a
// machine with a sound card).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace {

std::map<std::string, std::vector<double>>& timings() {
    static std::map<std::string, std::vector<double>> all;
    return all;
}

void timeProgram(benchmark::State& state, const std::string& name, const std::vector<std::string>& switches) {
    const std::string program = std::string(ZINDO_APP_DIR) + "/zindohop";
    if (!std::filesystem::exists(program)) {
        state.SkipWithError("zindohop is not built");
        return;
    }
    std::vector<std::string> args{program};
    args.insert(args.end(), switches.begin(), switches.end());
    auto& runs = timings()[name];
    for (auto _ : state) {
        const auto cost = zindo::test::measureProgram(args);
        if (cost.exitCode != 0) {
            state.SkipWithError("zindohop did not exit 0");
            return;
        }
        runs.push_back(cost.seconds);
        state.SetIterationTime(cost.seconds);
    }
}

void BM_StartUpToTitle(benchmark::State& state) {
    timeProgram(state, "title", {"--headless", "--exit-on-screen", "title"});
}

void BM_StartUpTestCard(benchmark::State& state) {
    timeProgram(state, "test card", {"--headless", "--test-card"});
}

void BM_StartUpToTitleInAWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no display: run under xvfb-run to time the window start");
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string data = "/tmp/zindo_bench_startup_window_" + std::to_string(::getpid());
    timeProgram(state, "window", {"--exit-on-screen", "title", "--data-dir", data});
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

BENCHMARK(BM_StartUpToTitle)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpTestCard)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpToTitleInAWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& all = timings();
    const auto title = all.count("title") != 0 ? all.at("title") : std::vector<double>{};
    const auto card = all.count("test card") != 0 ? all.at("test card") : std::vector<double>{};
    const auto window = all.count("window") != 0 ? all.at("window") : std::vector<double>{};
    if (!title.empty() && !card.empty()) {
        std::printf("start-up to the title's first frame: median %.0f ms, worst %.0f ms (target < 200 ms)\n",
                    median(title) * 1000, *std::max_element(title.begin(), title.end()) * 1000);
        std::printf("start-up of the test card beside it:  median %.0f ms, worst %.0f ms\n",
                    median(card) * 1000, *std::max_element(card.begin(), card.end()) * 1000);
    }
    if (!window.empty()) {
        std::printf("start-up to the title in a window:    median %.0f ms, worst %.0f ms\n",
                    median(window) * 1000, *std::max_element(window.begin(), window.end()) * 1000);
    }
    return 0;
}
