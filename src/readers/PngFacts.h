#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// What a PNG's image header says, read without decoding anything.
struct PngFacts {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    int colourType = 0;
};

// The image header of the PNG at path; none when the file cannot be read or does not start
// with a PNG signature and an image header.
std::optional<PngFacts> ReadPngFacts(const std::string& path);

} // namespace velmora
