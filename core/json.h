#pragma once
// The JSON value tree of project files and of partial input records.
//
// Integers are kept exact and apart from reals: the token 2 is an integer, 2.0 a real. An integer that does
// not fit a 64-bit signed value is kept as its decimal digits (is_big_integer()), so a file's 10^30 is never
// wrapped or rounded before the reader has decided what it means. Objects keep their members in insertion
// (file) order; setting a member that exists replaces its value in place.
//
// parse() reads one value from UTF-8 text (the tokens NaN, Infinity and -Infinity are numbers) and reports a
// syntax error as ParseError with the reader's code, a short description and the 1-based line. to_text()
// writes the project file layout: indentation 2, one member or element per line, non-ASCII characters as
// themselves, reals in their shortest round-trip form with a point or an exponent.
#include <rapidjson/error/error.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavitar::core::json {

class Value;

using Array = std::vector<Value>;

enum class Type { Null, Bool, Integer, Real, String, Array, Object };

// Ordered members; a name occurs at most once.
class Object {
public:
    using Member = std::pair<std::string, Value>;
    using iterator = std::vector<Member>::iterator;
    using const_iterator = std::vector<Member>::const_iterator;

    Object() = default;
    Object(std::initializer_list<Member> members);
    // Members whose names are already known to be distinct, taken in their order without a search.
    static Object from_distinct(std::vector<Member> members);

    std::size_t size() const noexcept;
    bool empty() const noexcept;
    iterator begin() noexcept;
    iterator end() noexcept;
    const_iterator begin() const noexcept;
    const_iterator end() const noexcept;

    // The member's value, or nullptr when the object has no such member.
    const Value *find(std::string_view key) const noexcept;
    Value *find(std::string_view key) noexcept;
    bool contains(std::string_view key) const noexcept;
    // The member's value; std::out_of_range naming the key when it is missing.
    const Value &at(std::string_view key) const;
    Value &at(std::string_view key);

    // Replaces the value of an existing member in place, else appends the member.
    Value &set(std::string key, Value value);
    // The member's value, appending a null member when it is missing.
    Value &operator[](std::string_view key);
    // Removes the member; false when there was none.
    bool erase(std::string_view key);

    friend bool operator==(const Object &a, const Object &b);

private:
    std::vector<Member> members_;
};

// The type error of a wrong accessor (as_real on a text and the like).
class TypeError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Value {
public:
    Value() noexcept = default;
    Value(std::nullptr_t) noexcept {}
    Value(bool b) noexcept : type_(Type::Bool), bool_(b) {}
    Value(int i) noexcept : type_(Type::Integer), int_(i) {}
    Value(long i) noexcept : type_(Type::Integer), int_(i) {}
    Value(long long i) noexcept : type_(Type::Integer), int_(i) {}
    Value(unsigned i) noexcept : type_(Type::Integer), int_(i) {}
    Value(unsigned long i) : Value(static_cast<unsigned long long>(i)) {}
    Value(unsigned long long i);
    Value(double d) noexcept : type_(Type::Real), real_(d) {}
    Value(const char *s) : type_(Type::String), text_(s) {}
    Value(std::string_view s) : type_(Type::String), text_(s) {}
    Value(std::string s) noexcept : type_(Type::String), text_(std::move(s)) {}
    Value(Array a) : type_(Type::Array), array_(std::move(a)) {}
    Value(Object o) : type_(Type::Object), object_(std::move(o)) {}

    // An integer given by its decimal digits (optional '-' first). Digits that fit a 64-bit value give an
    // ordinary integer; others are kept as text. std::invalid_argument when the text is not such digits.
    static Value integer_from_digits(std::string_view digits);

    Type type() const noexcept { return type_; }
    bool is_null() const noexcept { return type_ == Type::Null; }
    bool is_bool() const noexcept { return type_ == Type::Bool; }
    bool is_integer() const noexcept { return type_ == Type::Integer; }
    // An integer outside the 64-bit range, kept as digits.
    bool is_big_integer() const noexcept { return type_ == Type::Integer && big_; }
    bool is_real() const noexcept { return type_ == Type::Real; }
    bool is_string() const noexcept { return type_ == Type::String; }
    bool is_array() const noexcept { return type_ == Type::Array; }
    bool is_object() const noexcept { return type_ == Type::Object; }

