/*
 * Builds one small field for each sample type and reads it through two views, the general one and
 * the one specialised for the type. VisitTyped hands the specialised view to a generic lambda,
 * where the two are compared sample by sample and then along whole lines.
 */
#include "profile/HeightFieldView.h"
#include "profile/TrueProfileSampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace velmora {
namespace {

// The typed view the window samples through reads, sample for sample and along a line, exactly
// what the general view reads, for every sample type a field keeps.
TEST(HeightFieldView, TypedViewReadsWhatTheGeneralViewReads)
{
    struct Case {
        SampleType type;
        std::vector<double> rows[2]; // 3 x 2 samples; NaN is no-data
    };
    const double nan = std::nan("");
    // The integer rows include values at the ends of each type's range, where a wrong width or
    // sign would show. The views are compared with each other and not with these numbers, so
    // rounding to a 32-bit float does no harm.
    const std::vector<Case> cases = {
        {SampleType::UInt8, {{0, 17, 255}, {128, nan, 1}}},
        {SampleType::Int16, {{-32768, -1, 7}, {32767, nan, -300}}},
        {SampleType::UInt16, {{0, 40000, 65535}, {256, nan, 9}}},
        {SampleType::Int32, {{-2147483648.0, 5, 2147483647.0}, {-70000, nan, 70000}}},
        {SampleType::Float32, {{-0.5, 1234.25, 3e38}, {-1e-3, nan, 7.75}}},
        {SampleType::Float64, {{-0.1, 1e300, 2.5}, {-8848.86, nan, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SampleTypeName(c.type));
        HeightField field(FieldShape{3, 2, c.type});
        field.SetRow(0, c.rows[0].data());
        field.SetRow(1, c.rows[1].data());
        // The two spacings differ so that exchanged axes would be noticed.
        const HeightFieldView general(field, HeightScale{-12.5, 0.25}, true, Spacing{30, 20});
        VisitTyped(general, [&](const auto& typed) {
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x) {
                    EXPECT_EQ(typed.IsNoData(x, y), general.IsNoData(x, y)) << x << ", " << y;
                    // A sample without data is compared only by its mark, since a NaN would not
                    // equal even itself.
                    if (!general.IsNoData(x, y)) {
                        EXPECT_EQ(typed.Value(x, y), general.Value(x, y)) << x << ", " << y;
                    }
                }
            EXPECT_EQ(typed.spacing(), general.spacing());
            EXPECT_EQ(typed.heightsInMetres(), general.heightsInMetres());
            // The ends are map positions from 0 to 256, not columns and rows of the 3 x 2 field.
            for (const auto& [start, end] :
                 {std::pair{Point{0, 0}, Point{256, 256}}, std::pair{Point{0, 64}, Point{256, 200}}})
                EXPECT_EQ(sampling::Sample(typed, start, end).points, sampling::Sample(general, start, end).points);
        });
    }
}

} // namespace
} // namespace velmora
