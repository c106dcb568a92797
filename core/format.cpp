/*
 * Fills templates with {} fields in the style of Python's str.format, and writes numbers and
 * quoted text for messages. format scans the template once, finds the argument of each field and
 * hands it with its spec to format_arg, which parses the spec and picks the formatter by the type
 * the argument holds. The number formatters produce unsigned digits, add the sign, then pad, in
 * that order, because sign-aware padding looks for the sign in front. A malformed template or spec
 * raises FormatError, while a field without an argument raises std::out_of_range. No state is kept
 * between calls.
 */
#include "core/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace kavitar::core {
namespace {

// A parsed format spec. Precision -1 means that none was given, which differs from an explicit 0:
// without a type, a double then gets its shortest form.
struct Spec {
    char fill = ' ';
    char align = 0; // '<', '>', '^', '=' or 0 for the type's default
    char sign = '-';
    int width = 0;
    int precision = -1;
    char type = 0;
};

bool is_align(char c) {
    return c == '<' || c == '>' || c == '^' || c == '=';
}

// Reads digits from position i on and leaves i behind them; whole only serves the error text.
int parse_int(std::string_view s, std::size_t &i, std::string_view whole) {
    int v = 0;
    std::size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        // Tested before the multiplication, so v is at most 100000 there and the result at most
        // 1000009, which an int holds.
        if (v > 100000)
            throw FormatError("format spec number too large in '" + std::string(whole) + "'");
        v = v * 10 + (s[i] - '0');
        ++i;
    }
    // Reached by a point with no digits after it, as in ".f"; the width is only parsed when a
    // digit is already in sight.
    if (i == start)
        throw FormatError("bad format spec '" + std::string(whole) + "'");
    return v;
}

