#include "Resample.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

namespace velmora {

namespace {

// One source pixel's share in a target pixel.
struct Tap {
    int index;
    double weight;
};

// For each of `to` target positions along one axis, the source pixels it blends; the weights
// of each add up to 1.
std::vector<std::vector<Tap>> TapsFor(int from, int to)
{
    std::vector<std::vector<Tap>> taps(to);
    const double step = double(from) / to; // source pixels per target pixel
    for (int t = 0; t < to; ++t) {
        if (to <= from) {
            // Area average over [t * step, (t + 1) * step).
            const double begin = t * step;
            const double end = (t + 1) * step;
            for (int s = int(begin); s < from && s < end; ++s) {
                const double covered = std::min<double>(s + 1, end) - std::max<double>(s, begin);
                if (covered > 0)
                    taps[t].push_back({s, covered / step});
            }
        } else {
            // Bilinear between the two source centres around the target centre.
            const double centre = std::clamp((t + 0.5) * step - 0.5, 0.0, double(from - 1));
            const int left = int(centre);
            const double right = centre - left;
            taps[t].push_back({left, 1 - right});
            if (right > 0)
                taps[t].push_back({left + 1, right});
        }
    }
    return taps;
}

constexpr std::array<int, 3> kColourBytes{kBlueByte, kGreenByte, kRedByte};

// A blended channel back to a byte: to nearest, halves up, held within 0..255.
std::uint8_t ToByte(double value)
{
    return std::uint8_t(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
}

} // namespace

Image ScaleSmooth(const Image& source, int width, int height)
{
    assert(!source.isEmpty() && width > 0 && height > 0);
    const auto across = TapsFor(source.width(), width);
    const auto down = TapsFor(source.height(), height);

    // Rows first, kept unrounded, so the image is rounded once.
    std::vector<double> rows(std::size_t(source.height()) * width * 3);
    for (int y = 0; y < source.height(); ++y) {
        double* out = &rows[std::size_t(y) * width * 3];
        for (int x = 0; x < width; ++x)
            for (const Tap& tap : across[x]) {
                const std::uint8_t* pixel = source.pixelBytes(tap.index, y);
                for (int c = 0; c < 3; ++c)
                    out[3 * x + c] += tap.weight * pixel[kColourBytes[c]];
            }
    }

    Image scaled(width, height);
    std::vector<double> sums(std::size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0);
        for (const Tap& tap : down[y]) {
            const double* row = &rows[std::size_t(tap.index) * width * 3];
            for (std::size_t i = 0; i < sums.size(); ++i)
                sums[i] += tap.weight * row[i];
        }
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                scaled.pixelBytes(x, y)[kColourBytes[c]] = ToByte(sums[3 * x + c]);
    }
    return scaled;
}

} // namespace velmora
