/*
 * Builds a complete PNG file in memory. EncodePng filters the pixel rows, compresses them in one
 * zlib call, and appends the signature and the IHDR, IDAT and IEND chunks in that order. The
 * filtered rows, the compressed data and the finished file are separate buffers, so memory use is
 * a multiple of the image size.
 */
#include "PngEncoding.h"

#include "model/Error.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr std::uint8_t kFilterUp = 2;
constexpr int kLevel = 1;

void PutU32(std::string& out, std::uint32_t v)
{
    // Most significant byte first, as PNG requires: 800 is 0x320 and becomes 00 00 03 20.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char(v >> shift & 0xFF));
}

// Length, type, data and the CRC of type and data.
void PutChunk(std::string& out, std::string_view type, std::string_view data)
{
    PutU32(out, std::uint32_t(data.size()));
    // Taken after the length is written, because the CRC must not cover it.
    const std::size_t start = out.size();
    out.append(type);
    out.append(data);
    const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
    PutU32(out, std::uint32_t(crc32(0, bytes, uInt(out.size() - start))));
}

std::string Header(const Image& image)
{
    std::string header;
    PutU32(header, std::uint32_t(image.width()));
    PutU32(header, std::uint32_t(image.height()));
    // 8 bits per sample, colour type 2 (RGB), deflate, adaptive filtering, no interlace.
    for (const std::uint8_t byte : {8, 2, 0, 0, 0})
        header.push_back(char(byte));
    return header;
}

// Each row as filter type Up: its red, green and blue bytes minus those of the row above
// (zeros above the first row).
std::vector<std::uint8_t> FilteredRows(const Image& image)
{
    // A row 2 pixels wide has 6 colour bytes and takes 7 in the result, one being the filter type
    // in front.
    const std::size_t rowBytes = 3 * std::size_t(image.width());
    std::vector<std::uint8_t> rows;
    rows.reserve((rowBytes + 1) * std::size_t(image.height()));
    std::vector<std::uint8_t> above(rowBytes, 0);
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* pixel = image.scanLine(y);
        for (std::size_t i = 0; i < rowBytes; i += 3, pixel += Image::kBytesPerPixel) {
            row[i] = pixel[kRedByte];
            row[i + 1] = pixel[kGreenByte];
            row[i + 2] = pixel[kBlueByte];
        }
        rows.push_back(kFilterUp);
        // The difference wraps modulo 256: 10 below 250 is stored as 16, and a reader gets 250 +
        // 16 = 266, which is 10 again.
        for (std::size_t i = 0; i < rowBytes; ++i)
            rows.push_back(std::uint8_t(row[i] - above[i]));
        // The current row becomes the one above without a copy. The old buffer left in row is
        // overwritten in full on the next pass.
        std::swap(row, above);
    }
    return rows;
}

std::string Deflate(std::vector<std::uint8_t>& raw)
{
    z_stream stream{};
    if (deflateInit(&stream, kLevel) != Z_OK)
        throw Error("Cannot compress the image");
    std::string out(deflateBound(&stream, uLong(raw.size())), '\0');
    stream.next_in = raw.data();
    stream.avail_in = uInt(raw.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // The output holds deflateBound bytes, so one call finishes the stream.
    const int result = deflate(&stream, Z_FINISH);
    // The buffer is cut from its upper bound to the bytes produced. deflateEnd comes before the
    // result check, so zlib's state is released on failure too.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw Error("Cannot compress the image");
    return out;
}

} // namespace

std::string EncodePng(const Image& image)
{
    if (image.isEmpty())
        throw Error("An empty image cannot be written as PNG");
    std::vector<std::uint8_t> rows = FilteredRows(image);
    std::string png(kSignature);
    PutChunk(png, "IHDR", Header(image));
    PutChunk(png, "IDAT", Deflate(rows));
    // With no data, the length is 0 and the CRC covers the type alone.
    PutChunk(png, "IEND", {});
    return png;
}

} // namespace velmora
