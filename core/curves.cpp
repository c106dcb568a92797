#include "core/curves.h"

#include "core/brent.h"
#include "core/format.h"
#include "core/hydraulics.h"
#include "core/npsh.h"
#include "core/pipeline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <vector>

namespace kavitar::core {

namespace {

// Absolute tolerance of the ends of the cavitation-free range, in the project's flow unit.
constexpr double Q_TOLERANCE = 2e-12;

NpshCurves curves_of(const CalculationInputs &data, const CalculationResult &base, int points);

// A flow inside a bracket where the excess has no finite value: the root search stops there.
class NoValue : public std::exception {};

} // namespace

NpshCurves npsh_curves(const CalculationInputs &inputs, int points) {
    const CalculationInputs data = complete_inputs(inputs);
    return curves_of(data, calculate(data), points);
}

NpshCurves npsh_curves(const CalculationInputs &inputs, const CalculationResult &base, int points) {
    return curves_of(complete_inputs(inputs), base, points);
}

namespace {

NpshCurves curves_of(const CalculationInputs &data, const CalculationResult &base, int points) {
    const PumpCurvePoints curve = core::points(data.npsh_r_curve);
    const bool has_curve = curve.size() >= MIN_POINTS;
    const CurveInterpolant npsh_r(curve);

    // NPSHa over flows in the project's flow unit, with the base calculation's pressure and static head and
    // its viscosity: only the pipeline losses change with the flow.
    const double q_op = data.flow;
    const Pipeline pipe(data.segments);
    const double to_m3s = flow_to_m3s(1.0, data.flow_unit);
    const double nu_m2s = base.nu * 1e-06;
    const double head = base.pressure_head + base.static_head;
    const auto npsh_a = [&](double q) { return head - pipe.loss(q * to_m3s, nu_m2s); };
    const double margin = base.margin;

    const double q_top = has_curve ? std::max(q_op, curve.back()[0]) : std::max(q_op, 0.0);
    const double end = q_top > 0.0 ? curves::Q_RANGE * q_top : 1.0;
    const std::size_t count = points > 0 ? static_cast<std::size_t>(points) : 0;

    // The curve's flows and the operating flow join the even grid, so each of them is a grid value.
    std::vector<double> q = linspace(0.0, end, count).values();
    for (const CurvePoint &p : curve)
        q.push_back(p[0]);
    q.push_back(q_op);
    std::stable_sort(q.begin(), q.end());
    q.erase(std::unique(q.begin(), q.end()), q.end());

    std::vector<double> q_m3s(q.size());
    for (std::size_t k = 0; k < q.size(); ++k)
        q_m3s[k] = q[k] * to_m3s;
    std::vector<double> loss;
    pipe.losses(q_m3s, nu_m2s, loss);

    NpshCurves c;
    c.flow_unit = data.flow_unit;
    c.q = q;
    c.npsh_a.resize(q.size());
    c.npsh_r.resize(q.size());
    for (std::size_t k = 0; k < q.size(); ++k) {
        c.npsh_a[k] = head - loss[k];
        c.npsh_r[k] = npsh_r(q[k]);
    }
    c.required.reserve(q.size());
    for (double v : c.npsh_r)
        c.required.push_back(v + margin);
    c.margin = margin;
    c.points = curve;
    c.has_curve = has_curve;
    c.operating.q = q_op;
    c.operating.npsh_a = base.npsh_a;
    if (base.npsh_r > 0.0)
        c.operating.npsh_r = base.npsh_r;
    if (!has_curve)
        return c;

    // Grid positions of the first and the last curve flow: the inside points run between them.
    const double q_first = curve.front()[0], q_last = curve.back()[0];
    std::vector<std::size_t> inside;
    for (std::size_t k = 0; k < q.size(); ++k)
        if (q_first <= q[k] && q[k] <= q_last)
            inside.push_back(k);
    const auto ok = [&](std::size_t k) { return (c.npsh_a[k] - c.npsh_r[k]) - margin >= 0.0; };

    std::size_t first = inside.size(), last = inside.size();
    for (std::size_t j = 0; j < inside.size(); ++j) {
        if (ok(inside[j])) {
            if (first == inside.size())
                first = j;
            last = j;
        }
    }
    if (first == inside.size()) {
        c.q_status = "none";
        return c;
    }
    c.q_status = "ok";
    c.min_at_start = first == 0;
    c.max_at_end = last == inside.size() - 1;

    const auto excess = [&](double flow) { return (npsh_a(flow) - npsh_r(flow)) - margin; };
    const auto flow_at = [&](std::size_t j) { return q[inside[j]]; };
    c.q_ok_min = c.min_at_start
                     ? flow_at(0)
                     : curves::range_end(excess, flow_at(first - 1), flow_at(first), flow_at(first));
    c.q_ok_max = c.max_at_end ? flow_at(inside.size() - 1)
                              : curves::range_end(excess, flow_at(last), flow_at(last + 1), flow_at(last));
    return c;
}

} // namespace

namespace curves {

double range_end(const std::function<double(double)> &excess, double a, double b, double grid_end) {
    const double fa = excess(a), fb = excess(b);
    if (fa == 0.0)
        return a;
    if (fb == 0.0)
        return b;
    // Without a value at an end there is nothing to refine.
    if (!std::isfinite(fa) || !std::isfinite(fb))
        return grid_end;
    if (std::signbit(fa) == std::signbit(fb)) {
        // One flow at a time sees no sign change where the grid saw one (they differ in the last bits): the
        // end whose excess lies nearer zero lies nearer the root.
        const double da = std::fabs(fa), db = std::fabs(fb);
        return da < db ? a : db < da ? b : grid_end;
    }
    // The search asks for both ends first; they are known. A flow inside without a value, or a bracket
    // that does not shrink to the tolerance (flows so large that the pipe losses overflow between
    // neighbouring doubles), leaves the grid's end standing: the range is then as fine as the grid.
    const auto f = [&](double q) {
        if (q == a)
            return fa;
        if (q == b)
            return fb;
        const double value = excess(q);
        if (!std::isfinite(value))
            throw NoValue{};
        return value;
    };
    try {
        return brent_root(f, a, b, Q_TOLERANCE, BRENT_RTOL, BRENT_MAXITER);
    } catch (const NoValue &) {
        return grid_end;
    } catch (const std::runtime_error &) { // no convergence within the iteration limit
        return grid_end;
    }
}

std::vector<std::string> describe(const NpshCurves &c, const TextTable &strings, const NumberFormatter &num,
                                  const std::string &unit_label) {
    const TextTable S = overlay(DEFAULT_STRINGS, strings);
    if (c.q_status == "no_curve")
        return {text_of(S, "cv.no_curve")};
    if (c.q_status == "none")
        return {text_of(S, "cv.none")};
    std::vector<std::string> sentences;
    if (!c.min_at_start)
        sentences.push_back(format(text_of(S, "cv.q_min"), {}, {num(c.q_ok_min.value(), 2), unit_label}));
    sentences.push_back(format(text_of(S, c.max_at_end ? "cv.q_max_end" : "cv.q_max"), {},
                               {num(c.q_ok_max.value(), 2), unit_label}));
    return sentences;
}

} // namespace curves

} // namespace kavitar::core
