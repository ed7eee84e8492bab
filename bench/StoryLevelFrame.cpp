// One full frame of a story level beside one of the edition's run level, at 854 x 480 on the software
// renderer: the game core's step over the level file, the story HUD on top in the story case, the display
// list walked into batches and drawn by the headless backend.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "game/core/BareLevelScreen.h"
#include "game/ui/GameHUD.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"

namespace {

void runFrames(benchmark::State& state, const char* levelFile, bool storyHud) {
    const std::filesystem::path app = ZINDO_APP_DIR;
    if (!std::filesystem::exists(app / "levels" / levelFile)) {
        state.SkipWithError("the level file is missing from build/app/levels");
        return;
    }
    const double stageWidth = 320.0 * 854 / 480;
    fw::Engine engine(stageWidth, 320, 0x6EC6FF);
    engine.setWindowSize(854, 480);
    fw::HeadlessBackend backend(854, 480);
    auto screen =
        std::make_shared<zindo::BareLevelScreen>(app, app / "levels" / levelFile, 1, stageWidth, 320, 60);
    engine.setRoot(screen);
    screen->start();
    std::shared_ptr<zindo::story::GameHUD> hud;
    if (storyHud) {
        hud = std::make_shared<zindo::story::GameHUD>();
        hud->init(20);
        screen->addChild(hud);
    }
    for (int i = 0; i < 150; ++i) {
        engine.advanceFrame(1.0 / 60);
    }
    int frame = 0;
    for (auto _ : state) {
        engine.advanceFrame(1.0 / 60);
        if (hud) {
            hud->updateTime(++frame * 16);
        }
        engine.render(backend.renderTarget());
    }
    engine.setRoot(nullptr);
}

void BM_StoryLevelFrame(benchmark::State& state) {
    runFrames(state, "level1_1.json", true);
}
BENCHMARK(BM_StoryLevelFrame)->Unit(benchmark::kMillisecond);

void BM_EditionRunFrame(benchmark::State& state) {
    runFrames(state, "orvid.json", false);
}
BENCHMARK(BM_EditionRunFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
