#pragma once

// Qt's image decoders and encoders, behind a door. They live in a module loaded on first use:
// Qt Gui and the libraries behind it make a large part of velmora-render's start-up, and a
// Terragen, raw or 16-bit raw file written as PNG never needs them.
// Here, and only here, the module's outcomes become exceptions.

#include "codecmodule/CodecTable.h"
#include "model/Error.h"
#include "model/Image.h"

#include <string>
#include <vector>

namespace velmora {

// The decoder rejected the bytes; what() is its reason.
class CodecRefusal : public Error {
public:
    using Error::Error;
};

// The size a picture in `format` (e.g. "bmp") announces. Throws CodecRefusal when the decoder
// rejects it, std::bad_alloc when memory runs out, and what source.read threw when it threw.
PictureSize ProbeImage(const ByteSource& source, const std::string& format);

// The whole picture, decoded; sides above maxSide are refused. Throws as ProbeImage.
DecodedPicture DecodeImage(const ByteSource& source, const std::string& format, int maxSide);

// The image formats Qt can write here, in lower case.
std::vector<std::string> QtWritableImageFormats();

// The image (opaque RGB, the spare byte dropped) encoded by Qt as `format`; throws Error with
// Qt's reason when it cannot.
std::string QtEncodeImage(const Image& image, const std::string& format);

// Qt looks for image plugins even to read or write a format it builds in, and loads each one
// to ask it. A program that needs only the built-in formats says so here, whether the codecs
// are loaded yet or not; it holds for the rest of the process.
void LeaveOutQtImagePlugins();

} // namespace velmora
