#include "Terragen.h"

#include "BinaryFile.h"
#include "GridField.h"
#include "PickedRows.h"
#include "model/Error.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace velmora {

namespace {

constexpr int kFirstTagPosition = 9;
constexpr int kTagLength = 4;

Error Truncated(const BinaryFile& file)
{
    return Error("Terrain file " + file.path() + " is truncated");
}

// The level of an elevation sample: its high byte with the top bit inverted.
std::uint8_t LevelOfSample(std::int16_t s)
{
    return std::uint8_t((int(s) + 32768) >> 8);
}

std::int16_t SampleAt(const std::uint8_t* bytes)
{
    return std::int16_t(std::uint16_t(bytes[0] | bytes[1] << 8));
}

// Only the file rows that the stretch onto 257 x 257 picks are read, one read each at its
// offset, so memory stays one row however many rows the file has.
Image ReadElevations(BinaryFile& file, const TTerrainHeader& header, std::uint64_t dataOffset)
{
    // The first row in the file is the bottom row of the picture.
    PickedRows rows(file, dataOffset, std::size_t(header.XPts) * 2, header.YPts, true);
    return rows.StretchedLevels(
        header.XPts, 2, [](const std::uint8_t* sample) { return LevelOfSample(SampleAt(sample)); },
        [&] { return Truncated(file); });
}

} // namespace

int FindTag(const TerrainHeaderBlock& block, std::string_view tag)
{
    if (tag.size() != kTagLength)
        return 0;
    for (int p = kFirstTagPosition; p + kTagLength <= kTerrainHeaderBlockSize; ++p) {
        if (std::memcmp(&block[p], tag.data(), kTagLength) == 0)
            return p + kTagLength;
    }
    return 0;
}

std::uint64_t ReadTerrainHeader(BinaryFile& file, TTerrainHeader& header)
{
    // The block and the four bytes beyond it that a value of a tag at 121..124 can reach.
    std::array<std::uint8_t, kTerrainHeaderBlockSize + 4> bytes{};
    const std::size_t have = file.ReadAt(0, bytes.data(), bytes.size());
    TerrainHeaderBlock block{};
    std::copy_n(bytes.begin(), std::min<std::size_t>(have, block.size()), block.begin());

    auto value = [&](int pos) -> std::uint16_t {
        if (std::size_t(pos) + 2 > have)
            throw Truncated(file);
        return std::uint16_t(bytes[pos] | bytes[pos + 1] << 8);
    };

    TTerrainHeader h;
    const int size = FindTag(block, "SIZE");
    h.Size = size ? std::int16_t(value(size)) : std::int16_t(0);
    // The defaults follow the Size just found, in 16-bit arithmetic: Size -1 gives 0 points.
    const auto pointsFromSize = std::uint16_t(h.Size + 1);
    const int xpts = FindTag(block, "XPTS");
    h.XPts = xpts ? value(xpts) : pointsFromSize;
    const int ypts = FindTag(block, "YPTS");
    h.YPts = ypts ? value(ypts) : pointsFromSize;
    const int altw = FindTag(block, "ALTW");
    h.HeightScale = altw ? value(altw) : std::uint16_t(1);
    h.BaseHeight = altw ? value(altw + 2) : std::uint16_t(0);

    header = h;
    return std::uint64_t(altw) + 4;
}

namespace {

// The header and data offset of a file whose grid holds points and whose samples all lie in the file.
std::uint64_t ReadCheckedHeader(BinaryFile& file, TTerrainHeader& header)
{
    RefuseEmpty(file);
    const std::uint64_t dataOffset = ReadTerrainHeader(file, header);
    if (header.XPts == 0 || header.YPts == 0)
        throw Error("The grid of terrain file " + file.path() + " is empty (" + std::to_string(header.XPts)
                    + " x " + std::to_string(header.YPts) + " points)");
    const std::uint64_t gridBytes = std::uint64_t(header.XPts) * header.YPts * 2;
    if (file.size() < dataOffset + gridBytes)
        throw Truncated(file);
    return dataOffset;
}

FieldShape ShapeOf(const TTerrainHeader& header)
{
    return FieldShape{header.XPts, header.YPts, SampleType::Int16};
}

float FloatAt(const std::uint8_t* bytes)
{
    const std::uint32_t bits = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
                               | std::uint32_t(bytes[3]) << 24;
    return std::bit_cast<float>(bits);
}

} // namespace

std::optional<std::array<float, 3>> ReadTerrainScal(BinaryFile& file)
{
    // The block and the twelve bytes beyond it that the values of a tag at 121..124 can reach.
    std::array<std::uint8_t, kTerrainHeaderBlockSize + 12> bytes{};
    const std::size_t have = file.ReadAt(0, bytes.data(), bytes.size());
    TerrainHeaderBlock block{};
    std::copy_n(bytes.begin(), std::min<std::size_t>(have, block.size()), block.begin());
    const int scal = FindTag(block, "SCAL");
    // A SCAL the file cuts short states nothing; the file itself opens as it always did.
    if (scal == 0 || std::size_t(scal) + 12 > have)
        return std::nullopt;
    return std::array<float, 3>{FloatAt(&bytes[scal]), FloatAt(&bytes[scal + 4]), FloatAt(&bytes[scal + 8])};
}

void LoadTerrainFile(Workspace& ws, const std::string& path)
{
    BinaryFile file(path, OpenFailure::WithoutReason);
    LoadTerrainFile(ws, file);
}

void LoadTerrainFile(Workspace& ws, BinaryFile& file)
{
    // Read-ahead of the header read would fetch megabytes of rows the stretch never picks.
    file.ReadsScattered();
    TTerrainHeader header;
    const std::uint64_t dataOffset = ReadCheckedHeader(file, header);
    Image height = ReadElevations(file, header, dataOffset);
    const std::optional<std::array<float, 3>> scal = ReadTerrainScal(file);
    // Everything is read and checked: only now does the workspace change.
    ws.Header = header;
    ws.bmpHeight = std::move(height);
    ws.Grid = ShapeOf(header);
    ws.Scal = scal;
}

HeightField ReadTerrainField(BinaryFile& file, FieldProgress& progress)
{
    TTerrainHeader header;
    const std::uint64_t dataOffset = ReadCheckedHeader(file, header);
    return ReadGridField(file, dataOffset, ShapeOf(header), true, progress, Truncated(file).what());
}

} // namespace velmora
