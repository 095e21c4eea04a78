#pragma once

#include "model/Image.h"

#include <string>
#include <vector>

namespace velmora {

// velmora-render --thumbnail SIZE FILE OUT.png: how a desktop's file manager asks for a
// picture of a height map.
struct ThumbnailArgs {
    int size = 0; // 1..kLargestThumbnail
    std::string file;
    std::string output;
};

// Desktops ask for at most 1024 (their "xx-large" size).
constexpr int kLargestThumbnail = 1024;

// True when the command line asks for a thumbnail (it holds --thumbnail or --thumbnail=SIZE).
bool AsksForThumbnail(const std::vector<std::string>& args);

// The checked thumbnail command line: --thumbnail SIZE (or --thumbnail=SIZE), FILE and OUT
// in that order, and no other option. Throws UsageError.
ThumbnailArgs ParseThumbnailArguments(const std::vector<std::string>& args);

// The map as a file manager shows it: relief shading, no water and no line, scaled smoothly
// to size x size. Throws Error when the file is refused.
Image ThumbnailOf(const std::string& file, int size);

// Writes ThumbnailOf(args.file, args.size) to args.output as PNG, whatever its suffix, and
// only once the whole file is written. Throws Error, leaving no file behind.
void WriteThumbnail(const ThumbnailArgs& args);

} // namespace velmora
