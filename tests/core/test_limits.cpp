// The installation limits: the static height, tank pressure and temperature at which NPSHa equals
// NPSHr + margin, their statuses, and the temperature grid and search behind the temperature limit.
#include "core/errors.h"
#include "core/fluid.h"
#include "core/limits.h"
#include "core/npsh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kavitar::core {
namespace {

// Stands for a temperature at which the excess cannot be computed.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A custom liquid (cold water) through 10 m of 100 mm pipe at 10 m³/h, NPSHr 2 m and 0.5 m reserve.
CalculationInputs base_inputs(const std::string &case_code, const std::string &kind = "custom") {
    // Pipe, flow and liquid data come from the defaults; what is set here makes the required value
    // 2.0 + 0.5 = 2.5 m unless a test changes it.
    CalculationInputs in = default_inputs();
    in.case_ = case_code;
    in.fluid_kind = kind;
    in.npsh_r = 2.0;
    in.margin = 0.5;
    return in;
}

// Checks the limits by putting them back: each one found is entered as the input it limits, the
// full calculation is run again, and NPSHa must come out equal to the required value.
TEST(Limits, NpshaAtEachLimitEqualsTheRequiredValue) {
    struct Case {
        const char *name;
        std::string code;
        double h_s;
        double p_e;
        double npsh_r; // puts both limits on the side of the axis the case describes
        const char *h_s_kind;
    };
    const Case cases[] = {
        {"open tank, level below the axis", "A", 3.0, 0.0, 5.0, "max_lift"},
        {"open tank, level above the axis", "B", 3.0, 0.0, 12.0, "min_head"},
        {"closed tank under vacuum, level below", "C", 1.0, -40.0, 3.0, "max_lift"},
        {"closed tank under pressure, level above", "D", 0.5, 50.0, 16.0, "min_head"},
    };
    for (const Case &c : cases) {
        CalculationInputs in = base_inputs(c.code);
        in.h_s = c.h_s;
        in.p_e = c.p_e;
        in.npsh_r = c.npsh_r;
        const LimitValues lim = limits(in);
        ASSERT_TRUE(lim.available) << c.name;
        // Compared exactly, which works because these values and 0.5 have exact binary forms, for
        // example 12.0 + 0.5 = 12.5.
        EXPECT_EQ(lim.required, c.npsh_r + 0.5) << c.name;
        EXPECT_EQ(lim.h_s_kind, c.h_s_kind) << c.name;
        // z_min is the signed height of the level above the axis, and h_s_limit the same distance
        // counted in the direction of the case: a lift of 3 m is a z_min of -3 m.
        EXPECT_EQ(lim.h_s_limit, lim.h_s_kind == "max_lift" ? -lim.z_min : lim.z_min) << c.name;

        // The case code gives the side of the axis and h_s the distance, so the limit can go back
        // in as h_s only when it is not negative.
        ASSERT_GE(lim.h_s_limit, 0.0) << c.name;
        CalculationInputs at_height = in;
        at_height.h_s = lim.h_s_limit;
        // With the losses unchanged, NPSHa follows the static height linearly, so the tolerance
        // has to cover rounding and no search error.
        EXPECT_NEAR(calculate(at_height).npsh_a, lim.required, 1e-12) << c.name;

        // A limit on the gas pressure exists for the closed tanks, C and D; for an open tank the
        // status says so and the value stays empty.
        if (in.case_ == "C" || in.case_ == "D") {
            EXPECT_EQ(lim.p_e_status, "ok") << c.name;
            CalculationInputs at_pressure = in;
            at_pressure.p_e = lim.p_e_min.value();
            EXPECT_NEAR(calculate(at_pressure).npsh_a, lim.required, 1e-12) << c.name;
        } else {
            EXPECT_EQ(lim.p_e_status, "open_tank") << c.name;
            EXPECT_FALSE(lim.p_e_min) << c.name;
        }
        EXPECT_EQ(lim.t_status, "not_water") << c.name;
        EXPECT_FALSE(lim.t_max) << c.name;
    }
}

// The kind follows the case code and not the sign of the result: case A keeps "max_lift" and case
// B "min_head" even when the limit lies on the far side of the axis.
TEST(Limits, LimitOnTheOtherSideOfThePumpAxisIsNegative) {
    // The required value exceeds NPSHa at the axis: in case A the level must stand above it.
    CalculationInputs lift = base_inputs("A");
    lift.npsh_r = 12.0;
    const LimitValues a = limits(lift);
    EXPECT_EQ(a.h_s_kind, "max_lift");
    EXPECT_LT(a.h_s_limit, 0.0);
    // In case B with a low requirement a suction lift would do.
    CalculationInputs head = base_inputs("B");
    head.npsh_r = 1.0;
    const LimitValues b = limits(head);
    EXPECT_EQ(b.h_s_kind, "min_head");
    EXPECT_LT(b.h_s_limit, 0.0);
}

TEST(Limits, WithoutNpshrOnlyTheRequiredValueIsGiven) {
    CalculationInputs no_value = base_inputs("C", "water");
    // A required NPSH of zero counts as not given.
    no_value.npsh_r = 0.0;
    CalculationInputs flow_off_curve = base_inputs("A", "water");
    // The curve is not extended below its first point, so here too no required NPSH is known.
    flow_off_curve.npsh_r_curve = {{20.0, 2.0}, {40.0, 3.0}}; // the operating flow 10 lies below the curve
    for (const CalculationInputs &in : {no_value, flow_off_curve}) {
        const LimitValues lim = limits(in);
        // The whole structure is compared, so every field other than required must still have its
        // default; required itself is the margin alone, 0.5.
        LimitValues expected;
        expected.available = false;
        expected.required = 0.5;
        EXPECT_EQ(lim, expected);
    }
}

TEST(Limits, TankPressureThatAnyVacuumSatisfies) {
    // 20 m of liquid above the axis give far more than the 2.5 m needed, even with no gas pressure.
    CalculationInputs in = base_inputs("D");
    in.h_s = 20.0;
    const LimitValues lim = limits(in);
    EXPECT_EQ(lim.p_e_status, "any_vacuum");
    const CalculationResult base = calculate(in);
    ASSERT_TRUE(lim.p_e_min);
    // The pressure is relative to the atmosphere, so a limit below -p_atm would mean a negative
    // absolute pressure. The status says that any vacuum will do, yet the computed number is still
    // returned.
    EXPECT_LT(*lim.p_e_min, -base.p_atm);
}

TEST(Limits, TemperatureLimitOfTheComputedLiquids) {
    for (const char *kind : {"water", "water_iapws", "seawater"}) {
        const CalculationInputs in = base_inputs("A", kind);
        const LimitValues lim = limits(in);
        ASSERT_EQ(lim.t_status, "ok") << kind;
        const double t = lim.t_max.value();
        // Repeats the complete calculation at another temperature on a copy of the inputs, so
        // vapour pressure, density and losses all follow the temperature.
        const auto excess = [&](double temperature) {
            CalculationInputs at = in;
            at.temperature = temperature;
            return calculate(at).npsh_a - lim.required;
        };
        // NPSHa falls by well under a metre per degree here, so 1e-6 °C is far below 1e-5 m.
        EXPECT_NEAR(excess(t), 0.0, 1e-5) << kind;
        // The two signs show that the limit is a downward crossing: a thousandth of a degree
        // colder still satisfies the requirement and a thousandth warmer no longer does.
        EXPECT_GT(excess(t - 1e-3), 0.0) << kind;
        EXPECT_LT(excess(t + 1e-3), 0.0) << kind;
        EXPECT_GT(t, 60.0) << kind;
        EXPECT_LT(t, 100.0) << kind;
    }
}

TEST(Limits, TemperatureLimitOfStillWaterAgreesWithAnIndependentIapwsSolution) {
    // Without flow NPSHa is (p_atm − p_v(T)) / (ρ(T)·g) − H_s; at sea level, H_s 3 m and 2.5 m required, an
    // independent IAPWS-95 evaluation puts the limit at 80.7828711 °C.
    CalculationInputs in = base_inputs("A", "water_iapws");
    in.altitude = 0.0;
    // Zero flow removes the pipe losses and the velocity head, which leaves the formula above.
    in.flow = 0.0;
    const LimitValues lim = limits(in);
    ASSERT_EQ(lim.t_status, "ok");
    EXPECT_NEAR(lim.t_max.value(), 80.7828711176, 1e-6);
}

TEST(Limits, TemperatureStatusAtTheEndsOfTheRange) {
    struct Case {
        const char *name;
        std::string kind;
        std::string code;
        double p_e;
        double npsh_r;
        const char *t_status;
        double t_max;
    };
    // When there is no crossing to find, t_max is the end of the range that decided the status:
    // the lowest temperature for "none" and the highest for "above_range". Pressures are in kPa,
    // so 25000 is 250 bar.
    const Case cases[] = {
        {"IAPWS water fails already at the lowest temperature", "water_iapws", "A", 0.0, 12.0, "none", 0.1},
        {"sea water fails already at the lowest temperature", "seawater", "A", 0.0, 12.0, "none", 0.1},
        {"IAPWS water under 250 bar holds to the top of its range", "water_iapws", "D", 25000.0, 1.0,
         "above_range", 370.0},
        {"sea water under 5 bar holds to the top of its range", "seawater", "D", 500.0, 1.0, "above_range",
         120.0},
    };
    for (const Case &c : cases) {
        CalculationInputs in = base_inputs(c.code, c.kind);
        in.p_e = c.p_e;
        in.npsh_r = c.npsh_r;
        const LimitValues lim = limits(in);
        EXPECT_EQ(lim.t_status, c.t_status) << c.name;
        // Exact comparison: the ends of the range must come back as they are, without a refinement
        // step.
        EXPECT_EQ(lim.t_max, c.t_max) << c.name;
    }
}

// limits passes on the error of the underlying calculation instead of turning it into a status, so
// a caller sees the same key from both.
TEST(Limits, BadInputsFailWithTheCalculationsKey) {
    CalculationInputs in = base_inputs("A", "water_iapws");
    in.flow = -1.0;
    try {
        limits(in);
        FAIL() << "no error";
    } catch (const InputError &e) {
        EXPECT_EQ(e.key(), "flow_negative");
    }
    in = base_inputs("E");
    // The case codes in use are A to D; any other is an input error.
    EXPECT_THROW(limits(in), InputError);
}

// The grid aims at steps of one degree: the width is rounded to a whole number of steps, with
// halves going to the even one, and there is one point more than steps. So 1.5 gives 2 steps and 3
// points, 2.5 also gives 2 and 3, but 3.5 gives 4 and 5. T_GRID_MAX caps the number of points, and
// a wide range then gets longer steps.
TEST(TemperatureGrid, PointCountRoundsHalvesToEven) {
    struct Case {
        const char *name;
        double low, high;
        std::size_t points;
    };
    const Case cases[] = {
        {"zero width", 20.0, 20.0, 1},
        {"under half a step", 0.0, 0.4, 1},
        {"half a step", 0.0, 0.5, 1},
        {"one and a half steps", 0.0, 1.5, 3},
        {"2.5 steps", 0.0, 2.5, 3},
        {"3.5 steps", 0.0, 3.5, 5},
        {"water table 0 to 120", 0.0, 120.0, 121},
        {"sea water", 0.1, 120.0, 121},
        {"IAPWS water, capped", 0.1, 370.0, T_GRID_MAX},
    };
    for (const Case &c : cases) {
        const std::vector<double> grid = temperature_grid(c.low, c.high);
        ASSERT_EQ(grid.size(), c.points) << c.name;
        EXPECT_EQ(grid.front(), c.low) << c.name;
        // A grid of one point holds the lower end alone, even where the upper end differs, as for
        // 0 to 0.4.
        if (c.points > 1) {
            EXPECT_EQ(grid.back(), c.high) << c.name;
        }
        for (std::size_t k = 1; k < grid.size(); ++k)
            EXPECT_LT(grid[k - 1], grid[k]) << c.name;
    }
    const std::vector<double> iapws = temperature_grid(0.1, 370.0);
    // The capped grid has 120 steps of 369.9 / 120 = 3.0825 degrees, so the second point is about
    // 3.1825. The equality is exact, so the expression must keep this order of operations.
    EXPECT_EQ(iapws[1], 1.0 * ((370.0 - 0.1) / 120.0) + 0.1);
    EXPECT_EQ(temperature_grid(0.0, 120.0)[37], 37.0);
}

TEST(TemperatureLimitSearch, StatusAndLimitFromTheExcessOnTheGrid) {
    const std::vector<double> grid = temperature_grid(0.0, 100.0);
    struct Case {
        const char *name;
        std::function<double(double)> excess;
        const char *t_status;
        double t_max;
        double tolerance;
    };
    // An excess of zero still holds, and a missing value counts as failing. The limit is refined
    // when the first failing point has a number: 42 holds and 43 fails, which leads to 42.5. If
    // that point has none, as at 57, or a value is missing during the refinement, as between 70.2
    // and 70.9, the last grid point that held is returned: 56 and 70.
    const Case cases[] = {
        {"falls through zero between grid points", [](double t) { return 42.5 - t; }, "ok", 42.5, 1e-6},
        {"falls through zero on a grid point", [](double t) { return 40.0 - t; }, "ok", 40.0, 0.0},
        {"fails at the lowest temperature", [](double t) { return -1.0 - t; }, "none", 0.0, 0.0},
        {"holds everywhere", [](double) { return 0.0; }, "above_range", 100.0, 0.0},
        {"no value at the lowest temperature", [](double) { return NaN; }, "none", 0.0, 0.0},
        {"no value from 57 on", [](double t) { return t < 57.0 ? 1.0 : NaN; }, "ok", 56.0, 0.0},
        {"no value at one grid point amid holding ones", [](double t) { return t == 30.0 ? NaN : 1.0; }, "ok",
         29.0, 0.0},
        {"no value inside the bracket of the crossing",
         [](double t) { return t > 70.2 && t < 70.9 ? NaN : 70.5 - t; }, "ok", 70.0, 0.0},
        {"a dip between grid points is not seen",
         [](double t) { return std::fabs(t - 50.5) < 0.2 ? -1.0 : 1.0; }, "above_range", 100.0, 0.0},
    };
    for (const Case &c : cases) {
        const TemperatureLimit lim = temperature_limit(grid, c.excess);
        EXPECT_EQ(lim.t_status, c.t_status) << c.name;
        // A tolerance of 0.0 demands the exact grid value and so shows that no refinement moved
        // it.
        EXPECT_NEAR(lim.t_max, c.t_max, c.tolerance) << c.name;
    }
}

// Records each temperature asked for. The grid is walked to its end even though the excess is
// already negative at 4, and the refinement comes after it.
TEST(TemperatureLimitSearch, EvaluatesEveryGridPointOnceInOrder) {
    const std::vector<double> grid = temperature_grid(0.0, 10.0);
    std::vector<double> asked;
    const auto excess = [&](double t) {
        asked.push_back(t);
        return 3.3 - t;
    };
    const TemperatureLimit lim = temperature_limit(grid, excess);
    // Needed before the next line, which takes the first 11 entries; the further ones belong to
    // the refinement between 3, where the excess is 0.3, and 4, where it is -0.7.
    ASSERT_GT(asked.size(), grid.size());
    EXPECT_EQ(std::vector<double>(asked.begin(), asked.begin() + 11), grid);
    // The refinement stays strictly inside the bracket: its ends are known from the grid.
    for (std::size_t k = grid.size(); k < asked.size(); ++k) {
        EXPECT_GT(asked[k], 3.0);
        EXPECT_LT(asked[k], 4.0);
    }
    EXPECT_NEAR(lim.t_max, 3.3, 1e-6);
}

} // namespace
} // namespace kavitar::core
