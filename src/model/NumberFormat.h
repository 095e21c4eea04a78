#pragma once

#include <string>

namespace velmora {

// "%d": a plain decimal integer.
std::string FormatInt(long long v);

// "%f": fixed notation with exactly two decimals, rounded half away from zero on the value's
// decimal digits, never "-0.00", no grouping, with the given decimal separator.
std::string FormatFixed2(long double v, char decimalPoint = '.');

// Text to integer as the window system's conversion reads it: leading blanks, then an optional
// sign and decimal digits, or a hexadecimal number after "$", "x", "X" or "0x".
// Anything else throws Error("'<text>' is not a valid integer value").
int StrToInt(const std::string& text);

} // namespace velmora
