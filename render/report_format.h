#pragma once
// The printed form of the report's numbers, dates and user texts. Every number of a report goes through
// `fmt` (or `fmt_signed`), and `fmt` itself is handed on as the NumberFormatter of the limit texts, the
// curve sentences and the diagram, so that all numbers of one report look alike: a fixed count of decimals,
// a decimal comma, no-break spaces between thousands and the true minus sign U+2212.
#include <string>
#include <string_view>

namespace kavitar::render::report {

// The no-break space: the thousands separator of the report's numbers.
inline constexpr std::string_view NBSP = "\u00a0";

// The date pattern of the source language; translations may bring their own.
inline constexpr std::string_view DEFAULT_DATE_PATTERN = "{d:02d}.{m:02d}.{y}.";

// Fixed-point text with exactly `decimals` decimals (never an exponent), correctly rounded from the exact
// value of the double with ties to even; "nan", "inf" and "−inf" for the non-finite values. Negative zero
// and negative values that round to zero keep their minus sign. `decimals` below 0 counts as 0.
std::string fmt(double value, int decimals = 2);

// As fmt, with "+" before values that are not negative (zero of either sign included).
std::string fmt_signed(double value, int decimals = 2);

// A calendar date given exactly as YYYY-MM-DD, written in `pattern` (fields d, m and y, integer format
// specs such as "{d:02d}" allowed, "{{" and "}}" for braces). Any text that is no such existing date comes
// back unchanged (the empty text gives the empty text). A faulty pattern throws (FormatError or
// std::out_of_range).
std::string fmt_date(std::string_view iso, std::string_view pattern = DEFAULT_DATE_PATTERN);

// A user's text made safe for paragraph markup: "&", "<" and ">" become entities (the ampersand first, so
// nothing is escaped twice); everything else stays.
std::string esc(std::string_view text);

} // namespace kavitar::render::report
