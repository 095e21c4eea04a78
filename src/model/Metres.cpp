/*
 * Builds the linear rule from sample to metres, either from a Terragen header and its SCAL values
 * or from three numbers of the user, and gives none when a number is not finite.
 */
#include "Metres.h"

#include <cmath>

namespace velmora {

std::optional<MetresScale> TerragenMetres(const TTerrainHeader& header, const std::optional<std::array<float, 3>>& scal)
{
    const std::array<float, 3> s = scal.value_or(std::array<float, 3>{kDefaultScal, kDefaultScal, kDefaultScal});
    for (const float v : s)
        if (!std::isfinite(v))
            return std::nullopt;
    MetresScale m;
    m.spacingX = s[0];
    m.spacingY = s[1];
    m.offset = static_cast<long double>(s[2]) * SignedBaseHeight(header);
    // With SCALz 30 and a HeightScale of 16384, one sample unit is 30 × 16384 / 65536 = 7.5
    // metres.
    m.perUnit = static_cast<long double>(s[2]) * SignedHeightScale(header) / 65536.0L;
    return m;
}

std::optional<MetresScale> UserMetres(long double h, long double v, long double offset)
{
    // A negative V passes: higher samples then stand for lower ground.
    if (!std::isfinite(h) || !std::isfinite(v) || !std::isfinite(offset) || h <= 0 || v == 0)
        return std::nullopt;
    return MetresScale{h, h, offset, v};
}

} // namespace velmora
