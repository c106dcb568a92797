// Brent's bracketing root finder: the root to the asked tolerance, exact zeros at the ends, and refusal
// of a bracket without a sign change, of NaN and of a search that does not converge.
#include "core/brent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace kavitar::core {
namespace {

TEST(BrentRoot, FindsTheRootWithinTheTolerance) {
    struct Case {
        const char *name;
        std::function<double(double)> f;
        double a, b;
        double root;
        double xtol;
    };
    const Case cases[] = {
        {"cube root of two", [](double x) { return x * x * x - 2.0; }, 0.0, 2.0, std::cbrt(2.0), 1e-12},
        {"fixed point of cosine", [](double x) { return std::cos(x) - x; }, 0.0, 1.0, 0.7390851332151607,
         1e-12},
        {"bracket given high end first", [](double x) { return x * x - 9.0; }, 10.0, 0.0, 3.0, 1e-12},
        {"steep exponential", [](double x) { return std::exp(20.0 * x) - 1e5; }, 0.0, 2.0,
         std::log(1e5) / 20.0, 1e-12},
        {"flat near the root", [](double x) { return std::pow(x - 1.5, 5.0); }, 0.0, 4.0, 1.5, 1e-6},
        {"temperature-sized bracket", [](double x) { return 60.0 - x - 1e-3 * x * x; }, 55.0, 56.0 + 3.0,
         (-1.0 + std::sqrt(1.0 + 4e-3 * 60.0)) / 2e-3, 1e-6},
    };
    for (const Case &c : cases) {
        const double x = brent_root(c.f, c.a, c.b, c.xtol);
        EXPECT_NEAR(x, c.root, c.xtol + BRENT_RTOL * std::fabs(c.root)) << c.name;
        EXPECT_GE(x, std::min(c.a, c.b)) << c.name;
        EXPECT_LE(x, std::max(c.a, c.b)) << c.name;
    }
}

TEST(BrentRoot, AnEndWhereTheFunctionIsZeroIsTheRoot) {
    const auto f = [](double x) { return x * (x - 1.0); };
    EXPECT_EQ(brent_root(f, 0.0, 0.5, 1e-6), 0.0);
    EXPECT_EQ(brent_root(f, 0.5, 1.0, 1e-6), 1.0);
    // Both ends zero: the lower argument comes first.
    EXPECT_EQ(brent_root(f, 1.0, 0.0, 1e-6), 1.0);
    // A negative zero is a zero too, not a sign.
    EXPECT_EQ(brent_root([](double x) { return x == 2.0 ? -0.0 : x - 2.0; }, 2.0, 5.0, 1e-6), 2.0);
}

TEST(BrentRoot, CountsTheEvaluations) {
    // A straight line is solved by the first secant step, and the stop test needs one more look.
    int calls = 0;
    const double x = brent_root(
        [&](double v) {
            ++calls;
            return 2.0 * v - 3.0;
        },
        0.0, 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(x, 1.5);
    EXPECT_LE(calls, 4);
}

TEST(BrentRoot, RefusesWhatItCannotSolve) {
    const auto square = [](double x) { return x * x + 1.0; };
    EXPECT_THROW(brent_root(square, -1.0, 1.0, 1e-6), std::invalid_argument);
    const auto nan_inside = [](double x) { return x > 0.2 && x < 0.8 ? std::nan("") : x - 0.5; };
    EXPECT_THROW(brent_root(nan_inside, 0.0, 1.0, 1e-6), std::invalid_argument);
    const auto nan_end = [](double x) { return x == 1.0 ? std::nan("") : x - 0.5; };
    EXPECT_THROW(brent_root(nan_end, 0.0, 1.0, 1e-6), std::invalid_argument);

    const auto line = [](double x) { return x - 0.3; };
    EXPECT_THROW(brent_root(line, 0.0, 1.0, 0.0), std::invalid_argument);
    EXPECT_THROW(brent_root(line, 0.0, 1.0, 1e-6, BRENT_RTOL / 2.0), std::invalid_argument);
    EXPECT_THROW(brent_root(line, 0.0, 1.0, 1e-6, BRENT_RTOL, -1), std::invalid_argument);
}

TEST(BrentRoot, FailsWhenTheIterationsRunOut) {
    // A triple root lets the bracket shrink only slowly.
    const auto f = [](double x) { return std::pow(x - 1.0 / 3.0, 3.0); };
    EXPECT_THROW(brent_root(f, 0.0, 1.0, 1e-6, BRENT_RTOL, 10), std::runtime_error);
    EXPECT_THROW(brent_root(f, 0.0, 1.0, 1e-15), std::runtime_error);
    EXPECT_NEAR(brent_root(f, 0.0, 1.0, 1e-6), 1.0 / 3.0, 1e-6);
}

} // namespace
} // namespace kavitar::core
