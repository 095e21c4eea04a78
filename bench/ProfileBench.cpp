#include "model/SampleBytes.h"
#include "profile/TrueProfileSampling.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace velmora {
namespace {

// A 16385² field of 16-bit samples whose rows repeat every 512: 16 MiB, past the cores' own caches
// without holding half a gigabyte (a real field that size, kept as 8193², is 128 MiB and its reads
// along a diagonal wait longer still). Its samples lie in the store a HeightField keeps its own in.
class RepeatingField final : public FieldView {
public:
    static constexpr int kSide = 16385;
    static constexpr int kRows = 512;

    RepeatingField() : bytes_(std::size_t(kSide) * kRows * sizeof(std::uint16_t))
    {
        std::uint32_t x = 12345;
        for (std::size_t i = 0; i < std::size_t(kSide) * kRows; ++i) {
            x = x * 1664525u + 1013904223u;
            samples()[i] = std::uint16_t(x >> 16);
        }
    }
    int width() const override { return kSide; }
    int height() const override { return kSide; }
    double Value(int col, int row) const override
    {
        return samples()[std::size_t(row) % kRows * kSide + std::size_t(col)];
    }
    bool IsNoData(int, int) const override { return false; }

private:
    std::uint16_t* samples() { return reinterpret_cast<std::uint16_t*>(bytes_.data()); }
    const std::uint16_t* samples() const { return reinterpret_cast<const std::uint16_t*>(bytes_.data()); }

    SampleBytes bytes_;
};

// The line's ends as the sampling sees them in a drag: values it cannot know while compiling,
// so it is not specialised for one line.
void LineOfADrag(Point& start, Point& end)
{
    benchmark::DoNotOptimize(start);
    benchmark::DoNotOptimize(end);
}

// The full diagonal: 16 385 points, each a bilinear read of the field, through a concrete view
// as the window and the renderer read theirs, into the profile's memory of the step before, as a
// drag resamples at every step.
void BM_TrueProfile(benchmark::State& state)
{
    const RepeatingField field;
    TrueProfile profile;
    Point start{0, 0}, end{256, 256};
    for (auto _ : state) {
        LineOfADrag(start, end);
        sampling::SampleInto(field, start, end, profile);
        benchmark::DoNotOptimize(profile.points.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * RepeatingField::kSide);
}
BENCHMARK(BM_TrueProfile);

// The same into a new profile each time, as the renderer samples its one line: the points' fresh
// memory is part of the cost.
void BM_TrueProfileFresh(benchmark::State& state)
{
    const RepeatingField field;
    Point start{0, 0}, end{256, 256};
    for (auto _ : state) {
        LineOfADrag(start, end);
        TrueProfile profile = sampling::Sample(field, start, end);
        benchmark::DoNotOptimize(profile.points.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * RepeatingField::kSide);
}
BENCHMARK(BM_TrueProfileFresh);

} // namespace
} // namespace velmora
