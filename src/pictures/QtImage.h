#pragma once

#include "model/Image.h"

#include <QImage>
#include <QRect>

namespace velmora {

// Our image as Qt shows and saves it: QImage::Format_RGB32, pixel (x, y) with the red, green
// and blue of our pixel (x, y), opaque whatever the spare byte holds. Independent of the
// machine's byte order (each pixel is built as a QRgb value, never copied as memory).
QImage ToQImage(const Image& image);

// The same for the pixels of `area` only, into `target`, which must be an RGB32 image of the
// image's size (e.g. one made by ToQImage): for views that convert only what changed.
void CopyToQImage(const Image& image, const QRect& area, QImage& target);

} // namespace velmora
