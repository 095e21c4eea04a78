/*
 * Copies our pixels into Qt's 32-bit layout, for a whole new image or for one area of an existing
 * one.
 */
#include "QtImage.h"

#include <cassert>

namespace velmora {

QImage ToQImage(const Image& image)
{
    QImage out(image.width(), image.height(), QImage::Format_RGB32);
    // The new QImage starts uninitialised, so the area has to cover all of it.
    CopyToQImage(image, out.rect(), out);
    return out;
}

void CopyToQImage(const Image& image, const QRect& area, QImage& target)
{
    assert(target.format() == QImage::Format_RGB32 && target.width() == image.width() &&
           target.height() == image.height());
    // Keeps the loops inside both images; an area wholly outside leaves bottom above top, and
    // nothing is copied.
    const QRect clipped = area & target.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            // Our bytes are blue, green, red, spare in memory order.
            const std::uint8_t* in = image.pixelBytes(x, y);
            // qRgb sets alpha to 255, so the spare byte never reaches Qt.
            out[x] = qRgb(in[2], in[1], in[0]);
        }
    }
}

} // namespace velmora
