// NPSH curves over the flow grid: the grid itself, NPSHa and NPSHr on it, the operating point, the
// cavitation-free flow range in each of its shapes, and the sentences that describe it.
#include "core/curves.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/npsh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kavitar::core {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Cold water entered by hand through 10 m of 100 mm pipe, 3 m suction lift, 0.5 m reserve: NPSHa falls
// from about 7.1 m at no flow to about 6.6 m at 60 m³/h.
CalculationInputs base_inputs(RawCurve curve = {}) {
    CalculationInputs in = default_inputs();
    in.fluid_kind = "custom";
    in.flow = 40.0;
    in.margin = 0.5;
    in.npsh_r_curve = std::move(curve);
    return in;
}

// NPSHa − NPSHr − margin at one flow by the calculation of an operating point.
double excess_at(const CalculationInputs &in, double flow) {
    CalculationInputs at = in;
    at.flow = flow;
    const CalculationResult r = calculate(at);
    return (r.npsh_a - npsh_r_at(points(in.npsh_r_curve), flow)) - r.margin;
}

std::string comma(double value, int decimals) {
    std::string text = fixed(value, decimals);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}
const NumberFormatter NUM = comma;

TEST(NpshCurves, GridWithoutCurve) {
    struct Case {
        const char *name;
        double flow;
        std::size_t size;
        double end;
    };
    const Case cases[] = {
        {"operating flow 10 falls on the even grid", 10.0, 241, 12.0},
        {"operating flow 3 falls between grid values", 3.0, 242, 3.5999999999999996},
        {"no flow: the grid runs to 1", 0.0, 241, 1.0},
    };
    for (const Case &c : cases) {
        CalculationInputs in = base_inputs();
        in.flow = c.flow;
        const NpshCurves cv = npsh_curves(in);
        EXPECT_EQ(cv.q.size(), c.size) << c.name;
        EXPECT_EQ(cv.q.front(), 0.0) << c.name;
        EXPECT_EQ(cv.q.back(), c.end) << c.name;
        EXPECT_TRUE(std::adjacent_find(cv.q.begin(), cv.q.end(), std::greater_equal<>{}) == cv.q.end())
            << c.name;
        EXPECT_TRUE(std::binary_search(cv.q.begin(), cv.q.end(), c.flow)) << c.name;
        EXPECT_EQ(cv.q_status, "no_curve") << c.name;
        EXPECT_FALSE(cv.has_curve || cv.min_at_start || cv.max_at_end || cv.q_ok_min || cv.q_ok_max)
            << c.name;
        ASSERT_EQ(cv.npsh_a.size(), cv.q.size()) << c.name;
        EXPECT_TRUE(std::all_of(cv.npsh_r.begin(), cv.npsh_r.end(), [](double v) { return std::isnan(v); }));
        EXPECT_TRUE(
            std::all_of(cv.required.begin(), cv.required.end(), [](double v) { return std::isnan(v); }));
        EXPECT_EQ(curves::describe(cv, {}, NUM, "m³/h"),
                  std::vector<std::string>{"Kriva NPSH<sub>r</sub> pumpe nije zadata — prikazan je samo "
                                           "NPSH<sub>a</sub>(Q)."})
            << c.name;
    }
}

TEST(NpshCurves, NpshaOnTheGridIsThatOfTheOperatingPoint) {
    CalculationInputs in = base_inputs({{10.0, 2.0}, {60.0, 4.0}});
    in.segments.push_back(in.segments.front());
    in.segments.back().diameter = 80.0;
    const NpshCurves cv = npsh_curves(in);
    EXPECT_EQ(cv.flow_unit, "m3/h");
    EXPECT_EQ(cv.margin, 0.5);
    for (std::size_t k = 0; k < cv.q.size(); k += 20) {
        CalculationInputs at = in;
        at.flow = cv.q[k];
        EXPECT_NEAR(cv.npsh_a[k], calculate(at).npsh_a, 1e-12) << cv.q[k];
        if (!std::isnan(cv.npsh_r[k])) {
            EXPECT_EQ(cv.required[k], cv.npsh_r[k] + 0.5);
        }
    }
    const CalculationResult base = calculate(in);
    EXPECT_EQ(cv.operating.q, 40.0);
    EXPECT_EQ(cv.operating.npsh_a, base.npsh_a);
    EXPECT_EQ(cv.operating.npsh_r, base.npsh_r);
    // NPSHr belongs to the curve's flow range only, both ends included.
    for (std::size_t k = 0; k < cv.q.size(); ++k)
        EXPECT_EQ(std::isnan(cv.npsh_r[k]), cv.q[k] < 10.0 || cv.q[k] > 60.0) << cv.q[k];
}

