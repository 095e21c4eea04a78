#pragma once

#include "model/HeightField.h"

#include <string>

namespace velmora {

// The field of a bitmap open as descriptor fd (named path in messages): every pixel's grey
// level, within the field's budget. Refuses what the bitmap reader refuses.
HeightField ReadBitmapField(int fd, const std::string& path, FieldProgress& progress);

} // namespace velmora
