/*
 * Reads a grid written as text in two stages over one file. The constructor takes key and value
 * pairs until a word starts like a number, checks them, fills facts_ and notes the place of that
 * word. Read starts there with a fresh tokenizer, so it depends only on what the constructor
 * stored, and hands the rows to the caller's sink. ParseGridNumber decides in both stages what
 * counts as a number.
 */
#include "AsciiGrid.h"

#include "BinaryFile.h"
#include "ElevationMap.h"
#include "TextTokens.h"
#include "model/Error.h"

#include <array>
#include <charconv>
#include <cmath>

namespace velmora {

namespace {

// The header's values by what they say; an alternative spelling fills the same slot.
enum Slot { kColumns, kRows, kX, kY, kCellSize, kDx, kDy, kNoDataValue, kSlots };

struct Key {
    std::string_view name;
    Slot slot;
};

// Names stand in lower case because the header loop compares them with what Lower returns; a
// capital here would never match.
constexpr std::array<Key, 10> kKeys = {{
    {"ncols", kColumns}, {"nrows", kRows}, {"xllcorner", kX}, {"xllcenter", kX}, {"yllcorner", kY},
    {"yllcenter", kY}, {"cellsize", kCellSize}, {"dx", kDx}, {"dy", kDy}, {"nodata_value", kNoDataValue},
}};

// Folds A to Z alone, whatever the locale: "NCOLS" becomes "ncols", other bytes stay as they are.
std::string Lower(std::string_view word)
{
    std::string s(word);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// Judges by the first character only, so "-abc" ends the header and is refused later, by Read. The
// word must not be empty, as front() would then be undefined; the header loop tests that first.
bool StartsNumber(std::string_view word)
{
    const char c = word.front();
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

class AsciiGrid : public GridReader {
public:
    explicit AsciiGrid(std::shared_ptr<BinaryFile> file) : kept_(std::move(file)), file_(*kept_)
    {
        TextTokens tokens(file_, 0, 1, false);
        std::array<std::optional<double>, kSlots> values;
        std::array<std::string, kSlots> names;
        std::string_view word = tokens.Next();
        for (; !word.empty() && !StartsNumber(word); word = tokens.Next()) {
            const std::string key = Lower(word);
            const Key* known = nullptr;
            for (const Key& k : kKeys)
                if (k.name == key)
                    known = &k;
            if (!known)
                throw Refused(tokens.line(), "'" + std::string(word) + "' is not a header key");
            if (values[known->slot])
                throw Refused(tokens.line(), "'" + std::string(word) + "' repeats what '" + names[known->slot] + "' gave");
            names[known->slot] = std::string(word);
            // Taken before the value is read, since the next token may lie on a later line;
            // comparing the two line numbers shows whether the value shares the key's line.
            const int keyLine = tokens.line();
            const std::string_view value = tokens.Next();
            values[known->slot] = ParseGridNumber(value);
            facts_.header.emplace_back(names[known->slot], std::string(value));
            if (!values[known->slot] || tokens.line() != keyLine)
                throw Refused(keyLine, "'" + names[known->slot] + "' needs a number on its line");
        }
        dataLine_ = tokens.line();
        // The first value has been consumed by now, so its own start is kept, or Read would miss
        // it. Without any word left this is where the tokenizer stopped.
        dataOffset_ = word.empty() ? tokens.offset() : tokens.wordOffset();

        auto require = [&](Slot slot, const char* what) {
            if (!values[slot])
                throw Refused(dataLine_, std::string("the header lacks ") + what);
            return *values[slot];
        };
        // The range is tested before the cast, as converting a double beyond int's range is
        // undefined; 1e9 still fits. "3e2" passes as 300, "2.5" is refused.
        auto side = [&](Slot slot, const char* key) {
            const double v = require(slot, key);
            if (!(v >= 1 && v <= 1e9) || v != std::floor(v))
                throw Refused(dataLine_, "'" + names[slot] + "' must be a whole number above 0");
            return int(v);
        };
        facts_.columns = side(kColumns, "ncols");
        facts_.rows = side(kRows, "nrows");
        CheckGridSides("ASCII grid " + file_.path(), facts_.columns, facts_.rows);
        // The position only has to be present: its number is dropped here and stays available as
        // text in facts_.header.
        require(kX, "xllcorner or xllcenter");
        require(kY, "yllcorner or yllcenter");
        if (values[kCellSize] && (values[kDx] || values[kDy]))
            throw Refused(dataLine_, "the header gives both cellsize and dx/dy");
        if (values[kCellSize]) {
            facts_.cellSizeX = facts_.cellSizeY = *values[kCellSize];
        } else {
            // Reached without a cellsize, so dx alone or dy alone is refused as well.
            facts_.cellSizeX = require(kDx, "cellsize (or dx and dy)");
            facts_.cellSizeY = require(kDy, "cellsize (or dx and dy)");
        }
        if (!(facts_.cellSizeX > 0 && facts_.cellSizeY > 0))
            throw Refused(dataLine_, "the cell size must be above 0");
        noData_ = values[kNoDataValue];
        facts_.scale = SampleScale::Heights;
        facts_.sampleType = "decimal text";
        // A double reads every decimal of the text as closely as a number can.
        facts_.fieldType = SampleType::Float64;
    }

    void CancelWith(const FieldProgress* cancel) override { file_.CancelWith(cancel); }

    void Read(std::span<const int> rows, const RowSink& take) override
    {
        // Starting from dataLine_ keeps the line numbers in messages counted from the top of the
        // file.
        TextTokens tokens(file_, dataOffset_, dataLine_, false);
        const std::uint64_t count = std::uint64_t(facts_.columns) * std::uint64_t(facts_.rows);
        ReadTextRows(
            tokens, facts_.columns, facts_.rows, rows, take,
            [&](std::string_view word) {
                const std::optional<double> h = ParseGridNumber(word);
                if (!h)
                    throw Refused(tokens.line(), "'" + std::string(word) + "' is not a number");
                // Exact comparison works because both numbers went through ParseGridNumber: a
                // header's "-9999" also matches "-9999.0" in the data.
                return noData_ && *h == *noData_ ? kNoData : *h;
            },
            [&](std::uint64_t read) {
                return Refused(tokens.line(), "the grid ends after " + std::to_string(read) + " of "
                                                  + std::to_string(count) + " values");
            });
        // Relies on ReadTextRows having consumed all the values, even when `rows` names only a
        // few; otherwise a value it left would count as surplus.
        if (!tokens.Next().empty())
            throw Refused(tokens.line(), "the grid holds more than its " + std::to_string(count) + " values");
    }

private:
    // Builds the error without throwing it, so that the callback above can return one to
    // ReadTextRows.
    Error Refused(int line, const std::string& why) const
    {
        return Error("ASCII grid " + file_.path() + ", line " + std::to_string(line) + ": " + why);
    }

    // Must stay declared before file_: members are initialised in declaration order, and file_ is
    // bound to *kept_.
    std::shared_ptr<BinaryFile> kept_;
    BinaryFile& file_;
    std::uint64_t dataOffset_ = 0;
    int dataLine_ = 1;
    std::optional<double> noData_;
};

} // namespace

std::optional<double> ParseGridNumber(std::string_view word)
{
    // from_chars takes no leading plus sign, so one is removed first.
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    if (word.empty() || word.front() == '+')
        return std::nullopt;
    // Looks past a minus sign, so "-inf" is refused like "inf"; a lone "-" is judged as itself and
    // fails too.
    const char first = word.front() == '-' && word.size() > 1 ? word[1] : word.front();
    // from_chars would also take "inf" and "nan", which are no heights.
    if (!((first >= '0' && first <= '9') || first == '.'))
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The number must use up the word and fit a double: "12abc" stops early and "1e999" is out of
    // range, so both give none.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::unique_ptr<GridReader> OpenAsciiGridFile(const std::string& path)
{
    return OpenAsciiGridFile(std::make_shared<BinaryFile>(path));
}

std::unique_ptr<GridReader> OpenAsciiGridFile(std::shared_ptr<BinaryFile> file)
{
    return std::make_unique<AsciiGrid>(std::move(file));
}

} // namespace velmora
