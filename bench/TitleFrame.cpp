// The title screen's frame at 854 x 480 on the software renderer: the whole frame (the screen's frame
// work, the display list walked into batches and drawn), the drawing alone, and beside it the floor: a bare
// SDL program copying the same pictures (CopyFloor.h). Aim: under 5 ms a frame, within 1.5 x of the floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "CopyFloor.h"
#include "orvid/Main.h"
#include "orvid/screens/TitleScreen.h"
#include "platform/engine/Engine.h"
#include "platform/render/PngWriter.h"
#include "platform/render/SoftwareRenderer.h"
#include "support/run/RunScene.h"

namespace {

constexpr int kWidth = 854;
constexpr int kHeight = 480;
constexpr double kStageWidth = 320.0 * kWidth / kHeight;

// The title shown on a run scene's application (its atlases and fonts), past its first frames.
struct Title {
    Title() {
        scene.ts.engine().setWindowSize(kWidth, kHeight);
        scene.main->addChild(std::make_shared<zindo::orvid::TitleScreen>());
        scene.frames(30);
        // ZINDO_BENCH_SHOT=file.png keeps a picture of the frame measured.
        if (const char* shot = std::getenv("ZINDO_BENCH_SHOT")) {
            engine().render(renderer);
            std::vector<std::uint8_t> rgba;
            int w = 0;
            int h = 0;
            renderer.readPixels(rgba, w, h);
            fw::PngWriter::write(shot, w, h, rgba);
        }
    }
    fw::Engine& engine() { return scene.ts.engine(); }
    zindo::test::RunScene scene{kStageWidth};
    fw::SoftwareRenderer renderer{kWidth, kHeight};
};

void BM_TitleFrame(benchmark::State& state) {
    Title title;
    for (auto _ : state) {
        title.engine().advanceFrame(1.0 / 60);
        title.engine().render(title.renderer);
    }
    state.counters["quads"] = static_cast<double>(title.engine().batcher().drawList().quadFlags.size());
    state.counters["rects"] = title.renderer.lastRectQuads();
    state.counters["draws"] = title.renderer.lastDrawCalls();
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond);

void BM_TitleDraw(benchmark::State& state) {
    Title title;
    title.engine().render(title.renderer);
    const fw::DrawList list = title.engine().batcher().drawList();
    for (auto _ : state) {
        title.renderer.draw(list);
    }
}
BENCHMARK(BM_TitleDraw)->Unit(benchmark::kMillisecond);

void BM_TitleFloor(benchmark::State& state) {
    Title title;
    title.engine().render(title.renderer);
    zindo::bench::CopyFloor floor(title.engine().batcher().drawList(), kWidth, kHeight);
    for (auto _ : state) {
        floor.draw();
    }
    state.counters["copies"] = static_cast<double>(floor.copies());
}
BENCHMARK(BM_TitleFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
