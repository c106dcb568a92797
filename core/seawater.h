#pragma once
// Sea water by the correlations of Sharqawy, Lienhard and Zubair (2010): density and dynamic viscosity
// of the liquid at atmospheric pressure (neither depends on pressure in this model) and the vapour
// pressure lowered from that of pure water by Raoult's law. Temperature t in °C, salinity S as salt mass
// fraction in kg/kg.
namespace kavitar::core::seawater {

inline constexpr double T_MIN = 0.0;   // °C, validity of the correlations
inline constexpr double T_MAX = 180.0; // °C
inline constexpr double S_MAX = 0.15;  // kg/kg, the tighter of the density (0.16) and viscosity (0.15) fits

double density(double t, double s);   // kg/m³
double viscosity(double t, double s); // Pa·s

// Vapour pressure of sea water over that of pure water p_w at the same temperature (same unit as p_w).
double vapour_pressure(double p_w, double s);

} // namespace kavitar::core::seawater
