#pragma once

#include "model/Image.h"
#include "model/Workspace.h"

#include <cstdint>
#include <string>

namespace velmora {

// The grey pixel for a pixel given as its four bytes read little-endian (blue in the lowest
// byte, red in bits 16..23); the result has a spare byte of 0.
std::uint32_t ColorToGrey(std::uint32_t pixel);

// Reads a Windows bitmap into ws.bmpHeight; ws.Header is not touched.
void LoadBitmapFile(Workspace& ws, const std::string& path);

} // namespace velmora
