/*
 * Turns the argument list into a checked Command, or throws UsageError with the reason.
 * ParseArguments looks for help and version requests first, then for a thumbnail, and only then
 * reads the options of a render. Each render option is looked up in kOptionRules, whose function
 * converts the value through one of the small parsers and stores the result in RenderArgs. Ranges
 * and value formats live in those parsers; the loop itself knows only names, values and FILE.
 */
#include "Arguments.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>
#include <cstddef>
#include <string_view>

namespace velmora {

namespace {

// A whole decimal integer: an optional '-' and digits, nothing else.
std::optional<int> ToInt(const std::string& text)
{
    int value = 0;
    const char* last = text.data() + text.size();
    // from_chars skips no spaces and takes no '+', so " 5" and "+5" fail. "12x" reads 12 but stops
    // before the end, and a number too large for int sets ec.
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
        // Without another comma the length is larger than the rest of the text, and substr cuts it
        // at the end. "1,2," leaves an empty last field, which ToInt refuses.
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

// Returns the error instead of throwing it, so the throw stands in the caller, which then needs no
// return after it. A --water of 300 gives "--water takes an integer 0..256, not '300'".
UsageError Malformed(const std::string& option, const std::string& form, const std::string& value)
{
    return UsageError(option + " takes " + form + ", not '" + value + "'");
}

int WaterLevel(const std::string& value)
{
    const auto W = ToInt(value);
    // Both ends are allowed: 0 and 256 pass, -1 and 257 throw. The empty result is tested first,
    // so *W is read only when there is a number.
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
    // "-5,300,10,20" becomes (-5,256) to (10,20), while a -100 anywhere in the list throws.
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
    // Only the lower end is checked; the upper one depends on the line, which may come later among
    // the arguments.
    if (!P || *P < 0)
        throw Malformed("--marker", "an integer 0 or above", value);
    return *P;
}

Point ReadoutPositionOf(const std::string& value)
{
    const auto c = ToIntList(value, 2);
    const auto inRange = [](int v) { return v >= -kReadoutLimit && v <= kReadoutLimit; };
    // The test of c must come first: the list is empty when the value is malformed, and exactly
    // two long otherwise.
    if (!c || !inRange((*c)[0]) || !inRange((*c)[1]))
        throw Malformed("--at", "X,Y with each within -" + std::to_string(kReadoutLimit) + ".." +
                                    std::to_string(kReadoutLimit),
                        value);
    return Point{(*c)[0], (*c)[1]};
}

// True for metres, false for terrain. The words must match exactly, so "Metres" is an error.
bool MetresUnits(const std::string& value)
{
    if (value == "metres")
        return true;
    if (value == "terrain")
        return false;
    throw Malformed("--units", "metres or terrain", value);
}

// H,V[,OFFSET]: metres per sample, metres per sample unit and the height of sample 0.
MetresScale ScaleOf(const std::string& value)
{
    std::vector<long double> parts;
    std::size_t from = 0;
    // The <= gives an empty value, or one ending in a comma, a last empty part that is refused.
    // For "30,2" the start goes 0, 3, 5, and 5 is past the size of 4, which ends the loop.
    while (from <= value.size()) {
        const std::size_t comma = std::min(value.find(',', from), value.size());
        const std::string part = value.substr(from, comma - from);
        char* end = nullptr;
        const long double v = part.empty() ? 0 : std::strtold(part.c_str(), &end);
        // strtold stops at the first character it cannot use, so "2m" ends early and is refused as
        // a whole.
        if (part.empty() || end != part.c_str() + part.size())
            throw Malformed("--scale", "H,V[,OFFSET]", value);
        parts.push_back(v);
        from = comma + 1;
    }
    // A wrong number of parts and a scale UserMetres does not accept both end up empty here and
    // share one error. "30,0.5" passes 30, 0.5 and an offset of 0.
    const std::optional<MetresScale> scale =
        parts.size() == 2 || parts.size() == 3 ? UserMetres(parts[0], parts[1], parts.size() == 3 ? parts[2] : 0)
                                               : std::nullopt;
    if (!scale)
        throw Malformed("--scale", "H,V[,OFFSET] with H above 0 and V not 0", value);
    return *scale;
}

// WxH, each side 16 .. kLargestChartSide.
ChartSize ChartSizeOf(const std::string& value)
{
    // A side out of range reads as 0.
    const auto side = [](const std::string& text) {
        const std::optional<int> v = ToInt(text);
        return v && *v >= 16 && *v <= kLargestChartSide ? *v : 0;
    };
    // Splits at the first 'x'. "800x600x2" leaves "600x2" as the height, which is no integer and
    // reads as 0; with no 'x' at all the height is set to 0.
    const std::size_t x = value.find('x');
    const int w = side(value.substr(0, x));
    const int h = x == std::string::npos ? 0 : side(value.substr(x + 1));
    if (w == 0 || h == 0)
        throw Malformed("--chart-size", "WxH with each side 16.." + std::to_string(kLargestChartSide), value);
    return {w, h};
}

// An output's file name; an empty one names no file at all.
std::string OutputName(const std::string& option, const std::string& value)
{
    // Reached by "--map=" as well as by an empty argument after --map.
    if (value.empty())
        throw Malformed(option, "a file name", value);
    return value;
}

// One row per option: its name as typed, whether it takes a value (as the next argument or
// after '='), and what it sets. A flag's apply gets an empty value.
struct OptionRule {
    std::string_view name;
    bool takesValue;
    void (*apply)(RenderArgs& args, const std::string& value);
};

// The lambdas capture nothing, so they convert to the plain function pointer in OptionRule. An
// option given twice keeps its last value, except --at, which appends. A new option needs a row
// here and its text in UsageLine and HelpText.
constexpr OptionRule kOptionRules[] = {
    {"--water", true, [](RenderArgs& a, const std::string& v) { a.water = WaterLevel(v); }},
    {"--no-relief", false, [](RenderArgs& a, const std::string&) { a.relief = false; }},
    {"--no-scaled-water", false, [](RenderArgs& a, const std::string&) { a.scaledWater = false; }},
    {"--line", true, [](RenderArgs& a, const std::string& v) { a.line = LineOf(v); }},
    {"--marker", true, [](RenderArgs& a, const std::string& v) { a.marker = MarkerOf(v); }},
    {"--map", true, [](RenderArgs& a, const std::string& v) { a.mapImage = OutputName("--map", v); }},
    {"--graph", true, [](RenderArgs& a, const std::string& v) { a.graphImage = OutputName("--graph", v); }},
    {"--height", true, [](RenderArgs& a, const std::string& v) { a.heightImage = OutputName("--height", v); }},
    {"--profile", true, [](RenderArgs& a, const std::string& v) { a.profileCsv = OutputName("--profile", v); }},
    {"--at", true, [](RenderArgs& a, const std::string& v) { a.at.push_back(ReadoutPositionOf(v)); }},
    {"--stats", false, [](RenderArgs& a, const std::string&) { a.stats = true; }},
    {"--info", false, [](RenderArgs& a, const std::string&) { a.info = true; }},
    {"--units", true, [](RenderArgs& a, const std::string& v) { a.metres = MetresUnits(v); }},
    {"--scale", true, [](RenderArgs& a, const std::string& v) { a.scale = ScaleOf(v); }},
    {"--true-profile", true,
     [](RenderArgs& a, const std::string& v) { a.trueProfileCsv = OutputName("--true-profile", v); }},
    {"--true-stats", false, [](RenderArgs& a, const std::string&) { a.trueStats = true; }},
    {"--chart", true, [](RenderArgs& a, const std::string& v) { a.chartImage = OutputName("--chart", v); }},
    {"--chart-size", true, [](RenderArgs& a, const std::string& v) { a.chartSize = ChartSizeOf(v); }},
};

// The options that ask for a text instead of a run; the first one given decides.
struct TextRequest {
    std::string_view name;
    Command::Kind kind;
};

// Compared with the whole argument: "--help=x" does not match here and later fails as an unknown
// option.
constexpr TextRequest kTextRequests[] = {
    {"-h", Command::Kind::Help},
    {"--help", Command::Kind::Help},
    {"--version", Command::Kind::Version},
};

// Names must match in full, with no abbreviations; nullptr means there is no such option.
const OptionRule* FindOptionRule(std::string_view name)
{
    for (const OptionRule& rule : kOptionRules)
        if (rule.name == name)
            return &rule;
    return nullptr;
}

constexpr std::string_view kEndOfOptions = "--";

// A lone "-" and an empty argument are not options, so ParseArguments takes them as FILE.
bool IsOption(const std::string& arg)
{
    return arg.size() > 1 && arg[0] == '-';
}

} // namespace

Command ParseArguments(const std::vector<std::string>& args)
{
    // "--" ends the options: every argument after it is a FILE, whatever it looks like.
    const auto optionsEnd = std::find(args.begin(), args.end(), kEndOfOptions);
    Command command;
    // Runs before any checking, so help is shown even when other arguments are wrong. Option
    // values are scanned too: "--map -h" asks for help.
    for (auto arg = args.begin(); arg != optionsEnd; ++arg)
        for (const TextRequest& request : kTextRequests)
            if (*arg == request.name) {
                command.kind = request.kind;
                return command;
            }

    // The thumbnail form has its own parser and returns here, so the render options below are not
    // applied to it and command.render keeps its defaults.
    if (AsksForThumbnail(args)) {
        command.kind = Command::Kind::Thumbnail;
        command.thumbnail = ParseThumbnailArguments(args);
        return command;
    }

    RenderArgs& parsed = command.render;
    bool haveFile = false;
    // The index of "--", or args.size() when there is none; the tests below then work the same in
    // both cases.
    const std::size_t options = std::size_t(optionsEnd - args.begin());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i == options)
            continue;
        if (i > options || !IsOption(args[i])) {
            if (haveFile)
                throw UsageError("more than one FILE: '" + parsed.file + "' and '" + args[i] + "'");
            parsed.file = args[i];
            // A flag of its own, because an empty argument counts as a FILE and parsed.file could
            // not tell it from none.
            haveFile = true;
            continue;
        }
        // "--name=value" is "--name" "value"; a flag given a value that way is an error.
        std::string name = args[i];
        std::optional<std::string> attached;
        // Only names starting with "--" are split, at the first '=', so a value may itself contain
        // '='.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = name.substr(eq + 1);
            name.erase(eq);
        }
        const OptionRule* rule = FindOptionRule(name);
        if (rule == nullptr)
            throw UsageError("unknown option '" + name + "'");
        if (!rule->takesValue) {
            if (attached)
                throw UsageError(name + " takes no value, not '" + *attached + "'");
            rule->apply(parsed, {});
        } else if (attached) {
            rule->apply(parsed, *attached);
        } else if (i + 1 == options) {
            // Covers both the end of the list and a following "--", which is not taken as a value.
            throw UsageError(name + " needs a value");
        } else {
            // The next argument is taken whatever it looks like, so "--at -5,3" works. Advancing i
            // keeps the loop from reading the value again as a FILE.
            rule->apply(parsed, args[++i]);
        }
    }
    if (!haveFile)
        throw UsageError("no FILE given");
    return command;
}

} // namespace velmora
