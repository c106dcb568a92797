/*
 * Checks the table of suction cases and the lookup by code that reads it. The expected flags and
 * picture names are repeated here, so a changed table entry fails until both places agree. Lookups
 * with a known code must give the table's own record, and others must throw an InputError whose
 * key, text and parameter are all compared.
 */
#include "core/cases.h"

#include "core/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace kc = kavitar::core;

namespace {

TEST(SuctionCases, TableFlagsAndPictures) {
    struct Case {
        const char *code;
        bool closed;
        bool level_above;
        const char *image;
    };
    const Case cases[] = {
        {"A", false, false, "case_a"}, // open tank, suction lift
        {"B", false, true, "case_b"},  // open tank, inflow
        {"C", true, false, "case_c"},  // closed tank, suction lift
        {"D", true, true, "case_d"},   // closed tank, inflow
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const kc::SuctionCase &s = kc::get_case(c.code);
        EXPECT_EQ(s.code, c.code);
        EXPECT_EQ(s.closed, c.closed);
        EXPECT_EQ(s.level_above, c.level_above);
        EXPECT_EQ(s.image, c.image);
    }
}

TEST(SuctionCases, OrderMatchesTable) {
    // Stops the test on unequal sizes, since the loop uses one index for both arrays.
    ASSERT_EQ(kc::CASE_ORDER.size(), kc::CASES.size());
    for (std::size_t i = 0; i < kc::CASES.size(); ++i)
        EXPECT_EQ(kc::CASES[i].code, kc::CASE_ORDER[i]);
}

TEST(SuctionCases, LookupReturnsTheSharedRecord) {
    // Addresses are compared, not values, so a lookup handing out copies would fail.
    EXPECT_EQ(&kc::get_case("B"), &kc::get_case("B"));
    EXPECT_EQ(&kc::get_case("D"), &kc::CASES[3]);
}

TEST(SuctionCases, UnknownCodesNameTheQuotedCode) {
    struct Case {
        const char *code;
        const char *message;
    };
    const Case cases[] = {
        {"a", "Nepoznat slučaj: 'a'"}, // lower case: the lookup is exact
        {"", "Nepoznat slučaj: ''"},
        {"A ", "Nepoznat slučaj: 'A '"}, // no trimming
        {"E", "Nepoznat slučaj: 'E'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        try {
            kc::get_case(c.code);
            ADD_FAILURE() << "no error";
        } catch (const kc::InputError &e) {
            EXPECT_EQ(e.key(), "case_unknown");
            EXPECT_STREQ(e.what(), c.message);
            // An assertion, because the lines below index the first parameter.
            ASSERT_EQ(e.params().size(), 1u);
            EXPECT_EQ(e.params()[0].first, "code");
            // The quotes belong to the parameter itself: for E it holds 'E', three characters.
            EXPECT_EQ(std::get<std::string>(e.params()[0].second), "'" + std::string(c.code) + "'");
        }
    }
}

} // namespace
