#include "Png.h"

#include "Bitmap.h"
#include "Picture.h"
#include "readers/ColorFnc.h"

#include <QRgba64>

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
std::uint8_t LevelAt(const QImage& picture, int x, int y)
{
    switch (picture.format()) {
    case QImage::Format_Grayscale16:
        return std::uint8_t(reinterpret_cast<const quint16*>(picture.constScanLine(y))[x] >> 8);
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied: {
        // A grey sample with alpha arrives here as equal red, green and blue.
        const QRgba64 c = reinterpret_cast<const QRgba64*>(picture.constScanLine(y))[x];
        const std::uint32_t pixel = std::uint32_t(c.red() >> 8) << 16 | std::uint32_t(c.green() >> 8) << 8
                                    | std::uint32_t(c.blue() >> 8);
        return std::uint8_t(ColorToGrey(pixel));
    }
    default:
        return std::uint8_t(ColorToGrey(PictureColor32(picture, x, y)));
    }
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

    const QImage picture = DecodePicture(kPng, file, 0, TransparencyChunks(file));
    ws.bmpHeight = StretchPicture(picture, LevelAt);
}

} // namespace velmora
