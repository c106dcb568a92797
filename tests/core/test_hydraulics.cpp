/*
 * Checks the chain from a flow in a user's unit to a pipe's head loss: conversion to m³/s,
 * velocity, velocity head, Reynolds number, friction factor and loss. The formulas exist for plain
 * numbers and for broadcasting arrays, and the two forms are held to the same bits. Friction
 * factors are checked against independently solved Colebrook values within a tolerance, then the
 * choice of flow regime around them is tested at its boundaries.
 */
#include "core/hydraulics.h"

#include "core/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kc = kavitar::core;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(FlowUnits, TableAndOrder) {
    // ASSERT, not EXPECT: the loop below indexes both tables with one counter, so unequal sizes
    // must stop the test.
    ASSERT_EQ(kc::FLOW_UNITS.size(), kc::FLOW_UNIT_ORDER.size());
    for (std::size_t i = 0; i < kc::FLOW_UNITS.size(); ++i)
        EXPECT_EQ(kc::FLOW_UNITS[i].key, kc::FLOW_UNIT_ORDER[i]);
    EXPECT_EQ(kc::find_flow_unit("m3/h")->label, "m³/h");
    EXPECT_EQ(kc::find_flow_unit("m3/s")->label, "m³/s");
    // The lookup is case-sensitive and reports an unknown key with a null pointer, not an
    // exception.
    EXPECT_EQ(kc::find_flow_unit("M3/H"), nullptr);
}

TEST(FlowUnits, ConversionToCubicMetresPerSecond) {
    struct Case {
        double flow;
        const char *unit;
        double m3s;
    };
    const Case cases[] = {
        {1.0, "m3/h", 0.0002777777777777778}, // the factor itself
        {1.0, "l/s", 0.001},
        {1.0, "l/min", 1.6666666666666667e-05},
        {1.0, "m3/s", 1.0},
        {36.0, "m3/h", 0.01},
        {0.0, "l/s", 0.0},
        {600.0, "l/min", 0.01},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.flow) + " " + c.unit);
        // A flow of 1.0 returns the conversion factor itself, so it must match exactly. Other
        // flows are rounded products, such as 36 / 3600 = 0.01, and get the few units in the last
        // place that EXPECT_DOUBLE_EQ allows.
        if (c.flow == 1.0)
            EXPECT_EQ(kc::flow_to_m3s(c.flow, c.unit), c.m3s);
        else
            EXPECT_DOUBLE_EQ(kc::flow_to_m3s(c.flow, c.unit), c.m3s);
    }
}

TEST(FlowUnits, UnknownUnitIsQuoted) {
    // Units are neither trimmed nor case-folded. The quotes in the message make an empty unit or a
    // trailing space visible.
    const char *units[] = {"M3/H", "", "m3/h "};
    for (const char *unit : units) {
        SCOPED_TRACE(unit);
        try {
            kc::flow_to_m3s(1.0, unit);
            ADD_FAILURE() << "no error";
        } catch (const kc::InputError &e) {
            const std::string q = "'" + std::string(unit) + "'";
            EXPECT_EQ(e.key(), "flow_unit_unknown");
            EXPECT_EQ(e.what(), "Nepoznata jedinica protoka: " + q);
            ASSERT_EQ(e.params().size(), 1u);
            EXPECT_EQ(e.params()[0].first, "unit");
            // The parameter already carries the quotes, so text built from it must not add them
            // again.
            EXPECT_EQ(std::get<std::string>(e.params()[0].second), q);
        }
    }
}

TEST(PipeFormulas, VelocityHeadReynoldsLoss) {
    // Flow over the pipe's area: 0.01 / (π · 0.1² / 4) ≈ 1.27324 m/s.
    EXPECT_EQ(kc::velocity(0.01, 0.1), 1.2732395447351625);
    EXPECT_NEAR(kc::velocity(0.01, 0.1), 1.27324, 5e-6);
    // v² / (2g) at 1 m/s with g = 9.80665, that is 1 / 19.6133.
    EXPECT_EQ(kc::velocity_head(1.0), 0.050985810648896415);
    EXPECT_DOUBLE_EQ(kc::reynolds(2.0, 0.1, 1e-6), 200000.0);
    // Darcy–Weisbach: λ·(L/d)·v²/(2g) with λ 0.02, 50 m of 0.1 m pipe at 1 m/s.
    EXPECT_DOUBLE_EQ(kc::friction_loss(0.02, 50.0, 0.1, 1.0), 10.0 * 0.050985810648896415);
    EXPECT_EQ(kc::friction_loss(0.02, 0.0, 0.1, 1.0), 0.0);
}

