#include "BenchFiles.h"
#include "BenchImages.h"

#include "session/Session.h"

#include "readers/Terragen.h"
#include "support/HeightMapFiles.h"

#include <benchmark/benchmark.h>

#include <string>

namespace velmora {
namespace {

const std::string kIsland = std::string(VELMORA_FIXTURES_DIR) + "/terragen/cafu-Island.ter";

// A 1025² terrain: only the rows the stretch picks are read.
void BM_LoadTerrainFile(benchmark::State& state)
{
    bench::TimeLoads(state, kIsland, [](Workspace& ws, const std::string& path) { LoadTerrainFile(ws, path); });
}
BENCHMARK(BM_LoadTerrainFile)->Unit(benchmark::kMillisecond);

// The whole open command: read, relief, water, view, profile, graph.
void BM_SessionOpen(benchmark::State& state)
{
    Session session;
    for (auto _ : state) {
        session.Open(kIsland);
        benchmark::DoNotOptimize(session.view().scanLine(0));
    }
}
BENCHMARK(BM_SessionOpen)->Unit(benchmark::kMillisecond);

// The whole open command on a 257² raw file, which needs no stretch.
void BM_OpenRaw(benchmark::State& state)
{
    const test::TempDir dir("bench");
    const Image hills = bench::Hills(kMapSize);
    const std::string raw = test::WriteRawMap(dir, "hills.raw", [&](int x, int y) { return Level(hills, x, y); });
    Session session;
    for (auto _ : state) {
        session.Open(raw);
        benchmark::DoNotOptimize(session.view().scanLine(0));
    }
}
BENCHMARK(BM_OpenRaw);

// One step of a mouse drag: erase the overlay, resample a 256-point line, redraw overlay and graph.
void BM_DragStep(benchmark::State& state)
{
    Session session;
    session.Open(kIsland);
    session.PressOnMap(MouseButton::Right, {256, 256});
    int step = 0;
    for (auto _ : state) {
        session.DragOnMap({256 - (step & 1), 0});
        ++step;
        benchmark::DoNotOptimize(session.graph().scanLine(0));
    }
}
BENCHMARK(BM_DragStep);

// One step of the marker slider on the start-up line: overlay erased, line resampled, overlay
// and graph redrawn.
void BM_MarkerStep(benchmark::State& state)
{
    Session session;
    session.Open(kIsland);
    int step = 0;
    for (auto _ : state) {
        session.SetMarker(60 + (step & 1));
        ++step;
        benchmark::DoNotOptimize(session.graph().scanLine(0));
    }
}
BENCHMARK(BM_MarkerStep);

// One step of the water slider with real-time water: graph redrawn, display recomposed (scaled,
// with relief) and copied to the view with its overlay.
void BM_WaterStep(benchmark::State& state)
{
    Session session;
    session.Open(kIsland);
    int step = 0;
    for (auto _ : state) {
        session.SetWaterLevel(128 + (step & 1));
        session.Recompose();
        ++step;
        benchmark::DoNotOptimize(session.view().scanLine(0));
    }
}
BENCHMARK(BM_WaterStep);

} // namespace
} // namespace velmora
