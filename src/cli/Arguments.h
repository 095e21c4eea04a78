#pragma once

#include "model/Point.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

struct LineEnds {
    Point start;
    Point end;
};

// What velmora-render was asked to do, checked and ready to replay.
struct RenderArgs {
    std::string file;
    int water = 256;             // W, 0..256
    bool relief = true;          // --no-relief turns it off
    bool scaledWater = true;     // --no-scaled-water turns it off
    std::optional<LineEnds> line; // coordinates -99..256
    int marker = 0;              // P >= 0; the session clamps it to M
    std::optional<std::string> mapPng;
    std::optional<std::string> graphPng;
    std::optional<std::string> heightPng;
    std::optional<std::string> profileCsv; // "-" is standard output
    std::vector<Point> at;       // readout positions, in the order given
};

// A command line that cannot be run; what() says what is wrong with it.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest |X| or |Y| a readout accepts: 257 times it must still fit an int for any grid.
constexpr int kReadoutLimit = 1000000;

// The checked command line (without the program name), or nothing when --help was given.
// Throws UsageError for an unknown option, a missing or malformed value or a value out of range.
std::optional<RenderArgs> ParseArguments(const std::vector<std::string>& args);

// "usage: velmora-render FILE [--water W] ...", on one line.
std::string UsageLine();

// The --help text: the usage line and one paragraph per option.
std::string HelpText();

} // namespace velmora