TEST(NpshCurves, OperatingPointNpshr) {
    struct Case {
        const char *name;
        double npsh_r;
        RawCurve curve;
        double flow;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"no value, no curve", 0.0, {}, 40.0, std::nullopt},
        {"a single value", 2.5, {}, 40.0, 2.5},
        {"from the curve", 0.0, {{10.0, 2.0}, {60.0, 2.0}}, 40.0, 2.0},
        {"operating flow beyond the curve", 2.5, {{10.0, 2.0}, {30.0, 3.0}}, 40.0, std::nullopt},
    };
    for (const Case &c : cases) {
        CalculationInputs in = base_inputs(c.curve);
        in.npsh_r = c.npsh_r;
        in.flow = c.flow;
        EXPECT_EQ(npsh_curves(in).operating.npsh_r, c.expected) << c.name;
    }
}

TEST(NpshCurves, SinglePointIsNoCurveButAGridValue) {
    const NpshCurves cv = npsh_curves(base_inputs({{70.5, 3.0}}));
    EXPECT_FALSE(cv.has_curve);
    EXPECT_EQ(cv.q_status, "no_curve");
    EXPECT_EQ(cv.points, (PumpCurvePoints{{70.5, 3.0}}));
    // The point joins the grid but does not stretch it: the even grid still ends at 1.2 × 40.
    EXPECT_EQ(cv.q.size(), 242u);
    EXPECT_EQ(cv.q.back(), 70.5);
    EXPECT_EQ(cv.q[240], 1.2 * 40.0);
}

