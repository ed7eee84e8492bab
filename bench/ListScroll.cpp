// A paged list of 60 cards (nine-slice panel, icon, button, all from one atlas) scrolled by one point per
// frame and drawn through its clipping viewport: one draw call, only the cards in view reach the batch.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/render/RenderBatcher.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/List.h"
#include "platform/ui/Scale9Image.h"

namespace {

struct Card {
    int n;
};

// Builds the same pictures whatever the item is, so all cards cost the same to draw.
class CardRenderer : public fw::ListItemRenderer {
public:
    CardRenderer(const std::shared_ptr<fw::Texture>& panel, const std::shared_ptr<fw::Texture>& icon,
                 const std::shared_ptr<fw::Texture>& button) {
        setSize(162, 241);
        // The grid leaves a border of 9 on each side of the 64-wide region: 9 + 46 + 9.
        auto bg = addChild(std::make_shared<fw::Scale9Image>(panel, fw::Rectangle(9, 9, 46, 46)));
        bg->setSize(162, 242);
        addChild(std::make_shared<fw::Image>(icon))->setPosition(50, 60);
        addChild(std::make_shared<fw::Button>(button))->setPosition(20, 180);
    }
};

struct Scene {
    std::shared_ptr<fw::Stage> stage = std::make_shared<fw::Stage>(569, 320);
    std::shared_ptr<fw::List> list = std::make_shared<fw::List>();

    Scene() {
        // The viewport is twice the stage size, in step with the atlas scale of 2.
        stage->setViewPort({0, 0, 1138, 640});
        // Four bytes a pixel, all 200. The regions below are cut from this one texture, which is
        // what lets the cards share a draw call.
        auto atlas = fw::Texture::fromPixels(512, 512, std::vector<std::uint8_t>(512 * 512 * 4, 200), 2.0);
        auto panel = fw::Texture::fromTexture(atlas, {0, 0, 64, 64});
        auto icon = fw::Texture::fromTexture(atlas, {64, 0, 60, 60});
        auto button = fw::Texture::fromTexture(atlas, {0, 64, 120, 40});
        list->setSize(569, 300);
        auto layout = std::make_shared<fw::HorizontalLayout>();
        layout->setGap(2);
        // 203.5 at either end lets the first and the last card stand in the middle of the list:
        // 203.5 + 162 + 203.5 = 569.
        layout->setPadding(0, (569 - 162) / 2.0, 0, (569 - 162) / 2.0);
        list->setLayout(layout);
        list->setSnapToPages(true);
        // One page is a card and its gap, 162 + 2, so a page moves by exactly one card. Change
        // this along with either of them.
        list->setPageWidth(164);
        // The capture is by value, so the factory keeps the textures alive after this constructor
        // returns.
        list->setItemRendererFactory([=] { return std::make_shared<CardRenderer>(panel, icon, button); });
        std::vector<std::shared_ptr<Card>> cards;
        for (int i = 0; i < 60; ++i) {
            cards.push_back(std::make_shared<Card>(Card{i}));
        }
        list->setItems(cards);
        stage->addChild(list);
    }
};

void BM_ListScrollFrame(benchmark::State& state) {
    Scene scene;
    fw::RenderBatcher batcher;
    double max = scene.list->maxHorizontalScrollPosition();
    double position = 0.0;
    std::size_t batches = 0;
    std::size_t quads = 0;
    for (auto _ : state) {
        // Goes back to 0 when the next step would pass the end: with a maximum of 100.5, position
        // 100 is followed by 0.
        position = position + 1.0 > max ? 0.0 : position + 1.0;
        scene.list->setHorizontalScrollPosition(position);
        const fw::DrawList& list = batcher.renderStage(*scene.stage, 1138, 640);
        // Overwritten on each pass, so the counters and the check below speak of the last frame
        // only.
        batches = list.batches.size();
        quads = list.vertices.size() / 4;
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["draw_calls"] = static_cast<double>(batches);
    state.counters["quads_drawn"] = static_cast<double>(quads);
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // A second draw call would mean that the batch was split, and the timing would no longer
    // describe the case this benchmark stands for.
    if (batches != 1) {
        state.SkipWithError("expected one draw call");
    }
}
BENCHMARK(BM_ListScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
