/*
 * Supplies small fields with known heights to tests that need a FieldView. The heights are held in
 * memory as rows of doubles, and a NaN marks a sample without data.
 */
#pragma once

#include "profile/FieldView.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace velmora::test {

// A hand-made field: rows of heights, NaN for no-data.
class GridField : public FieldView {
public:
    explicit GridField(std::vector<std::vector<double>> rows, int step = 1,
                       std::optional<Spacing> spacing = std::nullopt, bool metres = false)
        : rows_(std::move(rows)), step_(step), spacing_(spacing), metres_(metres) {}

    // The first row gives the width for all, so rows should be equally long; a field without rows
    // has width 0.
    int width() const override { return rows_.empty() ? 0 : int(rows_[0].size()); }
    int height() const override { return int(rows_.size()); }
    int step() const override { return step_; }
    // The checked access throws for a position outside the field, negative ones included, so a
    // stray read fails the test.
    double Value(int col, int row) const override { return rows_.at(row).at(col); }
    bool IsNoData(int col, int row) const override { return std::isnan(rows_.at(row).at(col)); }
    std::optional<Spacing> spacing() const override { return spacing_; }
    bool heightsInMetres() const override { return metres_; }

private:
    std::vector<std::vector<double>> rows_;
    int step_;
    std::optional<Spacing> spacing_;
    bool metres_;
};

constexpr double kNoData = std::numeric_limits<double>::quiet_NaN();

// A w x h field of zeros.
inline GridField FlatField(int w, int h, int step = 1, std::optional<Spacing> spacing = std::nullopt)
{
    // The outer vector counts rows, hence h before w. Heights count as metres exactly when a
    // spacing is given.
    return GridField(std::vector<std::vector<double>>(h, std::vector<double>(w, 0.0)), step, spacing,
                     spacing.has_value());
}

} // namespace velmora::test
