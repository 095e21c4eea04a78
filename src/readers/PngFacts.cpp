/*
 * Reads a file's first 26 bytes in one go and picks the picture's sides, bit depth and colour type
 * from fixed offsets in them. An Error from opening or reading, a short file and wrong leading
 * bytes all end in the same empty result.
 */
#include "PngFacts.h"

#include "BinaryFile.h"
#include "model/Error.h"

#include <array>
#include <cstring>

namespace velmora {

namespace {

std::uint32_t U32BigEndian(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

} // namespace

std::optional<PngFacts> ReadPngFacts(const std::string& path)
{
    static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature, then the image header chunk: length, "IHDR", width, height, bit depth, colour type.
    std::array<std::uint8_t, 26> head{};
    try {
        BinaryFile file(path);
        if (file.ReadAt(0, head.data(), head.size()) != head.size())
            return std::nullopt;
    } catch (const Error&) {
        return std::nullopt;
    }
    if (std::memcmp(head.data(), kSignature.data(), kSignature.size()) != 0 || std::memcmp(&head[12], "IHDR", 4) != 0)
        return std::nullopt;
    // No field is range-checked here; width bytes 00 00 01 01 simply give 257.
    return PngFacts{U32BigEndian(&head[16]), U32BigEndian(&head[20]), head[24], head[25]};
}

} // namespace velmora
