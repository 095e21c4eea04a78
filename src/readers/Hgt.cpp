/*
 * Opens a square tile of 16-bit heights that has no header, so its facts come from the file's size
 * and name. The HgtGrid constructor settles those facts, and the base class later passes each row
 * it reads through DecodeHgtRow. TileLatitude supplies the latitude from which the sample spacing
 * is worked out.
 */
#include "Hgt.h"

#include "BinaryGrid.h"
#include "model/Error.h"

#include <numbers>

namespace velmora {

namespace {

constexpr double kEarthRadius = 6371008.8; // metres, the mean radius
constexpr std::int16_t kVoid = -32768;

void DecodeHgtRow(const std::uint8_t* bytes, double* samples, int columns)
{
    for (int x = 0; x < columns; ++x, bytes += 2) {
        // The high byte comes first: FF 38 makes 65336, which as a signed value is -200.
        const auto s = std::int16_t(std::uint16_t(bytes[0] << 8 | bytes[1]));
        samples[x] = s == kVoid ? kNoData : double(s);
    }
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

class HgtGrid : public BinaryGrid {
public:
    explicit HgtGrid(const std::shared_ptr<BinaryFile>& file)
        : BinaryGrid(file, DecodeHgtRow, "SRTM tile " + file->path())
    {
        // This comes first because the lines below use facts_.columns; a side of at least 2 also
        // keeps the division by columns - 1 valid.
        TakeSquareSide(2, 2, "16-bit samples");
        facts_.scale = SampleScale::Heights;
        facts_.sampleType = "signed 16-bit";
        facts_.fieldType = SampleType::Int16;
        facts_.metres = true;
        facts_.header.emplace_back("samples per side", std::to_string(facts_.columns));
        const std::optional<int> south = TileLatitude(file_.path());
        facts_.header.emplace_back("tile latitude", south ? std::to_string(*south) : "not named");
        if (south) {
            const double centre = (*south + 0.5) * std::numbers::pi / 180.0;
            // One degree is about 111195 m, so 1201 samples with 1200 gaps lie 92.66 m apart. East
            // to west this shrinks with the cosine of the tile's middle latitude: for N45, 45.5
            // degrees gives about 64.9 m.
            facts_.spacingY = kEarthRadius * std::numbers::pi / 180.0 / double(facts_.columns - 1);
            facts_.spacingX = facts_.spacingY * std::cos(centre);
        }
    }
};

} // namespace

std::optional<int> TileLatitude(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() < 7)
        return std::nullopt;
    // Setting bit 0x20 lowers ASCII capitals, so either case matches.
    const char ns = char(name[0] | 0x20), ew = char(name[3] | 0x20);
    if ((ns != 'n' && ns != 's') || (ew != 'e' && ew != 'w') || !IsDigit(name[1]) || !IsDigit(name[2])
        || !IsDigit(name[4]) || !IsDigit(name[5]) || !IsDigit(name[6]))
        return std::nullopt;
    const int degrees = (name[1] - '0') * 10 + (name[2] - '0');
    // Tiles are named after their south-west corner: N89 is the northernmost, S90 the southernmost.
    if (degrees > (ns == 'n' ? 89 : 90))
        return std::nullopt;
    return ns == 'n' ? degrees : -degrees;
}

std::unique_ptr<GridReader> OpenHgtFile(const std::string& path)
{
    return OpenHgtFile(std::make_shared<BinaryFile>(path));
}

std::unique_ptr<GridReader> OpenHgtFile(std::shared_ptr<BinaryFile> file)
{
    return std::make_unique<HgtGrid>(file);
}

} // namespace velmora
