/*
 * Decodes a picture through the codec module and restates the codec's refusals as the readers' own
 * errors. ReadPicture presents the file as a byte source, probes its size, checks the sides and
 * only then decodes; PictureColor32 later picks single pixels out of the decoded bits.
 */
#include "Picture.h"

#include "codecmodule/CodecModule.h"

#include <algorithm>
#include <cstring>

namespace velmora {

namespace {

// The file as the decoder sees it, with zeroTail bytes of 0 past its end.
ByteSource FileSource(BinaryFile& file, std::uint64_t zeroTail)
{
    const std::uint64_t size = file.size() + zeroTail;
    auto read = [&file, size](std::uint64_t pos, void* dest, std::size_t maxSize) -> std::int64_t {
        if (pos >= size || maxSize == 0)
            return 0;
        // For a 100-byte file with a zero tail of 8, a request for 16 bytes at 96 is cut to 12: 4
        // come from the file, 8 are zeros, and 12 is returned. A read that falls short before the
        // file's end is passed on as short.
        const auto n = std::size_t(std::min<std::uint64_t>(maxSize, size - pos));
        auto* data = static_cast<char*>(dest);
        const std::size_t got = file.ReadAt(pos, data, n);
        if (got < n && pos + got >= file.size()) // the file has ended: the tail reads as zeros
            std::memset(data + got, 0, n - got);
        return std::int64_t(pos + got >= file.size() ? n : got);
    };
    return ByteSource{size, std::move(read)};
}

std::uint32_t PaletteColour(const DecodedPicture& picture, unsigned index)
{
    return picture.palette[index];
}

} // namespace

std::uint32_t PictureColor32(const DecodedPicture& picture, int x, int y)
{
    const std::uint8_t* row = picture.bits.get() + std::size_t(y) * picture.bytesPerLine;
    switch (picture.layout) {
    case PixelLayout::Indexed1Msb:
        // Pixel 10 lies in byte 1; it is shifted down by 5 here, but by 2 in the layout that
        // starts from the low bit.
        return PaletteColour(picture, row[x >> 3] >> (7 - (x & 7)) & 1);
    case PixelLayout::Indexed1Lsb:
        return PaletteColour(picture, row[x >> 3] >> (x & 7) & 1);
    case PixelLayout::Indexed8:
        return PaletteColour(picture, row[x]);
    case PixelLayout::Argb32: {
        std::uint32_t word;
        // Copied rather than read through a cast pointer, which would break the aliasing rules.
        std::memcpy(&word, row + 4 * std::size_t(x), sizeof word);
        return word;
    }
    }
    return 0;
}

Error PictureNotValid(const PictureKind& kind)
{
    return Error(std::string(kind.name) + " image is not valid");
}

Error PictureTooLarge(const PictureKind& kind, const std::string& path, std::uint64_t width,
                      std::uint64_t height)
{
    return Error(std::string(kind.name) + " image " + path + " is too large (" + std::to_string(width) + " x "
                 + std::to_string(height) + ")");
}

void CheckPictureSides(const PictureKind& kind, const BinaryFile& file, std::uint64_t width,
                       std::uint64_t height)
{
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        throw PictureTooLarge(kind, file.path(), width, height);
}

DecodedPicture ReadPicture(const PictureKind& kind, BinaryFile& file, std::uint64_t zeroTail)
{
    const ByteSource source = FileSource(file, zeroTail);
    try {
        // Probing first lets an oversized picture be refused with its dimensions before any
        // decoding starts.
        const PictureSize size = ProbeImage(source, kind.format);
        CheckPictureSides(kind, file, std::uint64_t(size.width), std::uint64_t(size.height));
        return DecodeImage(source, kind.format, kMaxPictureSide);
    } catch (const CodecRefusal&) {
        throw PictureNotValid(kind);
    }
}

} // namespace velmora
