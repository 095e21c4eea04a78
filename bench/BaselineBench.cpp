#include "BenchImages.h"

#include "model/Workspace.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace velmora {
namespace {

// The yardstick for every other benchmark: one plain copy of a map image, the least any pass
// over the map's memory can cost.
void BM_CopyImage(benchmark::State& state)
{
    const Image source = bench::Hills(kMapSize);
    Image copy(kMapSize, kMapSize);
    const std::size_t bytes = std::size_t(kMapSize) * kMapSize * Image::kBytesPerPixel;
    for (auto _ : state) {
        std::memcpy(copy.scanLine(0), source.scanLine(0), bytes);
        benchmark::DoNotOptimize(copy.scanLine(0));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes));
}
BENCHMARK(BM_CopyImage);

} // namespace
} // namespace velmora
