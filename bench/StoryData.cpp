// Reading the story's data as the story screens do at the start of a level: the worlds file (read, checked
// and taken by the model) and one level file (read and turned into the level model). Both come from the
// baked application folder.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/core/level/LevelGenerator.h"
#include "story/StoryController.h"

namespace {

std::string slurp(const std::string& relative) {
    std::ifstream in(std::string(ZINDO_APP_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_WorldsFile(benchmark::State& state) {
    const std::string text = slurp(zindo::story::StoryController::WORLDS_FILE);
    if (text.empty()) {
        state.SkipWithError("the worlds file is not baked");
        return;
    }
    for (auto _ : state) {
        auto& model = zindo::story::StoryController::getInstance();
        if (!model.takeWorldsText(text)) {
            state.SkipWithError("the worlds file is refused");
            return;
        }
        benchmark::DoNotOptimize(model.getNumLevelFromWorld(4));
        model.clean();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WorldsFile)->Unit(benchmark::kMicrosecond);

void BM_OneLevelFile(benchmark::State& state) {
    const std::string text = slurp("levels/level5_II.json");
    if (text.empty()) {
        state.SkipWithError("the level file is not baked");
        return;
    }
    for (auto _ : state) {
        auto level = zindo::LevelGenerator::generateLevelInfo(nlohmann::json::parse(text));
        benchmark::DoNotOptimize(level.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_OneLevelFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
