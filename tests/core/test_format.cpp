/*
 * Pins the text that format and quoted_form produce, comparing whole strings. The valid templates
 * sit in one table that drives a parameterized test, each row bringing its own named and
 * positional arguments. Missing fields and malformed templates are tested apart, because the two
 * failures must surface as different exception types.
 */
#include "core/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kavitar::core;

namespace {

// One row becomes one test. GoogleTest takes name as the test's suffix, so it has to be unique and
// free of spaces and punctuation.
struct FormatCase {
    const char *name;
    const char *tmpl;
    NamedArgs named;
    PositionalArgs positional;
    const char *expected;
};

// Rounding follows the stored binary value, and only exact ties go to the even digit: 0.25 is
// exact and gives 0.2, while 0.15 and 1.005 are stored slightly below the tie and give 0.1 and
// 1.00. Width counts characters, not bytes, so the four bytes of "čž" still get two spaces in a
// width of 4.
const FormatCase format_cases[] = {
    {"plain_text_copied", "bez polja", {}, {}, "bez polja"},
    {"named_text", "Slučaj {code}", {{"code", std::string("'E'")}}, {}, "Slučaj 'E'"},
    {"integer_plain", "red {line}", {{"line", 3LL}}, {}, "red 3"},
    {"negative_no_decimals",
     "{low:.0f} i {high:.0f}",
     {{"low", -500.0}, {"high", 11000.0}},
     {},
     "-500 i 11000"},
    {"one_decimal", "{low:.1f}", {{"low", 0.1}}, {}, "0.1"},
    {"half_to_even_0_5", "{x:.0f}", {{"x", 0.5}}, {}, "0"},
    {"half_to_even_1_5", "{x:.0f}", {{"x", 1.5}}, {}, "2"},
    {"half_to_even_2_5", "{x:.0f}", {{"x", 2.5}}, {}, "2"},
    {"negative_zero_keeps_sign", "{x:.0f}", {{"x", -0.4}}, {}, "-0"},
    {"binary_below_tie", "{x:.1f}", {{"x", 0.15}}, {}, "0.1"},
    {"exact_tie_to_even", "{x:.1f}", {{"x", 0.25}}, {}, "0.2"},
    {"integer_under_float_spec", "{x:.1f}", {{"x", 370LL}}, {}, "370.0"},
    {"zero_padded_integer", "{d:02d}.{m:02d}.{y}", {{"d", 7LL}, {"m", 3LL}, {"y", 2026LL}}, {}, "07.03.2026"},
    {"fill_align_width", "[{n:*>5d}][{n:<4d}][{n:^5d}]", {{"n", 42LL}}, {}, "[***42][42  ][ 42  ]"},
    {"sign_plus", "{n:+d} {m:+d}", {{"n", 5LL}, {"m", -5LL}}, {}, "+5 -5"},
    {"zero_pad_after_sign", "{n:05d}", {{"n", -42LL}}, {}, "-0042"},
    {"positional", "{0} od {1}", {}, {1LL, 12LL}, "1 od 12"},
    {"positional_float_spec", "{0:.2f} m", {}, {1.005}, "1.00 m"},
    {"escaped_braces", "{{x}} = {x}", {{"x", std::string("y")}}, {}, "{x} = y"},
    {"last_duplicate_name_wins", "{a}", {{"a", 1LL}, {"a", 2LL}}, {}, "2"},
    {"double_shortest",
     "{a} {b} {c} {d}",
     {{"a", 5.0}, {"b", 0.1}, {"c", 1e16}, {"d", 1.5e-5}},
     {},
     "5.0 0.1 1e+16 1.5e-05"},
    {"non_finite",
     "{a:.1f} {b:.1f}",
     {{"a", std::numeric_limits<double>::infinity()}, {"b", std::nan("")}},
     {},
     "inf nan"},
    {"text_with_utf8_width", "[{t:>4}]", {{"t", std::string("čž")}}, {}, "[  čž]"},
};

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, GivesExpectedText) {
    const auto &c = GetParam();
    EXPECT_EQ(format(c.tmpl, c.named, c.positional), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Templates, FormatTable, ::testing::ValuesIn(format_cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Format, MissingFieldIsLookupFailureNamingIt) {
    // Caught by hand instead of with EXPECT_THROW because the message must name the absent field.
    try {
        format("{low} {high}", {{"low", 1.0}});
        FAIL() << "expected a lookup failure";
    } catch (const std::out_of_range &e) {
        EXPECT_NE(std::string(e.what()).find("high"), std::string::npos);
    }
    EXPECT_THROW(format("{2}", {}, {1LL}), std::out_of_range);
}

TEST(Format, MalformedTemplatesAndSpecsAreFormatErrors) {
    // Every field used here is supplied, so a failure can only come from the syntax or from a spec
    // that does not fit the value, such as d on the double x or .1f on the text t.
    const char *bad[] = {"{x", "x}", "{x:.1q}", "{x:d}", "{t:.1f}", "{x:5.5.5f}", "{0}{}"};
    for (const char *t : bad)
        EXPECT_THROW(format(t, {{"x", 1.5}, {"t", std::string("a")}}, {1LL, 2LL}), FormatError) << t;
}

TEST(Quoted, EnclosesAndEscapes) {
    EXPECT_EQ(quoted_form("E"), "'E'");
    EXPECT_EQ(quoted_form(""), "''");
    // Single quotes are the default. Double quotes appear only when the text holds a single quote
    // and no double one; with both present, single quotes return and the inner one is escaped.
    EXPECT_EQ(quoted_form("a\nb\\c"), "'a\\nb\\\\c'");
    EXPECT_EQ(quoted_form("it's"), "\"it's\"");
    EXPECT_EQ(quoted_form("a'\"b"), "'a\\'\"b'");
    EXPECT_EQ(quoted_form(std::string("x\x01y", 3)), "'x\\x01y'");
    EXPECT_EQ(quoted_form("a\x7f"), "'a\\x7f'"); // DEL too, unlike a project file's JSON
}

} // namespace
