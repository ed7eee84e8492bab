// One full frame of the bare level screen at 854 x 480 on the software renderer: the game loop's step,
// the display list walked into batches and drawn by the headless backend.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/core/BareLevelScreen.h"
#include "game/obstacle/wheel/WheelKinds.h"
#include "orvid/game/obstacle/wheel/OrvidWheelKinds.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"

namespace {

void BM_FullFrame(benchmark::State& state) {
    const std::filesystem::path app = ZINDO_APP_DIR;
    if (!std::filesystem::exists(app / "levels" / "orvid.json")) {
        state.SkipWithError("build/app/levels/orvid.json is missing: build bake_levels");
        return;
    }
    // The edition's level holds its checkpoints.
    zindo::orvid::OrvidWheelKinds::addTo(zindo::WheelKinds::shared());
    const double stageWidth = 320.0 * 854 / 480;
    fw::Engine engine(stageWidth, 320, 0x6EC6FF);
    engine.setWindowSize(854, 480);
    fw::HeadlessBackend backend(854, 480);
    auto screen =
        std::make_shared<zindo::BareLevelScreen>(app, app / "levels" / "orvid.json", 1, stageWidth, 320, 60);
    engine.setRoot(screen);
    screen->start();
    // Past the first tutorial's pause: a frame of play, the hero riding the first wheel.
    for (int i = 0; i < 150; ++i) {
        engine.advanceFrame(1.0 / 60);
    }
    for (auto _ : state) {
        engine.advanceFrame(1.0 / 60);
        engine.render(backend.renderTarget());
    }
    engine.setRoot(nullptr);
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
