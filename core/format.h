#pragma once
// The one template formatter of the program: messages, limit and curve texts, report and interface texts.
//
// Fields: "{name}", "{0}" (positional), with an optional spec after a colon:
//   floats    "{low:.1f}"                      fixed point, point as separator, correctly rounded
//                                              (ties to even on the exact double)
//   integers  "{d:02d}", "{n:>5d}", "{n:+d}"   fill, alignment (<, >, ^, =), sign (+, -, space),
//                                              zero padding, width, type d
//   "{{" and "}}" stand for literal braces.
// A field without spec prints a text unchanged, an integer in plain digits and a double in its shortest
// round-trip form.
// A missing field throws std::out_of_range naming it; a malformed template or a spec that does not fit the
// value throws FormatError.
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kavitar::core {

using FormatArg = std::variant<long long, double, std::string>;
using NamedArgs = std::vector<std::pair<std::string, FormatArg>>;
using PositionalArgs = std::vector<FormatArg>;

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string format(std::string_view tmpl, const NamedArgs &named, const PositionalArgs &positional = {});

// Fixed-point text of a double with the given decimals: '.' separator, '-' sign, correctly rounded.
std::string fixed(double value, int decimals);

// The quoted form of a text supplied by a caller, as keyed-error parameters echo it: 'text'.
// (Not named quoted(): std::quoted would compete through argument-dependent lookup.)
// Backslashes, single quotes and control characters are escaped, so the quotes always delimit the text.
std::string quoted_form(std::string_view text);

// The two ways the program writes a text between quotes. Both escape the backslash, the quote, newline,
// carriage return and tab. A message's echo (quoted_form) writes other control characters and DEL as \xNN;
// a project file's JSON string writes \b and \f, other control characters as \u00NN, and DEL as it is.
enum class Escapes { message, json };
// Appends `text` between `quote` characters, escaped as `escapes` says.
void append_quoted(std::string &out, std::string_view text, char quote, Escapes escapes);

} // namespace kavitar::core
