/*
 * Computes air pressure from altitude; the scalar and array forms share one range check and one
 * formula.
 */
#include "core/atmosphere.h"

#include "core/errors.h"

#include <cmath>

namespace kavitar::core {

namespace {

bool out_of_range(double h) {
    // Both comparisons are false for NaN, so it counts as in range.
    return h < ALTITUDE_MIN || h > ALTITUDE_MAX;
}

[[noreturn]] void throw_range() {
    throw InputError{"altitude_range", {{"low", ALTITUDE_MIN}, {"high", ALTITUDE_MAX}}};
}

double barometric(double h) {
    // Within the range the base stays positive: at 11000 m it is 1 − 71.5/288.15 ≈ 0.752.
    return P0 * std::pow(1.0 - L * h / T0, EXPONENT);
}

} // namespace

double pressure_at_altitude(double altitude) {
    if (out_of_range(altitude))
        throw_range();
    return barometric(altitude);
}

Array pressure_at_altitude(const Array &altitude) {
    if (any_of(altitude, out_of_range))
        throw_range();
    return map(altitude, barometric);
}

} // namespace kavitar::core
