/*
 * Turns doubles, ISO dates and user texts into the strings a report prints. Numbers are first
 * written plainly by std::to_chars and then rebuilt with the report's separators and minus sign;
 * fmt_signed only decides on the plus and leaves the rest to fmt. Dates are checked against the
 * calendar before the pattern is filled. The functions share no state, so they can be called in
 * any order.
 */
#include "render/report_format.h"

#include "core/format.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace kavitar::render::report {
namespace {

constexpr std::string_view MINUS = "\u2212";

bool is_leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int days_in_month(int y, int m) {
    // Indexed by m - 1, so m must already be within 1 to 12.
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : days[m - 1];
}

// `out` is set only when every character is a digit. Overflow is not checked: callers pass at most
// four digits.
bool read_digits(std::string_view s, int &out) {
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

} // namespace

std::string fmt(double value, int decimals) {
    if (decimals < 0)
        decimals = 0;
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : std::string(MINUS) + "inf";

    // The largest double has 309 integer digits; the buffer holds those, the decimals and the sign.
    std::vector<char> buf(static_cast<std::size_t>(decimals) + 330);
    // std::to_chars ignores the locale, so the decimal point searched for below is always '.'.
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
    const std::string_view plain(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));

    const bool negative = !plain.empty() && plain.front() == '-';
    const std::string_view digits = negative ? plain.substr(1) : plain;
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : digits.substr(point + 1);

    std::string out;
    out.reserve(plain.size() + whole.size() + 8);
    if (negative)
        out += MINUS;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // Counts the digits still to come: 1234567 gets a separator before i = 1 and i = 4, giving
        // 1 234 567.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += NBSP;
        out += whole[i];
    }
    if (point != std::string_view::npos) {
        out += ',';
        out += fraction;
    }
    return out;
}

std::string fmt_signed(double value, int decimals) {
    // Negative zero passes this test, and fabs drops its sign, which would otherwise follow the
    // plus. NaN fails it and stays unsigned.
    if (value >= 0.0)
        return "+" + fmt(std::fabs(value), decimals);
    return fmt(value, decimals);
}

std::string fmt_date(std::string_view iso, std::string_view pattern) {
    int y = 0, m = 0, d = 0;
    const bool shaped = iso.size() == 10 && iso[4] == '-' && iso[7] == '-' &&
                        read_digits(iso.substr(0, 4), y) && read_digits(iso.substr(5, 2), m) &&
                        read_digits(iso.substr(8, 2), d);
    // The month is tested before days_in_month uses it as an index. 2023-02-29 comes back as it
    // is.
    if (!shaped || y < 1 || m < 1 || m > 12 || d < 1 || d > days_in_month(y, m))
        return std::string(iso);
    return core::format(pattern, core::NamedArgs{{"d", core::FormatArg{static_cast<long long>(d)}},
                                                 {"m", core::FormatArg{static_cast<long long>(m)}},
                                                 {"y", core::FormatArg{static_cast<long long>(y)}}});
}

// One pass over the input, so inserted entities are not escaped again; a second call would turn
// &lt; into &amp;lt;.
std::string esc(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace kavitar::render::report
