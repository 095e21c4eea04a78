#pragma once

#include "model/Image.h"

#include <string>
#include <string_view>

namespace velmora {

// Writing files for the user. Every writer replaces the target only when the whole file is
// written: a regular file (or a new one) through a temporary file in the same folder that is
// synced and renamed over it; a device or named pipe directly, opened without blocking (a
// pipe nobody reads is refused, not waited for). On failure they throw
// Error("Cannot write file <path>: <reason>") and leave no partial file and an existing file
// untouched. Paths are in the local 8-bit encoding, as the command line and readers take them.

// The image format a file name asks for: its suffix in lower case ("jpg" for "map.JPG"), or
// "png" when the name has none (e.g. /dev/stdout). Throws Error naming the supported formats
// when no installed image writer knows the suffix.
std::string ImageFormatOf(const std::string& path);

// True when Qt writes `format` by itself: writing it needs no image plugin (see
// LeaveOutQtImagePlugins).
bool IsBuiltInImageFormat(const std::string& format);

// Writes the image (opaque RGB, the spare byte dropped) in the format ImageFormatOf(path)
// names: PNG by our own encoder, any other format by Qt's.
void WriteImageFile(const Image& image, const std::string& path);

// Writes the bytes of `text` as they are.
void WriteTextFile(const std::string& text, const std::string& path);

// Writes all of `bytes` to the open descriptor `fd`, going on after short or interrupted
// writes; 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes);

} // namespace velmora
