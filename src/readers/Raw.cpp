#include "Raw.h"

#include "BinaryFile.h"
#include "model/Error.h"

#include <vector>

namespace velmora {

void LoadRawFile(Workspace& ws, const std::string& path)
{
    constexpr std::size_t kRawBytes = std::size_t(kMapSize) * kMapSize;
    BinaryFile file(path);
    RefuseEmpty(file);
    // Bytes past the grid are ignored; a short file is refused rather than half drawn.
    std::vector<std::uint8_t> levels(kRawBytes);
    if (file.size() < kRawBytes || file.ReadAt(0, levels.data(), kRawBytes) != kRawBytes)
        throw Error("Raw file " + path + " is too short: a raw height map holds 257 x 257 bytes");

    for (int y = 0; y < kMapSize; ++y) {
        for (int x = 0; x < kMapSize; ++x)
            SetGrey(ws.bmpHeight, x, y, levels[std::size_t(y) * kMapSize + x]);
    }
    ws.Header.HeightScale = 32;
    ws.Header.BaseHeight = 0;
}

} // namespace velmora
