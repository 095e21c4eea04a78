#pragma once

// What the Qt codec module (src/qtcodecs, built as velmora-qtcodecs.so) and the programs hand
// each other: plain buffers and standard types only, so the module needs nothing else of ours.
// Exceptions stay on their side of the module's edge: each call says how it ended.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

// The bytes of an encoded picture. `read` copies up to n bytes from offset into dest and
// returns how many it copied (fewer only at the end), or -1 when reading failed.
struct ByteSource {
    std::uint64_t size = 0;
    std::function<std::int64_t(std::uint64_t offset, void* dest, std::size_t n)> read;
};

// How a decoded picture's pixels lie, row after row from the top.
enum class PixelLayout {
    Indexed1Msb, // one palette index bit per pixel, the first pixel in a byte's top bit
    Indexed1Lsb, // one palette index bit per pixel, the first pixel in a byte's lowest bit
    Indexed8,    // one palette index byte per pixel
    Argb32,      // one native 32-bit word 0xAARRGGBB per pixel, not premultiplied
};

struct PictureSize {
    int width = 0;
    int height = 0;
};

struct DecodedPicture {
    int width = 0;
    int height = 0;
    PixelLayout layout = PixelLayout::Argb32;
    std::size_t bytesPerLine = 0;
    // The indexed layouts' colours as 0xAARRGGBB, 256 of them: indices past the file's own
    // palette are opaque black.
    std::vector<std::uint32_t> palette;
    // Row y starts at bits.get() + y * bytesPerLine; the pointer keeps the decoder's buffer.
    std::shared_ptr<const std::uint8_t> bits;
};

// An image to encode: width x height pixels of four bytes (blue, green, red, unused), row
// after row with no gaps.
struct PlainImage {
    int width = 0;
    int height = 0;
    const std::uint8_t* bytes = nullptr;
};

struct CodecOutcome {
    enum class Kind { Done, Refused, OutOfMemory };
    Kind kind = Kind::Done;
    std::string message; // a refusal's reason, as the codec gives it
};

struct CodecTable {
    int version; // kCodecTableVersion of the sources the module was built from
    // The size a picture in `format` (e.g. "bmp") announces, its height made positive.
    CodecOutcome (*probe)(const ByteSource& source, const std::string& format, PictureSize& size);
    // The whole picture, decoded into a buffer filled with 0 first. A picture whose side is
    // above maxSide is refused before anything is allocated.
    CodecOutcome (*decode)(const ByteSource& source, const std::string& format, int maxSide,
                           DecodedPicture& picture);
    // The image formats Qt can write here, image plugins included, in lower case.
    std::vector<std::string> (*writableFormats)();
    // The image (opaque RGB) as a file of `format`, into bytes.
    CodecOutcome (*encode)(const PlainImage& image, const std::string& format, std::string& bytes);
    // From now on Qt reads and writes only the formats it builds in, and loads no image plugin.
    void (*leaveOutImagePlugins)();
};

// Raised with every change to this table; a module with another number is refused.
constexpr int kCodecTableVersion = 3;

// The module's one exported function: extern "C" const CodecTable* velmora_qtcodecs_table().
constexpr const char* kCodecTableEntry = "velmora_qtcodecs_table";

} // namespace velmora
