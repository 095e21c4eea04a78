#pragma once

#include "model/Image.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Writing files for the user. A regular file (or a new one) is replaced only when the whole new
// file is written: through a temporary file in the same folder that is synced and renamed over it,
// keeping the old file's owner, mode, ACL and extended attributes (a hard link to the old file
// then keeps the old contents). A symbolic link stays and the file it names is written. A device
// or named pipe is written in place, opened without blocking (a pipe nobody reads is refused, not
// waited for); a path naming one of the process's own open descriptors (/dev/stdout, /dev/fd/N,
// the file standard output is redirected to) is written to that descriptor, appending when it
// appends. On failure they throw Error("Cannot write file <path>: <reason>") and leave no partial
// file and an existing file untouched. Paths are in the local 8-bit encoding, as the command line
// and readers take them. OutputTransaction writes several outputs as one.

// The image format a file name asks for: its suffix in lower case ("jpg" for "map.JPG"), or
// "png" when the name has none (e.g. /dev/stdout). Throws Error naming the supported formats
// when no installed image writer knows the suffix.
std::string ImageFormatOf(const std::string& path);

// Every image format a file can be written in, by its usual suffix: "png" first, then the
// formats of Qt's installed writers.
std::vector<std::string> ImageWriterFormats();

// True when Qt writes `format` by itself: writing it needs no image plugin (see
// LeaveOutQtImagePlugins).
bool IsBuiltInImageFormat(const std::string& format);

// The image (opaque RGB, the spare byte dropped) encoded in the format ImageFormatOf(path) names:
// PNG by our own encoder, any other format by Qt's. Throws Error naming the path when it cannot be
// encoded ("Not enough memory to write <path>" when memory runs out).
std::string EncodeImageFor(const Image& image, const std::string& path);

// Writes EncodeImageFor(image, path) as the file.
void WriteImageFile(const Image& image, const std::string& path);

// Writes the bytes of `text` as they are.
void WriteTextFile(const std::string& text, const std::string& path);

// True when the output `path` is written in place (a device, pipe or one of the process's own
// descriptors), so several outputs may name it; false also when it cannot be resolved at all.
bool IsWrittenInPlace(const std::string& path);

// Writes all of `bytes` to the open descriptor `fd`, going on after short or interrupted
// writes; 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes);

} // namespace velmora
