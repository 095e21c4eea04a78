#include "BenchImages.h"

#include "model/Workspace.h"
#include "shading/Relief.h"
#include "shading/Water.h"

#include <benchmark/benchmark.h>

namespace velmora {
namespace {

// Relief of a map with the strength of a raw file and with a strength that wraps.
void BM_ApplyRelief(benchmark::State& state)
{
    const Image heights = bench::Hills(kMapSize);
    Image relief(kMapSize, kMapSize);
    const float f = state.range(0) == 0 ? 1.3333334f : 200.0f;
    for (auto _ : state) {
        ApplyRelief(heights, relief, f);
        benchmark::DoNotOptimize(relief.scanLine(0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMapSize * kMapSize);
}
BENCHMARK(BM_ApplyRelief)->ArgName("wrapping")->Arg(0)->Arg(1);

// Each way through the relief pass, to see which one pays on this processor.
void BM_ReliefPath(benchmark::State& state)
{
    const auto path = static_cast<PixelPath>(state.range(0));
    if (!PathAvailable(path)) {
        state.SkipWithError("not available on this processor");
        return;
    }
    const Image heights = bench::Hills(kMapSize);
    Image relief(kMapSize, kMapSize);
    for (auto _ : state) {
        ApplyRelief(heights, relief, 1.3333334f, path);
        benchmark::DoNotOptimize(relief.scanLine(0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReliefPath)->ArgName("path")->Arg(int(PixelPath::Scalar))->Arg(int(PixelPath::Sse2))->Arg(int(PixelPath::Avx2));

// Composition at threshold T (-1: all land, 127: about half water, 255: all water), scaled or not.
void BM_ApplyWater(benchmark::State& state)
{
    const Image heights = bench::Hills(kMapSize);
    Image relief(kMapSize, kMapSize);
    ApplyRelief(heights, relief, 1.3333334f);
    Image display(kMapSize, kMapSize);
    const int T = static_cast<int>(state.range(0));
    const bool scaled = state.range(1) != 0;
    for (auto _ : state) {
        ApplyWater(heights, relief, display, T, scaled);
        benchmark::DoNotOptimize(display.scanLine(0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMapSize * kMapSize);
}
// Each way through the water pass, half water, scaled or not.
void BM_WaterPath(benchmark::State& state)
{
    const auto path = static_cast<PixelPath>(state.range(0));
    if (!PathAvailable(path)) {
        state.SkipWithError("not available on this processor");
        return;
    }
    const Image heights = bench::Hills(kMapSize);
    Image relief(kMapSize, kMapSize);
    ApplyRelief(heights, relief, 1.3333334f);
    Image display(kMapSize, kMapSize);
    const int T = static_cast<int>(state.range(1));
    const bool scaled = state.range(2) != 0;
    for (auto _ : state) {
        ApplyWater(heights, relief, display, T, scaled, path);
        benchmark::DoNotOptimize(display.scanLine(0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WaterPath)
    ->ArgNames({"path", "T", "scaled"})
    ->ArgsProduct({{int(PixelPath::Scalar), int(PixelPath::Sse2), int(PixelPath::Avx2), int(PixelPath::Avx512)},
                   {127, 255},
                   {0, 1}});

BENCHMARK(BM_ApplyWater)
    ->ArgNames({"T", "scaled"})
    ->Args({-1, 1})
    ->Args({127, 0})
    ->Args({127, 1})
    ->Args({255, 1});

} // namespace
} // namespace velmora
