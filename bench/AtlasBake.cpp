// The costly steps of the asset bake: drawing in the house style, packing an atlas page, baking a font.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "baker/lib/AssetList.h"
#include "baker/lib/AtlasBaker.h"
#include "baker/lib/FontBaker.h"
#include "baker/lib/Parallel.h"
#include "baker/lib/RectPacker.h"

using namespace zindo::tools;

namespace {

// The untrimmed 2x sizes of every drawn region of the edition's sheet.
std::vector<PixelRect> orvidSizes() {
    const AssetList list = AssetList::load(std::filesystem::path(ZINDO_SOURCE_DIR) / "assets" / "list");
    std::vector<PixelRect> sizes;
    for (const auto& s : list.assets()) {
        if (s.atlas == "orvidsheet" && !s.pending) {
            // Regions of one entry share its size, so an entry with four names adds four equal
            // rectangles.
            for (std::size_t i = 0; i < AssetList::regionNames(s).size(); ++i) {
                // The cast drops any fraction left after doubling: 20.3 gives 40.
                sizes.push_back({0, 0, static_cast<int>(s.width * 2), static_cast<int>(s.height * 2)});
            }
        }
    }
    return sizes;
}

void BM_PackEditionSheetAtScaleOne(benchmark::State& state) {
    std::vector<PixelRect> sizes = orvidSizes();
    for (auto& s : sizes) {
        // Halving rounds up so that an odd size keeps its last pixel: 61 becomes 31, while 60
        // becomes 30.
        s.width = (s.width + 1) / 2;
        s.height = (s.height + 1) / 2;
    }
    for (auto _ : state) {
        // A new packer for each pass, so no pass starts from a page already filled.
        benchmark::DoNotOptimize(RectPacker(2048, 2).pack(sizes));
    }
    state.counters["regions"] = static_cast<double>(sizes.size());
}
BENCHMARK(BM_PackEditionSheetAtScaleOne)->Unit(benchmark::kMillisecond);

void BM_DrawSixtyButtonsAtScaleTwo(benchmark::State& state) {
    const DrawFn button = [](Pen& p, int, int) {
        p.button(0, 0, p.width(), p.height(), palette::kGreen);
        // The icon is centred on the face above the lip, not on the full height.
        p.iconRetry(p.width() / 2, (p.height() - palette::kLip) / 2, 30);
    };
    for (auto _ : state) {
        // The index is ignored: all sixty jobs draw the same button, so the load is even across
        // the threads.
        Parallel::forEach(60, Parallel::defaultJobs(), [&](std::size_t) {
            benchmark::DoNotOptimize(AtlasBaker::render(button, 160, 46, 2, 0, 1));
        });
    }
}
// Wall time is what counts here, as the CPU time of the calling thread would miss the work done on
// other threads.
BENCHMARK(BM_DrawSixtyButtonsAtScaleTwo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BakeRegularFontAtScaleTwo(benchmark::State& state) {
    AssetEntry entry;
    entry.name = "benchFont";
    entry.source = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
    entry.fallback = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    entry.fontSize = 36;
    entry.outline = 2;
    const auto dir = std::filesystem::temp_directory_path() / "zindo_bench_font";
    for (auto _ : state) {
        // Each pass bakes into the same folder, which is removed only after the loop, so the
        // deletion is not timed.
        FontBaker::bake(entry, 2, dir);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BakeRegularFontAtScaleTwo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
