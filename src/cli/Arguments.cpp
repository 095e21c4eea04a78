#include "Arguments.h"

#include <charconv>
#include <cstddef>

namespace velmora {

namespace {

// A whole decimal integer: an optional '-' and digits, nothing else.
std::optional<int> ToInt(const std::string& text)
{
    int value = 0;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    if (text.empty() || ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// Exactly `count` integers separated by commas, or nothing.
std::optional<std::vector<int>> ToIntList(const std::string& text, std::size_t count)
{
    std::vector<int> values;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        const auto value = ToInt(text.substr(from, comma - from));
        if (!value)
            return std::nullopt;
        values.push_back(*value);
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    if (values.size() != count)
        return std::nullopt;
    return values;
}

UsageError Malformed(const std::string& option, const std::string& form, const std::string& value)
{
    return UsageError(option + " takes " + form + ", not '" + value + "'");
}

int WaterLevel(const std::string& value)
{
    const auto W = ToInt(value);
    if (!W || *W < 0 || *W > 256)
        throw Malformed("--water", "an integer 0..256", value);
    return *W;
}

// A coordinate field holds at most three characters, so -99 is the lowest it can show, and a
// value above 256 is rewritten to 256 by the field itself.
LineEnds LineOf(const std::string& value)
{
    const auto c = ToIntList(value, 4);
    if (!c)
        throw Malformed("--line", "X1,Y1,X2,Y2", value);
    std::vector<int> coordinates;
    for (int v : *c) {
        if (v < -99)
            throw UsageError("--line coordinate " + std::to_string(v) + " is below -99");
        coordinates.push_back(v > 256 ? 256 : v);
    }
    return {Point{coordinates[0], coordinates[1]}, Point{coordinates[2], coordinates[3]}};
}

int MarkerOf(const std::string& value)
{
    const auto P = ToInt(value);
    if (!P || *P < 0)
        throw Malformed("--marker", "an integer 0 or above", value);
    return *P;
}

Point ReadoutPositionOf(const std::string& value)
{
    const auto c = ToIntList(value, 2);
    const auto inRange = [](int v) { return v >= -kReadoutLimit && v <= kReadoutLimit; };
    if (!c || !inRange((*c)[0]) || !inRange((*c)[1]))
        throw Malformed("--at", "X,Y with each within -" + std::to_string(kReadoutLimit) + ".." +
                                    std::to_string(kReadoutLimit),
                        value);
    return Point{(*c)[0], (*c)[1]};
}

} // namespace

std::optional<RenderArgs> ParseArguments(const std::vector<std::string>& args)
{
    for (const std::string& arg : args)
        if (arg == "--help")
            return std::nullopt;

    RenderArgs parsed;
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 == args.size())
                throw UsageError(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--water")
            parsed.water = WaterLevel(value());
        else if (arg == "--no-relief")
            parsed.relief = false;
        else if (arg == "--no-scaled-water")
            parsed.scaledWater = false;
        else if (arg == "--line")
            parsed.line = LineOf(value());
        else if (arg == "--marker")
            parsed.marker = MarkerOf(value());
        else if (arg == "--map")
            parsed.mapPng = value();
        else if (arg == "--graph")
            parsed.graphPng = value();
        else if (arg == "--height")
            parsed.heightPng = value();
        else if (arg == "--profile")
            parsed.profileCsv = value();
        else if (arg == "--at")
            parsed.at.push_back(ReadoutPositionOf(value()));
        else if (arg.size() > 1 && arg[0] == '-')
            throw UsageError("unknown option '" + arg + "'");
        else if (haveFile)
            throw UsageError("more than one FILE: '" + parsed.file + "' and '" + arg + "'");
        else {
            parsed.file = arg;
            haveFile = true;
        }
    }
    if (!haveFile)
        throw UsageError("no FILE given");
    return parsed;
}

std::string UsageLine()
{
    return "usage: velmora-render FILE [--water W] [--no-relief] [--no-scaled-water] "
           "[--line X1,Y1,X2,Y2] [--marker P] [--map OUT.png] [--graph OUT.png] "
           "[--height OUT.png] [--profile OUT.csv|-] [--at X,Y]...";
}

std::string HelpText()
{
    return UsageLine() + "\n"
        "\n"
        "Opens FILE as Velmora's open command does (.ter Terragen, .bmp bitmap, anything else\n"
        "raw 257 x 257 bytes), then lays the profile line, places the marker and draws the slope\n"
        "graph. Prints the caption '<file name> - Velmora', then 'water: <height>', then one line\n"
        "'X: <x>  Y: <y>  Z: <height>' per --at.\n"
        "\n"
        "  --water W             water slider position, 0 (top, all water) .. 256 (none); default 256\n"
        "  --no-relief           compose the map from the plain heights instead of the relief shade\n"
        "  --no-scaled-water     tint water by its shade as it is, without spreading the submerged\n"
        "                        shades over the whole blue range\n"
        "  --line X1,Y1,X2,Y2    profile line from (X1,Y1) to (X2,Y2); coordinates -99..256, larger\n"
        "                        ones become 256; default 128,256,128,128\n"
        "  --marker P            marker position along the line, 0 or above; above the line's\n"
        "                        sample count it stays at the end point; default 0\n"
        "  --map OUT.png         the map view (257 x 257): display image with the line and crosses\n"
        "  --graph OUT.png       the slope graph (321 x 257)\n"
        "  --height OUT.png      the grey height image (257 x 257)\n"
        "  --profile OUT.csv     the samples under the line as 'index,x,y,level' rows; '-' writes\n"
        "                        them to standard output after the text lines\n"
        "  --at X,Y              print the readout at map position (X,Y), also outside the map;\n"
        "                        X and Y within -" + std::to_string(kReadoutLimit) + ".." +
        std::to_string(kReadoutLimit) + "; may be repeated\n"
        "  --help                show this text\n"
        "\n"
        "Exit status: 0 done; 1 the file was refused ('error: <message>' on standard error, no\n"
        "output written) or an output could not be written; 2 bad arguments.\n";
}

} // namespace velmora
