// The pump's NPSHr curve: validation of the entered points and the monotone interpolation between them.
#include "core/errors.h"
#include "core/pump_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kavitar::core {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

std::string error_key(const RawCurve &raw) {
    try {
        points(raw);
    } catch (const InputError &e) {
        return e.key();
    }
    return "";
}

TEST(PumpCurvePoints, EmptyCurveGivesNoRowsAndNoValue) {
    const PumpCurvePoints empty = points({});
    EXPECT_TRUE(empty.empty());
    EXPECT_TRUE(std::isnan(npsh_r_at(empty, 5.0)));
    const Array values = npsh_r_at(empty, Array{1.0, 2.0});
    ASSERT_EQ(values.shape(), (Shape{2}));
    EXPECT_TRUE(std::isnan(values[0]) && std::isnan(values[1]));
}

TEST(PumpCurvePoints, SinglePointIsValidatedButDefinesNoCurve) {
    const PumpCurvePoints one = points({{10.0, 3.0}});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(std::isnan(npsh_r_at(one, 10.0)));
    EXPECT_EQ(error_key({{10.0, 0.0}}), "curve_bad_point");
}

TEST(PumpCurvePoints, SortsByFlowAndLeavesTheEntryUntouched) {
    const RawCurve raw{{20.0, 4.0}, {0.0, 2.0}, {10.0, 3.0}};
    const RawCurve copy = raw;
    EXPECT_EQ(points(raw), (PumpCurvePoints{{0.0, 2.0}, {10.0, 3.0}, {20.0, 4.0}}));
    EXPECT_EQ(raw, copy);
}

TEST(PumpCurvePoints, RefusesBadPoints) {
    struct Case {
        const char *name;
        RawCurve raw;
        const char *key;
    };
    const Case cases[] = {
        {"npsh_r zero", {{0.0, 2.0}, {10.0, 0.0}}, "curve_bad_point"},
        {"npsh_r negative", {{0.0, -1.0}}, "curve_bad_point"},
        {"negative flow", {{-0.5, 2.0}, {10.0, 3.0}}, "curve_bad_point"},
        {"NaN flow", {{NaN, 2.0}}, "curve_bad_point"},
        {"NaN npsh_r", {{1.0, NaN}}, "curve_bad_point"},
        {"infinite flow", {{0.0, 2.0}, {Inf, 3.0}}, "curve_bad_point"},
        {"infinite npsh_r", {{0.0, Inf}, {1.0, 3.0}}, "curve_bad_point"},
        {"minus infinity", {{-Inf, 2.0}}, "curve_bad_point"},
        {"equal flows after sorting", {{10.0, 3.0}, {0.0, 2.0}, {10.0, 4.0}}, "curve_duplicate_flow"},
        {"zero and minus zero", {{0.0, 3.0}, {-0.0, 2.0}}, "curve_duplicate_flow"},
        // A bad value is reported before a duplicate flow, whatever the order of the points.
        {"bad point after a duplicate", {{1.0, 2.0}, {1.0, 3.0}, {2.0, 0.0}}, "curve_bad_point"},
        {"zero flow is valid", {{0.0, 2.0}, {5.0, 3.0}}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(error_key(c.raw), c.key) << c.name;
}

TEST(PumpCurveInterpolation, ValuesOfKnownCurves) {
    struct Case {
        const char *name;
        PumpCurvePoints pts;
        double flow;
        double npsh_r; // NaN: not defined by the curve
        double tolerance;
    };
    const PumpCurvePoints line{{0.0, 2.5}, {10.0, 3.0}};
    // Secants -0.1 and +0.2: the middle slope is 0, the end slopes -0.25 and 0.35.
    const PumpCurvePoints valley{{0.0, 3.0}, {10.0, 2.0}, {20.0, 4.0}};
    // Secants 0.1 and 0.2: middle slope 9/70, last slope 4/15.
    const PumpCurvePoints rising{{0.0, 2.0}, {10.0, 3.0}, {30.0, 7.0}};
    // The one-sided estimate at the last point is negative against a positive secant: last slope 0.
    const PumpCurvePoints flattening{{0.0, 2.0}, {10.0, 3.0}, {30.0, 3.5}};
    // The first slope's estimate 1.1 would overshoot the peak; it is limited to three secants, 0.3.
    const PumpCurvePoints peak{{0.0, 1.0}, {10.0, 2.0}, {11.0, 1.0}};
    const Case cases[] = {
        {"line middle", line, 5.0, 2.75, 1e-15},
        {"line first point", line, 0.0, 2.5, 0.0},
        {"line last point", line, 10.0, 3.0, 0.0},
        {"line beyond last", line, 10.0001, NaN, 0.0},
        {"line below first", line, -1.0, NaN, 0.0},
        {"NaN flow", line, NaN, NaN, 0.0},
        {"valley bottom", valley, 10.0, 2.0, 0.0},
        {"valley left", valley, 5.0, 2.1875, 1e-14},
        {"valley right", valley, 15.0, 2.5625, 1e-14},
        {"rising harmonic mean", rising, 20.0, 4.654761904761905, 1e-12},
        {"flattening end", flattening, 20.0, 3.357142857142857, 1e-12},
        {"peak limited end slope", peak, 5.0, 1.875, 1e-14},
        {"peak last point", peak, 11.0, 1.0, 0.0},
    };
    for (const Case &c : cases) {
        const double value = npsh_r_at(c.pts, c.flow);
        if (std::isnan(c.npsh_r))
            EXPECT_TRUE(std::isnan(value)) << c.name << ": " << value;
        else
            EXPECT_NEAR(value, c.npsh_r, c.tolerance) << c.name;
    }
}

TEST(PumpCurveInterpolation, ArrayKeepsShapeAndMatchesSingleFlows) {
    const PumpCurvePoints pts{{0.0, 3.0}, {10.0, 2.0}, {20.0, 4.0}, {35.0, 6.5}};
    const Array flows{-1.0, 0.0, 3.3, 10.0, 17.5, 35.0, 36.0};
    const Array values = npsh_r_at(pts, flows);
    ASSERT_EQ(values.shape(), flows.shape());
    for (std::size_t i = 0; i < flows.size(); ++i) {
        const double single = npsh_r_at(pts, flows[i]);
        if (std::isnan(single))
            EXPECT_TRUE(std::isnan(values[i]));
        else
            EXPECT_EQ(values[i], single);
    }
    // A sequence of one flow stays a sequence.
    EXPECT_EQ(npsh_r_at(pts, Array{10.0}).shape(), (Shape{1}));
}

TEST(PumpCurveInterpolation, MonotoneDataGiveAMonotoneCurveWithoutOvershoot) {
    // A catalogue curve that rises slowly and then steeply: a plain cubic spline would dip between the
    // first points; this curve must not.
    const PumpCurvePoints pts{{0.0, 2.0}, {20.0, 2.05}, {40.0, 2.1}, {50.0, 3.5}, {55.0, 6.0}};
    double previous = npsh_r_at(pts, 0.0);
    for (int k = 1; k <= 5500; ++k) {
        const double q = k * 0.01;
        const double value = npsh_r_at(pts, q);
        ASSERT_GE(value, previous) << "at Q = " << q;
        previous = value;
    }
    EXPECT_DOUBLE_EQ(previous, 6.0);
    for (const CurvePoint &p : pts)
        EXPECT_DOUBLE_EQ(npsh_r_at(pts, p[0]), p[1]);
}

} // namespace
} // namespace kavitar::core
