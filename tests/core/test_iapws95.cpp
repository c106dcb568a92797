// Water by IAPWS-95 and its viscosity by IAPWS 2008, against the check values published with the
// formulations.
#include "core/iapws95.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace kavitar::core::iapws95;

::testing::AssertionResult near_relative(double actual, double expected, double tolerance) {
    const double rel = std::abs(actual / expected - 1.0);
    // A NaN result makes this comparison false and so counts as a failure. The expected value must
    // not be zero, as it is the divisor.
    if (rel <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "actual " << actual << ", expected " << expected << ", relative deviation " << rel;
}

TEST(Iapws95Residual, MatchesTheReleaseCheckValuesInAndNearTheCriticalRegion) {
    struct Case {
        const char *name;
        double temperature, rho;
        double phi, phi_d, phi_dd;
    };
    const Case cases[] = {
        {"compressed liquid 500 K", 500.0, 838.025, -0.342693206e1, -0.364366650, 0.856063701},
        {"near critical 647 K", 647.0, 358.0, -0.121202657e1, -0.714012024, 0.475730696},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // residual takes reduced quantities: density over the critical density, and critical
        // temperature over temperature. The second ratio is inverted, so it exceeds 1 below the
        // critical point.
        const Residual r = residual(c.rho / RHO_C, T_C / c.temperature);
        // The published values carry nine significant digits.
        EXPECT_TRUE(near_relative(r.phi, c.phi, 5e-9));
        EXPECT_TRUE(near_relative(r.phi_d, c.phi_d, 5e-9));
        EXPECT_TRUE(near_relative(r.phi_dd, c.phi_dd, 5e-9));
    }
}

TEST(Iapws95Saturation, MatchesTheReleaseCheckValues) {
    struct Case {
        double temperature;
        double pressure, rho_liquid, rho_vapour;
    };
    const Case cases[] = {
        {275.0, 0.698451167e3, 999.887406, 0.550664919e-2},
        {450.0, 0.932203564e6, 890.341250, 4.81200360},
        {625.0, 16.9082693e6, 567.090385, 118.290280},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.temperature);
        const Saturation s = saturation(c.temperature);
        EXPECT_EQ(s.temperature, c.temperature);
        // Nine published digits can be off by up to 5e-9 in relative terms, which 1e-8 covers.
        EXPECT_TRUE(near_relative(s.pressure, c.pressure, 1e-8));
        EXPECT_TRUE(near_relative(s.rho_liquid, c.rho_liquid, 1e-8));
        EXPECT_TRUE(near_relative(s.rho_vapour, c.rho_vapour, 1e-8));
    }
}

// Both phases must have equal pressure and equal Gibbs energy at every temperature the program uses: the
// table's 0 °C row just below the triple point, the whole span of IAPWS-95 water up to 370 °C, and a margin
// towards the critical point.
TEST(Iapws95Saturation, ConvergesToBothEquilibriumConditionsOverTheWholeLiquidRange) {
    // Zero and infinity let the first step pass both monotonicity checks without a special case.
    double previous_pressure = 0.0;
    double previous_rho = std::numeric_limits<double>::infinity();
    // 3729 temperatures from 273.15 K to 645.95 K, each computed from the index so that rounding
    // does not build up over the steps.
    for (int i = 0; i <= 3728; ++i) {
        const double temperature = 273.15 + 0.1 * i;
        SCOPED_TRACE(temperature);
        Saturation s;
        // ASSERT ends the test here, because the checks below would otherwise read a state that
        // was never solved.
        ASSERT_NO_THROW(s = saturation(temperature));
        const double tau = T_C / temperature;
        const double dl = s.rho_liquid / RHO_C;
        const double dv = s.rho_vapour / RHO_C;
        const Residual l = residual(dl, tau);
        const Residual v = residual(dv, tau);
        // The liquid gets a far looser bound than the vapour. Cold water is almost incompressible
        // and its saturation pressure is small, so rounding in the last bits of the density shifts
        // the computed pressure noticeably.
        EXPECT_TRUE(near_relative(pressure(s.rho_liquid, temperature), s.pressure, 2e-7));
        EXPECT_TRUE(near_relative(pressure(s.rho_vapour, temperature), s.pressure, 1e-12));
        // Equal Gibbs energy, divided by RT. The ideal-gas terms that depend on temperature alone
        // are the same in both phases and cancel, leaving only the logarithm of the reduced
        // density beside the residual part.
        EXPECT_NEAR(dl * l.phi_d + l.phi + std::log(dl), dv * v.phi_d + v.phi + std::log(dv), 1e-11);
        EXPECT_GT(s.pressure, previous_pressure);
        if (temperature > 277.15) { // above the density maximum near 4 °C
            EXPECT_LT(s.rho_liquid, previous_rho);
        }
        // Updated below 277.15 K too, so the first density comparison above that limit already has
        // a predecessor.
        previous_pressure = s.pressure;
        previous_rho = s.rho_liquid;
    }
    // 643.15 K is 370 °C; 646.0 K lies just past the last step of the loop. Only convergence is
    // required here.
    for (double temperature : {643.05, 643.15, 646.0}) {
        SCOPED_TRACE(temperature);
        EXPECT_NO_THROW(saturation(temperature));
    }
}

