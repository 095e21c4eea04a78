#include "BenchImages.h"

#include "model/Workspace.h"
#include "shading/Relief.h"
#include "shading/Water.h"

#include <benchmark/benchmark.h>

namespace velmora {
namespace {

constexpr float kRawFileStrength = 1.3333334f;

// False, with the run marked skipped, where the processor cannot take `path`.
bool Available(benchmark::State& state, PixelPath path)
{
    if (!PathAvailable(path))
        state.SkipWithError("not available on this processor");
    return PathAvailable(path);
}

// Times pass(heights, relief) over the hills map.
template <class Pass>
void TimeRelief(benchmark::State& state, Pass pass)
{
    const Image heights = bench::Hills(kMapSize);
    Image relief(kMapSize, kMapSize);
    for (auto _ : state) {
        pass(heights, relief);
        benchmark::DoNotOptimize(relief.scanLine(0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMapSize * kMapSize);
}

// Times pass(heights, shade, display) over the hills map and its relief.
template <class Pass>
void TimeWater(benchmark::State& state, Pass pass)
{
    const Image heights = bench::Hills(kMapSize);
    Image relief(kMapSize, kMapSize);
    ApplyRelief(heights, relief, kRawFileStrength);
    Image display(kMapSize, kMapSize);
    for (auto _ : state) {
        pass(heights, relief, display);
        benchmark::DoNotOptimize(display.scanLine(0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMapSize * kMapSize);
}

// Relief of a map with the strength of a raw file and with a strength that wraps.
void BM_ApplyRelief(benchmark::State& state)
{
    const float f = state.range(0) == 0 ? kRawFileStrength : 200.0f;
    TimeRelief(state, [f](const Image& heights, Image& relief) { ApplyRelief(heights, relief, f); });
}
BENCHMARK(BM_ApplyRelief)->ArgName("wrapping")->Arg(0)->Arg(1);

// Each way through the relief pass, to see which one pays on this processor.
void BM_ReliefPath(benchmark::State& state)
{
    const auto path = static_cast<PixelPath>(state.range(0));
    if (Available(state, path))
        TimeRelief(state, [path](const Image& heights, Image& relief) {
            ApplyRelief(heights, relief, kRawFileStrength, path);
        });
}
BENCHMARK(BM_ReliefPath)->ArgName("path")->Arg(int(PixelPath::Scalar))->Arg(int(PixelPath::Sse2))->Arg(int(PixelPath::Avx2));

// Composition at threshold T (-1: all land, 127: about half water, 255: all water), scaled or not.
void BM_ApplyWater(benchmark::State& state)
{
    const int T = static_cast<int>(state.range(0));
    const bool scaled = state.range(1) != 0;
    TimeWater(state, [=](const Image& heights, const Image& shade, Image& display) {
        ApplyWater(heights, shade, display, T, scaled);
    });
}

// Each way through the water pass, half water, scaled or not.
void BM_WaterPath(benchmark::State& state)
{
    const auto path = static_cast<PixelPath>(state.range(0));
    const int T = static_cast<int>(state.range(1));
    const bool scaled = state.range(2) != 0;
    if (Available(state, path))
        TimeWater(state, [=](const Image& heights, const Image& shade, Image& display) {
            ApplyWater(heights, shade, display, T, scaled, path);
        });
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
