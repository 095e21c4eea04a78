#pragma once

// What the pictures module (src/pictures, built as velmora-pictures.so) hands the door in
// Codecs.cpp. Exceptions stay on their side of the module's edge: each call says how it ended.

#include "model/HeightField.h"
#include "model/Image.h"
#include "model/Workspace.h"

#include <string>
#include <vector>

namespace velmora {

enum class PictureFormat { Bitmap };

struct CodecOutcome {
    enum class Kind { Done, Refused, OutOfMemory, Cancelled };
    Kind kind = Kind::Done;
    std::string message; // the refusal's text
};

struct PicturesModule {
    int version; // kPicturesModuleVersion of the sources the module was built from
    // Reads a bitmap into ws.bmpHeight; refused, the workspace is unchanged.
    CodecOutcome (*loadPicture)(Workspace& ws, const std::string& path, PictureFormat format);
    // The height field of the bitmap open as descriptor fd (named path in messages).
    CodecOutcome (*loadBitmapField)(int fd, const std::string& path, HeightField& field, FieldProgress& progress);
    // The image formats Qt can write here, image plugins included, in lower case.
    std::vector<std::string> (*writableFormats)();
    // The image (opaque RGB) as a file of `format`, into bytes.
    CodecOutcome (*encode)(const Image& image, const std::string& format, std::string& bytes);
    // From now on Qt reads and writes only the formats it builds in, and loads no image plugin.
    void (*leaveOutImagePlugins)();
};

// Raised with every change to this table; a module with another number is refused.
constexpr int kPicturesModuleVersion = 4;

// The module's one exported function: extern "C" const PicturesModule* velmora_pictures_module().
constexpr const char* kPicturesModuleEntry = "velmora_pictures_module";

} // namespace velmora