// The parts must come in the order fill and alignment, sign, zero, width, precision, type, each
// optional. "+08.2f" gives sign '+', fill '0' with alignment '=', width 8, precision 2 and type
// 'f'.
Spec parse_spec(std::string_view s) {
    Spec spec;
    std::size_t i = 0;
    // A fill character may be any single UTF-8 byte here; the templates only use ASCII fills.
    if (s.size() >= 2 && is_align(s[1])) {
        spec.fill = s[0];
        spec.align = s[1];
        i = 2;
    } else if (!s.empty() && is_align(s[0])) {
        spec.align = s[0];
        i = 1;
    }
    if (i < s.size() && (s[i] == '+' || s[i] == '-' || s[i] == ' '))
        spec.sign = s[i++];
    if (i < s.size() && s[i] == '0') {
        if (!spec.align) {
            spec.fill = '0';
            spec.align = '=';
        }
        ++i;
    }
    if (i < s.size() && s[i] >= '0' && s[i] <= '9')
        spec.width = parse_int(s, i, s);
    if (i < s.size() && s[i] == '.') {
        ++i;
        spec.precision = parse_int(s, i, s);
    }
    if (i < s.size())
        spec.type = s[i++];
    // One character at most is taken as the type, so anything behind it is an error: in ",.2f" the
    // comma becomes the type and ".2f" is left over.
    if (i != s.size())
        throw FormatError("bad format spec '" + std::string(s) + "'");
    return spec;
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx), so that "ζ", two bytes long,
// takes one column.
std::size_t display_width(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// The width is a minimum: a longer body is returned whole, never cut.
std::string pad(std::string body, const Spec &spec, char default_align) {
    const std::size_t len = display_width(body);
    if (spec.width <= 0 || len >= static_cast<std::size_t>(spec.width))
        return body;
    const std::size_t n = static_cast<std::size_t>(spec.width) - len;
    const char align = spec.align ? spec.align : default_align;
    switch (align) {
    case '<':
        return body + std::string(n, spec.fill);
    case '^':
        // An odd remainder goes to the right: three fill characters are split into one before and
        // two after.
        return std::string(n / 2, spec.fill) + body + std::string(n - n / 2, spec.fill);
    case '=': {
        const std::size_t sign_len =
            (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) ? 1 : 0;
        // The fill goes between sign and digits: "-5" at width 5 with fill '0' becomes "-0005".
        return body.substr(0, sign_len) + std::string(n, spec.fill) + body.substr(sign_len);
    }
    default:
        return std::string(n, spec.fill) + body;
    }
}

std::string apply_sign(std::string digits, bool negative, char sign) {
    if (negative)
        return "-" + digits;
    if (sign == '+')
        return "+" + digits;
    if (sign == ' ')
        return " " + digits;
    return digits;
}

// Python's repr of a float: shortest round-trip digits, fixed notation for exponents -4..15.
std::string shortest(double v) {
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v < 0 ? "-inf" : "inf";
    char buf[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same value.
    // 1234.5 gives "1.2345e+03", taken apart below into the digits "12345" and the exponent 3.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    bool negative = false;
    if (sci[0] == '-') {
        negative = true;
        sci.erase(0, 1);
    }
    const auto e_pos = sci.find('e');
    std::string digits = sci.substr(0, e_pos);
    const int exp = std::stoi(sci.substr(e_pos + 1));
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    std::string out;
    if (exp >= -5 + 1 && exp < 16) {
        if (exp < 0) {
            // 0.00012 has the digits "12" and exponent -4, hence three zeros after the point.
            out = "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
        } else if (static_cast<std::size_t>(exp) + 1 >= digits.size()) {
            // All digits lie before the point: 1500 has "15" and exponent 3, so two zeros are
            // added, and ".0" marks it as a float.
            out = digits + std::string(static_cast<std::size_t>(exp) + 1 - digits.size(), '0') + ".0";
        } else {
            out = digits.substr(0, static_cast<std::size_t>(exp) + 1) + "." +
                  digits.substr(static_cast<std::size_t>(exp) + 1);
        }
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        char ebuf[16];
        // The exponent has a sign and at least two digits, as in "1e+16" or "1.5e-07".
        std::snprintf(ebuf, sizeof ebuf, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
        out += ebuf;
    }
    return negative ? "-" + out : out;
}

// A precision without a type, such as ".2", is refused; only 'f' and 'F' take one.
std::string format_double(double v, const Spec &spec) {
    if (spec.type == 0 && spec.precision < 0) {
        std::string s = shortest(v);
        const bool negative = !s.empty() && s[0] == '-';
        return pad(apply_sign(negative ? s.substr(1) : s, negative, spec.sign), spec, '>');
    }
    if (spec.type != 'f' && spec.type != 'F')
        throw FormatError(std::string("format type '") + (spec.type ? spec.type : ' ') +
                          "' does not fit a number");
    const int decimals = spec.precision < 0 ? 6 : spec.precision;
    std::string s = fixed(v, decimals);
    // The sign is read from the text, not from v < 0, so -0.001 with two decimals stays "-0.00"
    // and a negative zero keeps its minus.
    const bool negative = !s.empty() && s[0] == '-';
    return pad(apply_sign(negative ? s.substr(1) : s, negative, spec.sign), spec, '>');
}

std::string format_integer(long long v, const Spec &spec) {
    // Goes through double, so integers beyond 2^53 may lose their last digits.
    if (spec.type == 'f' || spec.type == 'F')
        return format_double(static_cast<double>(v), spec);
    if (spec.type != 0 && spec.type != 'd')
        throw FormatError(std::string("format type '") + spec.type + "' does not fit an integer");
    if (spec.precision >= 0)
        throw FormatError("precision not allowed in integer format");
    const bool negative = v < 0;
    // Magnitude through unsigned arithmetic, so the most negative value does not overflow.
    unsigned long long mag =
        negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    return pad(apply_sign(std::to_string(mag), negative, spec.sign), spec, '>');
}

std::string format_text(const std::string &v, const Spec &spec) {
    if (spec.type != 0 && spec.type != 's')
        throw FormatError(std::string("format type '") + spec.type + "' does not fit a text");
    // A zero before the width sets alignment '=', so a spec like "05" is refused for texts here as
    // well.
    if (spec.sign != '-' || spec.align == '=')
        throw FormatError("sign not allowed in text format");
    std::string body = v;
    if (spec.precision >= 0 && display_width(body) > static_cast<std::size_t>(spec.precision)) {
        std::size_t count = 0, i = 0;
        // Stops at the first byte of the character after the last one kept, so no UTF-8 sequence
        // is split: "ζeta" with precision 2 is cut to three bytes, "ζe".
        for (; i < body.size(); ++i) {
            if ((static_cast<unsigned char>(body[i]) & 0xC0) != 0x80) {
                if (count == static_cast<std::size_t>(spec.precision))
                    break;
                ++count;
            }
        }
        body.resize(i);
    }
    return pad(body, spec, '<');
}

std::string format_arg(const FormatArg &arg, std::string_view spec_text) {
    const Spec spec = parse_spec(spec_text);
    if (const auto *i = std::get_if<long long>(&arg))
        return format_integer(*i, spec);
    if (const auto *d = std::get_if<double>(&arg))
        return format_double(*d, spec);
    return format_text(std::get<std::string>(arg), spec);
}

} // namespace

std::string fixed(double value, int decimals) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // to_chars with a precision rounds the exact binary value correctly, ties to even.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    // The largest double has 309 digits before the point, so the buffer holds any value with up to
    // 89 decimals; beyond that a long number can fail here.
    if (res.ec != std::errc())
        throw FormatError("number too long to format");
    return std::string(buf, res.ptr);
}

std::string format(std::string_view tmpl, const NamedArgs &named, const PositionalArgs &positional) {
    std::string out;
    out.reserve(tmpl.size() + 16);
    std::size_t auto_index = 0;
    bool used_auto = false, used_manual = false;
    for (std::size_t i = 0; i < tmpl.size(); ++i) {
        const char c = tmpl[i];
        if (c == '}') {
            if (i + 1 < tmpl.size() && tmpl[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw FormatError("single '}' in template \"" + std::string(tmpl) + "\"");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < tmpl.size() && tmpl[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // The field ends at the first '}', so a spec cannot contain one.
        const auto close = tmpl.find('}', i + 1);
        if (close == std::string_view::npos)
            throw FormatError("unclosed '{' in template \"" + std::string(tmpl) + "\"");
        const std::string_view field = tmpl.substr(i + 1, close - i - 1);
        if (field.find('{') != std::string_view::npos)
            throw FormatError("nested field in template \"" + std::string(tmpl) + "\"");
        // Only the first colon separates, so a later one can serve as fill, as in "{x::>5}".
        const auto colon = field.find(':');
        const std::string_view name = field.substr(0, colon);
        const std::string_view spec =
            colon == std::string_view::npos ? std::string_view{} : field.substr(colon + 1);
        if (name.find_first_of("!.[") != std::string_view::npos)
            throw FormatError("unsupported field '" + std::string(name) + "'");

        const FormatArg *arg = nullptr;
        if (name.empty() || (name[0] >= '0' && name[0] <= '9')) {
            std::size_t index = 0;
            if (name.empty()) {
                used_auto = true;
                index = auto_index++;
            } else {
                used_manual = true;
                auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
                // The whole name must be a number that fits: "0x" stops early and is rejected.
                if (ec != std::errc() || p != name.data() + name.size())
                    throw FormatError("bad field name '" + std::string(name) + "'");
            }
            // Both flags last for the whole template, so "{} {0}" fails at its second field.
            if (used_auto && used_manual)
                throw FormatError("cannot mix automatic and numbered fields");
            if (index >= positional.size())
                throw std::out_of_range("missing positional field " + std::to_string(index));
            arg = &positional[index];
        } else {
            // The last parameter of a name wins, as in a keyword record.
            for (const auto &[key, value] : named)
                if (key == name)
                    arg = &value;
            if (!arg)
                throw std::out_of_range("missing field '" + std::string(name) + "'");
        }
        out += format_arg(*arg, spec);
        // Continues behind the field; inserted text is not scanned again, so braces in an argument
        // come out unchanged.
        i = close;
    }
    return out;
}

std::string quoted_form(std::string_view text) {
    // Single quotes unless the text holds one and no double quote, as a reader of the message expects.
    const bool has_single = text.find('\'') != std::string_view::npos;
    const bool has_double = text.find('"') != std::string_view::npos;
    std::string out;
    // A text with both kinds of quote gets single quotes, and its inner single quotes are escaped
    // by append_quoted.
    append_quoted(out, text, (has_single && !has_double) ? '"' : '\'', Escapes::message);
    return out;
}

// Appends to what out already holds. Only the chosen quote character is escaped; the other kind
// passes unchanged.
void append_quoted(std::string &out, std::string_view text, char quote, Escapes escapes) {
    static const char hex[] = "0123456789abcdef";
    const bool json = escapes == Escapes::json;
    out += quote;
    for (const char ch : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as below 0x20 and are copied
        // as they are.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (ch == quote) {
                out += '\\';
                out += ch;
            } else if (json && c == '\b') {
                out += "\\b";
            } else if (json && c == '\f') {
                out += "\\f";
            } else if (c < 0x20 || (!json && c == 0x7F)) {
                out += json ? "\\u00" : "\\x";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += quote;
}

} // namespace kavitar::core
