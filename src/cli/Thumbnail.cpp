/*
 * Turns a command line asking for a thumbnail into a small PNG of a height map.
 * ParseThumbnailArguments checks the whole line and fills the ThumbnailArgs that WriteThumbnail
 * works from. The map is opened, scaled and encoded in memory before the call that writes it, so a
 * refused input never reaches the output.
 */
#include "Thumbnail.h"

#include "Arguments.h"
#include "Output.h"
#include "export/FileOutput.h"
#include "export/PngEncoding.h"
#include "export/Resample.h"
#include "session/Session.h"

#include <charconv>

namespace velmora {

namespace {

constexpr char kOption[] = "--thumbnail";

bool IsThumbnailOption(const std::string& arg)
{
    return arg == kOption || arg.rfind(std::string(kOption) + "=", 0) == 0;
}

int SizeOf(const std::string& text)
{
    int size = 0;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, size);
    // from_chars stops at the first character that is no digit, so "128px" is caught by end !=
    // last, and a number too large for int by ec.
    if (text.empty() || ec != std::errc() || end != last || size < 1 || size > kLargestThumbnail)
        throw UsageError(std::string(kOption) + " takes a size 1.." + std::to_string(kLargestThumbnail) +
                         ", not '" + text + "'");
    return size;
}

} // namespace

// The option counts at any position; one that is not first is refused by ParseThumbnailArguments.
bool AsksForThumbnail(const std::vector<std::string>& args)
{
    for (const std::string& arg : args)
        if (IsThumbnailOption(arg))
            return true;
    return false;
}

ThumbnailArgs ParseThumbnailArguments(const std::vector<std::string>& args)
{
    const std::string form = std::string(kOption) + " SIZE FILE OUT.png";
    std::vector<std::string> rest = args;
    if (rest.empty() || !IsThumbnailOption(rest.front()))
        throw UsageError(form + " stands alone: " + kOption + " comes first");
    ThumbnailArgs parsed;
    if (rest.front() == kOption) {
        if (rest.size() < 2)
            throw UsageError(std::string(kOption) + " needs a value");
        parsed.size = SizeOf(rest[1]);
        rest.erase(rest.begin(), rest.begin() + 2);
    } else {
        // sizeof counts the closing null, so it is 12 for the 11 characters of the option, which
        // also skips the '='. With nothing after the '=', SizeOf gets an empty text and refuses
        // it.
        parsed.size = SizeOf(rest.front().substr(sizeof kOption));
        rest.erase(rest.begin());
    }
    // The size is already gone from rest here, so "-5" as a size is reported by SizeOf. A lone "-"
    // passes as a file name.
    for (const std::string& arg : rest)
        if (arg.size() > 1 && arg[0] == '-')
            throw UsageError(form + " takes no other option, not '" + arg + "'");
    if (rest.size() != 2)
        throw UsageError(form + " takes exactly FILE and OUT.png after the size");
    parsed.file = rest[0];
    parsed.output = rest[1];
    if (NamesSameFile(parsed.file, parsed.output))
        throw UsageError(std::string(kOption) + " output names the input file '" + parsed.output + "'");
    return parsed;
}

Image ThumbnailOf(const std::string& file, int size)
{
    // The start-up session already has relief on and the water at 256, none; the display
    // image is the map without the line's overlay.
    Session session;
    session.Open(file);
    return ScaleSmooth(session.workspace().bmpDisplay, size, size);
}

void WriteThumbnail(const ThumbnailArgs& args)
{
    // Written as bytes, not by the suffix: a desktop's output name need not end in ".png".
    WriteTextFile(EncodePng(ThumbnailOf(args.file, args.size)), args.output);
}

} // namespace velmora
