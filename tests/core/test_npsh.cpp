// The NPSHa calculation of one operating point: NPSHa in the four suction cases, the NPSHr used, reserve,
// status and warnings, and the order in which bad inputs are reported.
#include "core/errors.h"
#include "core/json.h"
#include "core/npsh.h"
#include "support/keyed_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace kavitar::core {
namespace {

// NaN plays three parts below: a bad input that must be refused, a tank pressure that proves it
// was not read because the result stays clean, and in the status table a reserve whose exact value
// does not matter. It compares unequal to itself, so expectations holding it need std::isnan
// rather than EXPECT_EQ.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// A custom liquid and a pipe whose losses can be followed by hand: ρ = 1000 kg/m³, ν = 100 mm²/s,
// p_v = 2 kPa; 10 m of 100 mm pipe with a sharp entrance (ζ 0.5) and ζ 0.5 more; the flow π/400 m³/s makes
// v = 1 m/s exactly, Re = 1·0.1/1e-4 = 1000 (laminar, λ = 0.064). Sea level: p_atm = 101325 Pa.
CalculationInputs hand_inputs() {
    // Case, height, NPSHr, margin and curve keep the defaults of CalculationInputs, and other
    // tests lean on them: the base result in StatusAndWarnings is 10.1283313 − 3 − 0.3772950 =
    // 6.7510363 m only while the default is case A with 3 m of lift. A changed default moves those
    // expectations.
    CalculationInputs in;
    in.altitude = 0.0;
    in.fluid_kind = "custom";
    in.rho = 1000.0;
    in.nu = 100.0;
    in.p_v = 2.0;
    in.flow_unit = "m3/s";
    in.flow = std::numbers::pi * 0.1 * 0.1 / 4.0;
    // segments[0] is written without being added first, so a default CalculationInputs must
    // already hold at least one segment.
    in.segments[0].length = 10.0;
    in.segments[0].diameter = 100.0;
    in.segments[0].roughness = 0.05;
    in.segments[0].fittings = {{"entrance_sharp", 1}};
    in.segments[0].zeta_extra = 0.5;
    return in;
}

// The height is given as a positive number in each case and the case decides its sign: A and C
// subtract it (lift), B and D add it (inflow). Only C and D add p_e to the atmospheric pressure.
TEST(Calculate, NpshaOfEachCaseByHand) {
    // ρg = 9806.65 N/m³; v²/2g = 1/19.6133 = 0.0509858 m;
    // h_friction = 0.064·(10/0.1)·0.0509858 = 0.3263092 m; h_local = 1.0·0.0509858 m;
    // h_loss = 7.4·0.0509858 = 0.3772950 m.
    struct Case {
        const char *code;
        double h_s;
        // Gauge pressure, so it may be negative, as in case C. The 500 kPa in cases A and B would
        // raise NPSHa by about 51 m if it were read, far beyond the tolerance.
        double p_e; // kPa
        double npsh_a;
    };
    const Case cases[] = {
        // (101325 − 2000)/9806.65 = 10.1283313; − 3 − 0.3772950
        {"A", 3.0, 500.0, 6.7510363},
        // 10.1283313 + 2 − 0.3772950
        {"B", 2.0, 500.0, 11.7510363},
        // (101325 − 20000 − 2000)/9806.65 = 8.0888989; − 1.5 − 0.3772950
        {"C", 1.5, -20.0, 6.2116039},
        // (101325 + 50000 − 2000)/9806.65 = 15.2269124; + 4 − 0.3772950
        {"D", 4.0, 50.0, 18.8496174},
    };
    for (const Case &c : cases) {
        CalculationInputs in = hand_inputs();
        in.case_ = c.code;
        in.h_s = c.h_s;
        in.p_e = c.p_e; // an open tank must ignore it
        const CalculationResult r = calculate(in);
        EXPECT_EQ(r.case_, c.code);
        // The expected values are sums of heads rounded to seven decimals, so 5e-7 covers the
        // rounding of the hand calculation and little more.
        EXPECT_NEAR(r.npsh_a, c.npsh_a, 5e-7) << c.code;
        EXPECT_NEAR(r.h_loss, 0.3772950, 5e-7) << c.code;
        EXPECT_EQ(r.regime, "laminar");
        // Laminar flow takes λ = 64/Re, here 64/1000, whatever the roughness of 0.05 mm.
        EXPECT_NEAR(r.friction_factor, 0.064, 1e-12);
    }
}

// The 8.4 in the hand sums is the 7.4 velocity heads lost in the pipe (6.4 friction, 1.0 local)
// plus one velocity head that the liquid has at the connection, each ρv²/2 = 500 Pa. Thus p_inlet
// is a static pressure, whereas NPSHa keeps the velocity head.
TEST(Calculate, PressuresOfOpenAndClosedTanks) {
    CalculationInputs in = hand_inputs();
    in.case_ = "A";
    in.h_s = 3.0;
    in.p_e = NaN; // not read for an open tank
    CalculationResult r = calculate(in);
    // The result reports zero for an open tank, not the p_e that was entered, so the NaN must not
    // leak through.
    EXPECT_EQ(r.p_e, 0.0);
    EXPECT_EQ(r.p_surface, r.p_atm);
    EXPECT_EQ(r.p_atm, 101.325);
    // 101325 + 9806.65·(−3 − 0.3772950 − 0.0509858) = 101325 − 29419.95 − 8.4·500 = 67705.05 Pa
    EXPECT_NEAR(r.p_inlet, 67.70505, 1e-9);
    // static_head carries the sign that h_s lacks: negative for a lift, positive for inflow.
    EXPECT_EQ(r.static_head, -3.0);

    in.case_ = "D";
    in.h_s = 4.0;
    in.p_e = 50.0;
    r = calculate(in);
    EXPECT_EQ(r.p_e, 50.0);
    EXPECT_EQ(r.p_surface, 151.325);
    // 151325 + 9806.65·4 − 8.4·500 = 186351.6 Pa
    EXPECT_NEAR(r.p_inlet, 186.3516, 1e-9);
    EXPECT_EQ(r.static_head, 4.0);
}

// p_e is relative to the atmosphere and only the absolute sum has to be above zero. At sea level
// −101.325 kPa leaves exactly 0 and is refused, while −101.3249 kPa still leaves 0.1 Pa.
// Infinities and NaN fail the same check.
TEST(Calculate, VacuumInAClosedTank) {
    struct Case {
        const char *name;
        double p_e;
        const char *key;
    };
    const Case cases[] = {
        {"exactly no absolute pressure", -101.325, "surface_pressure"},
        {"below no pressure", -150.0, "surface_pressure"},
        {"just above no pressure", -101.3249, ""},
        {"NaN", NaN, "surface_pressure"},
        {"plus infinity", Inf, "surface_pressure"},
        {"minus infinity", -Inf, "surface_pressure"},
    };
    for (const Case &c : cases) {
        CalculationInputs in = hand_inputs();
        in.case_ = "D";
        // With almost no surface pressure the pressure head is about −0.2 m, so 20 m of inflow
        // keeps NPSHa positive, near 19.4 m, in the row just above the limit.
        in.h_s = 20.0;
        in.p_e = c.p_e;
        EXPECT_EQ(error_key([&] { calculate(in); }), c.key) << c.name;
    }
}

// Most rows at the top spoil two inputs and expect the key of the one checked first. Chained
// together they fix the order: case, height, flow, segments, NPSHr, margin, curve, altitude, tank
// pressure, liquid, flow unit, fittings, and last whether the result is finite. Moving a check in
// calculate changes which error the caller sees.
TEST(Calculate, FirstFailureInCheckOrderIsReported) {
    struct Case {
        const char *name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; whatever
        // they need has to come in as an argument.
        void (*spoil)(CalculationInputs &);
        const char *key;
    };
    const Case cases[] = {
        {"unknown case before negative height", [](CalculationInputs &in) { in.case_ = "E", in.h_s = -1.0; },
         "case_unknown"},
        {"height before flow", [](CalculationInputs &in) { in.h_s = -1.0, in.flow = -1.0; }, "h_s_negative"},
        {"flow before segments", [](CalculationInputs &in) { in.flow = -1.0, in.segments[0].diameter = 0.0; },
         "flow_negative"},
        {"segments before npsh_r",
         [](CalculationInputs &in) { in.segments[0].length = -1.0, in.npsh_r = -1.0; }, "length_negative"},
        {"empty pipeline before npsh_r", [](CalculationInputs &in) { in.segments.clear(), in.npsh_r = -1.0; },
         "segments_empty"},
        {"npsh_r before margin", [](CalculationInputs &in) { in.npsh_r = -1.0, in.margin = -1.0; },
         "npsh_r_negative"},
        {"negative npsh_r even when a curve replaces it",
         [](CalculationInputs &in) {
             // The curve itself is valid and covers the flow of about 0.00785, so it would supply
             // NPSHr; the manual value is checked all the same.
             in.npsh_r = -1.0, in.npsh_r_curve = {{0.0, 2.0}, {1.0, 3.0}};
         },
         "npsh_r_negative"},
        {"margin before curve",
         [](CalculationInputs &in) {
             in.margin = -1.0, in.npsh_r_curve = {{-1.0, 2.0}};
         },
         "margin_negative"},
        {"unused one-point curve is still checked, before the altitude",
         [](CalculationInputs &in) {
             // The flow of 1.0 is acceptable, so it is the NPSHr of 0 that makes the point bad.
             // One point is too few for the curve to be used, yet it is still validated, ahead of
             // the altitude of 20000 m.
             in.npsh_r_curve = {{1.0, 0.0}}, in.altitude = 20000.0;
         },
         "curve_bad_point"},
        {"duplicate flow",
         [](CalculationInputs &in) {
             // Two NPSHr values at the same flow would leave the curve without a single answer
             // there.
             in.npsh_r_curve = {{1.0, 2.0}, {1.0, 3.0}};
         },
         "curve_duplicate_flow"},
        {"altitude before tank pressure",
         [](CalculationInputs &in) { in.altitude = -600.0, in.case_ = "C", in.p_e = -200.0; },
         "altitude_range"},
        {"tank pressure before liquid",
         [](CalculationInputs &in) { in.case_ = "C", in.p_e = -200.0, in.rho = 0.0; }, "surface_pressure"},
        {"liquid before flow unit", [](CalculationInputs &in) { in.rho = 0.0, in.flow_unit = "gpm"; },
         "rho_positive"},
        {"unknown liquid", [](CalculationInputs &in) { in.fluid_kind = "oil"; }, "fluid_kind_unknown"},
        {"flow unit before fittings",
         [](CalculationInputs &in) {
             in.flow_unit = "gpm", in.segments[0].fittings = {{"valve_x", 1}};
         },
         "flow_unit_unknown"},
        {"fittings last",
         [](CalculationInputs &in) {
             in.segments[0].fittings = {{"valve_x", 1}};
         },
         "fitting_unknown"},
        {"negative fitting count",
         [](CalculationInputs &in) {
             in.segments[0].fittings = {{"gate_valve", -2}};
         },
         "fitting_count_negative"},
        // Values that are not finite numbers fail the check that reads them.
        {"NaN height", [](CalculationInputs &in) { in.h_s = NaN; }, "h_s_negative"},
        {"infinite inflow head", [](CalculationInputs &in) { in.case_ = "B", in.h_s = Inf; }, "h_s_negative"},
        {"infinite flow", [](CalculationInputs &in) { in.flow = Inf; }, "flow_negative"},
        {"NaN flow", [](CalculationInputs &in) { in.flow = NaN; }, "flow_negative"},
        {"infinite length", [](CalculationInputs &in) { in.segments[0].length = Inf; }, "length_negative"},
        {"infinite diameter", [](CalculationInputs &in) { in.segments[0].diameter = Inf; },
         "diameter_positive"},
        {"infinite roughness", [](CalculationInputs &in) { in.segments[0].roughness = Inf; },
         "roughness_negative"},
        {"infinite extra loss", [](CalculationInputs &in) { in.segments[0].zeta_extra = Inf; },
         "zeta_extra_negative"},
        {"infinite npsh_r", [](CalculationInputs &in) { in.npsh_r = Inf; }, "npsh_r_negative"},
        {"NaN margin", [](CalculationInputs &in) { in.margin = NaN; }, "margin_negative"},
        {"infinite margin", [](CalculationInputs &in) { in.margin = Inf; }, "margin_negative"},
        {"infinite altitude", [](CalculationInputs &in) { in.altitude = Inf; }, "altitude_range"},
        {"NaN altitude", [](CalculationInputs &in) { in.altitude = NaN; }, "surface_pressure"},
        {"NaN fitting count",
         [](CalculationInputs &in) {
             in.segments[0].fittings = {{"gate_valve", NaN}};
         },
         "fitting_count_negative"},
        {"NaN fitting count at zero flow",
         [](CalculationInputs &in) {
             // With no flow there are no losses to work out, but the count must still be checked;
             // otherwise the error would appear only once the user enters a flow.
             in.flow = 0.0, in.segments[0].fittings = {{"gate_valve", NaN}};
         },
         "fitting_count_negative"},
        // Accepted values whose result overflows: checked after everything else.
        {"fittings before a result that is not finite",
         [](CalculationInputs &in) {
             // 5e-324 is the smallest positive double. It passes the check for a density above
             // zero, but dividing the pressure by ρg then overflows to infinity. The unknown
             // fitting must still be reported first.
             in.rho = 5e-324, in.segments[0].fittings = {{"valve_x", 1}};
         },
         "fitting_unknown"},
        {"density near zero: infinite NPSHa and reserve",
         [](CalculationInputs &in) { in.rho = 5e-324, in.npsh_r = 2.0; }, "result_not_finite"},
        {"density near zero without NPSHr", [](CalculationInputs &in) { in.rho = 5e-324, in.npsh_r = 0.0; },
         "result_not_finite"},
        {"tiny viscosity: infinite Reynolds number", [](CalculationInputs &in) { in.nu = 1e-320; },
         "result_not_finite"},
        {"huge custom temperature", [](CalculationInputs &in) { in.temperature = Inf; }, "result_not_finite"},
    };
    // Each row starts from fresh inputs, so one spoiled value cannot reach the next. Note the NaN
    // altitude row: unlike an infinite altitude, it is reported by the surface pressure check,
    // which therefore also runs for the open tank of case A.
    for (const Case &c : cases) {
        CalculationInputs in = hand_inputs();
        c.spoil(in);
        EXPECT_EQ(error_key([&] { calculate(in); }), c.key) << c.name;
    }
}

// With NPSHr known, the status is "ok" when the reserve is at least the margin, equality included.
// Without it the status is "unknown", unless NPSHa is zero or less, which is "fail" in any case.
// At exactly zero NPSHa and no flow the inlet pressure equals the vapour pressure, so
// "npsh_negative" appears without "inlet_below_vapour".
TEST(Calculate, StatusAndWarnings) {
    const CalculationResult base = calculate(hand_inputs()); // case A, NPSHa 6.7510363
    struct Case {
        const char *name;
        // The base result lets a row place an input exactly on a limit, using the double that
        // calculate produced instead of a rounded hand value.
        void (*change)(CalculationInputs &, const CalculationResult &base);
        const char *status;
        // No value means that no reserve may be reported; a number other than NaN is compared
        // exactly.
        std::optional<double> reserve; // NaN: any value
        std::vector<std::string> warnings;
        const char *source;
    };
    const Case cases[] = {
        {"no NPSHr",
         [](CalculationInputs &, const CalculationResult &) {},
         "unknown",
         std::nullopt,
         {},
         "manual"},
        {"no NPSHr, margin has no effect",
         [](CalculationInputs &in, const CalculationResult &) { in.margin = 50.0; },
         "unknown",
         std::nullopt,
         {},
         "manual"},
        {"no NPSHr, NPSHa below zero",
         [](CalculationInputs &in, const CalculationResult &) { in.h_s = 15.0; },
         "fail",
         std::nullopt,
         {"npsh_negative", "inlet_below_vapour"},
         "manual"},
        {"no NPSHr, NPSHa exactly zero",
         [](CalculationInputs &in, const CalculationResult &b) { in.flow = 0.0, in.h_s = b.pressure_head; },
         "fail",
         std::nullopt,
         {"npsh_negative"},
         "manual"},
        {"reserve above margin",
         [](CalculationInputs &in, const CalculationResult &) { in.npsh_r = 4.0; },
         "ok",
         NaN,
         {},
         "manual"},
        {"reserve exactly the margin",
         [](CalculationInputs &in, const CalculationResult &b) {
             // The reserve is later formed by the same subtraction, NPSHa − 4.0, so it equals this
             // margin to the last bit and tests the boundary itself.
             in.npsh_r = 4.0, in.margin = b.npsh_a - 4.0;
         },
         "ok",
         NaN,
         {},
         "manual"},
        {"NPSHr equal to NPSHa without margin",
         [](CalculationInputs &in, const CalculationResult &b) { in.npsh_r = b.npsh_a, in.margin = 0.0; },
         "ok",
         0.0,
         {},
         "manual"},
        {"reserve below margin",
         [](CalculationInputs &in, const CalculationResult &) { in.npsh_r = 6.0; },
         "fail",
         NaN,
         {},
         "manual"},
        {"NPSHr above NPSHa",
         [](CalculationInputs &in, const CalculationResult &) { in.npsh_r = 8.0, in.margin = 0.0; },
         "fail",
         NaN,
         {},
         "manual"},
        {"curve replaces the manual value",
         [](CalculationInputs &in, const CalculationResult &) {
             // The flow of about 0.00785 lies between the points, so NPSHr comes from the curve
             // and the manual 1.0 is ignored.
             in.npsh_r = 1.0, in.npsh_r_curve = {{0.0, 2.0}, {0.01, 3.0}};
         },
         "ok",
         NaN,
         {},
         "curve"},
        {"flow on the last curve point",
         [](CalculationInputs &in, const CalculationResult &) {
             // The end of the curve belongs to its range: a flow equal to the last point gives a
             // value and no warning.
             in.npsh_r_curve = {{0.0, 2.0}, {in.flow, 3.0}};
         },
         "ok",
         NaN,
         {},
         "curve"},
        {"one-point curve leaves the manual value",
         [](CalculationInputs &in, const CalculationResult &) {
             in.npsh_r = 3.0, in.npsh_r_curve = {{0.0, 2.0}};
         },
         "ok",
         NaN,
         {},
         "manual"},
        {"flow outside the curve",
         [](CalculationInputs &in, const CalculationResult &) {
             // The flow of 0.00785 is past the last point at 0.005. There is neither extrapolation
             // nor a return to the manual 3.0: NPSHr is unknown, though the source stays "curve".
             in.npsh_r = 3.0, in.npsh_r_curve = {{0.0, 2.0}, {0.005, 3.0}};
         },
         "unknown",
         std::nullopt,
         {"flow_outside_curve"},
         "curve"},
        {"flow outside the curve and NPSHa below zero",
         [](CalculationInputs &in, const CalculationResult &) {
             // Here the flow lies below the first point. NPSHa is 10.128 − 15 − 0.377 ≈ −5.25 m,
             // so the failure outranks the unknown NPSHr.
             in.h_s = 15.0, in.npsh_r_curve = {{0.01, 2.0}, {0.02, 3.0}};
         },
         "fail",
         std::nullopt,
         {"flow_outside_curve", "npsh_negative", "inlet_below_vapour"},
         "curve"},
    };
    for (const Case &c : cases) {
        CalculationInputs in = hand_inputs();
        c.change(in, base);
        const CalculationResult r = calculate(in);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.warnings, c.warnings) << c.name;
        EXPECT_EQ(r.npsh_r_source, c.source) << c.name;
        EXPECT_EQ(r.margin, in.margin) << c.name;
        // ASSERT rather than EXPECT, because the lines below dereference both optionals and must
        // not run when only one holds a value.
        ASSERT_EQ(r.reserve.has_value(), c.reserve.has_value()) << c.name;
        if (r.reserve) {
            EXPECT_EQ(*r.reserve, r.npsh_a - r.npsh_r) << c.name;
            if (!std::isnan(*c.reserve)) {
                EXPECT_EQ(*r.reserve, *c.reserve) << c.name;
            }
        } else {
            // Without a reserve, npsh_r is reported as 0, which stands for "not known" and not for
            // a pump that needs nothing.
            EXPECT_EQ(r.npsh_r, 0.0) << c.name;
        }
    }
}