    bool as_bool() const;
    // The integer value; TypeError for a big integer or any other type.
    long long as_integer() const;
    // Decimal digits of any integer, with '-' when negative.
    std::string integer_digits() const;
    double as_real() const; // a real only
    // A real, or an integer rounded to the nearest real (±infinity for a big integer beyond the range).
    double as_number() const;
    const std::string &as_string() const;
    const Array &as_array() const;
    Array &as_array();
    const Object &as_object() const;
    Object &as_object();

    // Member lookup on an object value; nullptr when this is not an object or has no such member.
    const Value *find(std::string_view key) const noexcept;
    Value *find(std::string_view key) noexcept;

    // Structural equality; reals compare by value except that NaN equals NaN (a round trip keeps NaN).
    friend bool operator==(const Value &a, const Value &b);

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    bool big_ = false;
    long long int_ = 0;
    double real_ = 0.0;
    std::string text_; // a string's text, or the digits of a big integer
    Array array_;
    Object object_;
};

// Defined here, where Value is complete.
inline std::size_t Object::size() const noexcept {
    return members_.size();
}
inline bool Object::empty() const noexcept {
    return members_.empty();
}
inline Object::iterator Object::begin() noexcept {
    return members_.begin();
}
inline Object::iterator Object::end() noexcept {
    return members_.end();
}
inline Object::const_iterator Object::begin() const noexcept {
    return members_.begin();
}
inline Object::const_iterator Object::end() const noexcept {
    return members_.end();
}
inline bool Object::contains(std::string_view key) const noexcept {
    return find(key) != nullptr;
}

// Why the tree builder stopped the reader where the reader itself saw no error.
enum class BuilderReason {
    none,
    too_deep, // nesting deeper than MAX_DEPTH
};

// A syntax error of the text: the JSON reader's code, the reader's short description (in English, its own
// wording) and the 1-based line (CR LF, LF and CR alone each end one line). When the tree builder stopped
// the reader, the code is rapidjson::kParseErrorTermination and reason() tells why; a fault that the
// reader has a code for (an invalid number, an invalid surrogate, text after the value) carries that code.
class ParseError : public std::runtime_error {
public:
    ParseError(rapidjson::ParseErrorCode code, BuilderReason reason, long line);
    rapidjson::ParseErrorCode code() const noexcept { return code_; }
    BuilderReason reason() const noexcept { return reason_; }
    const std::string &detail() const noexcept { return detail_; }
    long line() const noexcept { return line_; }

private:
    rapidjson::ParseErrorCode code_;
    BuilderReason reason_;
    std::string detail_;
    long line_;
};

// A sound text that holds more values than the caller allows: how many it holds (every value counts once,
// objects and arrays too; member names do not) and how many were allowed.
class TooManyValues : public std::runtime_error {
public:
    TooManyValues(std::size_t count, std::size_t max);
    std::size_t count() const noexcept { return count_; }
    std::size_t max() const noexcept { return max_; }

private:
    std::size_t count_;
    std::size_t max_;
};

// Deepest nesting of arrays and objects the reader accepts; a project needs five levels.
inline constexpr int MAX_DEPTH = 64;

// Reads one value from UTF-8 text; anything but white space after it, a byte-order mark, or nesting deeper
// than MAX_DEPTH is a ParseError. A text of more than `max_values` values is TooManyValues: the values
// beyond the limit are counted but never built, so such a text costs no more memory than the limit.
// Validating the UTF-8 is the caller's task.
Value parse(std::string_view text, std::size_t max_values = std::numeric_limits<std::size_t>::max());

// The text of a value: indentation 2, members in order, `newline` between lines (no line end after the last).
std::string to_text(const Value &value, std::string_view newline = "\n");

// The shortest text that reads back to the same real, always with a point or an exponent; the exponent form
// below 1e-4 and from 1e16 on in magnitude (2.5, 10.0, 0.0001, 1e-06, 1e+16). Non-finite values give the
// JSON tokens NaN, Infinity, -Infinity.
std::string real_text(double value);

// A real from decimal text in the JSON number form (optional '-', digits, point, exponent; a lone point
// before or after the digits is allowed). Beyond the range of a real it gives ±infinity, below the smallest
// subnormal ±0, as a floating-point literal would; no value for any other text.
std::optional<double> read_real(std::string_view text);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool valid_utf8(std::string_view bytes) noexcept;

} // namespace kavitar::core::json
