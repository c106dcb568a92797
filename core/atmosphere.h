#pragma once
// The troposphere layer of the standard atmosphere (ISO 2533, US Standard Atmosphere 1976): absolute air
// pressure at the altitude of the installation site, and the physical constants of the model. G0 is the one
// value of gravity the whole calculation uses.
#include "core/array.h"

namespace kavitar::core {

inline constexpr double P0 = 101325.0;         // Pa, pressure at sea level
inline constexpr double T0 = 288.15;           // K, temperature at sea level
inline constexpr double L = 0.0065;            // K/m, temperature lapse rate
inline constexpr double G0 = 9.80665;          // m/s², standard gravity
inline constexpr double M = 0.0289644;         // kg/mol, molar mass of air
inline constexpr double R = 8.31432;           // J/(mol·K), the gas constant as the 1976 atmosphere fixes it
inline constexpr double ALTITUDE_MIN = -500.0; // m
inline constexpr double ALTITUDE_MAX = 11000.0; // m, top of the troposphere layer
// Exponent of the barometric formula, formed from the constants rather than written out:
// 5.255876113278518.
inline constexpr double EXPONENT = (G0 * M) / (R * L);

// Absolute pressure in Pa: P0 · (1 − L·h/T0)^EXPONENT. Throws InputError "altitude_range" (low, high) when
// any altitude lies outside [ALTITUDE_MIN, ALTITUDE_MAX]; a NaN altitude passes and gives NaN. The array form
// keeps the argument's shape (a sequence of one element stays an array) and checks every element before
// computing any.
double pressure_at_altitude(double altitude);
Array pressure_at_altitude(const Array &altitude);

} // namespace kavitar::core
