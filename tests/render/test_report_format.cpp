// The printed form of report numbers, dates and user texts.
#include "render/report_format.h"

#include "core/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

using namespace kavitar::render::report;

namespace {

// Writes the expected texts readably: '_' stands for the no-break space, '~' for the minus sign U+2212.
std::string shown(std::string text) {
    // The markers are single ASCII characters, but their replacements take several bytes in UTF-8,
    // so the text is rebuilt rather than changed in place. An expected text therefore cannot
    // contain a literal '_' or '~'.
    std::string out;
    for (char c : text) {
        if (c == '_')
            out += "\u00a0";
        else if (c == '~')
            out += "\u2212";
        else
            out += c;
    }
    return out;
}

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(ReportFormat, NumbersHaveDecimalCommaNoBreakThousandsAndTrueMinus) {
    struct Case {
        const char *what;
        double value;
        int decimals;
        const char *expected;
    };
    // Rounding works on the stored binary value. 0.125 and 0.375 are exact ties and go to the even
    // digit, giving 0,12 and 0,38. 2.675 is stored slightly below its tie and gives 2,67, while
    // 999.995 is stored slightly above and carries into a new thousands group.
    const Case cases[] = {
        {"thousands grouped", 1234567.891, 2, "1_234_567,89"},
        {"negative with one decimal", -1234.5, 1, "~1_234,5"},
        {"no decimals, tie to even", 1234.5, 0, "1_234"},
        {"half rounds to even zero", 0.5, 0, "0"},
        {"one and a half rounds up", 1.5, 0, "2"},
        {"two and a half rounds down", 2.5, 0, "2"},
        {"exact tie 0.125", 0.125, 2, "0,12"},
        {"exact tie 0.375", 0.375, 2, "0,38"},
        {"2.675 lies below the tie", 2.675, 2, "2,67"},
        {"999.995 lies above the tie", 999.995, 2, "1_000,00"},
        {"small negative keeps its sign", -0.001, 2, "~0,00"},
        {"negative zero keeps its sign", -0.0, 2, "~0,00"},
        {"three decimals", 1000, 3, "1_000,000"},
        {"no exponent", 1e21, 2, "1_000_000_000_000_000_000_000,00"},
        {"not a number", NaN, 2, "nan"},
        {"infinity", INF, 2, "inf"},
        {"minus infinity", -INF, 2, "~inf"},
        {"below a thousand not grouped", 999.0, 1, "999,0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fmt(c.value, c.decimals), shown(c.expected)) << c.what;
    EXPECT_EQ(fmt(3.14159), "3,14") << "two decimals by default";
}

TEST(ReportFormat, SignedNumbersShowPlusForZeroAndPositive) {
    struct Case {
        const char *what;
        double value;
        int decimals;
        const char *expected;
    };
    // Negative zero gets a plus here, although fmt prints it with a minus. -0.001 still keeps its
    // minus when its digits round to zero, so the sign follows the value before rounding. Not a
    // number gets no sign at all.
    const Case cases[] = {
        {"zero", 0.0, 2, "+0,00"},
        {"negative zero", -0.0, 2, "+0,00"},
        {"positive", 3.14159, 3, "+3,142"},
        {"negative", -2.5, 1, "~2,5"},
        {"small negative", -0.001, 2, "~0,00"},
        {"infinity", INF, 2, "+inf"},
        {"not a number", NaN, 2, "nan"},
        {"thousands", 1234.5, 1, "+1_234,5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fmt_signed(c.value, c.decimals), shown(c.expected)) << c.what;
}

TEST(ReportFormat, IsoDatesFollowThePattern) {
    struct Case {
        const char *iso;
        const char *pattern;
        const char *expected;
    };
    // A field without a width prints the bare number, so year 0987 becomes 987, and doubled braces
    // stand for literal ones: {{{d}}} gives {5}. A date must exist in the calendar and fill the
    // ten-character form exactly. 2023 has no 29 February, and "+024" is refused as a year
    // although it has four characters and would read as a number.
    const Case cases[] = {
        {"2024-03-05", "{d:02d}.{m:02d}.{y}.", "05.03.2024."},
        {"2024-03-05", "{y}-{m:02d}-{d:02d}", "2024-03-05"},
        {"2024-03-05", "{m}/{d}/{y}", "3/5/2024"},
        {"0987-12-31", "{d:02d}.{m:02d}.{y}.", "31.12.987."},
        {"2024-02-29", "{d:02d}.{m:02d}.{y}.", "29.02.2024."},
        {"2024-03-05", "{{{d}}}", "{5}"},
        // Not dates: returned unchanged.
        {"2024-02-30", "{d}", "2024-02-30"},
        {"2023-02-29", "{d}", "2023-02-29"},
        {"2024-13-01", "{d}", "2024-13-01"},
        {"2024-3-5", "{d}", "2024-3-5"},
        {"5.3.2024", "{d}", "5.3.2024"},
        {"2024-03-05T10:00", "{d}", "2024-03-05T10:00"},
        {" 2024-03-05", "{d}", " 2024-03-05"},
        {"2024-03-05 ", "{d}", "2024-03-05 "},
        {"+024-03-05", "{d}", "+024-03-05"},
        {"", "{d}", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fmt_date(c.iso, c.pattern), c.expected) << c.iso << " with " << c.pattern;
    EXPECT_EQ(fmt_date("2024-05-01"), "01.05.2024.") << "default pattern";
}

TEST(ReportFormat, FaultyDatePatternReachesTheCaller) {
    // The two faults raise different types: a well-formed field with an unknown name gives
    // std::out_of_range, a brace that is never closed gives FormatError.
    EXPECT_THROW(fmt_date("2024-03-05", "{x}"), std::out_of_range);
    EXPECT_THROW(fmt_date("2024-03-05", "{d"), kavitar::core::FormatError);
    // Only a real date fills the pattern, so a text that is no date never meets the faulty pattern.
    EXPECT_EQ(fmt_date("heute", "{x}"), "heute");
}

TEST(ReportFormat, UserTextIsEscapedOnce) {
    EXPECT_EQ(esc("A & B <x>"), "A &amp; B &lt;x&gt;");
    // Text that already looks like an entity is escaped again, so the reader sees the characters
    // the user typed. Calling esc twice on the same text would therefore show the entities
    // themselves.
    EXPECT_EQ(esc("&lt;"), "&amp;lt;");
    EXPECT_EQ(esc(""), "");
    // Quotes, apostrophes and line breaks pass through unchanged.
    EXPECT_EQ(esc("\"quoted\" it's\nnext"), "\"quoted\" it's\nnext");
}
