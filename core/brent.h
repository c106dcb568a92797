#pragma once
// Brent's bracketing root finder: inverse quadratic interpolation and secant steps inside a bracket whose
// ends give the function opposite signs, with a bisection whenever an interpolated step would not shrink
// the bracket fast enough. The installation limits find the highest liquid temperature with it, the NPSH
// curves the ends of the cavitation-free flow range.
//
// The stop test is |half bracket| < (xtol + rtol·|x|)/2, so the root lies within xtol + rtol·|x| of the
// returned value.
#include <functional>
#include <limits>

namespace kavitar::core {

// Four machine epsilons: the smallest relative tolerance the stop test can honour in doubles.
inline constexpr double BRENT_RTOL = 4.0 * std::numeric_limits<double>::epsilon();
inline constexpr int BRENT_MAXITER = 100;

// The root of f between a and b (in either order). An end where f is exactly 0 is returned as it is,
// the lower argument `a` first.
// std::invalid_argument when f has the same sign at both ends, when f gives NaN, or for a tolerance below
// its floor (xtol <= 0, rtol < BRENT_RTOL) or a negative iteration limit; std::runtime_error when the
// bracket has not shrunk to the tolerance within maxiter steps.
double brent_root(const std::function<double(double)> &f, double a, double b, double xtol,
                  double rtol = BRENT_RTOL, int maxiter = BRENT_MAXITER);

} // namespace kavitar::core
