#include "Terragen.h"

#include "BinaryFile.h"
#include "model/Error.h"
#include "model/Stretch.h"

#include <algorithm>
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

// Tells the kernel about every row the stretch will read before the first is read, so that a
// cold disk serves them together instead of one seek at a time. Adjacent rows form one range.
void AnnounceNeededRows(BinaryFile& file, const TTerrainHeader& header, std::uint64_t dataOffset,
                        std::uint64_t rowBytes)
{
    // Picture rows go down as file rows go up, so the picked file rows never increase.
    std::uint64_t low = 0, high = 0; // the pending range of file rows, both ends included
    bool pending = false;
    auto announce = [&] { file.WillNeed(dataOffset + low * rowBytes, (high - low + 1) * rowBytes); };
    for (int y = 0; y < kMapSize; ++y) {
        const std::uint64_t fileRow = header.YPts - 1u - std::uint64_t(StretchSource(y, header.YPts, kMapSize));
        if (pending && fileRow + 1 >= low) {
            low = std::min(low, fileRow);
            continue;
        }
        if (pending)
            announce();
        low = high = fileRow;
        pending = true;
    }
    if (pending)
        announce();
}

// Only the file rows that the stretch onto 257 x 257 picks are read, one read each at its
// offset, so memory stays one row however many rows the file has.
Image ReadElevations(BinaryFile& file, const TTerrainHeader& header, std::uint64_t dataOffset)
{
    const std::size_t rowBytes = std::size_t(header.XPts) * 2;
    AnnounceNeededRows(file, header, dataOffset, rowBytes);
    std::vector<std::uint8_t> row(rowBytes);
    Image result(kMapSize, kMapSize);
    int loadedRow = -1;
    auto readRow = [&](int sy) {
        // The first row in the file is the bottom row of the picture.
        const std::uint64_t fileRow = header.YPts - 1 - sy;
        if (file.ReadAt(dataOffset + fileRow * rowBytes, row.data(), rowBytes) != rowBytes)
            throw Truncated(file);
        loadedRow = sy;
    };
    ForEachStretchedPixel(header.XPts, header.YPts, kMapSize, kMapSize,
                          [&](int x, int y, int sx, int sy) {
                              if (sy != loadedRow)
                                  readRow(sy);
                              SetGrey(result, x, y, LevelOfSample(SampleAt(&row[std::size_t(sx) * 2])));
                          });
    return result;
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

void LoadTerrainFile(Workspace& ws, const std::string& path)
{
    BinaryFile file(path);
    TTerrainHeader header;
    const std::uint64_t dataOffset = ReadTerrainHeader(file, header);
    if (header.XPts == 0 || header.YPts == 0)
        throw Error("The grid of terrain file " + path + " is empty (" + std::to_string(header.XPts)
                    + " x " + std::to_string(header.YPts) + " points)");
    const std::uint64_t gridBytes = std::uint64_t(header.XPts) * header.YPts * 2;
    if (file.size() < dataOffset + gridBytes)
        throw Truncated(file);

    Image height = ReadElevations(file, header, dataOffset);
    // Everything is read and checked: only now does the workspace change.
    ws.Header = header;
    ws.bmpHeight = std::move(height);
}

} // namespace velmora
