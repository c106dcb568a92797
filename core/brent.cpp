#include "core/brent.h"

#include "core/format.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace kavitar::core {

namespace {

// f(x), refusing NaN: a NaN would compare false everywhere and steer the search to a wrong end.
double value_at(const std::function<double(double)> &f, double x) {
    const double y = f(x);
    if (std::isnan(y))
        throw std::invalid_argument("the function has no value (NaN) at x = " + format("{0}", {}, {x}) +
                                    "; the root search cannot continue");
    return y;
}

} // namespace

double brent_root(const std::function<double(double)> &f, double a, double b, double xtol, double rtol,
                  int maxiter) {
    if (!(xtol > 0.0))
        throw std::invalid_argument("the absolute tolerance of the root search must be above 0");
    if (!(rtol >= BRENT_RTOL))
        throw std::invalid_argument("the relative tolerance of the root search must be at least four machine "
                                    "epsilons");
    if (maxiter < 0)
        throw std::invalid_argument("the iteration limit of the root search must not be negative");

    // pre: the previous iterate; cur: the best estimate so far; blk: the end that keeps the sign change
    // with cur (the "contrapoint").
    double x_pre = a, x_cur = b;
    double f_pre = value_at(f, x_pre);
    double f_cur = value_at(f, x_cur);
    if (f_pre == 0.0)
        return x_pre;
    if (f_cur == 0.0)
        return x_cur;
    if (std::signbit(f_pre) == std::signbit(f_cur))
        throw std::invalid_argument("the function has the same sign at both ends of the bracket [" +
                                    format("{0}, {1}", {}, {a, b}) + "]");

    double x_blk = 0.0, f_blk = 0.0;
    double s_pre = 0.0, s_cur = 0.0; // the step before last and the last step
    for (int i = 0; i < maxiter; ++i) {
        if (f_pre != 0.0 && f_cur != 0.0 && std::signbit(f_pre) != std::signbit(f_cur)) {
            x_blk = x_pre;
            f_blk = f_pre;
            s_pre = s_cur = x_cur - x_pre;
        }
        if (std::fabs(f_blk) < std::fabs(f_cur)) {
            x_pre = x_cur;
            x_cur = x_blk;
            x_blk = x_pre;
            f_pre = f_cur;
            f_cur = f_blk;
            f_blk = f_pre;
        }

        const double delta = (xtol + rtol * std::fabs(x_cur)) / 2.0;
        const double s_bis = (x_blk - x_cur) / 2.0;
        if (f_cur == 0.0 || std::fabs(s_bis) < delta)
            return x_cur;

        bool bisect = true;
        if (std::fabs(s_pre) > delta && std::fabs(f_cur) < std::fabs(f_pre)) {
            double s_try;
            if (x_pre == x_blk) {
                // secant through the two ends
                s_try = -f_cur * (x_cur - x_pre) / (f_cur - f_pre);
            } else {
                // inverse quadratic interpolation through all three points
                const double d_pre = (f_pre - f_cur) / (x_pre - x_cur);
                const double d_blk = (f_blk - f_cur) / (x_blk - x_cur);
                s_try = -f_cur * (f_blk * d_blk - f_pre * d_pre) / (d_blk * d_pre * (f_blk - f_pre));
            }
            // Accept the interpolated step only while the steps keep shrinking and stay inside the bracket.
            if (2.0 * std::fabs(s_try) < std::min(std::fabs(s_pre), 3.0 * std::fabs(s_bis) - delta)) {
                s_pre = s_cur;
                s_cur = s_try;
                bisect = false;
            }
        }
        if (bisect) {
            s_pre = s_bis;
            s_cur = s_bis;
        }

        x_pre = x_cur;
        f_pre = f_cur;
        // Never a step below the tolerance: it could not tell the new point from the old.
        if (std::fabs(s_cur) > delta)
            x_cur += s_cur;
        else
            x_cur += s_bis > 0.0 ? delta : -delta;
        f_cur = value_at(f, x_cur);
    }
    throw std::runtime_error("the root search did not converge within " + std::to_string(maxiter) +
                             " iterations");
}

} // namespace kavitar::core