// The velocity head of the connection lowers the static pressure there below the vapour pressure while
// NPSHa still covers NPSHr and the reserve: the status stays "ok", the warning says that the liquid flashes.
TEST(Calculate, LiquidFlashingInTheSuctionLineIsWarned) {
    CalculationInputs in;
    in.altitude = 0.0;
    in.h_s = 7.8;
    // 36 m³/h through 50 mm is 0.01 m³/s at about 5.09 m/s, a velocity head of 1.32 m. That is
    // about twice the NPSHa of 0.66 m, which puts the static pressure below the vapour pressure.
    in.flow = 36.0;
    in.segments[0].length = 3.0;
    in.segments[0].diameter = 50.0;
    in.npsh_r = 0.3;
    in.margin = 0.3;
    CalculationResult r = calculate(in);
    EXPECT_GT(r.npsh_a, r.npsh_r + r.margin); // about 0.66 m
    EXPECT_LT(r.p_inlet, 0.0);                // about −4.1 kPa: no absolute pressure can be negative
    EXPECT_EQ(r.status, "ok");
    EXPECT_EQ(r.warnings, std::vector<std::string>{"inlet_below_vapour"});
    // Just above the vapour pressure: no warning. The pressure at the connection falls with ρg per metre of
    // height, and (p_inlet − p_v)/ρg = NPSHa − v²/2g.
    in.h_s -= (r.p_v - r.p_inlet) * 1000.0 / (r.rho * 9.80665) + 1e-6;
    // The height was lowered by the head missing at the inlet, about 0.66 m, plus 1e-6 m. That
    // extra is worth only about 0.01 Pa, enough to land above the limit despite rounding.
    r = calculate(in);
    EXPECT_GT(r.p_inlet, r.p_v);
    EXPECT_TRUE(r.warnings.empty());
}

