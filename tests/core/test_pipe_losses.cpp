// Pipeline losses segment by segment, for one flow and for a whole flow grid in one call.
#include "core/errors.h"
#include "core/npsh.h"
#include "support/keyed_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kavitar::core {
namespace {

// The Reynolds number divides by this value: 1.2732 m/s in a 0.1 m pipe gives 1.2732·0.1/1.0023e-6
// ≈ 1.2703e5.
constexpr double NU_WATER_20 = 1.0023e-06; // m²/s

// Length goes in as metres, diameter and roughness as millimetres. The results are in metres, so a
// diameter of 100.0 comes back as 0.1.
PipeSegment segment(double length, double diameter, double roughness, FittingCounts fittings = {},
                    double zeta_extra = 0.0) {
    PipeSegment s;
    s.length = length;
    s.diameter = diameter;
    s.roughness = roughness;
    s.fittings = std::move(fittings);
    s.zeta_extra = zeta_extra;
    return s;
}

TEST(PipeLosses, OneSegmentWithFittingsAtOneFlow) {
    // 10 m of DN100, two smooth elbows (ζ 0.5 each) and ζ 0.3 more, 36 m³/h of water at 20 °C.
    const std::vector<PipeSegment> pipe{segment(10.0, 100.0, 0.05, {{"elbow_90_smooth", 2}}, 0.3)};
    // 36 m³/h is 0.01 m³/s. A plain number as the flow gives one value per segment, hence the
    // shape {1}.
    const PipeLosses p = pipe_losses(pipe, 0.01, NU_WATER_20);
    for (const Array *a : {&p.velocity, &p.velocity_head, &p.reynolds, &p.friction_factor, &p.h_friction,
                           &p.h_local, &p.h_loss, &p.length, &p.diameter, &p.zeta_sum})
        EXPECT_EQ(a->shape(), (Shape{1}));
    // v = 0.01/(π/4·0.1²) = 1.2732 m/s, and v²/2g = 0.082655 m is the factor in both losses below.
    EXPECT_NEAR(p.velocity[0], 1.2732, 1e-4);
    EXPECT_NEAR(p.velocity_head[0], 0.082655, 1e-6);
    EXPECT_NEAR(p.reynolds[0], 1.2703e5, 10.0);
    EXPECT_EQ(p.regime[0], "turbulent");
    EXPECT_NEAR(p.friction_factor[0], 0.019733, 1e-6);
    EXPECT_EQ(p.zeta_fittings[0], 1.0);
    EXPECT_EQ(p.zeta_extra[0], 0.3);
    EXPECT_EQ(p.zeta_sum[0], 1.3);
    // Local loss is 1.3·0.082655 = 0.10745 m. Friction is λ·L/D·v²/2g = 0.019733·(10/0.1)·0.082655
    // = 0.16310 m, and the two add up to 0.27055 m.
    EXPECT_NEAR(p.h_local[0], 0.10745, 1e-5);
    EXPECT_NEAR(p.h_friction[0], 0.16310, 1e-5);
    EXPECT_NEAR(p.h_loss[0], 0.27055, 1e-5);
    EXPECT_EQ(p.diameter[0], 0.1);
    EXPECT_EQ(p.rel_roughness[0], 0.0005);
}

TEST(PipeLosses, ShapesFollowTheFlowArgument) {
    const std::vector<PipeSegment> pipe{segment(5.0, 150.0, 0.1), segment(2.0, 100.0, 0.05),
                                        segment(1.0, 80.0, 0.05, {{"gate_valve", 1}})};
    // The same flow as a number and as a grid of one: the grid adds a second axis even for a
    // single flow, so {3} becomes {3, 1}.
    const PipeLosses scalar = pipe_losses(pipe, 0.01, NU_WATER_20);
    const PipeLosses one = pipe_losses(pipe, Array{0.01}, NU_WATER_20);
    EXPECT_EQ(scalar.h_loss.shape(), (Shape{3}));
    EXPECT_EQ(one.h_loss.shape(), (Shape{3, 1}));
    EXPECT_EQ(one.regime.shape(), (Shape{3, 1}));
    EXPECT_EQ(one.zeta_sum.shape(), (Shape{3})) << "per-segment arrays are never spread over the flows";
    // The shapes differ, so the flat values are compared, and exactly: both forms must run the
    // same arithmetic.
    EXPECT_EQ(scalar.h_loss.values(), one.h_loss.values());
    EXPECT_EQ(scalar.regime.values(), one.regime.values());
}

TEST(PipeLosses, FlowGridInOneCall) {
    const std::vector<PipeSegment> pipe{segment(8.0, 125.0, 0.05, {{"foot_valve_strainer", 1}}),
                                        segment(0.0, 100.0, 0.05, {}, 0.5)};
    // With Re = 4Q/(πDν), 0.0002 m³/s gives about 2030 in the 125 mm segment but about 2540 in the
    // 100 mm one, so the laminar check below reads row 0.
    const Array flows{0.0, 0.0002, 0.005, 0.01};
    const PipeLosses p = pipe_losses(pipe, flows, NU_WATER_20);
    ASSERT_EQ(p.h_loss.shape(), (Shape{2, 4}));
    for (std::size_t i = 0; i < 2; ++i) {
        // No flow: nothing moves and nothing is lost.
        EXPECT_EQ(p.velocity(i, 0), 0.0);
        EXPECT_EQ(p.reynolds(i, 0), 0.0);
        EXPECT_EQ(p.regime(i, 0), "none");
        // 64/Re has no value at Re = 0, so the factor is set to zero here and must not become
        // infinite or NaN.
        EXPECT_EQ(p.friction_factor(i, 0), 0.0);
        EXPECT_EQ(p.h_loss(i, 0), 0.0);
        for (std::size_t j = 0; j < 4; ++j) {
            EXPECT_EQ(p.h_loss(i, j), p.h_friction(i, j) + p.h_local(i, j));
            // Each column agrees with a call for that flow alone (one Colebrook loop may add a pass).
            const PipeLosses single = pipe_losses(pipe, flows[j], NU_WATER_20);
            EXPECT_EQ(p.regime(i, j), single.regime[i]);
            // The relative part is zero in the column without flow, so the tiny absolute part
            // keeps the tolerance above zero there.
            EXPECT_NEAR(p.h_loss(i, j), single.h_loss[i], 1e-15 + 1e-13 * single.h_loss[i]);
        }
    }
    // A slow flow in the wider pipe is laminar: λ = 64/Re.
    EXPECT_EQ(p.regime(0, 1), "laminar");
    EXPECT_EQ(p.friction_factor(0, 1), 64.0 / p.reynolds(0, 1));
    // The segment of zero length loses nothing by friction but keeps its local loss.
    for (std::size_t j = 1; j < 4; ++j) {
        EXPECT_EQ(p.h_friction(1, j), 0.0);
        EXPECT_GT(p.h_local(1, j), 0.0);
        // This segment has no fittings, so its whole ζ is the extra 0.5.
        EXPECT_EQ(p.h_local(1, j), 0.5 * p.velocity_head(1, j));
    }
}

// Swapping or repeating segments must move whole rows without changing a digit, so one segment's
// result cannot depend on its neighbours or its position.
TEST(PipeLosses, SegmentsAreIndependentRows) {
    const PipeSegment a = segment(12.0, 100.0, 0.05, {{"check_valve", 1}});
    const PipeSegment b = segment(3.0, 65.0, 0.2, {{"elbow_45", 2}}, 0.1);
    const Array flows{0.004, 0.008};
    const PipeLosses ab = pipe_losses(std::vector<PipeSegment>{a, b}, flows, NU_WATER_20);
    const PipeLosses ba = pipe_losses(std::vector<PipeSegment>{b, a}, flows, NU_WATER_20);
    const PipeLosses aa = pipe_losses(std::vector<PipeSegment>{a, a}, flows, NU_WATER_20);
    for (std::size_t j = 0; j < 2; ++j) {
        EXPECT_EQ(ab.h_loss(0, j), ba.h_loss(1, j));
        EXPECT_EQ(ab.h_loss(1, j), ba.h_loss(0, j));
        EXPECT_EQ(aa.h_loss(0, j), aa.h_loss(1, j));
    }
    EXPECT_EQ(ab.zeta_sum[1], ba.zeta_sum[0]);
}

// Names are checked before counts within a segment: gate_valve at -1 stands ahead of zz, yet zz is
// what gets reported. Across segments the first bad one wins, so valve_x hides abc.
TEST(PipeLosses, BadFittingsOfTheFirstBadSegment) {
    struct Case {
        const char *name;
        std::vector<FittingCounts> fittings; // one segment each
        // Empty means that the call must succeed, as for 2.5 elbows: a count need not be whole
        // here.
        const char *key;
        std::string names; // parameter of fitting_unknown
    };
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double Inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"unknown in the second", {{}, {{"valve_x", 1}}, {{"abc", 1}}}, "fitting_unknown", "valve_x"},
        {"negative count", {{{"gate_valve", -1}}}, "fitting_count_negative", ""},
        {"unknown before negative", {{{"gate_valve", -1}, {"zz", 1}}}, "fitting_unknown", "zz"},
        // A count that is no number must not turn every loss into NaN.
        {"NaN count", {{{"gate_valve", NaN}}}, "fitting_count_negative", ""},
        {"infinite count", {{{"tee_run", Inf}}}, "fitting_count_negative", ""},
        {"fractional count", {{{"elbow_45", 2.5}}}, "", ""},
    };
    for (const Case &c : cases) {
        std::vector<PipeSegment> pipe;
        // Apart from the fittings the segments are equal and valid, so nothing else can cause the
        // refusal.
        for (const FittingCounts &f : c.fittings)
            pipe.push_back(segment(10.0, 100.0, 0.05, f));
        try {
            // At zero flow the losses would be zero whatever the fittings, so this also shows that
            // the check does not depend on the flow.
            pipe_losses(pipe, 0.0, NU_WATER_20);
            EXPECT_STREQ(c.key, "") << c.name;
        } catch (const InputError &e) {
            EXPECT_EQ(e.key(), c.key) << c.name;
            if (!c.names.empty()) {
                // The assertion leaves the test before the next line can index an empty list.
                ASSERT_FALSE(e.params().empty()) << c.name;
                EXPECT_EQ(std::get<std::string>(e.params()[0].second), c.names) << c.name;
            }
        }
    }
}

} // namespace
} // namespace kavitar::core