TEST(NpshCurves, CavitationFreeRange) {
    struct Case {
        const char *name;
        RawCurve curve;
        const char *status;
        bool min_at_start, max_at_end;
        double q_ok_min, q_ok_max; // NaN: found by the root search, checked against the calculation
        std::vector<std::string> sentences;
    };
    const Case cases[] = {
        {"holds over the whole curve",
         {{10.0, 1.0}, {60.0, 2.0}},
         "ok",
         true,
         true,
         10.0,
         60.0,
         {"Uslov NPSH<sub>a</sub> ≥ NPSH<sub>r</sub> + rezerva važi do kraja krive pumpe (Q = 60,00 m³/h) — "
          "Q<sub>max</sub> je izvan opsega krive."}},
        {"holds from the first curve flow up to a flow inside",
         {{10.0, 2.0}, {40.0, 4.0}, {80.0, 8.0}},
         "ok",
         true,
         false,
         10.0,
         NaN,
         {"Najveći protok bez kavitacije (NPSH<sub>a</sub> = NPSH<sub>r</sub> + rezerva): Q<sub>max</sub> = "
          "{max} m³/h."}},
        {"NPSHr raised at small flows",
         {{10.0, 8.0}, {30.0, 3.0}, {60.0, 2.5}},
         "ok",
         false,
         true,
         NaN,
         60.0,
         {"Najmanji protok bez kavitacije: Q<sub>min</sub> = {min} m³/h.",
          "Uslov NPSH<sub>a</sub> ≥ NPSH<sub>r</sub> + rezerva važi do kraja krive pumpe (Q = 60,00 m³/h) — "
          "Q<sub>max</sub> je izvan opsega krive."}},
        {"range with both ends inside the curve",
         {{10.0, 8.0}, {30.0, 3.0}, {60.0, 4.0}, {100.0, 9.0}},
         "ok",
         false,
         false,
         NaN,
         NaN,
         {"Najmanji protok bez kavitacije: Q<sub>min</sub> = {min} m³/h.",
          "Najveći protok bez kavitacije (NPSH<sub>a</sub> = NPSH<sub>r</sub> + rezerva): Q<sub>max</sub> = "
          "{max} m³/h."}},
        {"a gap in the middle does not split the range",
         {{10.0, 1.0}, {30.0, 9.0}, {50.0, 1.0}},
         "ok",
         true,
         true,
         10.0,
         50.0,
         {"Uslov NPSH<sub>a</sub> ≥ NPSH<sub>r</sub> + rezerva važi do kraja krive pumpe (Q = 50,00 m³/h) — "
          "Q<sub>max</sub> je izvan opsega krive."}},
        {"fails at every flow of the curve",
         {{10.0, 9.0}, {60.0, 12.0}},
         "none",
         false,
         false,
         NaN,
         NaN,
         {"Uslov NPSH<sub>a</sub> ≥ NPSH<sub>r</sub> + rezerva ne važi ni za jedan protok krive pumpe."}},
    };
    for (const Case &c : cases) {
        const CalculationInputs in = base_inputs(c.curve);
        const NpshCurves cv = npsh_curves(in);
        EXPECT_TRUE(cv.has_curve) << c.name;
        EXPECT_EQ(cv.q_status, c.status) << c.name;
        EXPECT_EQ(cv.min_at_start, c.min_at_start) << c.name;
        EXPECT_EQ(cv.max_at_end, c.max_at_end) << c.name;
        std::string min_text, max_text;
        if (cv.q_status == "none") {
            EXPECT_FALSE(cv.q_ok_min || cv.q_ok_max) << c.name;
        } else {
            ASSERT_TRUE(cv.q_ok_min && cv.q_ok_max) << c.name;
            for (auto [found, expected] : {std::pair{*cv.q_ok_min, c.q_ok_min}, {*cv.q_ok_max, c.q_ok_max}}) {
                if (std::isnan(expected)) {
                    // A root: NPSHa = NPSHr + margin, between two neighbouring grid flows.
                    EXPECT_NEAR(excess_at(in, found), 0.0, 1e-9) << c.name;
                    EXPECT_TRUE(std::find(cv.q.begin(), cv.q.end(), found) == cv.q.end() ||
                                excess_at(in, found) == 0.0)
                        << c.name;
                } else {
                    EXPECT_EQ(found, expected) << c.name;
                }
            }
            EXPECT_LT(*cv.q_ok_min, *cv.q_ok_max) << c.name;
            min_text = comma(*cv.q_ok_min, 2);
            max_text = comma(*cv.q_ok_max, 2);
        }
        std::vector<std::string> sentences;
        for (const std::string &s : c.sentences)
            sentences.push_back(format(s, {{"min", min_text}, {"max", max_text}}));
        EXPECT_EQ(curves::describe(cv, {}, NUM, "m³/h"), sentences) << c.name;
    }
}

TEST(NpshCurves, ExactlyTheRequiredValueAtAGridFlowCounts) {
    // A reserve chosen so that NPSHa − NPSHr − margin is exactly 0 at the last curve flow.
    CalculationInputs in = base_inputs({{10.0, 2.0}, {40.0, 4.0}, {60.0, 5.5}});
    const NpshCurves probe = npsh_curves(in);
    const std::size_t last =
        static_cast<std::size_t>(std::find(probe.q.begin(), probe.q.end(), 60.0) - probe.q.begin());
    in.margin = probe.npsh_a[last] - probe.npsh_r[last];
    ASSERT_GT(in.margin, 0.0);
    const NpshCurves cv = npsh_curves(in);
    EXPECT_EQ((cv.npsh_a[last] - cv.npsh_r[last]) - cv.margin, 0.0);
    EXPECT_EQ(cv.q_status, "ok");
    EXPECT_TRUE(cv.max_at_end);
    EXPECT_EQ(cv.q_ok_max, 60.0);
}

