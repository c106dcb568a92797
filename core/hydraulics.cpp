/*
 * Computes the chain from flow to friction loss in a pipe: flow and diameter give a velocity, this
 * gives a Reynolds number, and this with the relative roughness gives the friction factor that
 * scales the velocity head. The array forms hand their elements to the number forms through zip
 * and map, except for the friction factor, where colebrook and friction_factors share one Newton
 * loop on plain storage. The functions keep no state between calls.
 */
#include "core/hydraulics.h"

#include "core/atmosphere.h"
#include "core/errors.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kavitar::core {

namespace {

// Newton's method on f(x) = x + 2·log10(a), a = (ε/d)/3.7 + 2.51·x/Re, x = 1/√λ, for all elements at
// once. Starting at x = 0.5 the iterates rise monotonically to the root for every Re ≥ 2300 and ε/d in
// [0, 1); the pass limit is only a safeguard, and its last x is used without complaint.
void colebrook_newton(const std::vector<double> &re, const std::vector<double> &rr,
                      std::vector<double> &lam) {
    // The length must be set before the call: colebrook_joint writes through a span, which cannot
    // grow the vector.
    lam.resize(re.size());
    colebrook_joint(re, rr, lam);
}

// The limits are tested from the top down, so each belongs to the upper regime: 4000 is turbulent
// and 2300 transitional. A NaN fails all three comparisons and ends as "none".
const char *regime_of(double re) {
    if (re >= RE_TURBULENT)
        return "turbulent";
    if (re >= RE_LAMINAR)
        return "transitional";
    if (re > 0.0)
        return "laminar";
    return "none";
}

} // namespace

// While the loop runs, x holds 1/√λ. Both rr and x need at least re.size() elements, and re must
// not contain zero because it is a divisor.
void colebrook_joint(std::span<const double> re, std::span<const double> rr, std::span<double> x) {
    const std::size_t n = re.size();
    const double two_over_ln10 = 2.0 / std::log(10.0);
    std::fill(x.begin(), x.end(), 0.5);
    for (int pass = 0; pass < 100; ++pass) {
        bool converged = true;
        for (std::size_t i = 0; i < n; ++i) {
            const double a = rr[i] / 3.7 + (2.51 * x[i]) / re[i];
            // Newton step f(x)/f'(x), where f'(x) = 1 + (2/ln 10)·(2.51/Re)/a.
            const double step = (x[i] + 2.0 * std::log10(a)) / (1.0 + (two_over_ln10 * (2.51 / re[i])) / a);
            x[i] = x[i] - step;
            // Written so that a NaN never counts as converged.
            if (!(std::fabs(step) <= 1e-14 * x[i]))
                converged = false;
        }
        // Tested after the whole pass, so elements that are already converged go on iterating with
        // the rest. One NaN element therefore makes the loop run all 100 passes.
        if (converged)
            break;
    }
    // Converts 1/√λ to λ in place: x = 7 becomes 1/49 ≈ 0.0204.
    for (std::size_t i = 0; i < n; ++i)
        x[i] = 1.0 / (x[i] * x[i]);
}

const char *regime_key(double re) {
    return regime_of(re);
}

// The result points into the constant table, so it stays valid for the whole run and must not be
// deleted.
const FlowUnit *find_flow_unit(std::string_view key) {
    for (const FlowUnit &u : FLOW_UNITS)
        if (u.key == key)
            return &u;
    return nullptr;
}

// 36 in "m3/h" becomes 36 · (1/3600) = 0.01 m³/s.
double flow_to_m3s(double flow, std::string_view unit) {
    const FlowUnit *u = find_flow_unit(unit);
    if (!u)
        throw InputError{"flow_unit_unknown", {{"unit", quoted_form(unit)}}};
    return flow * u->factor;
}

double velocity(double flow_m3s, double diameter_m) {
    return flow_m3s / ((std::numbers::pi * (diameter_m * diameter_m)) / 4.0);
}

