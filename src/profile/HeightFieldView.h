#pragma once

#include "profile/FieldView.h"

#include "model/HeightField.h"

#include <cstdint>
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

    const HeightField& field() const { return field_; }
    const HeightScale& heights() const { return heights_; }

private:
    const HeightField& field_;
    HeightScale heights_;
    bool metres_;
    std::optional<Spacing> spacing_;
};

// A HeightFieldView whose sample type T is fixed at compile time: a loop over it reads a sample
// with one load where the general view switches on the type at every read.
template <class T>
class TypedHeightFieldView final : public FieldView {
public:
    // `view` (and its field) must outlive this view.
    explicit TypedHeightFieldView(const HeightFieldView& view) : view_(view) {}

    int width() const override { return view_.width(); }
    int height() const override { return view_.height(); }
    int step() const override { return view_.step(); }
    double Value(int col, int row) const override
    {
        return view_.heights().HeightOf(double(view_.field().template SampleAs<T>(col, row)));
    }
    bool IsNoData(int col, int row) const override { return view_.IsNoData(col, row); }
    std::optional<Spacing> spacing() const override { return view_.spacing(); }
    bool heightsInMetres() const override { return view_.heightsInMetres(); }

private:
    const HeightFieldView& view_;
};

// f(TypedHeightFieldView<T>) for the view's sample type T.
template <class F>
void VisitTyped(const HeightFieldView& view, F&& f)
{
    switch (view.field().type()) {
    case SampleType::UInt8:
        return f(TypedHeightFieldView<std::uint8_t>(view));
    case SampleType::Int16:
        return f(TypedHeightFieldView<std::int16_t>(view));
    case SampleType::UInt16:
        return f(TypedHeightFieldView<std::uint16_t>(view));
    case SampleType::Int32:
        return f(TypedHeightFieldView<std::int32_t>(view));
    case SampleType::Float32:
        return f(TypedHeightFieldView<float>(view));
    case SampleType::Float64:
        return f(TypedHeightFieldView<double>(view));
    }
}

} // namespace velmora
