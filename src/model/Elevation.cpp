#include "Elevation.h"

#include "Rounding.h"

#include <cstdint>

namespace velmora {

float SliderToHeight(const TTerrainHeader& header, int s)
{
    // A 32-bit integer product; for s in 0..256 it cannot overflow.
    const std::int32_t r = (128 - s) * 256 * std::int32_t(header.HeightScale);
    const long double h = header.BaseHeight + r / 65536.0L;
    return ToSingle(h);
}

float ReliefFactorOf(const TTerrainHeader& header)
{
    const std::int32_t half = std::int32_t(header.HeightScale) * 32768;
    return ToSingle((header.BaseHeight + half / 65536.0L) / 12.0L);
}

} // namespace velmora
