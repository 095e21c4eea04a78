#pragma once

// A workspace that a previous file has already filled, so a refused file has something to
// keep: for the reader tests and the fuzz targets alike.

#include "model/Workspace.h"

#include <cstdint>

namespace velmora::test {

inline Workspace FilledWorkspace()
{
    Workspace ws;
    ws.Header = TTerrainHeader{256, 257, 257, 33, 13};
    for (int y = 0; y < kMapSize; ++y)
        for (int x = 0; x < kMapSize; ++x)
            SetGrey(ws.bmpHeight, x, y, std::uint8_t(x ^ y));
    ws.ptLineStart = Point{3, 250};
    ws.ReliefFactor = 0.5f;
    return ws;
}

} // namespace velmora::test
