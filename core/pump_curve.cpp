#include "core/pump_curve.h"

#include "core/errors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace kavitar::core {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

double sign(double v) {
    return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0);
}

// Slope at an end point: the three-point one-sided estimate, limited so that the curve neither turns
// against the data next to the end nor overshoots where the data change direction.
double end_slope(double h0, double h1, double s0, double s1) {
    double d = ((2.0 * h0 + h1) * s0 - h0 * s1) / (h0 + h1);
    if (sign(d) != sign(s0))
        return 0.0;
    if (sign(s0) != sign(s1) && std::fabs(d) > 3.0 * std::fabs(s0))
        return 3.0 * s0;
    return d;
}

} // namespace

PumpCurvePoints points(const RawCurve &raw) {
    for (const CurvePoint &p : raw) {
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
            throw InputError{"curve_bad_point"};
    }
    for (const CurvePoint &p : raw) {
        if (p[0] < 0.0 || p[1] <= 0.0)
            throw InputError{"curve_bad_point"};
    }
    PumpCurvePoints sorted = raw;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CurvePoint &a, const CurvePoint &b) { return a[0] < b[0]; });
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (sorted[i][0] - sorted[i - 1][0] == 0.0)
            throw InputError{"curve_duplicate_flow"};
    }
    return sorted;
}

CurveInterpolant::CurveInterpolant(const PumpCurvePoints &pts) {
    const std::size_t n = pts.size();
    if (n < MIN_POINTS)
        return;
    x_.resize(n);
    y_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        x_[i] = pts[i][0];
        y_[i] = pts[i][1];
    }
    std::vector<double> h(n - 1), s(n - 1), d(n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        h[i] = x_[i + 1] - x_[i];
        s[i] = (y_[i + 1] - y_[i]) / h[i];
    }
    if (n == 2) {
        d[0] = d[1] = s[0];
    } else {
        for (std::size_t k = 1; k + 1 < n; ++k) {
            if (sign(s[k - 1]) != sign(s[k]) || s[k - 1] == 0.0 || s[k] == 0.0) {
                d[k] = 0.0;
            } else {
                // Weighted harmonic mean of the neighbouring secants.
                const double w1 = 2.0 * h[k] + h[k - 1];
                const double w2 = h[k] + 2.0 * h[k - 1];
                const double mean = (w1 / s[k - 1] + w2 / s[k]) / (w1 + w2);
                d[k] = 1.0 / mean;
            }
        }
        d[0] = end_slope(h[0], h[1], s[0], s[1]);
        d[n - 1] = end_slope(h[n - 2], h[n - 3], s[n - 2], s[n - 3]);
    }
    c3_.resize(n - 1);
    c2_.resize(n - 1);
    c1_.resize(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double t = (d[i] + d[i + 1] - 2.0 * s[i]) / h[i];
        c3_[i] = t / h[i];
        c2_[i] = (s[i] - d[i]) / h[i] - t;
        c1_[i] = d[i];
    }
}

double CurveInterpolant::operator()(double q) const {
    // Both end points belong to the curve; anything outside, and NaN, is not defined by it (nor is
    // anything without a curve).
    if (x_.empty() || !(q >= x_.front() && q <= x_.back()))
        return NaN;
    // The interval whose left end is the last flow not above q; the last point closes the last interval.
    auto it = std::upper_bound(x_.begin(), x_.end(), q);
    std::size_t i = static_cast<std::size_t>(it - x_.begin());
    i = std::min(i, x_.size() - 1) - 1;
    const double t = q - x_[i];
    // Ascending powers of t, each power formed by repeated multiplication.
    double z = t;
    double value = y_[i] + c1_[i] * z;
    z *= t;
    value += c2_[i] * z;
    z *= t;
    value += c3_[i] * z;
    return value;
}

double npsh_r_at(const PumpCurvePoints &pts, double flow) {
    if (pts.size() < MIN_POINTS)
        return NaN;
    return CurveInterpolant(pts)(flow);
}

Array npsh_r_at(const PumpCurvePoints &pts, const Array &flows) {
    if (pts.size() < MIN_POINTS)
        return Array::filled(flows.shape(), NaN);
    const CurveInterpolant curve(pts);
    return map(flows, [&](double q) { return curve(q); });
}

} // namespace kavitar::core
