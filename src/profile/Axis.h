#pragma once

#include <string>
#include <vector>

namespace velmora {

// A chart axis over round numbers: it runs from `low` to `high`, both whole multiples of `step`,
// which is 1, 2 or 5 x 10^n, and covers the data it was made for.
struct Axis {
    double low = 0;
    double high = 1;
    double step = 1;
    int decimals = 0; // what the labels need to tell the ticks apart

    // The tick values low, low + step, ... up to high. (A chart may move `high` off a multiple
    // of the step to end the axis on its data.)
    std::vector<double> Ticks() const;
    // A tick's label with `decimals` decimals and never "-0".
    std::string Label(double value) const;
};

// The smallest round step (1, 2, 5 x 10^n) at or above `raw`, which must be above zero.
double RoundStep(double raw);

// An axis covering [lo, hi] with at most about `maxTicks` intervals (at least 1). A single value
// gets an interval around it.
Axis MakeAxis(double lo, double hi, int maxTicks);

} // namespace velmora
