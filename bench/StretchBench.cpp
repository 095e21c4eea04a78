#include "BenchImages.h"

#include "model/Stretch.h"
#include "support/StretchDraw.h"
#include "model/Workspace.h"

#include <benchmark/benchmark.h>

namespace velmora {
namespace {

// A 1025 × 1025 terrain reduced onto the map, as the readers do after decoding.
void BM_StretchDraw(benchmark::State& state)
{
    const Image source = bench::Hills(1025);
    Image map(kMapSize, kMapSize);
    for (auto _ : state) {
        test::StretchDraw(source, map);
        benchmark::DoNotOptimize(map.scanLine(0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMapSize * kMapSize);
}
BENCHMARK(BM_StretchDraw);

} // namespace
} // namespace velmora
