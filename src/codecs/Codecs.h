#pragma once

// Qt's image decoders and encoders, behind a door. They live in a module loaded on first use:
// Qt Gui and the forty libraries behind it cost velmora-render more start-up time than reading
// a whole Terragen file, and a Terragen, raw or 16-bit raw file written as PNG never needs them.

#include "codecs/PicturesModule.h"
#include "model/Image.h"
#include "model/Workspace.h"

#include <string>
#include <vector>

namespace velmora {

// Reads a bitmap height map into ws.bmpHeight (ws.Header is not touched). All or
// nothing: a refused file throws Error and leaves the workspace exactly as it was.
void LoadPictureFile(Workspace& ws, const std::string& path, PictureFormat format);

// The height field of the bitmap open as descriptor fd (path names it in messages).
HeightField LoadBitmapField(int fd, const std::string& path, FieldProgress& progress);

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
