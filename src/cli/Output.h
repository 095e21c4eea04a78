#pragma once

#include "Render.h"
#include "model/Image.h"

#include <QImage>

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

// Our image as a 24-bit RGB picture: pixel (x, y) gets the red, green and blue bytes of our
// pixel (x, y); the spare byte is dropped.
QImage ToRgbImage(const Image& image);

// Writes the image as an RGB PNG. Throws Error when the file cannot be written.
void WritePng(const Image& image, const std::string& path);

// The header "index,x,y,level" and one line per row.
void WriteProfileCsv(std::ostream& out, const std::vector<ProfileRow>& rows);

// The same into a file. Throws Error when the file cannot be written.
void WriteProfileFile(const std::vector<ProfileRow>& rows, const std::string& path);

} // namespace velmora
