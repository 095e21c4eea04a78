#include "Bitmap.h"

#include "BinaryFile.h"
#include "model/Error.h"
#include "model/Stretch.h"

#include <QIODevice>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace velmora {

namespace {

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr int kMaxSide = 16384;

Error NotValid()
{
    return Error("Bitmap image is not valid");
}

std::uint32_t U32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
           | std::uint32_t(p[3]) << 24;
}

std::uint16_t U16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

// Qt's decoder sees the file through this device, so the file is opened once, by name as bytes.
class FileDevice final : public QIODevice {
public:
    explicit FileDevice(BinaryFile& file) : file_(file)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return qint64(file_.size()); }
    bool seek(qint64 pos) override
    {
        if (!QIODevice::seek(pos))
            return false;
        pos_ = std::uint64_t(pos);
        return true;
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const std::size_t got = file_.ReadAt(pos_, data, std::size_t(maxSize));
        pos_ += got;
        return qint64(got);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    BinaryFile& file_;
    std::uint64_t pos_ = 0;
};

// Qt reads an uncompressed file cut short as if it were whole and leaves the rest of the
// picture unset, so such a file is refused here from its own header.
bool UncompressedPixelsCutShort(BinaryFile& file)
{
    std::array<std::uint8_t, 34> h{};
    const std::size_t have = file.ReadAt(0, h.data(), h.size());
    if (have < 18)
        return true;
    const std::uint32_t dataOffset = U32(&h[10]);
    const std::uint32_t infoSize = U32(&h[14]);
    std::uint64_t width = 0, height = 0, bitCount = 0, compression = 0;
    if (infoSize == 12) { // OS/2 core header: 16-bit sizes, never compressed
        if (have < 26)
            return true;
        width = U16(&h[18]);
        height = U16(&h[20]);
        bitCount = U16(&h[24]);
    } else {
        if (have < 30)
            return true;
        width = std::uint64_t(std::llabs(std::int32_t(U32(&h[18]))));
        height = std::uint64_t(std::llabs(std::int32_t(U32(&h[22]))));
        bitCount = U16(&h[28]);
        compression = infoSize >= 20 && have >= 34 ? U32(&h[30]) : 0;
    }
    constexpr std::uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields)
        return false;
    if (width > kMaxSide || height > kMaxSide || bitCount > 64)
        return true;
    const std::uint64_t stride = (width * bitCount + 31) / 32 * 4;
    const std::uint64_t pixelsStart = std::max<std::uint64_t>(dataOffset, kFileHeaderSize + infoSize);
    return file.size() < pixelsStart + stride * height;
}

// The decoded picture, or NotValid. Pixels that an RLE stream skips (or any the decoder leaves
// unset) take palette entry 0: the picture is pre-filled and Qt decodes into it in place.
QImage Decode(BinaryFile& file)
{
    FileDevice device(file);
    QImageReader reader(&device, "bmp");
    QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    // A top-down file announces a negative height.
    size.setHeight(std::abs(size.height()));
    if (size.isEmpty() || format == QImage::Format_Invalid)
        throw NotValid();
    if (size.width() > kMaxSide || size.height() > kMaxSide)
        throw NotValid();
    if (UncompressedPixelsCutShort(file))
        throw NotValid();

    // The same bound Qt applies to its own images, applied before we allocate ours.
    const qint64 depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 bytes = (qint64(size.width()) * depth + 31) / 32 * 4 * size.height();
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limit > 0 && bytes > limit)
        throw NotValid();

    QImage image(size, format);
    if (image.isNull())
        throw NotValid();
    image.fill(0u);
    if (!reader.read(&image) || image.size() != size || image.format() != format)
        throw NotValid();
    return image;
}

// The colour of a decoded pixel as a 32-bit pixel (blue in the lowest byte). An index past
// the palette reads as black, as Qt's own conversion to 32 bits gives it.
std::uint32_t Pixel32(const QImage& image, int x, int y)
{
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8: {
        const int index = image.pixelIndex(x, y);
        return index < image.colorCount() ? image.color(index) : qRgb(0, 0, 0);
    }
    default:
        return image.pixel(x, y);
    }
}

} // namespace

void LoadBitmapFile(Workspace& ws, const std::string& path)
{
    BinaryFile file(path);
    // An empty file is an empty picture: nothing to draw, and no error.
    if (file.size() == 0)
        return;
    std::array<std::uint8_t, 2> signature{};
    if (file.size() < kFileHeaderSize)
        throw Error("Stream read error");
    if (file.ReadAt(0, signature.data(), 2) != 2 || signature[0] != 'B' || signature[1] != 'M')
        throw NotValid();

    const QImage picture = Decode(file);

    // Grey of every pixel, then a nearest-neighbour stretch: only the pixels the stretch
    // picks are converted, which gives the same image without a 32-bit copy of the picture.
    Image height(kMapSize, kMapSize);
    ForEachStretchedPixel(picture.width(), picture.height(), kMapSize, kMapSize,
                          [&](int x, int y, int sx, int sy) {
                              SetGrey(height, x, y, std::uint8_t(ColorToGrey(Pixel32(picture, sx, sy))));
                          });
    ws.bmpHeight = std::move(height);
}

} // namespace velmora
