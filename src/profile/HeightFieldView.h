#pragma once

#include "profile/FieldView.h"

#include "model/HeightField.h"

#include <optional>

namespace velmora {

// How a field's sample values become the heights a profile shows: offset + perUnit x value.
struct HeightScale {
    double offset = 0;
    double perUnit = 1;

    double HeightOf(double value) const { return offset + perUnit * value; }

    friend bool operator==(const HeightScale&, const HeightScale&) = default;
};

// The profile's view of a loaded height field: its samples through a height scale, with the
// file's spacing when it is known in metres. Final, so the sampling templates inline every read.
class HeightFieldView final : public FieldView {
public:
    // `field` must outlive the view.
    HeightFieldView(const HeightField& field, HeightScale heights, bool heightsInMetres,
                    std::optional<Spacing> spacing)
        : field_(field), heights_(heights), metres_(heightsInMetres), spacing_(spacing) {}

    int width() const override { return field_.width(); }
    int height() const override { return field_.height(); }
    int step() const override { return field_.step(); }
    double Value(int col, int row) const override { return heights_.HeightOf(field_.Value(col, row)); }
    bool IsNoData(int col, int row) const override { return field_.IsNoData(col, row); }
    std::optional<Spacing> spacing() const override { return spacing_; }
    bool heightsInMetres() const override { return metres_; }

private:
    const HeightField& field_;
    HeightScale heights_;
    bool metres_;
    std::optional<Spacing> spacing_;
};

} // namespace velmora