TEST(PipeFormulas, ArrayElementsAreBitIdenticalToNumbers) {
    const kc::Array flows{0.0, 0.00123, 0.01, 0.0377};
    // The 3 × 1 column of diameters broadcasts against the four flows, giving one row per segment
    // and one column per flow.
    const kc::Array diam(kc::Shape{3, 1}, {0.05, 0.1, 0.2532}); // segments × flows
    const kc::Array v = kc::velocity(flows, diam);
    ASSERT_EQ(v.shape(), (kc::Shape{3, 4}));
    const kc::Array vh = kc::velocity_head(v);
    const kc::Array re = kc::reynolds(v, diam, 1.0023e-6);
    const kc::Array hf =
        kc::friction_loss(kc::Array(0.0213), kc::Array(kc::Shape{3, 1}, {12.5, 3.0, 0.7}), diam, v);
    ASSERT_EQ(hf.shape(), (kc::Shape{3, 4}));
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 4; ++j) {
            const double d = diam[i];
            // The scalar functions below start from vs, just shown to equal v(i, j) bit for bit. A
            // mismatch further down therefore belongs to the function compared there, not to the
            // velocity.
            const double vs = kc::velocity(flows[j], d);
            EXPECT_EQ(v(i, j), vs);
            EXPECT_EQ(vh(i, j), kc::velocity_head(vs));
            EXPECT_EQ(re(i, j), kc::reynolds(vs, d, 1.0023e-6));
            EXPECT_EQ(hf(i, j), kc::friction_loss(0.0213, (const double[]){12.5, 3.0, 0.7}[i], d, vs));
        }
}

TEST(PipeFormulas, MismatchedShapesAreRejected) {
    // Lengths 3 and 2 cannot broadcast, since neither is 1.
    EXPECT_THROW(kc::velocity(kc::Array{1.0, 2.0, 3.0}, kc::Array{0.1, 0.2}), std::invalid_argument);
}

// Reference values: the Colebrook–White equation solved by bisection to the last bit, independently of the
// Newton iteration.
struct ColebrookCase {
    double re;
    double rel_roughness;
    double lam;
};
// Covers smooth pipes (roughness 0), very rough ones up to 0.9 and Reynolds numbers from 2300,
// where the Colebrook range begins, to 1e8.
const ColebrookCase colebrook_cases[] = {
    {2300.0, 0.0, 0.047283313905224854}, {4000.0, 0.0005, 0.040411669704863554},
    {1e5, 0.001, 0.022174535944515076},  {1e5, 0.0, 0.017989773084273842},
    {3999.999, 0.0, 0.0399070170059562}, {1e7, 0.0, 0.008102669430874915},
    {1e8, 0.01, 0.03790432338735433},    {5e4, 0.05, 0.07200997690051911},
    {1e6, 1e-5, 0.01186954482794496},    {2300.0, 0.9, 0.6683900477391352},
};

TEST(Colebrook, MatchesIndependentSolution) {
    for (const ColebrookCase &c : colebrook_cases) {
        SCOPED_TRACE(std::to_string(c.re) + " / " + std::to_string(c.rel_roughness));
        // The tolerance scales with the factor because the values run from about 0.008 to 0.67.
        EXPECT_NEAR(kc::colebrook(c.re, c.rel_roughness), c.lam, 1e-13 * c.lam);
    }
    // The same solutions to seven decimals; 5e-8 is half a unit in the last one.
    EXPECT_NEAR(kc::colebrook(2300.0, 0.0), 0.0472833, 5e-8);
    EXPECT_NEAR(kc::colebrook(4000.0, 0.0005), 0.0404117, 5e-8);
    EXPECT_NEAR(kc::colebrook(1e5, 0.001), 0.0221745, 5e-8);
    EXPECT_NEAR(kc::colebrook(1e5, 0.0), 0.0179898, 5e-8);
}

TEST(Colebrook, ArrayFormBroadcastsAndKeepsShape) {
    const kc::Array re{{2300.0, 4000.0, 1e5}, {1e6, 1e7, 1e8}};
    const kc::Array lam = kc::colebrook(re, kc::Array(0.001));
    ASSERT_EQ(lam.shape(), (kc::Shape{2, 3}));
    for (std::size_t i = 0; i < re.size(); ++i)
        EXPECT_NEAR(lam[i], kc::colebrook(re[i], 0.001), 1e-15);

    const kc::Array one = kc::colebrook(kc::Array(1e5), kc::Array(0.001));
    // A zero-dimensional input keeps its shape here, unlike in friction_factors, which returns
    // one-element arrays.
    EXPECT_EQ(one.ndim(), 0u);
    EXPECT_EQ(one.item(), kc::colebrook(1e5, 0.001));
    EXPECT_TRUE(kc::colebrook(kc::Array{}, kc::Array(0.001)).empty());
}

