/*
 * Hands image encoding to Qt, in memory, and turns a failed write into an Error.
 */
#include "QtEncoding.h"

#include "QtImage.h"
#include "model/Error.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

namespace velmora {

std::vector<std::string> WritableFormats()
{
    std::vector<std::string> formats;
    for (const QByteArray& name : QImageWriter::supportedImageFormats())
        formats.push_back(name.toStdString());
    return formats;
}

std::string EncodeWithQt(const Image& image, const std::string& format)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArray::fromStdString(format));
    // A format Qt has no writer for also fails here, not at construction.
    if (!writer.write(ToQImage(image)))
        throw Error(writer.errorString().toStdString());
    return bytes.toStdString();
}

} // namespace velmora
