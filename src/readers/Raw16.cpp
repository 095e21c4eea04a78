#include "Raw16.h"

#include "BinaryFile.h"
#include "PickedRows.h"
#include "model/Error.h"

#include <cmath>

namespace velmora {

namespace {

// The side n of a file of 2 n² bytes, or 0 when the size is not of that form.
std::uint64_t SideOf(std::uint64_t bytes)
{
    if (bytes == 0 || bytes % 2 != 0)
        return 0;
    const std::uint64_t samples = bytes / 2;
    auto n = std::uint64_t(std::sqrt(double(samples)));
    while (n * n > samples)
        --n;
    while ((n + 1) * (n + 1) <= samples)
        ++n;
    return n * n == samples ? n : 0;
}

} // namespace

void LoadRaw16File(Workspace& ws, const std::string& path)
{
    BinaryFile file(path);
    RefuseEmpty(file);
    file.ReadsScattered();
    const std::uint64_t n = SideOf(file.size());
    if (n == 0)
        throw Error("16-bit raw file " + path + " is not square: " + std::to_string(file.size()) + " bytes");
    // A side must fit XPts.
    if (n > 65535)
        throw Error("16-bit raw file " + path + " is too large (" + std::to_string(n) + " x " + std::to_string(n) + ")");
    const int side = int(n);

    // Only the rows the stretch picks are read, one read each, into one row of memory.
    PickedRows rows(file, 0, std::size_t(n) * 2, side, false);
    Image height = rows.StretchedLevels(
        side, 2,
        // Little-endian: the high byte is the second of each pair.
        [](const std::uint8_t* sample) { return sample[1]; },
        [&] { return Error("16-bit raw file " + path + " could not be read"); });

    TTerrainHeader header;
    header.Size = std::int16_t(side - 1);
    header.XPts = header.YPts = std::uint16_t(side);
    header.HeightScale = 1;
    header.BaseHeight = 0;
    ws.Header = header;
    ws.bmpHeight = std::move(height);
}

} // namespace velmora
