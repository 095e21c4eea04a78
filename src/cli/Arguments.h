#pragma once

#include "Thumbnail.h"
#include "model/Metres.h"
#include "model/Point.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

// The size --chart draws at: the profile panel's at start-up unless --chart-size says.
struct ChartSize {
    int width = 686;
    int height = 260;
};
// The largest side --chart-size accepts.
constexpr int kLargestChartSide = 8192;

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
    std::optional<std::string> mapImage;
    std::optional<std::string> graphImage;
    std::optional<std::string> heightImage;
    std::optional<std::string> profileCsv; // "-" is standard output
    std::vector<Point> at;       // readout positions, in the order given
    bool stats = false;          // --stats: the line's statistics after the readouts
    bool info = false;           // --info: the terrain's facts after everything else
    bool metres = false;         // --units metres: heights in metres (terrain units by default)
    std::optional<MetresScale> scale; // --scale H,V[,OFFSET]: metres for a file that states none
    std::optional<std::string> trueProfileCsv; // "-" is standard output
    bool trueStats = false;      // --true-stats: the figures of the whole line's true profile
    std::optional<std::string> chartImage;     // PNG, or SVG by suffix
    ChartSize chartSize;

    // The outputs that read the height field at full resolution.
    bool needsTrueProfile() const { return trueProfileCsv || trueStats || chartImage; }
};

// What the command line asks for: a render, a thumbnail, or one of the texts about the program.
struct Command {
    enum class Kind { Render, Thumbnail, Help, Version };
    Kind kind = Kind::Render;
    RenderArgs render;       // for Kind::Render
    ThumbnailArgs thumbnail; // for Kind::Thumbnail
};

// A command line that cannot be run; what() says what is wrong with it.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest |X| or |Y| a readout accepts: 257 times it must still fit an int for any grid.
constexpr int kReadoutLimit = 1000000;

// The checked command line (without the program name). -h/--help or --version anywhere asks
// for that text, the first of them deciding; --thumbnail asks for a thumbnail (Thumbnail.h).
// A valued option takes its value as the next argument or after '=' ("--water=120"). Throws UsageError for an unknown option, a missing,
// unexpected or malformed value or a value out of range.
Command ParseArguments(const std::vector<std::string>& args);

} // namespace velmora
