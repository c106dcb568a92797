/*
 * Corrects a pure-water value for salt: density adds a term, viscosity multiplies by a factor, and
 * vapour pressure divides the value passed in. At s = 0 each gives the pure-water value. Ranges
 * are left to the caller.
 */
#include "core/seawater.h"

namespace kavitar::core::seawater {

double density(double t, double s) {
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    const double pure = 999.92293295 + 2.0341179217e-2 * t - 6.1624591598e-3 * t2 + 2.2614664708e-5 * t3 -
                        4.6570659168e-8 * t4;
    const double salt = 802.00240891 - 2.0005183488 * t + 1.6771024982e-2 * t2 - 3.0600536746e-5 * t3 -
                        1.6132224742e-5 * s * t2;
    return pure + s * salt;
}

double viscosity(double t, double s) {
    const double tt = t + 64.99262005;
    const double pure = 4.2844324477e-5 + 1.0 / (0.15700386464 * tt * tt - 91.296496657);
    const double a = 1.540913604 + 1.9981117208e-2 * t - 9.5203865864e-5 * t * t;
    const double b = 7.9739318223 - 7.5614568881e-2 * t + 4.7237011074e-4 * t * t;
    return pure * (1.0 + a * s + b * s * s);
}

double vapour_pressure(double p_w, double s) {
    const double s_g = 1000.0 * s; // g/kg
    // At s = 0.035, s_g is 35 and the divisor is 1 + 0.57357 * 35 / 965, about 1.0208.
    return p_w / (1.0 + 0.57357 * s_g / (1000.0 - s_g));
}

} // namespace kavitar::core::seawater
