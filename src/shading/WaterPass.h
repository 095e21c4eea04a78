#pragma once

// The water pass's work per pass, shared by its plain runs (Water.cpp) and its wide vector runs
// (WaterVector.cpp).

#include "model/Image.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora {

// WaterColour's three divisions of v·256 as 16-bit multiply-high steps, (v·m) >> 16, exact for
// every v = 0..255 (checked below at compile time), so the vector runs compute water colours
// instead of reading them.
constexpr int kRedTimes = 25576;   // v·256 / 656
constexpr int kGreenTimes = 23593; // v·256 / 711
constexpr int kBlueTimes = 29538;  // v·256 / 568

constexpr bool MultiplyingMatchesDividing()
{
    for (int v = 0; v < 256; ++v) {
        const int c = v * 256;
        if ((v * kRedTimes >> 16) != c / 656 || (v * kGreenTimes >> 16) != c / 711 ||
            (v * kBlueTimes >> 16) != c / 568)
            return false;
    }
    return true;
}
static_assert(MultiplyingMatchesDividing());

// How the vector runs get a water pixel's brightness v from its shade s.
enum class BrightnessRule {
    Shade,    // v = s: always without scaling, and scaled at T = 255
    Multiply, // v = min(((s << shift) · times) >> 16, 255): one 16-bit multiply-high step
    Table,    // read from `brightness`, where no such multiplier gives every shade exactly
};

// One pass's water, worked out once from T and the scaling: the extended-precision work runs for
// the 256 shades instead of once per pixel.
struct WaterPass {
    int T = 0;
    // At T = 255 every height is water and the heights need not be read.
    bool allWater = false;
    std::array<std::uint8_t, 256> brightness{};
    // The water colour bits of every shade.
    std::array<std::uint32_t, 256> colours{};
    BrightnessRule rule = BrightnessRule::Shade;
    int shift = 0;
    int times = 0;
};

WaterPass WaterPassOf(int T, bool scaled);

// Composes pixels from .. count - 1 of the images' back-to-back rows: land copies the whole
// shade pixel, water takes its colour and keeps the display's spare byte.
void ComposeScalar(const std::uint8_t* heights, const std::uint8_t* shade, std::uint8_t* out,
                   std::size_t from, std::size_t count, const WaterPass& pass);
void ComposeAvx2(const std::uint8_t* heights, const std::uint8_t* shade, std::uint8_t* out,
                 std::size_t count, const WaterPass& pass);
void ComposeAvx512(const std::uint8_t* heights, const std::uint8_t* shade, std::uint8_t* out,
                   std::size_t count, const WaterPass& pass);

} // namespace velmora
