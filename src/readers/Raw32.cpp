/*
 * Opens a headerless square of 32-bit floats as a grid reader. The class hands BinaryGrid its row
 * decoder and a name for the file, then finds the side from the size and fills in the facts about
 * the samples.
 */
#include "Raw32.h"

#include "BinaryGrid.h"
#include "model/Error.h"

#include <bit>
#include <cmath>

namespace velmora {

namespace {

void DecodeRaw32Row(const std::uint8_t* bytes, double* samples, int columns)
{
    for (int x = 0; x < columns; ++x, bytes += 4) {
        // Put together byte by byte, so the machine's own byte order does not matter: 00 00 80 3F
        // gives 0x3F800000, which is 1.0.
        const std::uint32_t bits = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8
                                   | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24;
        const auto h = std::bit_cast<float>(bits);
        samples[x] = std::isfinite(h) ? double(h) : kNoData;
    }
}

class Raw32Grid : public BinaryGrid {
public:
    explicit Raw32Grid(const std::shared_ptr<BinaryFile>& file)
        : BinaryGrid(file, DecodeRaw32Row, "32-bit float raw file " + file->path())
    {
        TakeSquareSide(4, 1, "32-bit samples");
        facts_.scale = SampleScale::Heights;
        facts_.sampleType = "32-bit float";
        facts_.fieldType = SampleType::Float32;
    }
};

} // namespace

std::unique_ptr<GridReader> OpenRaw32File(const std::string& path)
{
    return OpenRaw32File(std::make_shared<BinaryFile>(path));
}

std::unique_ptr<GridReader> OpenRaw32File(std::shared_ptr<BinaryFile> file)
{
    return std::make_unique<Raw32Grid>(file);
}

} // namespace velmora
