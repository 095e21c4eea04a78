#pragma once

// Pictures decoded by Qt's decoder (through the codec module) behind our own checks, for the
// bitmap reader. Internal to the readers layer.

#include "BinaryFile.h"
#include "codecmodule/CodecTable.h"
#include "model/Error.h"
#include "model/Image.h"
#include "model/Stretch.h"
#include "model/Workspace.h"

#include <cstdint>
#include <string>

namespace velmora {

// Sides above this are refused before anything is allocated.
constexpr int kMaxPictureSide = 16384;

struct PictureKind {
    const char* format; // the decoder's name for it: "bmp"
    const char* name;   // "Bitmap": the start of every message about such a file
};

Error PictureNotValid(const PictureKind& kind);
Error PictureTooLarge(const PictureKind& kind, const std::string& path, std::uint64_t width,
                      std::uint64_t height);

// Throws PictureTooLarge when a side declared by the file's own header is above kMaxPictureSide.
void CheckPictureSides(const PictureKind& kind, const BinaryFile& file, std::uint64_t width,
                       std::uint64_t height);

// Decodes the whole picture in the format the kind names, into a buffer filled with 0 first.
// The decoder sees the file and then zeroTail bytes of 0. Throws PictureNotValid for anything
// the decoder rejects, and the file's own error when reading it fails.
DecodedPicture ReadPicture(const PictureKind& kind, BinaryFile& file, std::uint64_t zeroTail = 0);

// The colour of a decoded pixel as a 32-bit pixel (blue in the lowest byte, then green, red).
// An index past the file's palette reads as black.
std::uint32_t PictureColor32(const DecodedPicture& picture, int x, int y);

// The 257 x 257 height image of the nearest-neighbour stretch of picture, where
// level(picture, sx, sy) is the level of one source pixel: only the picked pixels are converted.
template <class LevelOf>
Image StretchPicture(const DecodedPicture& picture, LevelOf&& level)
{
    Image height(kMapSize, kMapSize);
    ForEachStretchedPixel(picture.width, picture.height, kMapSize, kMapSize,
                          [&](int x, int y, int sx, int sy) { SetGrey(height, x, y, level(picture, sx, sy)); });
    return height;
}

// The whole picture of a bitmap file, checked and decoded as its reader decodes it.
DecodedPicture DecodeBitmap(BinaryFile& file);

} // namespace velmora
