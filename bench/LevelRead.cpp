// Reading the edition's level file: parsing the JSON text and building the level model with its grid.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/core/level/LevelGenerator.h"
#include "game/obstacle/wheel/WheelKinds.h"
#include "orvid/game/obstacle/wheel/OrvidWheelKinds.h"

namespace {

std::string levelText() {
    // The edition's level holds its checkpoints.
    zindo::orvid::OrvidWheelKinds::addTo(zindo::WheelKinds::shared());
    std::ifstream in(std::string(ZINDO_APP_DIR) + "/levels/orvid.json");
    std::stringstream text;
    // A file that cannot be opened adds nothing, so the answer is an empty string, which both
    // benchmarks test for before parsing.
    text << in.rdbuf();
    return text.str();
}

void BM_ReadLevel(benchmark::State& state) {
    const std::string text = levelText();
    if (text.empty()) {
        state.SkipWithError("build/app/levels/orvid.json is missing: build bake_levels");
        return;
    }
    std::size_t records = 0;
    for (auto _ : state) {
        // Parsing is inside the loop, so both the JSON and the model are timed; the disk read
        // happened once before it.
        auto level = zindo::LevelGenerator::generateLevelInfo(nlohmann::json::parse(text));
        records = level->getObstacleDataList().size();
        benchmark::DoNotOptimize(level);
    }
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_ReadLevel)->Unit(benchmark::kMillisecond);

void BM_CopyLevel(benchmark::State& state) {
    const std::string text = levelText();
    if (text.empty()) {
        state.SkipWithError("build/app/levels/orvid.json is missing: build bake_levels");
        return;
    }
    // Built once ahead of the loop, so that only the copying is timed.
    auto level = zindo::LevelGenerator::generateLevelInfo(nlohmann::json::parse(text));
    for (auto _ : state) {
        // The copy goes out of scope at the end of each pass, so its release is timed as well.
        auto copy = level->copy();
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