TEST(Calculate, AllWarningsInOrder) {
    // ν = 1 mm²/s and 1.178 l/s: Re = 4Q/(π·d·ν) ≈ 3000 (transitional) in the wide 500 mm first segment and
    // ≈ 30000 (turbulent) in the 50 mm connection; 12 m of suction lift leave no NPSHa.
    CalculationInputs in = hand_inputs();
    in.nu = 1.0;
    in.flow_unit = "l/s";
    in.flow = 1.178;
    // Replacing both segments also drops the entrance and the extra ζ of the hand inputs; length
    // and roughness are the defaults.
    in.segments = {PipeSegment{}, PipeSegment{}};
    in.segments[0].diameter = 500.0;
    in.segments[1].diameter = 50.0;
    in.h_s = 12.0;
    in.npsh_r_curve = {{2.0, 1.0}, {3.0, 2.0}};
    const CalculationResult r = calculate(in);
    // One transitional segment anywhere in the line is enough for the warning, even though the
    // connection itself is turbulent.
    EXPECT_EQ(r.segments[0].regime, "transitional");
    EXPECT_EQ(r.regime, "turbulent") << "the top-level regime is the connection's";
    EXPECT_EQ(r.warnings, (std::vector<std::string>{"flow_outside_curve", "transitional_regime",
                                                    "npsh_negative", "inlet_below_vapour"}));
    EXPECT_EQ(r.status, "fail");
}

