// The elevation formats on files of the sizes they come in, warm: a 3601² SRTM tile, a 4097²
// ASCII grid and a 16385² float TIFF (256² tiles, LZW with the float predictor, as GDAL writes
// them). Each is opened as the window opens it (the map: the rows it picks; all of an ASCII
// grid's text, which cannot be skipped) and read whole as a full-resolution field reads it,
// beside a plain read of the file's bytes.

#include "BenchFiles.h"
#include "model/Workspace.h"
#include "readers/BinaryFile.h"
#include "readers/MapFormat.h"
#include "support/TempDir.h"
#include "support/TiffFiles.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Hills and valleys in metres, smooth enough to compress as real terrain does.
double Terrain(std::uint32_t x, std::uint32_t y)
{
    return 800 + 400 * std::sin(x * 0.0031) * std::cos(y * 0.0047) + 60 * std::sin((x + 2 * y) * 0.021);
}

using bench::Sync;

// The three files, written once per run on first use and removed at exit.
class ElevationFiles {
public:
    static ElevationFiles& Instance()
    {
        static ElevationFiles files;
        return files;
    }

    const std::string& Hgt()
    {
        if (hgt_.empty()) {
            hgt_ = dir_.file("N45E006.hgt");
            std::ofstream out(hgt_, std::ios::binary);
            std::vector<char> row(3601 * 2);
            for (std::uint32_t y = 0; y < 3601; ++y) {
                for (std::uint32_t x = 0; x < 3601; ++x) {
                    const auto h = std::uint16_t(std::int16_t(Terrain(x, y)));
                    row[2 * x] = char(h >> 8);
                    row[2 * x + 1] = char(h & 0xFF);
                }
                out.write(row.data(), std::streamsize(row.size()));
            }
            out.close();
            Sync(hgt_);
        }
        return hgt_;
    }

    const std::string& Asc()
    {
        if (asc_.empty()) {
            asc_ = dir_.file("grid.asc");
            std::FILE* out = std::fopen(asc_.c_str(), "wb");
            std::fprintf(out, "ncols 4097\nnrows 4097\nxllcorner 500000\nyllcorner 4000000\ncellsize 10\n"
                              "NODATA_value -9999\n");
            for (std::uint32_t y = 0; y < 4097; ++y) {
                for (std::uint32_t x = 0; x < 4097; ++x)
                    std::fprintf(out, x ? " %.2f" : "%.2f", Terrain(x, y));
                std::fputc('\n', out);
            }
            std::fclose(out);
            Sync(asc_);
        }
        return asc_;
    }

    const std::string& Tiff()
    {
        if (tiff_.empty()) {
            tiff_ = dir_.file("dem.tif");
            test::WriteTiff(tiff_,
                            {.width = 16385, .height = 16385, .bits = 32, .format = SAMPLEFORMAT_IEEEFP, .tileWidth = 256,
                             .tileHeight = 256, .compression = COMPRESSION_LZW, .predictor = PREDICTOR_FLOATINGPOINT},
                            [](std::uint32_t x, std::uint32_t y, int) { return Terrain(x, y); });
            Sync(tiff_);
        }
        return tiff_;
    }

private:
    test::TempDir dir_{"bench-elevation"};
    std::string hgt_, asc_, tiff_;
};

const std::string& FileOf(const std::string& format)
{
    ElevationFiles& files = ElevationFiles::Instance();
    return format == "hgt" ? files.Hgt() : format == "asc" ? files.Asc() : files.Tiff();
}

// The window's open: the map of the file.
void BM_OpenElevation(benchmark::State& state, const std::string& format)
{
    bench::TimeLoads(state, FileOf(format), [](Workspace& ws, const std::string& path) { LoadMapFile(ws, path); });
}
BENCHMARK_CAPTURE(BM_OpenElevation, hgt_3601, std::string("hgt"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenElevation, asc_4097, std::string("asc"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenElevation, tiff_16385, std::string("tiff"))->Unit(benchmark::kMillisecond);

// Every row, every sample, as a full-resolution field takes them.
void BM_ReadEveryRow(benchmark::State& state, const std::string& format)
{
    const std::string& path = FileOf(format);
    for (auto _ : state) {
        const std::unique_ptr<GridReader> grid = OpenGridFile(path);
        std::vector<int> rows(static_cast<std::size_t>(grid->facts().rows));
        std::iota(rows.begin(), rows.end(), 0);
        double sum = 0;
        grid->Read(rows, [&](int, std::span<const double> samples) { sum += samples[0]; });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK_CAPTURE(BM_ReadEveryRow, hgt_3601, std::string("hgt"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadEveryRow, asc_4097, std::string("asc"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadEveryRow, tiff_16385, std::string("tiff"))->Unit(benchmark::kMillisecond);

// The height field after the open, from the file the open kept, at the file's precision.
void BM_LoadField(benchmark::State& state, const std::string& format)
{
    bench::TimeFieldLoads(state, FileOf(format));
}
BENCHMARK_CAPTURE(BM_LoadField, hgt_3601, std::string("hgt"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadField, asc_4097, std::string("asc"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadField, tiff_16385, std::string("tiff"))->Unit(benchmark::kMillisecond);

// The floor: open, pread the whole file a megabyte at a time, close.
void BM_ReadFileBytes(benchmark::State& state, const std::string& format)
{
    const std::string& path = FileOf(format);
    std::vector<char> chunk(1 << 20);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        off_t at = 0;
        for (ssize_t got; (got = ::pread(fd, chunk.data(), chunk.size(), at)) > 0;)
            at += got;
        ::close(fd);
        benchmark::DoNotOptimize(at);
    }
}
BENCHMARK_CAPTURE(BM_ReadFileBytes, hgt_3601, std::string("hgt"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadFileBytes, asc_4097, std::string("asc"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadFileBytes, tiff_16385, std::string("tiff"))->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
