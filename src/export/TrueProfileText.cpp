/*
 * Turns a height profile and the figures of a stretch of it into plain text, as CSV and as "key:
 * value" lines. Both builders append to one string, and the helpers above them fix how a number
 * looks: shortest exact text for distance and height in the CSV, two decimals elsewhere. The
 * figures take their unit names from the profile, so they must belong to that same profile.
 */
#include "TrueProfileText.h"

#include "model/NumberFormat.h"

#include <charconv>

namespace velmora {

namespace {

// The shortest decimal text that reads back as exactly `v`.
std::string Exact(double v)
{
    // Minus zero compares equal to 0, so it is caught here and replaced by plain zero.
    if (v == 0)
        v = 0; // no "-0"
    // The longest shortest-form double takes 24 characters, so to_chars cannot run out of room; it
    // writes no terminator, hence the end pointer below.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}

std::string WithUnit(double v, const std::string& unit)
{
    return FormatFixed2(v) + ' ' + unit;
}

std::string GradeText(const std::optional<double>& grade)
{
    return grade ? FormatFixed2(*grade) + " %" : "none";
}

} // namespace

std::string DistanceUnit(const TrueProfile& profile)
{
    return profile.metres ? "m" : "samples";
}

std::string HeightUnit(const TrueProfile& profile)
{
    return profile.heightMetres ? "m" : "units";
}

std::string TrueProfileCsv(const TrueProfile& profile)
{
    std::string csv = "distance,x,y,height\n";
    // 40 bytes a line is only an estimate; longer lines just make the string grow.
    csv.reserve(csv.size() + profile.points.size() * 40);
    for (const ProfilePoint& p : profile.points) {
        // u and v count kept samples, so the step turns them into file samples: u = 2.5 with step
        // 6 gives x = 15.
        csv += Exact(p.distance) + ',' + FormatFixed2(p.u * profile.step) + ',' +
               FormatFixed2(p.v * profile.step) + ',';
        // A gap still gets its comma above, so every line has four fields.
        if (!p.gap)
            csv += Exact(p.height);
        csv += '\n';
    }
    return csv;
}

std::string FiguresText(const TrueProfile& profile, const StretchFigures& f)
{
    const std::string d = DistanceUnit(profile), h = HeightUnit(profile);
    if (f.empty())
        return "points: 0\n";
    std::string text;
    text += "points: " + FormatInt((long long)f.points) + '\n';
    text += "length: " + WithUnit(f.length, d) + '\n';
    text += "height difference: " + WithUnit(f.difference, h) + '\n';
    text += "ascent: " + WithUnit(f.ascent, h) + '\n';
    text += "descent: " + WithUnit(f.descent, h) + '\n';
    text += "lowest: " + WithUnit(f.lowest.height, h) + " at " + WithUnit(f.lowest.distance, d) + '\n';
    text += "highest: " + WithUnit(f.highest.height, h) + " at " + WithUnit(f.highest.distance, d) + '\n';
    text += "mean: " + WithUnit(f.mean, h) + '\n';
    text += "steepest grade up: " + GradeText(f.steepestUp) + '\n';
    text += "steepest grade down: " + GradeText(f.steepestDown) + '\n';
    return text;
}

} // namespace velmora