// At zero flow Re is 0 and 64/Re has no value, so each segment must report λ = 0 and the regime
// "none" instead of a NaN or an infinity.
TEST(Calculate, ZeroFlowLosesNothing) {
    CalculationInputs in = hand_inputs();
    in.flow = 0.0;
    in.segments.push_back(in.segments[0]);
    const CalculationResult r = calculate(in);
    for (const SegmentResult &s : r.segments) {
        EXPECT_EQ(s.velocity, 0.0);
        EXPECT_EQ(s.reynolds, 0.0);
        EXPECT_EQ(s.friction_factor, 0.0);
        EXPECT_EQ(s.regime, "none");
        EXPECT_EQ(s.h_loss, 0.0);
    }
    EXPECT_EQ(r.h_loss, 0.0);
    EXPECT_EQ(r.npsh_a, r.pressure_head + r.static_head);
    // With no velocity and no losses only the column of liquid is left; the division by 1000 turns
    // pascals into the kilopascals of p_surface.
    EXPECT_NEAR(r.p_inlet, r.p_surface + r.rho * 9.80665 * r.static_head / 1000.0, 1e-12);
    EXPECT_TRUE(r.warnings.empty());
}

// A lift is the negated height, and negating 0.0 gives −0.0. EXPECT_EQ treats both zeros as equal,
// so only the signbit check pins the sign; writing the negation as 0 − h_s would give +0.0 and
// fail.
TEST(Calculate, NoHeightBelowTheAxisIsMinusZero) {
    CalculationInputs in = hand_inputs();
    in.h_s = 0.0;
    const CalculationResult r = calculate(in);
    EXPECT_EQ(r.static_head, 0.0);
    EXPECT_TRUE(std::signbit(r.static_head));
}