Array velocity(const Array &flow_m3s, const Array &diameter_m) {
    return zip(flow_m3s, diameter_m, [](double q, double d) { return velocity(q, d); });
}

double velocity_head(double v) {
    return (v * v) / (2.0 * G0);
}

Array velocity_head(const Array &v) {
    return map(v, [](double x) { return velocity_head(x); });
}

double reynolds(double v, double diameter_m, double nu_m2s) {
    return (v * diameter_m) / nu_m2s;
}

Array reynolds(const Array &v, const Array &diameter_m, const Array &nu_m2s) {
    return zip(v, diameter_m, nu_m2s, [](double a, double d, double nu) { return reynolds(a, d, nu); });
}

double colebrook(double re, double rel_roughness) {
    std::vector<double> lam;
    colebrook_newton({re}, {rel_roughness}, lam);
    return lam[0];
}

// Both operands are expanded to the common shape first, because the Newton loop pairs re and
// roughness by plain index.
Array colebrook(const Array &re, const Array &rel_roughness) {
    const Shape shape = broadcast_shapes(re.shape(), rel_roughness.shape());
    const Array re_b = broadcast_to(re, shape);
    const Array rr_b = broadcast_to(rel_roughness, shape);
    std::vector<double> lam;
    colebrook_newton(re_b.values(), rr_b.values(), lam);
    return Array(shape, std::move(lam));
}

FrictionFactors friction_factors(const Array &re, const Array &rel_roughness) {
    // at_least_1d gives two plain numbers the shape of one element, which friction_factor relies
    // on when it reads index 0.
    const Shape shape = broadcast_shapes(re.at_least_1d().shape(), rel_roughness.at_least_1d().shape());
    const Array re_b = broadcast_to(re, shape);
    const Array rr_b = broadcast_to(rel_roughness, shape);

    // The fill values are the result for elements without flow; the loop below leaves their λ at
    // 0.0.
    FrictionFactors out{Array::filled(shape, 0.0), KeyArray::filled(shape, std::string("none"))};
    // Positions in the result of the elements that need Colebrook, parallel to rough_re and
    // rough_rr. For Re {1000, 5000, 0, 3000}, λ[0] is 64/1000 = 0.064, λ[2] stays 0, and rough =
    // {1, 3} sends the two solved values back to their places.
    std::vector<std::size_t> rough;
    std::vector<double> rough_re, rough_rr;
    for (std::size_t i = 0; i < re_b.size(); ++i) {
        const double r = re_b[i];
        out.regime[i] = regime_of(r);
        if (r > 0.0 && r < RE_LAMINAR) {
            out.lam[i] = 64.0 / r;
        } else if (r >= RE_LAMINAR) {
            // λ jumps at this limit: for a smooth pipe it goes from 64/2300 ≈ 0.028 just below to
            // about 0.047 at Re = 2300.
            rough.push_back(i);
            rough_re.push_back(r);
            rough_rr.push_back(rr_b[i]);
        }
    }
    if (!rough.empty()) {
        std::vector<double> lam;
        colebrook_newton(rough_re, rough_rr, lam);
        for (std::size_t k = 0; k < rough.size(); ++k)
            out.lam[rough[k]] = lam[k];
    }
    return out;
}

std::pair<double, std::string> friction_factor(double re, double rel_roughness) {
    FrictionFactors f = friction_factors(Array(re), Array(rel_roughness));
    return {f.lam[0], std::move(f.regime[0])};
}

// With λ = 0.02, 100 m of 0.1 m pipe cost 0.02 · 1000 = 20 velocity heads. The velocity enters
// squared, so its sign does not affect the loss.
double friction_loss(double lam, double length_m, double diameter_m, double v) {
    return (lam * (length_m / diameter_m)) * velocity_head(v);
}

Array friction_loss(const Array &lam, const Array &length_m, const Array &diameter_m, const Array &v) {
    return zip(lam, length_m, diameter_m, v,
               [](double l, double len, double d, double u) { return friction_loss(l, len, d, u); });
}

} // namespace kavitar::core
