#pragma once

#include "TerrainHeader.h"

#include <array>
#include <optional>

namespace velmora {

// What a terrain's samples are in metres: height = offset + perUnit × sample, and the spacing
// between neighbouring columns and rows of the file.
struct MetresScale {
    long double spacingX = 1;
    long double spacingY = 1;
    long double offset = 0;
    long double perUnit = 1;
    bool spacingKnown = true; // false: heights in metres, but not how far apart the samples lie

    long double HeightOf(long double sample) const { return offset + perUnit * sample; }

    friend bool operator==(const MetresScale&, const MetresScale&) = default;
};

// SCAL's x, y and z when a Terragen file states none: 30 metres each.
constexpr float kDefaultScal = 30.0f;

// BaseHeight and HeightScale as the ALTW chunk stores them: signed 16-bit. (The header reads
// the same bytes unsigned, which the levels and the water label keep.)
inline int SignedBaseHeight(const TTerrainHeader& h) { return static_cast<short>(h.BaseHeight); }
inline int SignedHeightScale(const TTerrainHeader& h) { return static_cast<short>(h.HeightScale); }

// A Terragen file's metres: SCALz × (BaseHeight + s × HeightScale / 65536), spacing SCALx by
// SCALy. None when a stated SCAL value is not a finite number.
std::optional<MetresScale> TerragenMetres(const TTerrainHeader& header, const std::optional<std::array<float, 3>>& scal);

// A scale the user gives for a file without units: H metres per sample horizontally, height =
// offset + V × sample. None unless H is above zero, V is not zero and all three are finite.
std::optional<MetresScale> UserMetres(long double h, long double v, long double offset);

} // namespace velmora