TEST(NpshCurves, RangeEndingExactlyOnAGridFlowNeverFailsTheSearch) {
    // Ten segments and a rising 15-point curve; for every grid flow inside the curve in turn, the reserve
    // that puts NPSHa exactly at NPSHr + margin there. The one-flow evaluation of the losses may differ from
    // the grid's in the last bit, so the bracket after that flow can lack a sign change one flow at a time.
    CalculationInputs in = base_inputs();
    in.segments.clear();
    for (int i = 0; i < 10; ++i) {
        PipeSegment s;
        s.length = 1.5 + 0.7 * i;
        s.diameter = 60.0 + 9.0 * (i % 4);
        s.roughness = 0.02 + 0.03 * (i % 3);
        s.zeta_extra = 0.15 * (i % 2);
        in.segments.push_back(s);
    }
    for (int i = 0; i < 15; ++i) {
        const double q = 5.0 + 4.0 * i;
        in.npsh_r_curve.push_back({q, 1.0 + 0.0005 * q * q});
    }
    const NpshCurves probe = npsh_curves(in);
    int checked = 0;
    for (std::size_t k = 0; k + 1 < probe.q.size(); ++k) {
        if (!(probe.q[k] >= 5.0 && probe.q[k] < 61.0))
            continue;
        in.margin = probe.npsh_a[k] - probe.npsh_r[k];
        if (!(in.margin >= 0.0))
            continue;
        NpshCurves cv;
        ASSERT_NO_THROW(cv = npsh_curves(in)) << "range ending at " << probe.q[k];
        ASSERT_EQ(cv.q_status, "ok");
        EXPECT_TRUE(cv.min_at_start);
        EXPECT_GE(*cv.q_ok_max, probe.q[k]);
        EXPECT_LT(*cv.q_ok_max, probe.q[k + 1]);
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST(NpshCurves, OperatingFlowBeyondTheCurve) {
    CalculationInputs in = base_inputs({{10.0, 1.0}, {30.0, 2.0}});
    in.flow = 100.0;
    const NpshCurves cv = npsh_curves(in);
    EXPECT_EQ(cv.q.back(), 120.0);
    for (std::size_t k = 0; k < cv.q.size(); ++k)
        if (cv.q[k] > 30.0) {
            EXPECT_TRUE(std::isnan(cv.npsh_r[k])) << cv.q[k];
        }
    EXPECT_EQ(cv.q_status, "ok");
    EXPECT_EQ(cv.q_ok_max, 30.0);
    EXPECT_TRUE(cv.max_at_end);
}

TEST(NpshCurves, BadInputsFailBeforeAnythingIsComputed) {
    CalculationInputs in = base_inputs({{10.0, 1.0}, {10.0, 2.0}});
    try {
        npsh_curves(in);
        FAIL() << "no error";
    } catch (const InputError &e) {
        EXPECT_EQ(e.key(), "curve_duplicate_flow");
    }
    in = base_inputs();
    in.segments.clear();
    EXPECT_THROW(npsh_curves(in), InputError);
}

// Curve flows far beyond any pipe: NPSHa overflows between the grid values, the brackets may be too narrow
// to refine in doubles; the range still comes out, never an error.
TEST(NpshCurves, ExtremeCurveFlowsGiveARange) {
    for (const double big : {1e18, 1e21, 1e22, 1e25, 7.76247e30, 2.95121e31, 1e35, 1e100, 1e300}) {
        for (const RawCurve &curve :
             {RawCurve{{0.0, 1.0}, {5.0, 2.0}, {big, 3.0}}, RawCurve{{0.0, 6.0}, {big, 2.0}},
              RawCurve{{10.0, 1.0}, {big, 0.2}}, RawCurve{{big, 1.0}, {big * 1.5, 3.0}}}) {
            CalculationInputs in = base_inputs(curve);
            in.segments[0].diameter = 1e4; // a wide pipe keeps NPSHa finite far out
            try {
                const NpshCurves cv = npsh_curves(in);
                if (cv.q_status == "ok") {
                    EXPECT_TRUE(cv.q_ok_min.has_value() && std::isfinite(*cv.q_ok_min)) << big;
                    EXPECT_TRUE(cv.q_ok_max.has_value() && std::isfinite(*cv.q_ok_max)) << big;
                    EXPECT_LE(*cv.q_ok_min, *cv.q_ok_max) << big;
                }
            } catch (const std::exception &e) {
                ADD_FAILURE() << big << " (" << curve.size() << " points): " << e.what();
            }
        }
    }
}

TEST(RangeEnd, RootOrTheGridsEnd) {
    struct Case {
        const char *name;
        std::function<double(double)> excess;
        double a, b, grid_end;
        double expected;
    };
    const Case cases[] = {
        {"sign change: the root", [](double q) { return 25.25 - q; }, 25.0, 25.5, 25.0, 25.25},
        {"zero at the left end", [](double q) { return 25.0 - q; }, 25.0, 25.5, 25.5, 25.0},
        {"zero at the right end", [](double q) { return q - 25.5; }, 25.0, 25.5, 25.0, 25.5},
        // The grid saw the condition fail at 25.0 and hold at 25.5, but one flow at a time both ends hold,
        // 25.0 by a last bit: the root lies at 25.0, not a grid step away.
        {"no sign change one flow at a time", [](double q) { return 1e-16 + (q - 25.0) * 1e-3; }, 25.0, 25.5,
         25.5, 25.0},
        // The grid saw the condition hold at 40.0 and fail at 40.5; one flow at a time both fail, 40.5 by a
        // last bit: the range ends there.
        {"no sign change, the far end nearer zero", [](double q) { return (40.5 - q) * 1e-3 - 1e-16; }, 40.0,
         40.5, 40.0, 40.5},
        {"both ends failing", [](double) { return -1e-16; }, 40.0, 40.5, 40.0, 40.0},
        {"no value at an end", [](double q) { return q == 40.5 ? NaN : 1.0; }, 40.0, 40.5, 40.0, 40.0},
        {"infinite at an end", [](double q) { return q == 40.5 ? -Inf : 40.25 - q; }, 40.0, 40.5, 40.0, 40.0},
        {"no value inside", [](double q) { return q < 40.1   ? 1.0
                                                  : q > 40.4 ? -1.0
                                                             : NaN; }, 40.0, 40.5, 40.0,
         40.0},
        {"ends equal", [](double q) { return q - 40.5; }, 40.5, 40.5, 40.5, 40.5},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(curves::range_end(c.excess, c.a, c.b, c.grid_end), c.expected, 1e-11) << c.name;
}

TEST(CurveTexts, CallerTextsReplaceTheDefaultsKeyByKey) {
    NpshCurves cv;
    cv.q_status = "ok";
    cv.q_ok_min = 12.345;
    cv.q_ok_max = 1234.5;
    const std::vector<std::string> sentences =
        curves::describe(cv, {{"cv.q_min", "Lowest flow: {0} {1}."}, {"other", "x"}}, NUM, "l/s");
    const std::vector<std::string> expected{
        "Lowest flow: 12,35 l/s.",
        "Najveći protok bez kavitacije (NPSH<sub>a</sub> = NPSH<sub>r</sub> + rezerva): Q<sub>max</sub> = "
        "1234,50 l/s."};
    EXPECT_EQ(sentences, expected);
    // Any status other than the two without a range reads as a range.
    cv.q_status = "unexpected";
    cv.min_at_start = true;
    cv.max_at_end = true;
    EXPECT_EQ(curves::describe(cv, {{"cv.q_max_end", "to the end ({0} {1})"}}, NUM, "l/s"),
              std::vector<std::string>{"to the end (1234,50 l/s)"});
}

} // namespace
} // namespace kavitar::core