TEST(Calculate, SeveralSegments) {
    CalculationInputs in = hand_inputs();
    in.nu = 1.0023;
    in.flow = 0.012;
    PipeSegment wide;
    wide.length = 25.0;
    wide.diameter = 150.0;
    wide.roughness = 0.1;
    wide.fittings = {{"foot_valve_strainer", 1}, {"elbow_90_smooth", 3}};
    PipeSegment narrow;
    narrow.length = 1.5;
    narrow.diameter = 80.0;
    narrow.roughness = 0.02;
    narrow.fittings = {{"sudden_contraction", 1}, {"gate_valve", 1}};
    narrow.zeta_extra = 0.25;
    in.segments = {wide, narrow};
    const CalculationResult r = calculate(in);

    ASSERT_EQ(r.segments.size(), 2u);
    const SegmentResult &last = r.segments[1];
    // Velocity, regime, λ and the other local figures at the top level describe the last segment,
    // the pump connection, while ζ and the losses are summed over the whole line.
    EXPECT_EQ(r.velocity, last.velocity);
    EXPECT_EQ(r.velocity_head, last.velocity_head);
    EXPECT_EQ(r.reynolds, last.reynolds);
    EXPECT_EQ(r.regime, last.regime);
    EXPECT_EQ(r.friction_factor, last.friction_factor);
    EXPECT_EQ(r.rel_roughness, last.rel_roughness);
    // The wide pipe gives 4.5 and the narrow one 0.5. The comparison is exact, so the coefficients
    // must be added in the order of segments and fittings.
    EXPECT_EQ(r.zeta_fittings, 3.0 + 1.5 + 0.3 + 0.2);
    EXPECT_EQ(r.zeta_extra, 0.25);
    EXPECT_DOUBLE_EQ(r.zeta_sum, 5.25);
    EXPECT_EQ(r.h_friction, r.segments[0].h_friction + last.h_friction);
    EXPECT_EQ(r.h_local, r.segments[0].h_local + last.h_local);
    EXPECT_EQ(r.h_loss, r.h_friction + r.h_local);
    // The brackets matter: the comparison is exact, and another order of the same additions may
    // differ in the last bit.
    EXPECT_EQ(r.npsh_a, (r.pressure_head + r.static_head) - r.h_loss);
    // Each segment's local losses use its own velocity.
    EXPECT_EQ(r.segments[0].h_local, 4.5 * r.segments[0].velocity_head);
    // The same flow through 80 mm instead of 150 mm runs (150/80)² ≈ 3.5 times faster, about 2.39
    // against 0.68 m/s, so using one velocity for both pipes would show up clearly.
    EXPECT_GT(last.velocity, r.segments[0].velocity);
    EXPECT_EQ(r.segments[0].diameter, 150.0);
    EXPECT_EQ(r.segments[0].roughness, 0.1);
    EXPECT_EQ(last.length, 1.5);
    EXPECT_EQ(r.flow_m3s, 0.012);
}

