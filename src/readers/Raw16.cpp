#include "Raw16.h"

#include "BinaryFile.h"
#include "BinaryGrid.h"
#include "ElevationMap.h"
#include "PickedRows.h"
#include "model/Error.h"

namespace velmora {

void LoadRaw16File(Workspace& ws, const std::string& path)
{
    BinaryFile file(path);
    RefuseEmpty(file);
    file.ReadsScattered();
    const std::uint64_t n = SquareSideOf(file.size(), 2);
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

    ws.Header = HeaderOfGrid(side, side);
    ws.bmpHeight = std::move(height);
}

} // namespace velmora
