/*
 * Checks the air pressure computed from altitude, for single numbers and for arrays. Accepted
 * altitudes run from -500 to 11000 m, both ends included, and anything beyond raises an InputError
 * whose key, text and limits are checked too. NaN is the exception: it passes through as NaN. The
 * array form must agree with the number form element by element.
 */
#include "core/atmosphere.h"

#include "core/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kc = kavitar::core;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Atmosphere, ExponentFormedFromTheConstants) {
    // Compared exactly, so even a change in the last bit of the constant shows.
    EXPECT_EQ(kc::EXPONENT, 5.255876113278518);
}

TEST(Atmosphere, PressureAtAltitude) {
    // Reference values from the barometric formula evaluated independently in double precision.
    struct Case {
        const char *name;
        double altitude;
        double pressure;
    };
    const Case cases[] = {
        {"sea level", 0.0, 101325.0},
        {"lowest accepted site", -500.0, 107477.50670205835},
        {"top of the troposphere", 11000.0, 22632.063973462926},
        {"1000 m", 1000.0, 89874.57050221064},
        {"default project site", 40.0, 100845.39621357193},
        {"fractional altitude", 2500.5, 74677.84199347871},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // This comparison allows a few units in the last place, since a power function may round
        // differently between maths libraries.
        EXPECT_DOUBLE_EQ(kc::pressure_at_altitude(c.altitude), c.pressure);
    }
    // Sea level must come out exactly; the looser checks after it compare with whole-number
    // pressures to within 1 Pa.
    EXPECT_EQ(kc::pressure_at_altitude(0.0), 101325.0);
    EXPECT_NEAR(kc::pressure_at_altitude(-500.0), 107478.0, 1.0);
    EXPECT_NEAR(kc::pressure_at_altitude(11000.0), 22632.0, 1.0);
    EXPECT_NEAR(kc::pressure_at_altitude(1000.0), 89875.0, 1.0);
}

TEST(Atmosphere, OutOfRangeAltitudes) {
    // The first two lie just outside the limits that the table above accepts; infinity must fail
    // the range check as well.
    const double cases[] = {-500.001, 11000.001, -1e9, 20000.0, std::numeric_limits<double>::infinity()};
    for (double h : cases) {
        SCOPED_TRACE(h);
        try {
            kc::pressure_at_altitude(h);
            // Records the failure without leaving the loop, so the remaining altitudes are still
            // tried.
            ADD_FAILURE() << "no error";
        } catch (const kc::InputError &e) {
            EXPECT_EQ(e.key(), "altitude_range");
            EXPECT_STREQ(e.what(), "Nadmorska visina mora biti između -500 i 11000 m.");
            // Stops the test here if the count is wrong, because the lines below index both
            // entries.
            ASSERT_EQ(e.params().size(), 2u);
            EXPECT_EQ(e.params()[0].first, "low");
            // std::get throws if the value is held as another type, so this checks the type along
            // with the number.
            EXPECT_EQ(std::get<double>(e.params()[0].second), -500.0);
            EXPECT_EQ(e.params()[1].first, "high");
            EXPECT_EQ(std::get<double>(e.params()[1].second), 11000.0);
        }
    }
}

TEST(Atmosphere, NanAltitudeGivesNanWithoutError) {
    // NaN is not equal even to itself, so the result needs isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(kc::pressure_at_altitude(nan)));
    const kc::Array p = kc::pressure_at_altitude(kc::Array{0.0, nan});
    EXPECT_EQ(p[0], 101325.0);
    EXPECT_TRUE(std::isnan(p[1]));
}

TEST(Atmosphere, ArrayKeepsShapeAndMatchesNumberForm) {
    const kc::Array one = kc::pressure_at_altitude(kc::Array{1000.0});
    EXPECT_EQ(one.shape(), kc::Shape{1});
    EXPECT_EQ(one[0], kc::pressure_at_altitude(1000.0));

    const kc::Array grid =
        kc::pressure_at_altitude(kc::Array{{0.0, 500.0, 1000.0}, {-500.0, 5000.0, 11000.0}});
    // The shape has to be right before elements are read by row and column.
    ASSERT_EQ(grid.shape(), (kc::Shape{2, 3}));
    EXPECT_EQ(grid(0, 0), 101325.0);
    EXPECT_EQ(grid(1, 2), kc::pressure_at_altitude(11000.0));
    EXPECT_EQ(grid(0, 2), kc::pressure_at_altitude(1000.0));

    // An array without dimensions stays one and does not turn into a sequence of length one.
    const kc::Array zero_d = kc::pressure_at_altitude(kc::Array(1000.0));
    EXPECT_EQ(zero_d.ndim(), 0u);

    EXPECT_TRUE(kc::pressure_at_altitude(kc::Array{}).empty());
}

TEST(Atmosphere, OneBadElementFailsTheWholeArray) {
    try {
        // The valid first element does not yield a partial result; the bad second one raises the
        // error for the whole call.
        kc::pressure_at_altitude(kc::Array{0.0, 20000.0});
        FAIL() << "no error";
    } catch (const kc::InputError &e) {
        EXPECT_EQ(e.key(), "altitude_range");
    }
}

} // namespace
