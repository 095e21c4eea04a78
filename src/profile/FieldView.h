#pragma once

#include <optional>

namespace velmora {

// Metres between neighbouring file columns (x) and rows (y).
struct Spacing {
    double x = 1;
    double y = 1;

    friend bool operator==(const Spacing&, const Spacing&) = default;
};

// What the full-resolution profile reads of a height field: kept columns x kept rows, row 0 at
// the top, every step-th file sample kept, heights already in the units the user chose.
// Kept small so the profile maths is testable on hand-made fields.
class FieldView {
public:
    virtual ~FieldView() = default;

    virtual int width() const = 0;  // kept columns
    virtual int height() const = 0; // kept rows
    virtual int step() const { return 1; }

    // The height of kept sample (col, row); meaningless for a no-data sample.
    virtual double Value(int col, int row) const = 0;
    virtual bool IsNoData(int col, int row) const = 0;

    // The file's spacing when distances are in metres; none when they are in samples.
    virtual std::optional<Spacing> spacing() const { return std::nullopt; }
    // Whether Value() gives metres (otherwise the file's own units).
    virtual bool heightsInMetres() const { return false; }
};

} // namespace velmora
