// Reading large height maps, warm, against the least a reader can do: pread the rows the
// stretch needs and nothing else.

#include "model/Stretch.h"
#include "model/Workspace.h"
#include "readers/BinaryFile.h"
#include "readers/MapFormat.h"
#include "readers/Raw16.h"
#include "readers/Terragen.h"
#include "support/HeightMapFiles.h"

#include "BenchFiles.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr std::uint64_t kTerragenDataOffset = 32; // the short form: "ALTW" at 24, its two values, the samples

// Height maps written once per run into a temporary folder and removed at exit.
class BenchFiles {
public:
    // An n x n Terragen file in the short form ("SIZE", "ALTW" at 24), samples of every level.
    const std::string& Terragen(int n)
    {
        return Written(terragen_, n, ".ter", [n](std::ofstream& out) {
            test::WriteTerragen(out, {.xpts = n, .ypts = n, .sample = Sample, .heightScale = 100,
                                      .baseHeight = 20, .pointTags = false});
        });
    }

    // An n x n 16-bit raw file.
    const std::string& Raw16(int n)
    {
        return Written(raw16_, n, ".r16", [n](std::ofstream& out) { WriteSamples(out, n); });
    }

    static BenchFiles& Instance()
    {
        static BenchFiles files;
        return files;
    }

private:
    static int Sample(int x, int y) { return (x * 37 + y * 91) ^ (x * y); }

    static void WriteSamples(std::ofstream& out, int n)
    {
        std::vector<std::uint16_t> row(static_cast<std::size_t>(n)); // little-endian hosts only
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x)
                row[std::size_t(x)] = std::uint16_t(Sample(x, y));
            out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size() * 2));
        }
    }

    template <class Write>
    const std::string& Written(std::map<int, std::string>& cache, int n, const char* suffix, Write write)
    {
        auto it = cache.find(n);
        if (it == cache.end()) {
            const std::string path = dir_.file(std::to_string(n) + suffix);
            std::ofstream out(path, std::ios::binary);
            write(out);
            bench::Finish(out, path);
            it = cache.emplace(n, path).first;
        }
        return it->second;
    }

    test::TempDir dir_{"bench"};
    std::map<int, std::string> terragen_, raw16_;
};

void BM_LoadTerrain(benchmark::State& state)
{
    bench::TimeLoads(state, BenchFiles::Instance().Terragen(int(state.range(0))),
                     [](Workspace& ws, const std::string& path) { LoadTerrainFile(ws, path); });
}
BENCHMARK(BM_LoadTerrain)->Arg(8193)->Arg(16385)->Unit(benchmark::kMillisecond);

// The baseline: open, one pread of each row the stretch needs, close. No header, no levels.
void BM_PreadNeededRows(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::string& path = BenchFiles::Instance().Terragen(n);
    const std::size_t rowBytes = std::size_t(n) * 2;
    std::vector<char> row(rowBytes);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        int last = -1;
        for (int y = 0; y < kMapSize; ++y) {
            const int sy = StretchSource(y, n, kMapSize);
            if (sy == last)
                continue;
            last = sy;
            const off_t offset = off_t(kTerragenDataOffset + std::uint64_t(n - 1 - sy) * rowBytes);
            benchmark::DoNotOptimize(::pread(fd, row.data(), rowBytes, offset));
        }
        ::close(fd);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PreadNeededRows)->Arg(8193)->Arg(16385)->Unit(benchmark::kMillisecond);

// The same n x n samples as a .r16 file, beside BM_LoadTerrain of the same size.
void BM_LoadRaw16(benchmark::State& state)
{
    bench::TimeLoads(state, BenchFiles::Instance().Raw16(int(state.range(0))),
                     [](Workspace& ws, const std::string& path) { LoadRaw16File(ws, path); });
}
BENCHMARK(BM_LoadRaw16)->Arg(8193)->Unit(benchmark::kMillisecond);

const std::string& FieldFile(const std::string& format, int n)
{
    return format == "ter" ? BenchFiles::Instance().Terragen(n) : BenchFiles::Instance().Raw16(n);
}

// The height field after the open, from the file the open kept: every sample up to the budget
// (a 16385² terrain keeps every 2nd of every 2nd row).
void BM_LoadField(benchmark::State& state, const std::string& format)
{
    bench::TimeFieldLoads(state, FieldFile(format, int(state.range(0))));
}
BENCHMARK_CAPTURE(BM_LoadField, ter, std::string("ter"))->Arg(8193)->Arg(16385)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadField, r16, std::string("r16"))->Arg(8193)->Unit(benchmark::kMillisecond);

// Its floor: one pread of each row the field keeps, the same bytes: into one buffer of the field's
// size when every sample is kept, else again and again into one row's buffer, which never leaves the
// cache (the load must also write the thinned field to fresh memory, which this floor does not).
void BM_PreadFieldRows(benchmark::State& state, const std::string& format)
{
    const int n = int(state.range(0));
    const std::string& path = FieldFile(format, n);
    const FieldShape shape{n, n, SampleType::Int16};
    const int k = shape.step();
    const std::size_t rowBytes = std::size_t(n) * 2;
    const std::uint64_t offset = format == "ter" ? kTerragenDataOffset : 0;
    std::vector<char> rows(std::size_t(shape.keptRows()) * (k == 1 ? rowBytes : 0) + (k == 1 ? 0 : rowBytes));
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        for (int y = 0; y < shape.keptRows(); ++y) {
            char* out = k == 1 ? rows.data() + std::size_t(y) * rowBytes : rows.data();
            benchmark::DoNotOptimize(::pread(fd, out, rowBytes, off_t(offset + std::uint64_t(y) * k * rowBytes)));
        }
        ::close(fd);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_PreadFieldRows, ter, std::string("ter"))->Arg(8193)->Arg(16385)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PreadFieldRows, r16, std::string("r16"))->Arg(8193)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
