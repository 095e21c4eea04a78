/*
 * Turns a headerless file of 257 x 257 bytes into levels, either set one by one in the workspace's
 * picture or returned as a field through ReadGridField. Both ways hold the file's size against
 * kRawBytes first and word a short file alike.
 */
#include "Raw.h"

#include "BinaryFile.h"
#include "GridField.h"
#include "model/Error.h"

#include <vector>

namespace velmora {

namespace {

constexpr std::size_t kRawBytes = std::size_t(kMapSize) * kMapSize;
constexpr FieldShape kRawShape{kMapSize, kMapSize, SampleType::UInt8};

std::string TooShort(const BinaryFile& file)
{
    return "Raw file " + file.path() + " is too short: a raw height map holds 257 x 257 bytes";
}

} // namespace

void LoadRawFile(Workspace& ws, const std::string& path)
{
    BinaryFile file(path);
    LoadRawFile(ws, file);
}

void LoadRawFile(Workspace& ws, BinaryFile& file)
{
    RefuseEmpty(file);
    // Bytes past the grid are ignored; a short file is refused rather than half drawn.
    std::vector<std::uint8_t> levels(kRawBytes);
    // Both tests come before the first write to ws, so a refused file leaves the workspace
    // unchanged.
    if (file.size() < kRawBytes || file.ReadAt(0, levels.data(), kRawBytes) != kRawBytes)
        throw Error(TooShort(file));

    for (int y = 0; y < kMapSize; ++y) {
        // Rows lie end to end: x 2, y 1 takes byte 259.
        for (int x = 0; x < kMapSize; ++x)
            SetGrey(ws.bmpHeight, x, y, levels[std::size_t(y) * kMapSize + x]);
    }
    ws.Header.HeightScale = 32;
    ws.Header.BaseHeight = 0;
    ws.Grid = kRawShape;
    ws.Scal.reset();
}

HeightField ReadRawField(BinaryFile& file, FieldProgress& progress)
{
    if (file.size() < kRawBytes)
        throw Error(TooShort(file));
    return ReadGridField(file, 0, kRawShape, false, progress, TooShort(file));
}

} // namespace velmora
