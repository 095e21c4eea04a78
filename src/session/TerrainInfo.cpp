/*
 * Turns the state of a session into an ordered list of labelled texts, reading the session and
 * changing nothing in it. The list grows from what the open file states about itself, through
 * figures computed from the loaded height field, to the scale in metres and the load state. Rows
 * whose data is absent are mostly left out, so the list's length varies with the format and with
 * how far loading has got. The plain-text form is built from the same list, so both show the same
 * rows in the same order.
 */
#include "TerrainInfo.h"

#include "model/Metres.h"
#include "model/NumberFormat.h"

#include <charconv>

namespace velmora {

namespace {

// The shortest text that reads back as the same double.
std::string Number(long double v)
{
    // The value is narrowed to double first, whose shortest form fits easily in 64 characters.
    // to_chars writes no terminating zero, so the string is built from the two pointers.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, double(v)).ptr;
    return std::string(buffer, end);
}

// A sample as its type holds it: whole numbers plainly, a float in the fewest digits that read
// back as the same float.
std::string SampleText(double v, SampleType type)
{
    if (IsWholeNumbers(type))
        return FormatInt(static_cast<long long>(v));
    char buffer[64];
    // The cast to float selects the float overload: a stored 0.1f printed as a double would read
    // 0.10000000149011612 instead of 0.1.
    const auto end = type == SampleType::Float32 ? std::to_chars(buffer, buffer + sizeof buffer, float(v)).ptr
                                                 : std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

std::string Grid(int columns, int rows)
{
    return FormatInt(columns) + " x " + FormatInt(rows);
}

// While `any` is false no valid sample was met, and the other members are only their defaults, not
// results.
struct Extremes {
    double lowest = 0, highest = 0;
    Point lowestAt, highestAt; // file columns and rows, map rows from the top
    long double mean = 0;
    bool any = false;
};

// Over the field's valid samples; the first on a tie, rows from the top.
Extremes ExtremesOf(const HeightField& field)
{
    Extremes e;
    long double sum = 0;
    std::uint64_t count = 0;
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x) {
            if (field.IsNoData(x, y))
                continue;
            const double v = field.Value(x, y);
            // Field indices count kept samples, so they are scaled back to file positions: at step
            // 4, field column 10 is file column 40.
            const Point at{x * field.step(), y * field.step()};
            // The first valid sample sets both extremes through `!e.any`; after that the strict
            // comparisons keep the earlier position on a tie.
            if (!e.any || v < e.lowest)
                e.lowest = v, e.lowestAt = at;
            if (!e.any || v > e.highest)
                e.highest = v, e.highestAt = at;
            e.any = true;
            sum += v;
            ++count;
        }
    if (count > 0)
        e.mean = sum / count;
    return e;
}

} // namespace

std::vector<std::pair<std::string, std::string>> TerrainFacts(const Session& session)
{
    std::vector<std::pair<std::string, std::string>> facts;
    const std::optional<OpenedFile>& file = session.openedFile();
    if (!file)
        return facts;
    const Workspace& ws = session.workspace();
    // Without a slash the whole path is the name; "maps/a.ter" gives "a.ter".
    const auto cut = file->path.find_last_of('/');
    facts.emplace_back("file", cut == std::string::npos ? file->path : file->path.substr(cut + 1));
    facts.emplace_back("format", file->formatName);
    facts.emplace_back("file size", FormatInt(static_cast<long long>(file->size)) + " bytes");
    facts.emplace_back("grid", Grid(ws.Grid.columns, ws.Grid.rows));
    facts.emplace_back("sample type", SampleTypeName(ws.Grid.type));
    if (file->terragen) {
        const TTerrainHeader& h = ws.Header;
        facts.emplace_back("SIZE", FormatInt(h.Size));
        facts.emplace_back("XPTS", FormatInt(h.XPts));
        facts.emplace_back("YPTS", FormatInt(h.YPts));
        facts.emplace_back("ALTW", "HeightScale " + FormatInt(SignedHeightScale(h)) + ", BaseHeight "
                                       + FormatInt(SignedBaseHeight(h)));
        facts.emplace_back("SCAL", ws.Scal ? Number((*ws.Scal)[0]) + ", " + Number((*ws.Scal)[1]) + ", "
                                                 + Number((*ws.Scal)[2])
                                           : "absent (30, 30, 30)");
    }
    for (const auto& [key, value] : ws.StatedHeader)
        facts.emplace_back(key, value);
    const std::optional<MetresScale> metres = session.Metres();
    // With a known scale the sample value is converted and marked " m"; otherwise it is shown
    // unconverted, without a unit.
    const auto height = [&](long double value) {
        return metres ? FormatFixed2(metres->HeightOf(value)) + " m" : FormatFixed2(value);
    };
    // The pointer is null until a field is loaded, and a field holding only no-data samples leaves
    // `any` false; either way these three rows are omitted rather than shown as zero.
    if (const HeightField* field = session.field()) {
        const Extremes e = ExtremesOf(*field);
        if (e.any) {
            const auto sample = [&](double v) { return SampleText(v, field->type()); };
            const auto place = [](Point p) { return "column " + FormatInt(p.x) + ", row " + FormatInt(p.y); };
            facts.emplace_back("lowest", sample(e.lowest) + " at " + place(e.lowestAt) + ", " + height(e.lowest));
            facts.emplace_back("highest",
                               sample(e.highest) + " at " + place(e.highestAt) + ", " + height(e.highest));
            facts.emplace_back("mean height", height(e.mean));
        }
    }
    const int k = ws.Grid.step();
    facts.emplace_back("resolution", k == 1 ? std::string("every sample") : "1 sample in " + FormatInt(k));
    if (metres) {
        facts.emplace_back("metres offset", Number(metres->offset));
        facts.emplace_back("metres per sample unit", Number(metres->perUnit));
        // N samples span N - 1 gaps: 513 columns spaced 30 m apart extend 15360.00 m.
        if (metres->spacingKnown)
            facts.emplace_back("extent", FormatFixed2((ws.Grid.columns - 1) * metres->spacingX) + " m x "
                                         + FormatFixed2((ws.Grid.rows - 1) * metres->spacingY) + " m");
    }
    switch (session.fieldState()) {
    case FieldState::None:
        facts.emplace_back("heights", "not loaded");
        break;
    case FieldState::Loading:
        // The cast truncates, so a fraction of 0.999 shows 99 % and 100 % appears only once the
        // fraction reaches 1.
        facts.emplace_back("heights", "loading, " + FormatInt(static_cast<long long>(session.FieldFraction() * 100)) + " %");
        break;
    case FieldState::Loaded:
        facts.emplace_back("heights", "loaded");
        break;
    case FieldState::Failed:
        facts.emplace_back("heights", "not read: " + session.fieldError());
        break;
    }
    return facts;
}

std::string TerrainFactsText(const Session& session)
{
    // Stays empty when no file is open; otherwise every line, the last included, ends in a
    // newline.
    std::string text;
    for (const auto& [key, value] : TerrainFacts(session))
        text += key + ": " + value + "\n";
    return text;
}

} // namespace velmora
