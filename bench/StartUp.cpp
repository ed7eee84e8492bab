// Process start to the first frame of the title screen, headless: `zindohop --headless --exit-on-screen
// title` loads the whole first queue (fonts, "theme", the click family, the edition's atlas at scale 2
// and the loader background), waits the start-up's 0.1 s of frame time, shows the title, draws it and
// exits. Target: under 0.5 s.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

int runProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);  // the services' traces
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_StartUpToTitle(benchmark::State& state) {
    const std::string program = std::string(ZINDO_APP_DIR) + "/zindohop";
    if (!std::filesystem::exists(program)) {
        state.SkipWithError("zindohop is not built");
        return;
    }
    double worst = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int rc = runProgram({program, "--headless", "--exit-on-screen", "title"});
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rc != 0) {
            state.SkipWithError("zindohop did not exit 0");
            return;
        }
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst * 1000;
    std::printf("start-up to the title's first frame: worst %.0f ms over %lld runs (target < 500 ms)\n",
                worst * 1000, static_cast<long long>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_StartUpToTitle)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
