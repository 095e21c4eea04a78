#pragma once

// PNG files put together byte by byte, for the kinds and the flaws no image writer produces:
// any colour type and depth, extra chunks, broken checksums, short streams.

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::test {

using PngByteVector = std::vector<std::uint8_t>;

inline void PutBigEndian32(PngByteVector& b, std::uint32_t v)
{
    b.insert(b.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}

// One chunk: length, type, data and the checksum over type and data.
inline void PutChunk(PngByteVector& png, const std::string& type, const PngByteVector& data)
{
    PutBigEndian32(png, std::uint32_t(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    PutBigEndian32(png, std::uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

inline PngByteVector Deflated(const PngByteVector& bytes)
{
    uLongf size = compressBound(uLong(bytes.size()));
    PngByteVector out(size);
    if (compress2(out.data(), &size, bytes.data(), uLong(bytes.size()), 6) != Z_OK)
        throw std::runtime_error("deflate failed");
    out.resize(size);
    return out;
}

inline PngByteVector PngSignatureAndHeader(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType,
                                           int interlace = 0)
{
    PngByteVector png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PngByteVector ihdr;
    PutBigEndian32(ihdr, width);
    PutBigEndian32(ihdr, height);
    ihdr.insert(ihdr.end(), {std::uint8_t(bitDepth), std::uint8_t(colourType), 0, 0, std::uint8_t(interlace)});
    PutChunk(png, "IHDR", ihdr);
    return png;
}

// A plain (not interlaced) PNG whose rows hold each row's bytes as the file stores them before
// filtering (filter 0 on every row); `before` are whole chunks placed between IHDR and IDAT.
inline PngByteVector PngFromRows(int width, int height, int bitDepth, int colourType, const PngByteVector& rows,
                                 const PngByteVector& before = {})
{
    PngByteVector png = PngSignatureAndHeader(std::uint32_t(width), std::uint32_t(height), bitDepth, colourType);
    png.insert(png.end(), before.begin(), before.end());
    PngByteVector filtered;
    const std::size_t perRow = rows.size() / std::size_t(height);
    for (int y = 0; y < height; ++y) {
        filtered.push_back(0);
        filtered.insert(filtered.end(), rows.begin() + std::ptrdiff_t(y * perRow), rows.begin() + std::ptrdiff_t((y + 1) * perRow));
    }
    PutChunk(png, "IDAT", Deflated(filtered));
    PutChunk(png, "IEND", {});
    return png;
}

// The offsets at which the file's chunks start, and its size: every place a cut leaves whole chunks.
inline std::vector<std::size_t> ChunkBoundaries(const PngByteVector& png)
{
    std::vector<std::size_t> at;
    for (std::size_t p = 8; p + 8 <= png.size();) {
        at.push_back(p);
        const std::size_t length = std::size_t(png[p]) << 24 | std::size_t(png[p + 1]) << 16 | std::size_t(png[p + 2]) << 8 | png[p + 3];
        p += 12 + length;
    }
    at.push_back(png.size());
    return at;
}

} // namespace velmora::test
