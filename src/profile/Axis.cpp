#include "profile/Axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora {

double RoundStep(double raw)
{
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // A small allowance, so 0.3 / 0.1 = 2.9999999999999996 still picks 5 x 0.1, not 10 x 0.1.
    const double residual = raw / magnitude * (1 - 1e-12);
    for (double m : {1.0, 2.0, 5.0})
        if (residual <= m)
            return m * magnitude;
    return 10 * magnitude;
}

Axis MakeAxis(double lo, double hi, int maxTicks)
{
    if (lo > hi)
        std::swap(lo, hi);
    maxTicks = std::max(1, maxTicks);
    if (hi == lo) {
        const double half = lo == 0 ? 1 : std::abs(lo) * 0.5;
        lo -= half;
        hi += half;
    }
    Axis axis;
    axis.step = RoundStep((hi - lo) / maxTicks);
    // Multiples of the step, with a tolerance against values a rounding error past a tick.
    axis.low = std::floor(lo / axis.step + 1e-9) * axis.step;
    axis.high = std::ceil(hi / axis.step - 1e-9) * axis.step;
    if (axis.high <= axis.low)
        axis.high = axis.low + axis.step;
    axis.decimals = std::max(0, int(-std::floor(std::log10(axis.step) + 1e-9)));
    return axis;
}

std::vector<double> Axis::Ticks() const
{
    std::vector<double> ticks;
    // Floor with a tolerance: `high` may be a data end between two ticks (a line's length).
    const long long count = (long long)std::floor((high - low) / step + 1e-9);
    for (long long i = 0; i <= count; ++i)
        ticks.push_back(low + double(i) * step);
    return ticks;
}

std::string Axis::Label(double value) const
{
    // A tick a rounding error below zero must read "0", not "-0".
    if (std::abs(value) < step * 1e-6)
        value = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace velmora
