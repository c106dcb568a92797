/*
 * Answers one property request: two named inputs go into slots, the fluid name picks the
 * pure-water or the sea-water branch, and that branch checks its inputs and evaluates the
 * correlations. Pure water and the vapour pressure of sea water share one saturation solve, kept
 * per thread between calls; sea-water density and viscosity do without it. Inputs are checked for
 * presence before they are dereferenced, and the temperature for finiteness before it reaches the
 * solver. Solver errors and non-finite results leave as PropsError.
 */
#include "core/props.h"

#include "core/iapws95.h"
#include "core/seawater.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace kavitar::core {

namespace {

constexpr double T_ZERO_CELSIUS = 273.15;
constexpr std::string_view WATER = "Water";
constexpr std::string_view SEAWATER_PREFIX = "INCOMP::MITSW[";

// Six significant digits, used for messages; the longest such text is far below 32 characters, so
// the conversion result needs no error check.
std::string number_text(double value) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    return std::string(buf, res.ptr);
}

// A calculation asks for density, viscosity and vapour pressure at one temperature in a row; the
// saturation solve behind all three is done once. The memo returns exactly what a new solve would.
const iapws95::Saturation &saturation(double temperature) {
    // One memo per thread needs no lock. The returned reference holds until the same thread asks
    // for another temperature, so callers read it at once.
    thread_local std::optional<iapws95::Saturation> last;
    if (!last || last->temperature != temperature) {
        // Emptied first, so a solve that throws leaves no memo behind and the next call solves
        // again.
        last.reset();
        last = iapws95::saturation(temperature);
    }
    return *last;
}

// The salt mass fraction of a sea-water fluid name, or no value when the name is not one.
std::optional<double> seawater_fraction(std::string_view fluid) {
    // The prefix ends in '[', so the closing ']' is a separate character and the length below
    // cannot underflow. For "INCOMP::MITSW[0.035]", 20 characters long, the text starts at 14 and
    // has 20 - 14 - 1 = 5 characters: "0.035".
    if (!fluid.starts_with(SEAWATER_PREFIX) || !fluid.ends_with("]"))
        return std::nullopt;
    const std::string_view text =
        fluid.substr(SEAWATER_PREFIX.size(), fluid.size() - SEAWATER_PREFIX.size() - 1);
    double value = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "0.035x" parses up to the x and is refused.
    if (text.empty() || res.ec != std::errc{} || res.ptr != text.data() + text.size())
        throw PropsError("the salt mass fraction of the fluid " + std::string(fluid) + " is not a number");
    // Negated so that a NaN, which from_chars can read from "nan", is refused as well.
    if (!(value >= 0.0 && value <= seawater::S_MAX))
        throw PropsError("the salt mass fraction " + number_text(value) + " kg/kg of the fluid " +
                         std::string(fluid) + " lies outside the sea-water model (0 to " +
                         number_text(seawater::S_MAX) + " kg/kg)");
    return value;
}

// An unset slot differs from a zero, which matters because Q = 0 is the one quality accepted.
struct Inputs {
    std::optional<double> T;
    std::optional<double> Q;
    std::optional<double> P;
};

void take_input(Inputs &in, std::string_view name, double value) {
    std::optional<double> *slot = name == "T" ? &in.T : name == "Q" ? &in.Q : name == "P" ? &in.P : nullptr;
    if (slot == nullptr)
        throw PropsError("the property model takes no input named '" + std::string(name) + "'");
    if (slot->has_value())
        throw PropsError("the input '" + std::string(name) + "' is given twice");
    *slot = value;
}

void require_saturated_liquid(const Inputs &in, std::string_view output, std::string_view fluid) {
    if (!in.T || !in.Q)
        throw PropsError("the output '" + std::string(output) + "' of " + std::string(fluid) +
                         " needs the inputs T and Q");
    if (*in.Q != 0.0)
        throw PropsError("only saturated liquid (Q = 0) is available, not Q = " + number_text(*in.Q));
}

double water(std::string_view output, const Inputs &in) {
    if (output != "D" && output != "V" && output != "P")
        throw PropsError("the output '" + std::string(output) + "' is not available for Water");
    require_saturated_liquid(in, output, WATER);
    const iapws95::Saturation &sat = saturation(*in.T);
    if (output == "D")
        return sat.rho_liquid;
    if (output == "V")
        return iapws95::viscosity(sat.rho_liquid, sat.temperature);
    return sat.pressure;
}

double seawater_props(std::string_view output, const Inputs &in, double fraction, std::string_view fluid) {
    // Dereferences T, so it may run only once T is known to be set. It returns °C: 293.15 K gives
    // 20.
    const auto check_temperature = [&] {
        const double t = *in.T - T_ZERO_CELSIUS;
        if (!(t >= seawater::T_MIN && t <= seawater::T_MAX))
            throw PropsError("the temperature " + number_text(*in.T) +
                             " K lies outside the sea-water model (" +
                             number_text(seawater::T_MIN + T_ZERO_CELSIUS) + " to " +
                             number_text(seawater::T_MAX + T_ZERO_CELSIUS) + " K)");
        return t;
    };
    if (output == "P") {
        require_saturated_liquid(in, output, fluid);
        check_temperature();
        return seawater::vapour_pressure(saturation(*in.T).pressure, fraction);
    }
    if (output != "D" && output != "V")
        throw PropsError("the output '" + std::string(output) + "' is not available for " +
                         std::string(fluid));
    if (!in.T || !in.P)
        throw PropsError("the output '" + std::string(output) + "' of " + std::string(fluid) +
                         " needs the inputs T and P");
    const double t = check_temperature();
    // The pressure must be given and plausible, but neither correlation takes it.
    if (!(*in.P > 0.0 && std::isfinite(*in.P)))
        throw PropsError("the pressure " + number_text(*in.P) + " Pa is no state of a liquid");
    return output == "D" ? seawater::density(t, fraction) : seawater::viscosity(t, fraction);
}

} // namespace

double props_si(std::string_view output, std::string_view name1, double value1, std::string_view name2,
                double value2, std::string_view fluid) {
    Inputs in;
    take_input(in, name1, value1);
    take_input(in, name2, value2);
    if (in.T && !std::isfinite(*in.T))
        throw PropsError("the temperature is not a finite number");

    double value = 0.0;
    try {
        if (fluid == WATER)
            value = water(output, in);
        else if (const std::optional<double> fraction = seawater_fraction(fluid))
            value = seawater_props(output, in, *fraction, fluid);
        else
            throw PropsError("the property model knows no fluid '" + std::string(fluid) + "'");
    } catch (const iapws95::SolveError &e) {
        // Only the solver's own error is converted; a PropsError thrown inside the try passes
        // through unchanged.
        throw PropsError(e.what());
    }
    if (!std::isfinite(value))
        throw PropsError("the property model gave no finite value for '" + std::string(output) + "' of " +
                         std::string(fluid) + " at " + number_text(value1) + ", " + number_text(value2));
    return value;
}

} // namespace kavitar::core
