// Sea water by Sharqawy, Lienhard and Zubair (2010), against the values published with the correlations.
#include "core/seawater.h"

#include <gtest/gtest.h>

namespace {

using namespace kavitar::core;

TEST(Seawater, MatchesThePublishedValuesAtOceanSalinity) {
    struct Case {
        double t;
        double rho, mu;
    };
    const Case cases[] = {
        {20.0, 1024.934, 1.07661e-3},
        {40.0, 1018.345, 0.70736e-3},
        {80.0, 997.459, 0.38797e-3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(seawater::density(c.t, 0.035), c.rho, 0.0005);
        EXPECT_NEAR(seawater::viscosity(c.t, 0.035), c.mu, 0.000005e-3);
    }
}

TEST(Seawater, PureWaterLimitLiesCloseToIapws95) {
    // Saturated liquid water by IAPWS-95 and IAPWS 2008; the fits agree to about a part in 10⁴ (density)
    // and a few in 10³ (viscosity).
    struct Case {
        double t;
        double rho, mu;
    };
    const Case cases[] = {
        {20.0, 998.1618, 1.001627e-3},
        {100.0, 958.3491, 0.2815820e-3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(seawater::density(c.t, 0.0) / c.rho, 1.0, 2e-4);
        EXPECT_NEAR(seawater::viscosity(c.t, 0.0) / c.mu, 1.0, 5e-3);
    }
}

TEST(Seawater, SaltLowersTheVapourPressureByRaoultsLaw) {
    EXPECT_EQ(seawater::vapour_pressure(2339.318, 0.0), 2339.318);
    EXPECT_NEAR(seawater::vapour_pressure(2339.318, 0.035), 2339.318 / (1.0 + 0.57357 * 35.0 / 965.0), 1e-9);
    EXPECT_NEAR(seawater::vapour_pressure(1000.0, 0.120), 1000.0 / (1.0 + 0.57357 * 120.0 / 880.0), 1e-9);
    EXPECT_LT(seawater::vapour_pressure(1000.0, 0.120), seawater::vapour_pressure(1000.0, 0.035));
}

} // namespace
