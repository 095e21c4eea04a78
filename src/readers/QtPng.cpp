#include "QtPng.h"

#include "ColorFnc.h"
#include "Picture.h"

#include <array>
#include <cstring>
#include <vector>

namespace velmora {

namespace {

constexpr PictureKind kPng{"png", "PNG"};

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t U32BigEndian(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// The tRNS chunks before the image data, which the decoder is not shown: alpha plays no part in
// a level, but Qt would turn the transparent grey of a grey picture black and misread 16-bit
// colour pictures that have one.
std::vector<LeftOut> TransparencyChunks(BinaryFile& file)
{
    std::vector<LeftOut> chunks;
    std::array<std::uint8_t, 8> head{}; // length and type
    for (std::uint64_t at = kSignature.size(); file.ReadAt(at, head.data(), head.size()) == head.size();) {
        const std::uint64_t whole = 12 + std::uint64_t(U32BigEndian(head.data())); // with type and CRC
        if (std::memcmp(&head[4], "IDAT", 4) == 0 || at + whole > file.size())
            break;
        if (std::memcmp(&head[4], "tRNS", 4) == 0)
            chunks.push_back({at, whole});
        at += whole;
    }
    return chunks;
}

// The level of one decoded pixel. 16-bit channels are reduced to their high byte, as the
// Terragen reader reduces its samples, not rounded the way Qt's own 8-bit conversion does.
std::uint8_t LevelAt(const DecodedPicture& picture, int x, int y)
{
    // A grey sample with alpha arrives in Rgba64 as equal red, green and blue.
    if (picture.layout == PixelLayout::Grey16)
        return std::uint8_t(PictureColor32(picture, x, y));
    return std::uint8_t(ColorToGrey(PictureColor32(picture, x, y)));
}

} // namespace

void LoadPngFile(Workspace& ws, const std::string& path)
{
    BinaryFile file(path);
    // The signature and the image header chunk (length, "IHDR", width, height).
    std::array<std::uint8_t, 24> head{};
    if (file.ReadAt(0, head.data(), head.size()) != head.size()
        || std::memcmp(head.data(), kSignature.data(), kSignature.size()) != 0
        || std::memcmp(&head[12], "IHDR", 4) != 0)
        throw PictureNotValid(kPng);
    CheckPictureSides(kPng, file, U32BigEndian(&head[16]), U32BigEndian(&head[20]));

    const DecodedPicture picture = ReadPicture(kPng, file, 0, TransparencyChunks(file));
    ws.bmpHeight = StretchPicture(picture, LevelAt);
}

} // namespace velmora
