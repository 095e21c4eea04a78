#include "QtDecoding.h"

#include <QIODevice>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>

namespace velmora {

namespace {

// Qt's decoder reads the source through this device, so the caller decides what the decoder
// sees (and a failed read reaches the decoder as one).
class SourceDevice final : public QIODevice {
public:
    explicit SourceDevice(const ByteSource& source) : source_(source)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return qint64(source_.size); }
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
        if (pos_ >= source_.size || maxSize <= 0)
            return 0;
        const auto n = std::size_t(std::min<std::uint64_t>(std::uint64_t(maxSize), source_.size - pos_));
        const std::int64_t got = source_.read(pos_, data, n);
        if (got < 0)
            return -1;
        pos_ += std::uint64_t(got);
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const ByteSource& source_;
    std::uint64_t pos_ = 0;
};

CodecOutcome Refused(const QImageReader& reader)
{
    return {CodecOutcome::Kind::Refused, reader.errorString().toStdString()};
}

// The announced size (a top-down bitmap announces a negative height) and format.
bool Announced(QImageReader& reader, QSize& size, QImage::Format& format)
{
    size = reader.size();
    format = reader.imageFormat();
    size.setHeight(std::abs(size.height()));
    return !size.isEmpty() && format != QImage::Format_Invalid;
}

// The layouts handed out as the decoder left them; any other format is converted to Argb32.
bool TakeLayout(QImage::Format format, PixelLayout& layout)
{
    switch (format) {
    case QImage::Format_Mono:
        layout = PixelLayout::Indexed1Msb;
        return true;
    case QImage::Format_MonoLSB:
        layout = PixelLayout::Indexed1Lsb;
        return true;
    case QImage::Format_Indexed8:
        layout = PixelLayout::Indexed8;
        return true;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        layout = PixelLayout::Argb32;
        return true;
    default:
        return false;
    }
}

} // namespace

CodecOutcome ProbePicture(const ByteSource& source, const std::string& format, PictureSize& size)
{
    SourceDevice device(source);
    QImageReader reader(&device, QByteArray::fromStdString(format));
    QSize announced;
    QImage::Format pixels;
    if (!Announced(reader, announced, pixels))
        return Refused(reader);
    size = {announced.width(), announced.height()};
    return {};
}

CodecOutcome DecodePicture(const ByteSource& source, const std::string& format, int maxSide,
                           DecodedPicture& picture)
{
    SourceDevice device(source);
    QImageReader reader(&device, QByteArray::fromStdString(format));
    QSize size;
    QImage::Format pixels;
    if (!Announced(reader, size, pixels))
        return Refused(reader);
    if (size.width() > maxSide || size.height() > maxSide)
        return {CodecOutcome::Kind::Refused, "the picture is too large"};

    // Qt's handlers decode into an image of the announced size and format as they find it, so
    // only this allocation counts (Qt's own allocation limit does not apply below maxSide).
    QImage image(size, pixels);
    if (image.isNull())
        return {CodecOutcome::Kind::OutOfMemory, {}};
    image.fill(0u);
    if (!reader.read(&image) || image.size() != size || image.format() != pixels)
        return Refused(reader);

    PixelLayout layout;
    if (!TakeLayout(pixels, layout)) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            return {CodecOutcome::Kind::OutOfMemory, {}};
        layout = PixelLayout::Argb32;
    }
    picture.palette.clear();
    if (layout == PixelLayout::Indexed1Msb || layout == PixelLayout::Indexed1Lsb || layout == PixelLayout::Indexed8) {
        const QList<QRgb> colours = image.colorTable();
        picture.palette.assign(colours.begin(), colours.begin() + std::min<qsizetype>(colours.size(), 256));
        picture.palette.resize(256, qRgb(0, 0, 0));
    }
    picture.width = image.width();
    picture.height = image.height();
    picture.layout = layout;
    picture.bytesPerLine = std::size_t(image.bytesPerLine());
    const auto held = std::make_shared<const QImage>(std::move(image));
    picture.bits = std::shared_ptr<const std::uint8_t>(held, held->constBits());
    return {};
}

} // namespace velmora
