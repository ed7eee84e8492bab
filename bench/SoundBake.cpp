// Cost of the sound bake: rendering the designs, encoding a tune, and the whole threaded bake.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "sound/synth/Mp3Encoder.h"
#include "sound/synth/SoundBaker.h"
#include "sound/synth/SoundCatalog.h"

namespace {

using zindo::synth::SoundBaker;
using zindo::synth::SoundCatalog;

// Adds up the length of the audio rendered over all iterations; the rate counter then divides it
// by the measured time. Two seconds of sound rendered in 10 ms give 200.
void BM_RenderSound(benchmark::State& state, const std::string& name) {
    double seconds = 0.0;
    for (auto _ : state) {
        const auto b = SoundCatalog::instance().render(name);
        seconds += b.seconds();
        benchmark::DoNotOptimize(b.peak());
    }
    state.counters["audio_s_per_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
// The second argument only labels the result; the string after it is the name looked up in the
// catalog.
BENCHMARK_CAPTURE(BM_RenderSound, coin1, std::string("coin1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderSound, stoneDoor, std::string("stoneDoor"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderSound, theme, std::string("theme"))->Unit(benchmark::kMillisecond);

void BM_EncodeTheme(benchmark::State& state) {
    // Rendered once before the loop, so only the encoding is timed.
    const auto theme = SoundCatalog::instance().render("theme");
    for (auto _ : state) {
        benchmark::DoNotOptimize(zindo::synth::Mp3Encoder::encode(theme, true, 2).size());
    }
    state.counters["audio_s_per_s"] = benchmark::Counter(
        theme.seconds() * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EncodeTheme)->Unit(benchmark::kMillisecond);

// The full bake as the build runs it, with 1 and 8 threads.
void BM_BakeAll(benchmark::State& state) {
    // The list is read before the loop and stays out of the measured time.
    const auto items =
        SoundBaker::readList(std::filesystem::path(ZINDO_SOURCE_DIR) / "assets/sounds/sounds.json");
    const auto out = std::filesystem::temp_directory_path() / "zindo_bench_audio";
    for (auto _ : state) {
        benchmark::DoNotOptimize(SoundBaker::bake(items, out, static_cast<unsigned>(state.range(0))).size());
    }
    std::filesystem::remove_all(out);
}
// Arg is the thread count handed to bake. Real time is used because the main thread's CPU time
// would miss work done on other threads. The iteration count is fixed at 2, so the library doesn't
// repeat a long bake to settle on one.
BENCHMARK(BM_BakeAll)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
