#include "QtEncoding.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <cstring>
#include <new>
#include <stdexcept>

namespace velmora {

namespace {

// The plain image's pixel read as a native word is unused, red, green, blue from the top byte
// down: a QRgb once the unused byte becomes an opaque alpha.
QImage ToOpaqueRgb32(const PlainImage& image)
{
    QImage out(image.width, image.height, QImage::Format_RGB32);
    if (out.isNull())
        throw std::bad_alloc();
    const std::size_t rowBytes = std::size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        std::memcpy(row, image.bytes + std::size_t(y) * rowBytes, rowBytes);
        for (int x = 0; x < image.width; ++x)
            row[x] |= 0xFF000000u;
    }
    return out;
}

} // namespace

std::vector<std::string> WritableFormats()
{
    std::vector<std::string> formats;
    for (const QByteArray& name : QImageWriter::supportedImageFormats())
        formats.push_back(name.toStdString());
    return formats;
}

std::string EncodeWithQt(const PlainImage& image, const std::string& format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArray::fromStdString(format));
    if (!writer.write(ToOpaqueRgb32(image)))
        throw std::runtime_error(writer.errorString().toStdString());
    return bytes.toStdString();
}

} // namespace velmora
