#include "Bitmap.h"

#include "BinaryFile.h"
#include "ColorFnc.h"
#include "Picture.h"
#include "model/Error.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace velmora {

namespace {

constexpr PictureKind kBitmap{"bmp", "Bitmap"};
constexpr std::uint64_t kFileHeaderSize = 14;

std::uint32_t U32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
           | std::uint32_t(p[3]) << 24;
}

std::uint16_t U16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

// What the file's own headers say about its pixels, read before Qt sees the file.
struct Layout {
    bool complete = false; // the info header is there to be read
    std::uint64_t width = 0, height = 0, bitCount = 0, compression = 0;
    std::uint64_t pixelsStart = 0;
};

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

Layout ReadLayout(BinaryFile& file)
{
    std::array<std::uint8_t, 34> h{};
    const std::size_t have = file.ReadAt(0, h.data(), h.size());
    Layout layout;
    if (have < 18)
        return layout;
    const std::uint32_t dataOffset = U32(&h[10]);
    const std::uint32_t infoSize = U32(&h[14]);
    if (infoSize == 12) { // OS/2 core header: 16-bit sizes, never compressed
        if (have < 26)
            return layout;
        layout.width = U16(&h[18]);
        layout.height = U16(&h[20]);
        layout.bitCount = U16(&h[24]);
    } else {
        if (have < 30)
            return layout;
        layout.width = std::uint64_t(std::llabs(std::int32_t(U32(&h[18]))));
        layout.height = std::uint64_t(std::llabs(std::int32_t(U32(&h[22]))));
        layout.bitCount = U16(&h[28]);
        layout.compression = infoSize >= 20 && have >= 34 ? U32(&h[30]) : 0;
    }
    layout.complete = true;
    layout.pixelsStart = std::max<std::uint64_t>(dataOffset, kFileHeaderSize + infoSize);
    return layout;
}

bool IsRunLength(const Layout& layout)
{
    return layout.compression == kRle8 || layout.compression == kRle4;
}

// Qt reads an uncompressed file cut short as if it were whole and leaves the rest of the
// picture unset, so such a file is refused here from its own header.
bool UncompressedPixelsCutShort(BinaryFile& file, const Layout& layout)
{
    if (!layout.complete)
        return true;
    const std::uint64_t c = layout.compression;
    if (c != kRgb && c != kBitFields && c != kAlphaBitFields)
        return false;
    if (layout.bitCount > 64)
        return true;
    const std::uint64_t stride = (layout.width * layout.bitCount + 31) / 32 * 4;
    return file.size() < layout.pixelsStart + stride * layout.height;
}

// A run-length stream that ends early leaves Qt reading past the end of the file, where it
// would take pixels from memory it never set. Past the end the stream reads as zeros instead:
// enough for one unfinished run (at most 255 bytes and a pad) and one end-of-line code per row,
// so the decoder finishes every row with palette entry 0.
std::uint64_t ZeroTailOf(const Layout& layout)
{
    return IsRunLength(layout) ? 2 * (layout.height + 1) + 512 : 0;
}

} // namespace

DecodedPicture DecodeBitmap(BinaryFile& file)
{
    // An empty file would be an empty picture that draws nothing: an open that shows the old
    // map under the new name. It is refused instead.
    RefuseEmpty(file);
    std::array<std::uint8_t, 2> signature{};
    if (file.size() < kFileHeaderSize)
        throw Error("Stream read error");
    if (file.ReadAt(0, signature.data(), 2) != 2 || signature[0] != 'B' || signature[1] != 'M')
        throw PictureNotValid(kBitmap);

    const Layout layout = ReadLayout(file);
    if (layout.complete)
        CheckPictureSides(kBitmap, file, layout.width, layout.height);
    if (UncompressedPixelsCutShort(file, layout))
        throw PictureNotValid(kBitmap);

    return ReadPicture(kBitmap, file, ZeroTailOf(layout));
}

void LoadBitmapFile(Workspace& ws, const std::string& path)
{
    BinaryFile file(path, OpenFailure::WithoutReason);
    LoadBitmapFile(ws, file);
}

void LoadBitmapFile(Workspace& ws, BinaryFile& file)
{
    const DecodedPicture picture = DecodeBitmap(file);
    ws.bmpHeight = StretchPicture(picture, [](const DecodedPicture& p, int sx, int sy) {
        return std::uint8_t(ColorToGrey(PictureColor32(p, sx, sy)));
    });
    ws.Grid = FieldShape{picture.width, picture.height, SampleType::UInt8};
}

} // namespace velmora
