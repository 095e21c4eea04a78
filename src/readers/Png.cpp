#include "Png.h"

#include "BinaryFile.h"
#include "ColorFnc.h"
#include "model/Stretch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace velmora {

namespace {

// The level of one pixel of a decoded scanline, by the picture's kind.
class PixelLevels {
public:
    PixelLevels(const PngHeader& header, const std::array<std::uint32_t, 256>& palette)
        : depth_(header.bitDepth), type_(header.colourType)
    {
        const bool colour = type_ == PngColourType::Rgb || type_ == PngColourType::Rgba;
        channels_ = type_ == PngColourType::Rgb ? 3 : type_ == PngColourType::Rgba ? 4 : type_ == PngColourType::GreyAlpha ? 2 : 1;
        colour_ = colour;
        for (std::size_t i = 0; i < palette.size(); ++i)
            paletteLevels_[i] = std::uint8_t(ColorToGrey(palette[i]));
    }

    std::uint8_t operator()(const std::uint8_t* bytes, int k) const
    {
        if (depth_ < 8) {
            // Packed from the high bit down; grey is scaled to 0..255 (v · 255 / (2^depth − 1)).
            const int bit = k * depth_;
            const unsigned mask = (1u << depth_) - 1;
            const unsigned v = unsigned(bytes[bit / 8] >> (8 - depth_ - bit % 8)) & mask;
            return type_ == PngColourType::Palette ? paletteLevels_[v] : std::uint8_t(v * 255 / mask);
        }
        // The first byte of a sample is its value at 8 bits and its high byte at 16.
        const std::size_t sampleBytes = std::size_t(depth_ / 8);
        const std::uint8_t* p = bytes + std::size_t(k) * std::size_t(channels_) * sampleBytes;
        if (type_ == PngColourType::Palette)
            return paletteLevels_[p[0]];
        if (!colour_)
            return p[0];
        const std::uint32_t pixel = std::uint32_t(p[0]) << 16 | std::uint32_t(p[sampleBytes]) << 8 | p[2 * sampleBytes];
        return std::uint8_t(ColorToGrey(pixel));
    }

private:
    int depth_;
    PngColourType type_;
    int channels_ = 1;
    bool colour_ = false;
    std::array<std::uint8_t, 256> paletteLevels_{};
};

// The 257 x 257 height image filled from scanlines as they come: a scanline's picked pixels
// go to every target pixel that the stretch gives them.
class StretchedScanlines {
public:
    StretchedScanlines(int width, int height) : height_(kMapSize, kMapSize)
    {
        for (int t = 0; t < kMapSize; ++t) {
            columns_[std::size_t(t)] = StretchSource(t, width, kMapSize);
            rows_[std::size_t(t)] = StretchSource(t, height, kMapSize);
        }
    }

    template <class LevelOf>
    void Take(const PngScanline& line, const LevelOf& level)
    {
        // The targets of a source row are consecutive: the stretch never goes back.
        const auto [low, high] = std::equal_range(rows_.begin(), rows_.end(), line.y);
        if (low == high)
            return;
        const int firstRow = int(low - rows_.begin()), endRow = int(high - rows_.begin());
        for (int x = 0; x < kMapSize; ++x) {
            const int sx = columns_[std::size_t(x)] - line.first;
            if (sx < 0 || sx % line.step != 0)
                continue;
            const std::uint8_t v = level(line.bytes, sx / line.step);
            for (int y = firstRow; y < endRow; ++y)
                SetGrey(height_, x, y, v);
        }
    }

    Image& image() noexcept { return height_; }

private:
    std::array<int, kMapSize> columns_{}, rows_{};
    Image height_;
};

// The 16-bit grey of one pixel of a 16-bit scanline: the sample itself, or colour through the
// grey weights.
std::uint16_t Sample16(const PngHeader& header, const std::uint8_t* bytes, int k)
{
    const auto at = [&](int channel, int channels) {
        const std::uint8_t* p = bytes + 2 * (std::size_t(k) * std::size_t(channels) + std::size_t(channel));
        return std::uint16_t(p[0] << 8 | p[1]); // big-endian in the file
    };
    switch (header.colourType) {
    case PngColourType::Rgb:
    case PngColourType::Rgba: {
        const int channels = header.colourType == PngColourType::Rgb ? 3 : 4;
        return std::uint16_t(std::nearbyint(at(0, channels) * 0.32L + at(1, channels) * 0.52L + at(2, channels) * 0.16L));
    }
    case PngColourType::GreyAlpha:
        return at(0, 2);
    default:
        return at(0, 1);
    }
}

} // namespace

PngHeader LoadPngFile(Workspace& ws, const std::string& path, PngChecksums checksums)
{
    BinaryFile file(path);
    return LoadPngFile(ws, file, checksums);
}

PngHeader LoadPngFile(Workspace& ws, BinaryFile& file, PngChecksums checksums)
{
    PngRowDecoder decoder(file, checksums);
    const PngHeader& header = decoder.header();
    const PixelLevels level(header, decoder.palette());
    StretchedScanlines stretched(header.width, header.height);
    decoder.ForEachScanline([&](const PngScanline& line) { stretched.Take(line, level); });
    ws.bmpHeight = std::move(stretched.image());
    return header;
}

HeightField ReadPngField(BinaryFile& file, FieldProgress& progress)
{
    PngRowDecoder decoder(file);
    const PngHeader& header = decoder.header();
    const bool wide = header.bitDepth == 16;
    HeightField field(FieldShape{header.width, header.height, wide ? SampleType::UInt16 : SampleType::UInt8});
    const int k = field.step();
    const PixelLevels level(header, decoder.palette());
    progress.total = std::uint64_t(header.height);
    decoder.ForEachScanline([&](const PngScanline& line) {
        // An interlaced picture brings its rows in passes: the count goes by the furthest row yet.
        if (std::uint64_t(line.y) + 1 > progress.done)
            progress.done = std::uint64_t(line.y) + 1;
        progress.Check();
        if (line.y % k != 0)
            return;
        std::uint8_t* out = field.Row(line.y / k);
        for (int i = 0; i < line.count; ++i) {
            const int column = line.first + i * line.step;
            if (column % k != 0)
                continue;
            const int x = column / k;
            if (wide) {
                const std::uint16_t v = Sample16(header, line.bytes, i);
                std::memcpy(out + 2 * std::size_t(x), &v, 2);
            } else {
                out[x] = level(line.bytes, i);
            }
        }
    });
    return field;
}

} // namespace velmora
