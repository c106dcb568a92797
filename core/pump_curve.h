#pragma once
// The pump's NPSHr curve: catalogue points (flow in the project's flow unit, NPSHr in m), validated and
// sorted by `points`, read by `npsh_r_at` through a monotone piecewise cubic Hermite interpolant. Outside
// the points' flow range the curve says nothing, so the value there is NaN: nothing is extrapolated.
#include "core/array.h"

#include <array>
#include <cstddef>
#include <vector>

namespace kavitar::core {

// Fewest points that make a curve; with fewer rows there is no curve and callers use the single value.
inline constexpr std::size_t MIN_POINTS = 2;

// One point: [0] the flow Q in the project's flow unit, [1] NPSHr in m.
using CurvePoint = std::array<double, 2>;

// The curve as the user entered it, in entry order. A raw point that could not be read as two numbers is
// carried as a pair of NaN, so that `points` refuses it with the same error as any other bad point.
using RawCurve = std::vector<CurvePoint>;

// The validated curve: every value finite, Q >= 0, NPSHr > 0, Q strictly increasing. May hold 0 or 1 rows.
using PumpCurvePoints = std::vector<CurvePoint>;

// Validates and sorts the entered points (stable by flow). InputError "curve_bad_point" for a non-finite
// value, a negative flow or an NPSHr that is not above 0; "curve_duplicate_flow" for two equal flows.
PumpCurvePoints points(const RawCurve &raw);

// The monotone cubic Hermite interpolant through validated points with strictly increasing flows, held as
// the cubic of each interval in powers of the distance from its left end: built once, read at many flows,
// each value bit-identical to npsh_r_at. With fewer than MIN_POINTS rows it gives NaN everywhere.
class CurveInterpolant {
public:
    explicit CurveInterpolant(const PumpCurvePoints &pts);
    double operator()(double q) const;

private:
    std::vector<double> x_, y_, c1_, c2_, c3_;
};

// NPSHr at a flow in the unit of the points. NaN below the first or above the last flow, for a NaN flow,
// and everywhere when the curve has fewer than MIN_POINTS rows. Both end points belong to the curve.
// The array form keeps the shape of its argument; the interpolant is built once per call.
double npsh_r_at(const PumpCurvePoints &pts, double flow);
Array npsh_r_at(const PumpCurvePoints &pts, const Array &flows);

} // namespace kavitar::core
