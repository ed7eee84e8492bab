// The scene's frame on long levels: the view moves along a level of 1,000, 10,000 or 100,000 wheels spread
// over five rows, and every frame the scene streams obstacles in and out of view. The grid is fixed (20 by
// 50 cells), so a longer level puts more records in each cell that a frame looks at; each record is still
// looked at once per frame, so the cost per frame must stay flat as the level grows.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "game/core/SceneManager.h"
#include "game/core/level/LevelGenerator.h"
#include "support/core/CoreTestWorld.h"

namespace {

using nlohmann::json;

constexpr double kSpacing = 150;
constexpr int kRows = 5;

std::shared_ptr<zindo::LevelInfo> spreadLevel(int wheels) {
    json list = json::array();
    for (int i = 0; i < wheels; ++i) {
        const int column = i / kRows;
        const int row = i % kRows;
        list.push_back({{"x", 100 + column * kSpacing + (row % 2) * kSpacing / 2},
                        {"y", 100 + row * 90},
                        {"radius", 35},
                        {"type", "basicWheel"},
                        {"frequency", 0.3},
                        {"image", "face_01"}});
    }
    const json level = {{"hero", {{"x", 300}, {"y", 250}}},
                        {"wheelList", list},
                        {"wallList", json::array()},
                        {"coinList", json::array()}};
    return zindo::LevelGenerator::generateLevelInfo(level);
}

void BM_SceneFrame(benchmark::State& state) {
    const int wheels = static_cast<int>(state.range(0));
    auto level = spreadLevel(wheels);
    zindo::test::CoreTestWorld world;
    auto scene = std::make_shared<zindo::SceneManager>(world.context);
    auto run = level->copy();
    scene->init(run->getLevelPartition(), run->getLevelSpace(), run->getPartitionSize(),
                *run->getPlayerPosition(), run->getObstacleDataList(), run->getTutorialList());
    // Back and forth over 12,000 units at 6 units a frame, as the camera follows a running hero.
    int frame = 0;
    for (auto _ : state) {
        const double dx = (frame / 2000) % 2 == 0 ? 6 : -6;
        scene->moveMap(fw::Point(dx, (frame % 40) < 20 ? 0.5 : -0.5), 1.0 / 60);
        ++frame;
    }
    state.counters["wheels"] = wheels;
    state.counters["on_screen"] = static_cast<double>(scene->getObstacleList().size());
    scene->clean();
    scene->destroy();
}
BENCHMARK(BM_SceneFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
