#pragma once

#include "model/Image.h"

#include <string>
#include <vector>

namespace velmora {

// The image formats Qt's writers (image plugins included) know here, in lower case.
std::vector<std::string> WritableFormats();

// The image (opaque RGB, the spare byte dropped) as a file of `format`, written by Qt;
// throws Error with Qt's reason when it cannot.
std::string EncodeWithQt(const Image& image, const std::string& format);

} // namespace velmora
