#include "session/Session.h"

#include "readers/Terragen.h"

#include <benchmark/benchmark.h>

#include <string>

namespace velmora {
namespace {

const std::string kIsland = std::string(VELMORA_FIXTURES_DIR) + "/terragen/cafu-Island.ter";

// A 1025² terrain: only the rows the stretch picks are read.
void BM_LoadTerrainFile(benchmark::State& state)
{
    Workspace ws;
    for (auto _ : state) {
        LoadTerrainFile(ws, kIsland);
        benchmark::DoNotOptimize(ws.bmpHeight.scanLine(0));
    }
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

// One step of a mouse drag: erase the overlay, resample the longest line, redraw overlay and graph.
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
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
