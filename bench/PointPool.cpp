// The point pool's steady-state cost: the game core takes a few temporary points per call and gives them
// back at once, so every request after the first is served from the free stack.
#include <benchmark/benchmark.h>

#include "utils/optimization/PointPool.h"

namespace {

void BM_PointPoolTakeAndReturn(benchmark::State& state) {
    zindo::PointPool pool;
    double x = 0.5;
    for (auto _ : state) {
        auto a = pool.getNew(x, -x);
        auto b = pool.getNew(x * 2, 3.7);
        a->x += b->y;
        benchmark::DoNotOptimize(a->x);
        pool.recycle(std::move(b));
        pool.recycle(std::move(a));
        x += 1;
    }
    state.counters["poolCapacity"] = static_cast<double>(pool.capacity());
}
BENCHMARK(BM_PointPoolTakeAndReturn);

void BM_NewPointEachTime(benchmark::State& state) {
    double x = 0.5;
    for (auto _ : state) {
        auto a = std::make_shared<fw::Point>(x, -x);
        auto b = std::make_shared<fw::Point>(x * 2, 3.7);
        a->x += b->y;
        benchmark::DoNotOptimize(a->x);
        x += 1;
    }
}
BENCHMARK(BM_NewPointEachTime);

}  // namespace

BENCHMARK_MAIN();
