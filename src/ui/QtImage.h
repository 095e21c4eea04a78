#pragma once

#include "model/Image.h"

#include <QImage>

namespace velmora {

// Our image as Qt shows and saves it: QImage::Format_RGB32, pixel (x, y) with the red, green
// and blue of our pixel (x, y), opaque whatever the spare byte holds.
QImage ToQImage(const Image& image);

// Brings `target`, an RGB32 image of the image's size (e.g. one made by ToQImage), up to date
// with the image, rewriting only the rows that differ from what it holds: for views that
// convert only what changed.
void UpdateQImage(const Image& image, QImage& target);

} // namespace velmora
