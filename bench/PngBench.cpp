// Reading large 16-bit PNG height maps against the floor of any PNG reader: inflating the same
// image data with zlib, in the same run. The files are written as terrain tools write them:
// zlib level 6, each row with the filter that makes its bytes smallest (the adaptive choice).

#include "model/Error.h"
#include "model/Workspace.h"
#include "readers/Png.h"
#include "support/TempDir.h"

#include "BenchFiles.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;

void PutU32(Bytes& b, std::uint32_t v)
{
    b.insert(b.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}

void WriteChunk(std::ofstream& out, const char* type, const std::uint8_t* data, std::size_t length)
{
    Bytes head;
    PutU32(head, std::uint32_t(length));
    head.insert(head.end(), type, type + 4);
    std::uint32_t crc = std::uint32_t(crc32(0, head.data() + 4, 4));
    if (length > 0) // zlib gives the initial value for a null buffer, not crc
        crc = std::uint32_t(crc32(crc, data, uInt(length)));
    out.write(reinterpret_cast<const char*>(head.data()), 8);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(length));
    Bytes tail;
    PutU32(tail, crc);
    out.write(reinterpret_cast<const char*>(tail.data()), 4);
}

std::uint8_t Paeth(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return std::uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Row `row` filtered with each of the five filters (2 bytes a pixel); the one whose bytes, read
// as signed, sum smallest in magnitude goes into `out` after its filter byte.
void FilterAdaptively(const Bytes& row, const Bytes& above, Bytes& out)
{
    constexpr std::size_t bpp = 2;
    std::array<Bytes, 5> tries;
    for (int f = 0; f < 5; ++f) {
        Bytes& t = tries[std::size_t(f)];
        t.assign(row.size() + 1, std::uint8_t(f));
        for (std::size_t i = 0; i < row.size(); ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0, b = above[i], c = i >= bpp ? above[i - bpp] : 0;
            const int predicted = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : Paeth(a, b, c);
            t[i + 1] = std::uint8_t(row[i] - predicted);
        }
    }
    std::size_t best = 0;
    std::uint64_t bestSum = UINT64_MAX;
    for (std::size_t f = 0; f < tries.size(); ++f) {
        std::uint64_t sum = 0;
        for (std::size_t i = 1; i < tries[f].size(); ++i)
            sum += std::uint64_t(std::abs(int(std::int8_t(tries[f][i]))));
        if (sum < bestSum) {
            bestSum = sum;
            best = f;
        }
    }
    out = tries[best];
}

// Smooth hills with some roughness, every level used: what a terrain export looks like.
std::uint16_t TerrainSample(int x, int y, int n)
{
    const double u = double(x) / n, v = double(y) / n;
    const double h = 0.5 + 0.2 * std::sin(9 * u) * std::cos(7 * v) + 0.15 * std::sin(31 * u + 17 * v)
                     + 0.1 * std::sin(97 * u * v) + 0.02 * std::sin(x * 0.9 + y * 1.3);
    return std::uint16_t(std::lround(std::clamp(h, 0.0, 1.0) * 65535.0));
}

// The IDAT chunks of a file: where each one's data lies.
struct DataRange {
    std::uint64_t offset;
    std::uint32_t length;
};

class PngBenchFiles {
public:
    static PngBenchFiles& Instance()
    {
        static PngBenchFiles files;
        return files;
    }

    const std::string& Terrain(int n)
    {
        auto it = paths_.find(n);
        if (it == paths_.end())
            it = paths_.emplace(n, Write(n)).first;
        return it->second;
    }

    const std::vector<DataRange>& ImageData(int n) { return ranges_.at(Terrain(n)); }

    // A few dozen bytes declaring 65535 x 65535 RGBA at 16 bits, with a short stream.
    const std::string& Bomb()
    {
        if (bomb_.empty()) {
            bomb_ = dir_.file("bomb.png");
            std::ofstream out(bomb_, std::ios::binary);
            out.write("\x89PNG\r\n\x1A\n", 8);
            Bytes ihdr;
            PutU32(ihdr, 65535);
            PutU32(ihdr, 65535);
            ihdr.insert(ihdr.end(), {16, 6, 0, 0, 0});
            WriteChunk(out, "IHDR", ihdr.data(), ihdr.size());
            Bytes zeros(4000, 0), packed(compressBound(4000));
            uLongf size = packed.size();
            compress2(packed.data(), &size, zeros.data(), zeros.size(), 6);
            WriteChunk(out, "IDAT", packed.data(), size);
            WriteChunk(out, "IEND", nullptr, 0);
        }
        return bomb_;
    }

private:
    std::string Write(int n)
    {
        const std::string path = dir_.file("terrain" + std::to_string(n) + ".png");
        std::ofstream out(path, std::ios::binary);
        out.write("\x89PNG\r\n\x1A\n", 8);
        Bytes ihdr;
        PutU32(ihdr, std::uint32_t(n));
        PutU32(ihdr, std::uint32_t(n));
        ihdr.insert(ihdr.end(), {16, 0, 0, 0, 0});
        WriteChunk(out, "IHDR", ihdr.data(), ihdr.size());

        std::vector<DataRange>& ranges = ranges_[path];
        std::uint64_t at = 33;
        z_stream z{};
        deflateInit(&z, 6);
        Bytes row(std::size_t(n) * 2), above(row.size(), 0), filtered, chunk(8192);
        z.next_out = chunk.data();
        z.avail_out = uInt(chunk.size());
        auto flushChunk = [&] {
            const std::size_t length = chunk.size() - z.avail_out;
            if (length == 0)
                return;
            WriteChunk(out, "IDAT", chunk.data(), length);
            ranges.push_back({at + 8, std::uint32_t(length)});
            at += 12 + length;
            z.next_out = chunk.data();
            z.avail_out = uInt(chunk.size());
        };
        for (int y = 0; y <= n; ++y) {
            if (y < n) {
                for (int x = 0; x < n; ++x) {
                    const std::uint16_t s = TerrainSample(x, y, n);
                    row[std::size_t(x) * 2] = std::uint8_t(s >> 8);
                    row[std::size_t(x) * 2 + 1] = std::uint8_t(s);
                }
                FilterAdaptively(row, above, filtered);
                std::swap(row, above);
                z.next_in = filtered.data();
                z.avail_in = uInt(filtered.size());
            }
            const int flush = y < n ? Z_NO_FLUSH : Z_FINISH;
            for (;;) {
                const int result = deflate(&z, flush);
                if (z.avail_out == 0)
                    flushChunk();
                if (flush == Z_NO_FLUSH ? z.avail_in == 0 : result == Z_STREAM_END)
                    break;
            }
        }
        flushChunk();
        deflateEnd(&z);
        WriteChunk(out, "IEND", nullptr, 0);
        bench::Finish(out, path);
        return path;
    }

    test::TempDir dir_{"bench-png"};
    std::map<int, std::string> paths_;
    std::map<std::string, std::vector<DataRange>> ranges_;
    std::string bomb_;
};

void BM_LoadPng(benchmark::State& state)
{
    bench::TimeLoads(state, PngBenchFiles::Instance().Terrain(int(state.range(0))),
                     [](Workspace& ws, const std::string& path) { LoadPngFile(ws, path); });
}
BENCHMARK(BM_LoadPng)->Arg(8193)->Arg(16385)->Unit(benchmark::kMillisecond);

// The floor: read the same file's image data and inflate it, a scanline's worth at a time,
// with no checksum of the chunks, no unfiltering and no levels.
void BM_InflateOnly(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::string& path = PngBenchFiles::Instance().Terrain(n);
    const std::vector<DataRange>& ranges = PngBenchFiles::Instance().ImageData(n);
    Bytes in(8192), out(std::size_t(n) * 2 + 1);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        z_stream z{};
        inflateInit(&z);
        int result = Z_OK;
        for (const DataRange& range : ranges) {
            if (in.size() < range.length)
                in.resize(range.length);
            benchmark::DoNotOptimize(::pread(fd, in.data(), range.length, off_t(range.offset)));
            z.next_in = in.data();
            z.avail_in = range.length;
            while (z.avail_in > 0 && result == Z_OK) {
                z.next_out = out.data();
                z.avail_out = uInt(out.size());
                result = inflate(&z, Z_NO_FLUSH);
            }
        }
        inflateEnd(&z);
        ::close(fd);
        if (result != Z_STREAM_END)
            state.SkipWithError("the image data did not inflate to its end");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_InflateOnly)->Arg(8193)->Arg(16385)->Unit(benchmark::kMillisecond);

// The tiny bomb: its time per refusal. (Its memory bound is a test: LoadPngFile.TinyBomb...)
void BM_RefusePngBomb(benchmark::State& state)
{
    const std::string& path = PngBenchFiles::Instance().Bomb();
    Workspace ws;
    for (auto _ : state) {
        try {
            LoadPngFile(ws, path);
            state.SkipWithError("the bomb opened");
        } catch (const Error&) {
        }
    }
}
BENCHMARK(BM_RefusePngBomb)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