TEST(Calculate, PartialRecordGivesTheSameResultAsTheStruct) {
    // The record is flat: length and fittings stand at the top level, with no list of segments.
    // complete_inputs has to make one segment of them and fill in everything left out, such as
    // case, height and diameter.
    const json::Object partial{{"fluid_kind", "custom"},
                               {"rho", 1000},
                               {"nu", 100},
                               {"p_v", 2},
                               {"altitude", 0},
                               {"flow", 0.005},
                               {"flow_unit", "m3/s"},
                               {"length", 12},
                               {"fittings", json::Object{{"gate_valve", 1}}}};
    CalculationInputs in = hand_inputs();
    in.flow = 0.005;
    // A default segment replaces the hand-made pipe, so that diameter and roughness match what the
    // completed record receives.
    in.segments = {PipeSegment{}};
    in.segments[0].length = 12.0;
    in.segments[0].fittings = {{"gate_valve", 1}};
    const CalculationResult a = calculate(complete_inputs(partial));
    const CalculationResult b = calculate(in);
    EXPECT_EQ(a.npsh_a, b.npsh_a);
    EXPECT_EQ(a.h_loss, b.h_loss);
    EXPECT_EQ(a.segments.size(), 1u);
}

TEST(Calculate, ComputedLiquids) {
    // Water at 20 °C from the table: the defaults of a new project.
    const CalculationResult r = calculate(default_inputs());
    EXPECT_EQ(r.case_, "A");
    EXPECT_EQ(r.fluid_kind, "water");
    EXPECT_EQ(r.npsh_r_source, "manual");
    EXPECT_EQ(r.npsh_r, 0.0);
    // An NPSHr of 0 counts as not given, so there is no reserve and the status is "unknown"
    // although NPSHa is positive.
    EXPECT_FALSE(r.reserve.has_value());
    EXPECT_EQ(r.status, "unknown");
    EXPECT_GT(r.npsh_a, 0.0);
    EXPECT_NEAR(r.rho, 998.2, 0.1);
    EXPECT_NEAR(r.p_v, 2.34, 0.01);

    CalculationInputs in = default_inputs();
    in.fluid_kind = "water_iapws";
    const CalculationResult iapws = calculate(in);
    EXPECT_EQ(iapws.fluid_kind, "water_iapws");
    // The two sources of water properties need to agree only to within a centimetre of head, not
    // bit for bit.
    EXPECT_NEAR(iapws.npsh_a, r.npsh_a, 0.01);

    // Sea water is denser: the same pressures give less head.
    in.fluid_kind = "seawater";
    // Only the kind of liquid differs from the first calculation, so the lower NPSHa comes from
    // the liquid's properties alone.
    const CalculationResult sea = calculate(in);
    EXPECT_EQ(sea.fluid_kind, "seawater");
    EXPECT_GT(sea.rho, 1020.0);
    EXPECT_LT(sea.npsh_a, r.npsh_a);
}

} // namespace
} // namespace kavitar::core
