#pragma once

#include <string>

namespace velmora {

// The text with each control character shown escaped: "\n", "\t", "\r", others "\xHH", so a
// file name cannot split or rewrite the lines, captions or menus it is shown in.
std::string EscapeControls(const std::string& text);

} // namespace velmora