TEST(Colebrook, NanElementDoesNotSpoilTheOthers) {
    // Comparisons with NaN are false, which can upset a stopping test taken over a whole array.
    // The finite neighbour must still reach its solution.
    const kc::Array lam = kc::colebrook(kc::Array{1e5, nan}, kc::Array(0.001));
    EXPECT_NEAR(lam[0], 0.022174535944515076, 1e-15);
    EXPECT_TRUE(std::isnan(lam[1]));
}

TEST(FrictionFactors, RegimesAtTheBoundaries) {
    struct Case {
        const char *name;
        double re;
        double rel_roughness;
        double lam; // NaN: the Colebrook value of (re, rel_roughness)
        const char *regime;
    };
    // Laminar holds below 2300, transitional from 2300 up to but not including 4000, and turbulent
    // from 4000. Zero, negative and NaN Reynolds numbers count as no flow with factor 0. In the
    // laminar range the factor is 64 / Re, so 1000 gives 0.064.
    const Case cases[] = {
        {"laminar", 1000.0, 0.0, 0.064, "laminar"},
        {"no flow", 0.0, 0.001, 0.0, "none"},
        {"reverse flow", -5.0, 0.001, 0.0, "none"},
        {"undefined flow", nan, 0.001, 0.0, "none"},
        {"last laminar", 2299.0, 0.0, 64.0 / 2299.0, "laminar"},
        {"first transitional jumps up", 2300.0, 0.0, 0.047283313905224854, "transitional"},
        {"just below turbulent", 3999.999, 0.0, 0.0399070170059562, "transitional"},
        {"first turbulent", 4000.0, 0.0005, 0.040411669704863554, "turbulent"},
        {"rough turbulent", 1e5, 0.001, 0.022174535944515076, "turbulent"},
        {"infinite Reynolds number", inf, 0.001, nan, "turbulent"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [lam, regime] = kc::friction_factor(c.re, c.rel_roughness);
        EXPECT_EQ(regime, c.regime);
        if (std::isnan(c.lam))
            EXPECT_EQ(lam, kc::colebrook(c.re, c.rel_roughness));
        else
            EXPECT_NEAR(lam, c.lam, 1e-15);
    }
    EXPECT_NEAR(kc::friction_factor(2299.0, 0.0).first, 0.0278382, 5e-8);
    // The step from about 0.028 to 0.047 at Re 2300 is expected behaviour; the two laws are not
    // blended.
    EXPECT_GT(kc::friction_factor(2300.0, 0.0).first, kc::friction_factor(2299.0, 0.0).first);
}

TEST(FrictionFactors, NumbersGiveArraysOfOneElement) {
    const kc::FrictionFactors f = kc::friction_factors(kc::Array(1000.0), kc::Array(0.0));
    EXPECT_EQ(f.lam.shape(), kc::Shape{1});
    EXPECT_EQ(f.regime.shape(), kc::Shape{1});
    EXPECT_EQ(f.lam[0], 0.064);
    EXPECT_EQ(f.regime[0], "laminar");
}

TEST(FrictionFactors, EmptyInEmptyOut) {
    const kc::FrictionFactors f = kc::friction_factors(kc::Array{}, kc::Array{});
    EXPECT_TRUE(f.lam.empty());
    EXPECT_TRUE(f.regime.empty());
}

TEST(FrictionFactors, ColebrookElementsShareOneJointCall) {
    // Segments × flows: the Colebrook elements, in row-major order, are solved together, so each carries
    // the bits of one joint colebrook call over exactly those elements.
    const kc::Array re{{1000.0, 1e5, 0.0}, {3000.0, 1e7, 2299.0}};
    const kc::Array rr(kc::Shape{2, 1}, {0.001, 0.0});
    const kc::FrictionFactors f = kc::friction_factors(re, rr);
    ASSERT_EQ(f.lam.shape(), (kc::Shape{2, 3}));
    // Row-major order picks 1e5 from the first row with roughness 0.001, then 3000 and 1e7 from
    // the second with roughness 0. The laminar and no-flow elements must stay out of the joint
    // call.
    const kc::Array joint = kc::colebrook(kc::Array{1e5, 3000.0, 1e7}, kc::Array{0.001, 0.0, 0.0});
    EXPECT_EQ(f.lam(0, 1), joint[0]);
    EXPECT_EQ(f.lam(1, 0), joint[1]);
    EXPECT_EQ(f.lam(1, 1), joint[2]);
    EXPECT_EQ(f.lam(0, 0), 0.064);
    EXPECT_EQ(f.lam(0, 2), 0.0);
    EXPECT_EQ(f.lam(1, 2), 64.0 / 2299.0);
    const char *regimes[] = {"laminar", "turbulent", "none", "transitional", "turbulent", "laminar"};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(f.regime[i], regimes[i]);
}

} // namespace
