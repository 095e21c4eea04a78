#pragma once

#include "BinaryFile.h"
#include "PngChunks.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct spng_ctx;

namespace velmora {

// Sides above this do not fit a header's 16-bit XPts and YPts; such a file is refused as too large.
constexpr std::uint32_t kMaxPngSide = 65535;

enum class PngColourType { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

struct PngHeader {
    int width = 0;
    int height = 0;
    int bitDepth = 0; // bits per sample: 1, 2, 4, 8 or 16
    PngColourType colourType = PngColourType::Grey;
    bool interlaced = false;
};

// One decoded scanline: `count` pixels of picture row y, at columns first, first + step, ...
// A plain picture brings each row whole (first 0, step 1); an interlaced one brings its rows in
// up to seven passes, every pixel exactly once. Pixels are as the file stores them: samples of
// 16 bits big-endian, samples below 8 bits packed into bytes from the high bit down.
struct PngScanline {
    int y;
    int first;
    int step;
    int count;
    const std::uint8_t* bytes;
};

// Whether chunk checksums and the image data's Adler-32 are checked: always, but in the fuzz
// target, so that its mutations reach the decoder instead of failing the first checksum.
enum class PngChecksums { Check, Ignore };

// The scanlines of a PNG file, decoded one at a time by libspng into one scanline of memory:
// O(width), never the whole picture, however large the size the file declares.
class PngRowDecoder {
public:
    // Reads up to the image data. Throws Error "PNG image <path> is not valid: <reason>", or
    // "... is too large (W x H)" for a side above kMaxPngSide.
    explicit PngRowDecoder(BinaryFile& file, PngChecksums checksums = PngChecksums::Check);
    ~PngRowDecoder();
    PngRowDecoder(const PngRowDecoder&) = delete;
    PngRowDecoder& operator=(const PngRowDecoder&) = delete;

    const PngHeader& header() const noexcept { return header_; }
    // The palette's colours as 32-bit pixels (blue in the lowest byte), black past its end.
    const std::array<std::uint32_t, 256>& palette() const noexcept { return palette_; }

    // Decodes every scanline in file order, handing each to sink, then reads the file on to its
    // end chunk. Every row the file holds passes through sink, once. Throws Error as above
    // when the file ends early or holds a bad chunk; the rows already handed out stay handed out.
    void ForEachScanline(const std::function<void(const PngScanline&)>& sink);

private:
    [[noreturn]] void Refuse(int spngError);
    void Check(int spngError);

    BinaryFile& file_;
    CriticalChunks stream_;
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx_;
    PngHeader header_;
    std::array<std::uint32_t, 256> palette_{};
};

} // namespace velmora
