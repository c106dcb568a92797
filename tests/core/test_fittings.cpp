/*
 * Checks the table of fitting loss coefficients and zeta_sum, which adds count times zeta over the
 * fittings of a segment. The expected figures stand here as literals, so a changed coefficient or
 * a moved row fails a test instead of quietly shifting results. Bad counts are reported by
 * throwing InputError, and the rejection tests look at its key, its finished message and its
 * parameters. The tests share no state and may run in any order.
 */
#include "core/fittings.h"

#include "core/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kc = kavitar::core;

namespace {

TEST(Fittings, TableInDisplayOrder) {
    const char *ids[] = {"foot_valve_strainer", "check_valve",     "gate_valve",       "globe_valve",
                         "elbow_90_sharp",      "elbow_90_smooth", "elbow_45",         "tee_run",
                         "tee_branch",          "entrance_sharp",  "entrance_rounded", "sudden_contraction",
                         "sudden_expansion"};
    const double zeta[] = {3.0, 2.0, 0.2, 4.5, 1.1, 0.5, 0.4, 0.4, 1.3, 0.5, 0.2, 0.3, 1.0};
    // Asserted, not expected: the loop below indexes both literal arrays by the table's size, so a
    // longer table would read past their ends.
    ASSERT_EQ(kc::FITTINGS.size(), 13u);
    for (std::size_t i = 0; i < kc::FITTINGS.size(); ++i) {
        EXPECT_EQ(kc::FITTINGS[i].id, ids[i]);
        EXPECT_EQ(kc::FITTINGS[i].zeta, zeta[i]);
    }
}

TEST(Fittings, ZetaSumOfSegmentCounts) {
    struct Case {
        const char *name;
        kc::FittingCounts counts;
        double expected;
    };
    const Case cases[] = {
        {"no fittings", {}, 0.0},
        {"two smooth elbows and a gate valve", {{"elbow_90_smooth", 2}, {"gate_valve", 1}}, 1.2},
        {"fractional counts multiply like whole ones", {{"check_valve", 1}, {"elbow_45", 2.5}}, 3.0},
        {"zero counts are allowed",
         {{"foot_valve_strainer", 1}, {"check_valve", 0}, {"gate_valve", 0}, {"sudden_expansion", 0}},
         3.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Two smooth elbows and a gate valve give 2 x 0.5 + 1 x 0.2 = 1.2. Such decimals are not
        // exact in binary, so the comparison allows a few units in the last place.
        EXPECT_DOUBLE_EQ(kc::zeta_sum(c.counts), c.expected);
    }

    // One piece of every fitting adds up the whole table.
    kc::FittingCounts all;
    for (const kc::Fitting &f : kc::FITTINGS)
        all[std::string(f.id)] = 1.0;
    EXPECT_DOUBLE_EQ(kc::zeta_sum(all), 15.4);
}

TEST(Fittings, ZetaSumLeavesCountsUnchanged) {
    const kc::FittingCounts counts{{"tee_run", 3}};
    kc::FittingCounts copy = counts;
    kc::zeta_sum(copy);
    EXPECT_EQ(copy, counts);
}

// NaN compares false with everything, so it is not a negative count; it must come out as a NaN
// sum, not as an error.
TEST(Fittings, NanCountPassesAndPoisonsTheSum) {
    EXPECT_TRUE(std::isnan(kc::zeta_sum({{"tee_run", std::numeric_limits<double>::quiet_NaN()}})));
}

TEST(Fittings, RejectedCounts) {
    struct Case {
        const char *name;
        kc::FittingCounts counts;
        const char *key;
        const char *message;
    };
    // Ids must match exactly, including case and blanks. The names are listed in byte order, where
    // 'Z' (90) comes before 'a' (97).
    const Case cases[] = {
        {"negative count",
         {{"gate_valve", -1}},
         "fitting_count_negative",
         "Broj komada fitinga ne može biti negativan."},
        {"unknown ids win over a negative count, sorted and unquoted",
         {{"valve_x", 1}, {"abc", 2}, {"gate_valve", -1}},
         "fitting_unknown",
         "Nepoznat fiting: abc, valve_x"},
        {"capital letter", {{"Gate_valve", 1}}, "fitting_unknown", "Nepoznat fiting: Gate_valve"},
        {"trailing blank", {{"gate_valve ", 1}}, "fitting_unknown", "Nepoznat fiting: gate_valve "},
        {"upper case sorts before lower case",
         {{"zeta", 1}, {"Zeta", 1}, {"abc", 1}},
         "fitting_unknown",
         "Nepoznat fiting: Zeta, abc, zeta"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            kc::zeta_sum(c.counts);
            ADD_FAILURE() << "no error";
        } catch (const kc::InputError &e) {
            EXPECT_EQ(e.key(), c.key);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(Fittings, UnknownNamesParameterIsPlainText) {
    try {
        kc::zeta_sum({{"valve_x", 1}, {"abc", 2}});
        FAIL() << "no error";
    } catch (const kc::InputError &e) {
        ASSERT_EQ(e.params().size(), 1u);
        EXPECT_EQ(e.params()[0].first, "names");
        // std::get throws if the parameter holds another type, so this line also checks that the
        // names travel as one joined string.
        EXPECT_EQ(std::get<std::string>(e.params()[0].second), "abc, valve_x");
    }
}

} // namespace