TEST(Iapws95Saturation, MatchesAnIndependentImplementationForSaturatedLiquid) {
    struct Case {
        double celsius;
        double pressure, rho_liquid, viscosity;
    };
    // python3-iapws (its viscosity for 20 °C only: it adds the critical enhancement).
    const Case cases[] = {
        {20.0, 2339.318183333823, 998.161801343244, 0.0010016266597375502},
        {100.0, 101417.99665987356, 958.3490516049192, 0.0},
        {120.0, 198674.4204795735, 943.1066174303144, 0.0},
        {0.1, 615.6665485684008, 999.7985639723775, 0.0},
        {370.0, 21043563.147460025, 451.4256474766811, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.celsius);
        const double temperature = c.celsius + 273.15;
        const Saturation s = saturation(temperature);
        EXPECT_TRUE(near_relative(s.pressure, c.pressure, 1e-9));
        EXPECT_TRUE(near_relative(s.rho_liquid, c.rho_liquid, 1e-9));
        // Zero marks a row without a reference viscosity.
        if (c.viscosity > 0.0) {
            EXPECT_TRUE(near_relative(viscosity(s.rho_liquid, temperature), c.viscosity, 1e-9));
        }
    }
}

TEST(Iapws95Saturation, RefusesTemperaturesWithoutALiquidPhase) {
    struct Case {
        const char *name;
        double temperature;
    };
    // The critical temperature itself is refused, since liquid and vapour no longer differ there.
    // NaN needs its own row because it fails every ordering comparison and could slip past a plain
    // range check.
    const Case cases[] = {
        {"ice", 250.0},
        {"critical point", T_C},
        {"supercritical", 700.0},
        {"NaN", std::nan("")},
        {"infinite", std::numeric_limits<double>::infinity()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            saturation(c.temperature);
            ADD_FAILURE() << "no error";
        } catch (const SolveError &e) {
            // The text is checked as well as the type, so a SolveError raised for another reason,
            // such as an iteration that did not converge, does not pass.
            EXPECT_NE(std::string(e.what()).find("no saturated water"), std::string::npos) << e.what();
        }
    }
}

TEST(Iapws2008Viscosity, MatchesTheReleaseCheckValues) {
    struct Case {
        double temperature, rho;
        double micro_pa_s;
    };
    const Case cases[] = {
        {298.15, 998.0, 889.735100}, {298.15, 1200.0, 1437.649467}, {373.15, 1000.0, 307.883622},
        {433.15, 1.0, 14.538324},    {433.15, 1000.0, 217.685358},  {873.15, 600.0, 77.430195},
        {1173.15, 400.0, 64.154608},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.temperature << " K, " << c.rho << " kg/m³");
        // Converts Pa·s to µPa·s. The reference values have six decimals, so the bound is just
        // over half a unit in the last one.
        EXPECT_NEAR(viscosity(c.rho, c.temperature) * 1e6, c.micro_pa_s, 6e-7);
    }
}

} // namespace
