#pragma once

#include "codecmodule/CodecTable.h"

#include <string>
#include <vector>

namespace velmora {

// The image formats Qt's writers (image plugins included) know here, in lower case.
std::vector<std::string> WritableFormats();

// The image (opaque RGB, the unused byte dropped) as a file of `format`, written by Qt;
// throws std::runtime_error with Qt's reason when it cannot.
std::string EncodeWithQt(const PlainImage& image, const std::string& format);

} // namespace velmora
