// One whole frame of the run screen at 854 x 480 on the software renderer (the screen's and the run
// controller's frame work, the six background layers, the level and the HUD drawn by the headless
// backend), beside one frame of the bare level screen (the level alone over a plain sky). A frame must stay
// well under 16.7 ms for the run to play at 60 frames a second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/core/BareLevelScreen.h"
#include "game/obstacle/wheel/WheelKinds.h"
#include "orvid/data/ZindoDataManager.h"
#include "orvid/game/GameController.h"
#include "orvid/game/obstacle/wheel/OrvidWheelKinds.h"
#include "orvid/screens/GameScreen.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "support/run/RunScene.h"

namespace {

constexpr double kStageWidth = 320.0 * 854 / 480;

void BM_BareLevelFrame(benchmark::State& state) {
    // The edition's level holds its checkpoints.
    zindo::orvid::OrvidWheelKinds::addTo(zindo::WheelKinds::shared());
    const std::filesystem::path app = ZINDO_APP_DIR;
    if (!std::filesystem::exists(app / "levels" / "orvid.json")) {
        state.SkipWithError("build/app/levels/orvid.json is missing: build bake_levels");
        return;
    }
    fw::Engine engine(kStageWidth, 320, 0x6EC6FF);
    engine.setWindowSize(854, 480);
    fw::HeadlessBackend backend(854, 480);
    auto screen =
        std::make_shared<zindo::BareLevelScreen>(app, app / "levels" / "orvid.json", 1, kStageWidth, 320, 60);
    engine.setRoot(screen);
    screen->start();
    for (int i = 0; i < 150; ++i) {
        engine.advanceFrame(1.0 / 60);
    }
    for (auto _ : state) {
        engine.advanceFrame(1.0 / 60);
        engine.render(backend.renderTarget());
    }
    engine.setRoot(nullptr);
}
BENCHMARK(BM_BareLevelFrame)->Unit(benchmark::kMillisecond);

void BM_RunScreenFrame(benchmark::State& state) {
    zindo::orvid::OrvidWheelKinds::addTo(zindo::WheelKinds::shared());
    try {
        zindo::test::RunScene scene(kStageWidth);
        scene.ts.engine().setWindowSize(854, 480);
        fw::HeadlessBackend backend(854, 480);
        auto& screen = scene.show();
        // Past the fade-in and the first bubble's pause: the hero riding the first wheel, the HUD up.
        scene.frames(150);
        screen.controller()->touchBegan();
        scene.frames(10);
        for (auto _ : state) {
            scene.ts.engine().advanceFrame(1.0 / 60);
            scene.ts.engine().render(backend.renderTarget());
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_RunScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
