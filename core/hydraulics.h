#pragma once
// Hydraulics of one straight circular pipe, everything in SI (m³/s, m, m/s, m²/s): flow conversion from
// the project's unit, mean velocity, velocity head, Reynolds number, Darcy friction factor with the flow
// regime (64/Re when laminar, Colebrook–White by Newton's method above), Darcy–Weisbach friction loss.
//
// Every operation except flow_to_m3s and friction_factor has a number form and an array form. The array
// form broadcasts its operands (a number is a zero-dimensional array) and applies the very same scalar
// formula per element, so an element of an array result is bit-identical to the number form.
#include "core/array.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kavitar::core {

struct FlowUnit {
    std::string_view key;   // stored in calculation inputs and project files (plain ASCII)
    std::string_view label; // shown by the windows, the diagram and the report
    double factor = 1.0;    // flow in this unit × factor = flow in m³/s
};

// In the order the main window offers them; the keys are the admissible flow units of project files.
inline constexpr std::array<FlowUnit, 4> FLOW_UNITS{{
    {"m3/h", "m³/h", 1.0 / 3600.0},
    {"l/s", "l/s", 0.001},
    {"l/min", "l/min", 1.0 / 60000.0},
    {"m3/s", "m³/s", 1.0},
}};
inline constexpr std::array<std::string_view, 4> FLOW_UNIT_ORDER{"m3/h", "l/s", "l/min", "m3/s"};

// The table's entry of a key (exact, case-sensitive), or nullptr.
const FlowUnit *find_flow_unit(std::string_view key);

// Flow-regime keys; "none" marks an element without flow (Re zero, negative or NaN).
inline constexpr std::array<std::string_view, 4> REGIMES{"none", "laminar", "transitional", "turbulent"};

inline constexpr double RE_LAMINAR = 2300.0;   // laminar regime ends here
inline constexpr double RE_TURBULENT = 4000.0; // turbulent regime begins here

// flow × factor of the unit. Throws InputError "flow_unit_unknown" with the unit in quoted form.
double flow_to_m3s(double flow, std::string_view unit);

// flow / ((π·d²)/4)
double velocity(double flow_m3s, double diameter_m);
Array velocity(const Array &flow_m3s, const Array &diameter_m);

// v² / (2·G0)
double velocity_head(double v);
Array velocity_head(const Array &v);

// (v·d) / ν
double reynolds(double v, double diameter_m, double nu_m2s);
Array reynolds(const Array &v, const Array &diameter_m, const Array &nu_m2s);

// Colebrook–White friction factor for Re ≥ 2300 (callers never pass less). The array form runs one Newton
// loop over all elements with one joint stop test, so a value can differ in its last bits from the number
// form when other elements need more passes.
double colebrook(double re, double rel_roughness);
Array colebrook(const Array &re, const Array &rel_roughness);

// The joint Newton loop behind colebrook and friction_factors on the caller's storage: every element runs
// the same passes until all of them have converged together, and x (as long as re and rel_roughness)
// receives each element's λ. An element's bits depend on the set of elements it shares the loop with, never
// on their order.
void colebrook_joint(std::span<const double> re, std::span<const double> rel_roughness, std::span<double> x);

// The regime key (one of REGIMES) of one Reynolds number.
const char *regime_key(double re);

struct FrictionFactors {
    Array lam;       // Darcy friction factor λ; 0.0 where there is no flow
    KeyArray regime; // one of REGIMES per element
};

// λ and regime per element, in the broadcast shape of at least one dimension (numbers give arrays of one
// element). Every element with Re ≥ 2300 goes into one joint colebrook call, in row-major order.
FrictionFactors friction_factors(const Array &re, const Array &rel_roughness);

// λ and regime key of one Reynolds number.
std::pair<double, std::string> friction_factor(double re, double rel_roughness);

// (λ·(length/d)) · velocity_head(v)
double friction_loss(double lam, double length_m, double diameter_m, double v);
Array friction_loss(const Array &lam, const Array &length_m, const Array &diameter_m, const Array &v);

} // namespace kavitar::core
