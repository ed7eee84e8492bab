// Walking and batching a display list of 1,000 images cut from one atlas: one draw call per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/RenderBatcher.h"

namespace {

// Builds the whole display list in the constructor, outside the timed loop. Random is seeded with
// a constant, so each process measures the same scene; adding, removing or reordering a random
// call shifts every value drawn after it.
struct Scene {
    std::shared_ptr<fw::Stage> stage = std::make_shared<fw::Stage>(569, 320);

    Scene() {
        // The viewport is twice the stage in both directions: 1138 = 2 x 569 and 640 = 2 x 320.
        stage->setViewPort({0, 0, 1138, 640});
        auto atlas =
            fw::Texture::fromPixels(1024, 1024, std::vector<std::uint8_t>(1024 * 1024 * 4, 200), 2.0);
        std::vector<std::shared_ptr<fw::Texture>> regions;
        for (int i = 0; i < 64; ++i) {
            // The regions lie on an 8 by 8 grid with a 64 pitch and are 60 wide and high, leaving
            // a gap of 4. Region 10 is column 2, row 1, so it starts at (128, 64).
            regions.push_back(fw::Texture::fromTexture(atlas, {(i % 8) * 64.0, (i / 8) * 64.0, 60, 60}));
        }
        fw::Random random(7);
        // Ten layers of a hundred, like a scrolling scene with groups.
        for (int layer = 0; layer < 10; ++layer) {
            auto group = stage->addChild(std::make_shared<fw::Sprite>());
            group->setPosition(random.nextRange(-20, 20), random.nextRange(-20, 20));
            for (int i = 0; i < 100; ++i) {
                auto img = group->addChild(
                    std::make_shared<fw::Image>(regions[static_cast<std::size_t>(random.nextInt(0, 63))]));
                img->setPosition(random.nextRange(0, 569), random.nextRange(0, 320));
                img->setPivot(15, 15);
                img->setRotation(random.nextRange(-3, 3));
                img->setScale(random.nextRange(0.3, 1.0));
                img->setAlpha(random.nextRange(0.5, 1.0));
            }
        }
    }
};

void BM_RenderBatch1000Images(benchmark::State& state) {
    Scene scene;
    // One batcher serves all iterations, so whatever storage it keeps between frames is reused, as
    // in a running game.
    fw::RenderBatcher batcher;
    std::size_t batches = 0;
    for (auto _ : state) {
        const fw::DrawList& list = batcher.renderStage(*scene.stage, 1138, 640);
        batches = list.batches.size();
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["draw_calls"] = static_cast<double>(batches);
    // Frames per second of batching alone (the Time column is the time per frame).
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Checks the count from the last iteration, so a change that splits the batch shows up as an
    // error and not just as a slower time.
    if (batches != 1) {
        state.SkipWithError("expected one draw call");
    }
}
BENCHMARK(BM_RenderBatch1000Images)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
