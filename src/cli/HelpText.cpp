/*
 * Builds the usage line, the --help text and the --version text as strings, leaving the printing
 * to the caller. HelpText starts with UsageLine, so the summary of the options exists only once.
 * Several limits and defaults are put in from the constants the program itself uses, while others
 * are typed into the text and must be changed by hand along with the code. The option list is not
 * generated from the parser's table either, so the two have to be kept in step.
 */
#include "HelpText.h"

#include "Arguments.h"
#include "Thumbnail.h"

#include "model/Workspace.h"
#include "session/Session.h"

#include <string>

namespace velmora {

namespace {

// Writes two points in the form --line takes, so the default shown in the help can be typed back
// as it stands: (10,20) and (30,40) give "10,20,30,40".
std::string PointsText(Point a, Point b)
{
    return std::to_string(a.x) + "," + std::to_string(a.y) + "," + std::to_string(b.x) + "," + std::to_string(b.y);
}

} // namespace

// Has no newline at its end, unlike HelpText and VersionText; whoever prints it alone adds one, as
// HelpText does before its own text.
std::string UsageLine()
{
    // The compiler joins these neighbouring literals into one, with nothing between them. The
    // space at the end of a piece, or at the start of the last one, is what keeps two options
    // apart, so a new piece needs one too. The part after the bar is the thumbnail form, which
    // ParseArguments handles apart from the render options.
    return "usage: velmora-render FILE [--water W] [--no-relief] [--no-scaled-water] "
           "[--line X1,Y1,X2,Y2] [--marker P] [--map OUT.png] [--graph OUT.png] "
           "[--height OUT.png] [--profile OUT.csv|-] [--at X,Y]... [--stats] [--info] [--units metres|terrain] [--scale H,V[,OFFSET]] "
           "[--true-profile OUT.csv|-] [--true-stats] [--chart OUT.png|OUT.svg] [--chart-size WxH] [-h|--help] [--version]"
           " | velmora-render --thumbnail SIZE FILE OUT.png";
}

// Describes what the options accept, so a change to a parser's range, to a default in RenderArgs
// or to an output format needs a matching edit here. The start line, the readout limit and the
// largest chart and thumbnail sides follow their constants. The water range, the lowest line
// coordinate of -99, the smallest chart side of 16 and the default chart size of 686x260 are plain
// text and do not.
std::string HelpText()
{
    // UsageLine returns a std::string, which makes each + after it a string addition. Literals
    // with no + between them are joined first, so an inserted number needs a + on both sides. Each
    // source line carries its own "\n", and option descriptions start at the same column, so text
    // added here should keep to that width. A doubled backslash prints as one: the reader sees \n
    // as two characters, not a line break.
    return UsageLine() + "\n"
        "\n"
        "Opens FILE as Velmora's open command does (.ter Terragen, .bmp bitmap, .png PNG height\n"
        "map, .r16 16-bit raw, .hgt SRTM tile, .asc ESRI ASCII grid, .tif/.tiff TIFF, .r32 32-bit\n"
        "float raw, .pgm PGM, anything else raw 257 x 257 bytes), then lays the profile line,\n"
        "places the marker and draws the slope graph. Prints the caption '<file name> - " +
        std::string(kApplicationTitle) + "',\n"
        "then 'water: <height>', then one line 'X: <x>  Y: <y>  Z: <height>' per --at.\n"
        "Control characters in the file name are shown escaped ('\\n', '\\t', '\\r', others '\\xHH').\n"
        "\n"
        "  --water W             water slider position, 0 (top, all water) .. 256 (none); default 256\n"
        "  --no-relief           compose the map from the plain heights instead of the relief shade\n"
        "  --no-scaled-water     tint water by its shade as it is, without spreading the submerged\n"
        "                        shades over the whole blue range\n"
        "  --line X1,Y1,X2,Y2    profile line from (X1,Y1) to (X2,Y2); coordinates -99..256, larger\n"
        "                        ones become 256; default " + PointsText(kStartLineStart, kStartLineEnd) + "\n"
        "  --marker P            marker position along the line, 0 or above; above the line's\n"
        "                        sample count it stays at the end point; default 0\n"
        "  --map OUT.png         the map view (257 x 257): display image with the line and crosses\n"
        "  --graph OUT.png       the slope graph (321 x 257)\n"
        "  --height OUT.png      the grey height image (257 x 257)\n"
        "                        Images are written in the format their suffix names (.png, .bmp,\n"
        "                        .ppm, .jpg, ... whatever Qt's image writers offer), PNG when the\n"
        "                        name has no suffix; an unknown suffix is an error.\n"
        "  --profile OUT.csv     the samples under the line as 'index,x,y,level,height' rows\n"
        "                        (height in terrain units as the Z readout shows it); '-' writes\n"
        "                        them to standard output after the text lines\n"
        "  --at X,Y              print the readout at map position (X,Y), also outside the map;\n"
        "                        X and Y within -" + std::to_string(kReadoutLimit) + ".." +
        std::to_string(kReadoutLimit) + "; may be repeated\n"
        "  --stats               after the readouts, print the line's statistics over its samples:\n"
        "                          samples: <count>\n"
        "                          lowest: level <v> at <x>,<y> height <h>\n"
        "                          highest: level <v> at <x>,<y> height <h>\n"
        "                          mean height: <h>\n"
        "                          ascent: <sum of the rises between consecutive samples>\n"
        "                          descent: <sum of the falls, as a positive number>\n"
        "                          length: <distance from start to end in map pixels>\n"
        "                        heights in terrain units; lowest and highest name the first such\n"
        "                        sample from the start; heights and length with two decimals\n"
        "  --info                after everything else, print the terrain's facts, one\n"
        "                        'key: value' line each (reads every height of the file)\n"
        "  --units metres|terrain\n"
        "                        the unit of the --at heights, the water line and the --profile\n"
        "                        heights (header 'height_m' under metres); terrain by default;\n"
        "                        metres for a file whose metres are unknown is an error\n"
        "  --scale H,V[,OFFSET]  metres for a file that states none: H metres per sample,\n"
        "                        height = OFFSET + V x sample value (OFFSET 0 when left out)\n"
        "  --true-profile OUT.csv\n"
        "                        the profile at the file's full resolution as 'distance,x,y,height'\n"
        "                        rows: every sample position along the line, x and y in file\n"
        "                        samples, distance in metres when the terrain has them (else\n"
        "                        samples), heights in the --units unit, an empty height where the\n"
        "                        line leaves the terrain or meets a void; '-' writes them to\n"
        "                        standard output after the text lines\n"
        "  --true-stats          after the readouts, print the figures of that profile: points,\n"
        "                        length, height difference, ascent, descent, lowest and highest\n"
        "                        with their distances, mean, steepest grade up and down\n"
        "  --chart OUT.png|OUT.svg\n"
        "                        the Profile chart as the window draws it, without a pointer: PNG,\n"
        "                        or SVG when the name ends in .svg\n"
        "  --chart-size WxH      the chart's size in pixels, each side 16.." + std::to_string(kLargestChartSide) + "; default 686x260\n"
        "  --thumbnail SIZE FILE OUT.png\n"
        "                        on its own: the map as a file manager shows it (relief, no water,\n"
        "                        no line) scaled smoothly to SIZE x SIZE (1.." + std::to_string(kLargestThumbnail) + "), written as PNG\n"
        "  -h, --help            show this text\n"
        "  --version             show the program's version\n"
        "\n"
        "Every valued option may also be written --option=value (--water=120).\n"
        "'--' ends the options: an argument after it is FILE, even one that starts with '-'.\n"
        "Outputs are replaced only when completely written; an output naming FILE or another\n"
        "output (other than a device such as /dev/null) is refused.\n"
        "\n"
        "Exit status: 0 done; 1 the file was refused or an output could not be written\n"
        "('error: <message>' on standard error, no partial file left); 2 bad arguments.\n";
}

// Gives one complete line, ending in a newline, so it can be printed as it is. The program's name
// is typed here and in UsageLine separately; renaming it means changing both.
std::string VersionText()
{
    // The first piece is made a std::string because two plain literals cannot be added with +.
    return std::string("velmora-render ") + VELMORA_VERSION + "\n";
}

} // namespace velmora
