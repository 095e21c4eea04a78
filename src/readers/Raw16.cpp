#include "Raw16.h"

#include "BinaryFile.h"
#include "BinaryGrid.h"
#include "ElevationMap.h"
#include "GridField.h"
#include "PickedRows.h"
#include "model/Error.h"

namespace velmora {

namespace {

// The side of a square file of 16-bit samples; throws Error for any other size.
int CheckedSide(const BinaryFile& file)
{
    const std::string& path = file.path();
    RefuseEmpty(file);
    const std::uint64_t n = SquareSideOf(file.size(), 2);
    if (n == 0)
        throw Error("16-bit raw file " + path + " is not square: " + std::to_string(file.size()) + " bytes");
    // A side must fit XPts.
    if (n > 65535)
        throw Error("16-bit raw file " + path + " is too large (" + std::to_string(n) + " x " + std::to_string(n) + ")");
    return int(n);
}

Error Unreadable(const BinaryFile& file)
{
    return Error("16-bit raw file " + file.path() + " could not be read");
}

} // namespace

void LoadRaw16File(Workspace& ws, const std::string& path)
{
    BinaryFile file(path);
    LoadRaw16File(ws, file);
}

void LoadRaw16File(Workspace& ws, BinaryFile& file)
{
    file.ReadsScattered();
    const int side = CheckedSide(file);

    // Only the rows the stretch picks are read, one read each, into one row of memory.
    PickedRows rows(file, 0, std::size_t(side) * 2, side, false);
    Image height = rows.StretchedLevels(
        side, 2,
        // Little-endian: the high byte is the second of each pair.
        [](const std::uint8_t* sample) { return sample[1]; }, [&] { return Unreadable(file); });

    ws.Header = HeaderOfGrid(side, side);
    ws.bmpHeight = std::move(height);
    ws.Grid = FieldShape{side, side, SampleType::UInt16};
    ws.Scal.reset();
}

HeightField ReadRaw16Field(BinaryFile& file, FieldProgress& progress)
{
    const int side = CheckedSide(file);
    return ReadGridField(file, 0, FieldShape{side, side, SampleType::UInt16}, false, progress, Unreadable(file).what());
}

} // namespace velmora
