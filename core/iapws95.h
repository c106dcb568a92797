#pragma once
// Ordinary water by the IAPWS-95 Helmholtz equation of state (saturated states solved from the full
// equation) and its dynamic viscosity by the IAPWS 2008 formulation for industrial use (no critical
// enhancement). All quantities SI: K, Pa, kg/m³, Pa·s.
#include <stdexcept>

namespace kavitar::core::iapws95 {

inline constexpr double T_C = 647.096;     // critical temperature, K
inline constexpr double RHO_C = 322.0;     // critical density, kg/m³
inline constexpr double P_C = 22.064e6;    // critical pressure, Pa
inline constexpr double R = 461.51805;     // specific gas constant, J/(kg·K)
inline constexpr double T_TRIPLE = 273.16; // triple-point temperature, K

// A state the equation cannot deliver (temperature out of its reach, a saturation solve that does not
// converge, a non-finite value): what() says which and why.
class SolveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The residual part of the dimensionless Helmholtz energy and its first two derivatives in the reduced
// density delta = rho/RHO_C, at the inverse reduced temperature tau = T_C/T.
struct Residual {
    double phi = 0.0;
    double phi_d = 0.0;
    double phi_dd = 0.0;
};
Residual residual(double delta, double tau);

// Pressure of the single-phase state (rho, T).
double pressure(double rho, double temperature);

// The two coexisting phases at the temperature T (Maxwell criterion: equal pressure and equal Gibbs energy).
struct Saturation {
    double temperature = 0.0; // K
    double pressure = 0.0;    // Pa
    double rho_liquid = 0.0;  // kg/m³
    double rho_vapour = 0.0;  // kg/m³
};

// Solves the saturation state at T. Works from 0.01 K below the triple point (the table's 0 °C row) up to
// one kelvin below the critical point; throws SolveError outside that or when the solve fails.
Saturation saturation(double temperature);

// Dynamic viscosity (Pa·s) at density rho and temperature T, IAPWS 2008 with the critical enhancement 1.
double viscosity(double rho, double temperature);

} // namespace kavitar::core::iapws95
