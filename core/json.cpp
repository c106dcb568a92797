/*
 * Reads JSON text into a tree of values, edits and compares that tree, and writes it back as
 * indented text. Parsing runs a rapidjson reader over the text; its events drive a builder that
 * keeps a stack of open containers and classifies each number from its source text. When the
 * reader refuses a number as too big, a copy is read again with its numbers masked from there on,
 * and the builder fetches the real texts by offset. Masking keeps every offset, so error lines are
 * computed on the caller's own text. Writing walks the tree recursively and appends to one string.
 */
#include "core/json.h"
#include "core/format.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

namespace kavitar::core::json {

// ---------------------------------------------------------------------------------------------------- Object

Object::Object(std::initializer_list<Member> members) {
    // Going through set keeps names unique: a name given twice stays at its first position and
    // ends with its last value.
    for (const auto &m : members)
        set(m.first, m.second);
}

// Nothing is checked here. If a name did occur twice, both members would stay in the list and find
// would only ever reach the first, so the caller must guarantee distinct names, as the tree
// builder does with its index.
Object Object::from_distinct(std::vector<Member> members) {
    Object o;
    o.members_ = std::move(members);
    return o;
}

// A linear scan, so a lookup costs time in proportion to the number of members. The pointer leads
// into the member vector and does not survive an erase of that member or an append that
// reallocates.
const Value *Object::find(std::string_view key) const noexcept {
    for (const auto &m : members_)
        if (m.first == key)
            return &m.second;
    return nullptr;
}

Value *Object::find(std::string_view key) noexcept {
    for (auto &m : members_)
        if (m.first == key)
            return &m.second;
    return nullptr;
}

const Value &Object::at(std::string_view key) const {
    if (const Value *v = find(key))
        return *v;
    throw std::out_of_range("no member '" + std::string(key) + "'");
}

Value &Object::at(std::string_view key) {
    if (Value *v = find(key))
        return *v;
    throw std::out_of_range("no member '" + std::string(key) + "'");
}

// The returned reference has the same limited life as the pointer from find: adding another member
// may move the storage and leave it dangling.
Value &Object::set(std::string key, Value value) {
    if (Value *v = find(key)) {
        *v = std::move(value);
        return *v;
    }
    members_.emplace_back(std::move(key), std::move(value));
    return members_.back().second;
}

Value &Object::operator[](std::string_view key) {
    if (Value *v = find(key))
        return *v;
    members_.emplace_back(std::string(key), Value{});
    return members_.back().second;
}

// Later members move up by one, so the order of the rest is kept, and references to them no longer
// name the same members.
bool Object::erase(std::string_view key) {
    for (auto it = members_.begin(); it != members_.end(); ++it)
        if (it->first == key) {
            members_.erase(it);
            return true;
        }
    return false;
}

// Compares the member lists in order: two objects with the same members in a different order are
// not equal.
bool operator==(const Object &a, const Object &b) {
    return a.members_ == b.members_;
}

// ----------------------------------------------------------------------------------------------------- Value

namespace {

// An empty text is refused, which also rules out a lone "-" once the callers have cut off its
// sign.
bool all_digits(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

const char *type_name(Type t) {
    switch (t) {
    case Type::Null:
        return "null";
    case Type::Bool:
        return "bool";
    case Type::Integer:
        return "integer";
    case Type::Real:
        return "real";
    case Type::String:
        return "string";
    case Type::Array:
        return "array";
    case Type::Object:
        return "object";
    }
    return "?";
}

[[noreturn]] void wrong_type(Type have, const char *want) {
    throw TypeError(std::string("JSON value is ") + type_name(have) + ", not " + want);
}

// Reads a decimal real in the JSON number grammar (sign, digits, point, exponent; no blanks). A value beyond
// the range of a real gives ±infinity and one below the smallest subnormal gives ±0, as reading the same
// text as a floating-point literal would.
} // namespace

std::optional<double> read_real(std::string_view s) {
    // The sign is taken off first and put back at the end, so that it also reaches results that
    // were rounded to zero: "-1e-400" gives -0.0.
    bool negative = !s.empty() && s.front() == '-';
    std::string_view body = negative ? s.substr(1) : s;
    {
        // digits [. digits] [e [sign] digits], at least one mantissa digit
        std::size_t i = 0, mantissa_digits = 0;
        // The grammar is checked by hand before the conversion because from_chars would also take
        // words such as "inf" and "nan", and would stop quietly at trailing characters.
        while (i < body.size() && body[i] >= '0' && body[i] <= '9')
            ++i, ++mantissa_digits;
        if (i < body.size() && body[i] == '.')
            for (++i; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i)
                ++mantissa_digits;
        // Digits on either side of the point will do: ".5" and "5." pass, "." and "-" do not.
        if (mantissa_digits == 0)
            return std::nullopt;
        if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
            ++i;
            if (i < body.size() && (body[i] == '+' || body[i] == '-'))
                ++i;
            std::size_t exp_start = i;
            while (i < body.size() && body[i] >= '0' && body[i] <= '9')
                ++i;
            // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
            if (i == exp_start)
                return std::nullopt;
        }
        if (i != body.size())
            return std::nullopt;
    }
    double d = 0.0;
    auto r = std::from_chars(body.data(), body.data() + body.size(), d, std::chars_format::general);
    if (r.ptr != body.data() + body.size())
        return std::nullopt;
    // from_chars reports overflow and underflow with the same code and leaves d untouched, so the
    // direction has to be worked out from the text.
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow or underflow: the decimal exponent of the first significant digit tells which.
        long long lead = 0;
        // lead becomes the power of ten of the first nonzero digit, before the written exponent is
        // added: 2 for "123e400" and -3 for "0.001e-400".
        bool found = false, in_fraction = false;
        long long int_digits = 0, frac_zeros = 0;
        std::size_t i = 0;
        for (; i < body.size() && body[i] != 'e' && body[i] != 'E'; ++i) {
            char c = body[i];
            if (c == '.') {
                in_fraction = true;
                continue;
            }
            // Zeros before the first nonzero digit carry no magnitude; only those after the point
            // are counted, because they push that digit further down.
            if (!found && c == '0') {
                if (in_fraction)
                    ++frac_zeros;
                continue;
            }
            if (!found) {
                found = true;
                if (in_fraction)
                    lead = -(frac_zeros + 1);
            }
            if (!in_fraction)
                ++int_digits;
        }
        // With nonzero digits before the point, their count alone decides, and whatever follows
        // the point does not matter.
        if (found && int_digits > 0)
            lead = int_digits - 1;
        long long exponent = 0;
        if (i < body.size()) {
            bool exp_negative = false;
            std::size_t j = i + 1;
            if (j < body.size() && (body[j] == '+' || body[j] == '-'))
                exp_negative = body[j++] == '-';
            // Digits are no longer taken in once the exponent has reached 10^12, so an exponent of
            // any length cannot overflow the long long.
            for (; j < body.size(); ++j)
                if (exponent < 1'000'000'000'000LL)
                    exponent = exponent * 10 + (body[j] - '0');
            if (exp_negative)
                exponent = -exponent;
        }
        // The value is already known to be out of range, so the sign of the sum is enough: 2 + 400
        // gives infinity, -3 - 400 gives zero. A mantissa of zeros only leaves found false and
        // gives zero.
        d = (found && lead + exponent > 0) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (r.ec != std::errc{}) {
        return std::nullopt;
    }
    return negative ? -d : d;
}

// Brings the digits into one canonical form before choosing the storage: "-007" becomes "-7".
// Equality relies on this, since big integers are compared by their text.
Value Value::integer_from_digits(std::string_view digits) {
    bool negative = !digits.empty() && digits.front() == '-';
    std::string_view body = negative ? digits.substr(1) : digits;
    if (!all_digits(body))
        throw std::invalid_argument("not an integer: '" + std::string(digits) + "'");
    std::size_t first = body.find_first_not_of('0');
    body = first == std::string_view::npos ? std::string_view("0") : body.substr(first);
    // Zero loses its sign here, so "-0" is the same integer as "0"; only reals keep a negative
    // zero.
    std::string text = negative && body != "0" ? "-" + std::string(body) : std::string(body);
    long long v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The conversion fails only when the number does not fit: -9223372036854775808 is still an
    // ordinary integer, while 9223372036854775808 goes on to be kept as text.
    if (r.ec == std::errc{} && r.ptr == text.data() + text.size())
        return Value(v);
    Value big;
    big.type_ = Type::Integer;
    big.big_ = true;
    big.text_ = std::move(text);
    return big;
}

Value::Value(unsigned long long i) : type_(Type::Integer) {
    // Values above the signed maximum take the route through digits, so that 18446744073709551615
    // becomes a big integer instead of wrapping to -1.
    if (i <= static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
        int_ = static_cast<long long>(i);
    else
        *this = integer_from_digits(std::to_string(i));
}

// This accessor and those below convert nothing and throw TypeError for another kind of value; an
// integer 2 is refused by as_real. Only as_number accepts two kinds.
bool Value::as_bool() const {
    if (type_ != Type::Bool)
        wrong_type(type_, "bool");
    return bool_;
}

long long Value::as_integer() const {
    if (type_ != Type::Integer)
        wrong_type(type_, "integer");
    // The digits are put into the message because int_ holds nothing useful for a big integer.
    if (big_)
        throw TypeError("integer " + text_ + " is beyond the 64-bit range");
    return int_;
}

std::string Value::integer_digits() const {
    if (type_ != Type::Integer)
        wrong_type(type_, "integer");
    return big_ ? text_ : std::to_string(int_);
}

double Value::as_real() const {
    if (type_ != Type::Real)
        wrong_type(type_, "real");
    return real_;
}

double Value::as_number() const {
    if (type_ == Type::Real)
        return real_;
    if (type_ != Type::Integer)
        wrong_type(type_, "number");
    if (!big_)
        return static_cast<double>(int_);
    // The optional always holds a value here, because the text of a big integer is an optional
    // sign and digits, which read_real accepts. Digits beyond the range of a real, such as 10^400,
    // give infinity.
    return *read_real(text_);
}

const std::string &Value::as_string() const {
    if (type_ != Type::String)
        wrong_type(type_, "string");
    return text_;
}

const Array &Value::as_array() const {
    if (type_ != Type::Array)
        wrong_type(type_, "array");
    return array_;
}

Array &Value::as_array() {
    if (type_ != Type::Array)
        wrong_type(type_, "array");
    return array_;
}

const Object &Value::as_object() const {
    if (type_ != Type::Object)
        wrong_type(type_, "object");
    return object_;
}

Object &Value::as_object() {
    if (type_ != Type::Object)
        wrong_type(type_, "object");
    return object_;
}

// Unlike as_object, a value of another kind is no error here and simply has no members.
const Value *Value::find(std::string_view key) const noexcept {
    return type_ == Type::Object ? object_.find(key) : nullptr;
}

Value *Value::find(std::string_view key) noexcept {
    return type_ == Type::Object ? object_.find(key) : nullptr;
}

bool operator==(const Value &a, const Value &b) {
    // The kinds must agree first, so the integer 2 and the real 2.0 are different values.
    if (a.type_ != b.type_)
        return false;
    switch (a.type_) {
    case Type::Null:
        return true;
    case Type::Bool:
        return a.bool_ == b.bool_;
    case Type::Integer:
        // A big and an ordinary integer can never be the same number, because text is used only
        // for digits that do not fit 64 bits.
        return a.big_ == b.big_ && (a.big_ ? a.text_ == b.text_ : a.int_ == b.int_);
    case Type::Real:
        // The sign test keeps 0.0 and -0.0 apart, which a plain comparison would treat as equal.
        return (std::isnan(a.real_) && std::isnan(b.real_)) ||
               (a.real_ == b.real_ && std::signbit(a.real_) == std::signbit(b.real_));
    case Type::String:
        return a.text_ == b.text_;
    case Type::Array:
        return a.array_ == b.array_;
    case Type::Object:
        return a.object_ == b.object_;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------- Reader

namespace {

// The reader's own short description of a code, without its final full stop; the builder's reasons in
// the same style.
std::string describe(rapidjson::ParseErrorCode code, BuilderReason reason) {
    // The builder's reason goes first, since the code that comes with it only says that the
    // reading was terminated.
    std::string s = reason == BuilderReason::too_deep ? "Nesting of arrays and objects is too deep"
                                                      : rapidjson::GetParseError_En(code);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

} // namespace

// what() ends with the line number, while detail() holds the same description without it, for
// callers that place the line themselves.
ParseError::ParseError(rapidjson::ParseErrorCode code, BuilderReason reason, long line)
    : std::runtime_error(describe(code, reason) + " (line " + std::to_string(line) + ")"), code_(code),
      reason_(reason), detail_(describe(code, reason)), line_(line) {}

TooManyValues::TooManyValues(std::size_t count, std::size_t max)
    : std::runtime_error(std::to_string(count) + " values, at most " + std::to_string(max)), count_(count),
      max_(max) {}

namespace {

// Builds our own tree from the reader's events. Numbers arrive as their source text and are classified
// here, so that integers of any size stay exact and only the three non-finite tokens of the file format
// are taken (the reader itself would also take "Inf" and "-NaN").
class TreeBuilder {
public:
    // `stream` tells where a number ended; `originals` holds the texts of number tokens that were replaced
    // by "0" before the read, by their offset.
    TreeBuilder(const rapidjson::MemoryStream &stream, const std::map<std::size_t, std::string> &originals,
                std::size_t max_values)
        : stream_(stream), originals_(originals), max_values_(max_values) {}

    bool Null() { return add(Value{}); }
    bool Bool(bool b) { return add(Value(b)); }
    // The parse flags make the reader hand over numbers as text through RawNumber, so a typed
    // number event is treated as a fault.
    bool Int(int) { return unexpected(); }
    bool Uint(unsigned) { return unexpected(); }
    bool Int64(std::int64_t) { return unexpected(); }
    bool Uint64(std::uint64_t) { return unexpected(); }
    bool Double(double) { return unexpected(); }
    bool RawNumber(const char *str, rapidjson::SizeType length, bool) {
        std::string_view text(str, length);
        // The stream stands just behind the token, so subtracting the length gives its start. A
        // masked number at offset 10 is read as "0", the stream stands at 11, and 11 - 1 finds its
        // own text.
        if (!originals_.empty())
            if (auto it = originals_.find(stream_.Tell() - length); it != originals_.end())
                text = it->second;
        if (text == "NaN")
            return add(Value(std::numeric_limits<double>::quiet_NaN()));
        if (text == "Infinity")
            return add(Value(std::numeric_limits<double>::infinity()));
        if (text == "-Infinity")
            return add(Value(-std::numeric_limits<double>::infinity()));
        // A point or an exponent makes a real, whatever the value: 1000 is an integer, 1e3 a real.
        if (text.find_first_of(".eE") != std::string_view::npos) {
            auto d = read_real(text);
            if (!d)
                return unexpected();
            return add(Value(*d));
        }
        bool negative = !text.empty() && text.front() == '-';
        // Words the reader takes but the format does not, such as "Inf" or "-NaN", contain neither
        // point nor digits alone and end here.
        if (!all_digits(negative ? text.substr(1) : text))
            return unexpected();
        return add(Value::integer_from_digits(text));
    }
    // The reader turns an escaped lone surrogate (\udc00) into bytes that are no UTF-8: such a text could
    // be read but never written back, so it is refused here.
    bool String(const char *str, rapidjson::SizeType length, bool) {
        if (!valid_utf8({str, length}))
            return fail(rapidjson::kParseErrorStringUnicodeSurrogateInvalid);
        return add(Value(std::string(str, length)));
    }
    bool StartObject() { return open(Value(Object{})); }
    bool Key(const char *str, rapidjson::SizeType length, bool) {
        if (!valid_utf8({str, length}))
            return fail(rapidjson::kParseErrorStringUnicodeSurrogateInvalid);
        // The name waits in the frame until its value arrives. For a nested container that is only
        // when it closes, which is why each frame has a key of its own.
        frames_.back().key.assign(str, length);
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() { return open(Value(Array{})); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    // Empties the builder's root, so it is for one call after a read that succeeded.
    Value take_root() { return std::move(root_); }
    // Why the builder stopped the reader: the reader's code for the fault, or kParseErrorTermination with
    // the builder's own reason.
    rapidjson::ParseErrorCode error() const { return error_; }
    BuilderReason reason() const { return reason_; }
    std::size_t count() const { return count_; }

private:
    // An array is built in place; an object's members are gathered with an index of their names, so that
    // a file with many members reads in linear time and a repeated name replaces the earlier value.
    struct Frame {
        Value value;
        std::string key;
        // Used only while the frame is an object; value then merely marks the kind, and the
        // members are joined to it in close.
        std::vector<Object::Member> members;
        // Maps a name to its position in members.
        std::unordered_map<std::string, std::size_t> index;
    };

    bool unexpected() { return fail(rapidjson::kParseErrorValueInvalid); }
    bool fail(rapidjson::ParseErrorCode code, BuilderReason reason = BuilderReason::none) {
        error_ = code;
        reason_ = reason;
        return false;
    }
    bool open(Value container) {
        // frames_ holds the containers still open, so the 64th level is accepted and the 65th
        // refused.
        if (frames_.size() >= static_cast<std::size_t>(MAX_DEPTH))
            return fail(rapidjson::kParseErrorTermination, BuilderReason::too_deep);
        frames_.emplace_back().value = std::move(container);
        return true;
    }
    bool close() {
        Frame &top = frames_.back();
        // The content is moved out before the frame is popped, because top refers into frames_.
        // The finished container then goes through add like any other value, into its parent or,
        // when no frame is left, to the root.
        Value done = top.value.is_object() ? Value(Object::from_distinct(std::move(top.members)))
                                           : std::move(top.value);
        frames_.pop_back();
        return add(std::move(done));
    }
    bool add(Value v) {
        // Beyond the limit the values are only counted. What was built is given back at the first of them;
        // no container takes a value after that, so once is enough.
        if (++count_ > max_values_) {
            // Containers are counted when they close, so with a limit of 3 the text [1,2,3,4]
            // passes it at the 4 and ends with a count of 5. The value of a repeated name counts
            // too.
            if (count_ == max_values_ + 1) {
                for (Frame &f : frames_) {
                    // The emptied frame must stay an object or an array, since close still asks
                    // for its kind.
                    f.value = f.value.is_object() ? Value(Object{}) : Value(Array{});
                    f.members = {};
                    f.index = {};
                }
            }
            // Returning true lets the reader go on, so the count becomes complete and a syntax
            // error further on is still found.
            return true;
        }
        if (frames_.empty()) {
            root_ = std::move(v);
            return true;
        }
        Frame &top = frames_.back();
        if (top.value.is_array()) {
            top.value.as_array().push_back(std::move(v));
        } else if (auto it = top.index.find(top.key); it != top.index.end()) {
            top.members[it->second].second = std::move(v); // a repeated name: the last value wins
        } else {
            // The order matters: the index copies the name before the next line moves it away, and
            // size() is the new member's position only until the append.
            top.index.emplace(top.key, top.members.size());
            top.members.emplace_back(std::move(top.key), std::move(v));
        }
        return true;
    }

    // Both references are kept for the builder's whole life, so the stream and the map must
    // outlive it.
    const rapidjson::MemoryStream &stream_;
    const std::map<std::size_t, std::string> &originals_;
    std::size_t max_values_;
    std::size_t count_ = 0;
    std::vector<Frame> frames_;
    Value root_;
    rapidjson::ParseErrorCode error_ = rapidjson::kParseErrorNone;
    BuilderReason reason_ = BuilderReason::none;
};

// 1-based line of a byte offset; CR LF, LF and CR alone each end one line.
long line_at(std::string_view text, std::size_t offset) {
    long line = 1;
    // An offset beyond the end counts as the end of the text.
    offset = std::min(offset, text.size());
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n')
            ++line;
        else if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            ++line;
    }
    return line;
}

} // namespace

namespace {

// Length of the JSON number token at text[i] ('-'? int frac? exp?), 0 when none starts there.
std::size_t number_token_length(std::string_view text, std::size_t i) {
    const std::size_t start = i;
    auto digit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    if (i < text.size() && text[i] == '-')
        ++i;
    if (!digit(i))
        return 0;
    // A leading zero is a whole integer part, so "012" gives a token of length 1 and its remaining
    // digits start another.
    if (text[i] == '0')
        ++i;
    else
        while (digit(i))
            ++i;
    // The point belongs to the token only when a digit follows; in "1.x" the token is just "1".
    if (i < text.size() && text[i] == '.' && digit(i + 1))
        for (++i; digit(i); ++i) {
        }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t k = i + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-'))
            ++k;
        // The exponent is taken whole or not at all: "-1.5e+3" has length 7, while "2e+" stops
        // after the 2.
        if (digit(k)) {
            for (i = k; digit(i); ++i) {
            }
        }
    }
    return i - start;
}

// The reader refuses number literals beyond the range of a real, which the file format reads as infinity
// (reals) or keeps exactly (integers). From `from` on, every number token outside texts is replaced by "0"
// and blanks of the same length, so that offsets and lines stay those of the file, and its own text is kept
// for the tree builder.
std::map<std::size_t, std::string> mask_numbers(std::string &text, std::size_t from) {
    std::map<std::size_t, std::string> originals;
    // The scan starts outside a string, so `from` must not lie within one; parse passes the offset
    // at which the reader refused a number.
    bool in_string = false;
    for (std::size_t i = from; i < text.size();) {
        char c = text[i];
        if (in_string) {
            // The escaped character is skipped with its backslash, so that \" does not end the
            // string. This may step past the end of the text, which ends the loop.
            if (c == '\\')
                i += 2;
            else {
                in_string = c != '"';
                ++i;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
            ++i;
            continue;
        }
        std::size_t n = (c == '-' || (c >= '0' && c <= '9')) ? number_token_length(text, i) : 0;
        // The minus sign of -Infinity also comes through here, so that token stays as it is for
        // the reader.
        if (n == 0) {
            ++i;
            continue;
        }
        // A single digit can be read as it stands and needs no entry; the builder then uses the
        // reader's own text. Longer tokens change like "1e999" to a zero and four blanks.
        if (n > 1) {
            originals.emplace(i, text.substr(i, n));
            text[i] = '0';
            std::fill_n(text.begin() + static_cast<std::ptrdiff_t>(i + 1), n - 1, ' ');
        }
        i += n;
    }
    return originals;
}

// The iterative mode keeps deep nesting off the call stack, and numbers as strings are what
// RawNumber depends on to classify and keep them exactly.
constexpr unsigned PARSE_FLAGS =
    rapidjson::kParseIterativeFlag | rapidjson::kParseNanAndInfFlag | rapidjson::kParseNumbersAsStringsFlag;

// What one read leaves behind, copied out because the reader, the stream and the builder end with
// attempt. The handler fields matter only when the result is a termination.
struct Attempt {
    rapidjson::ParseResult result;
    std::size_t end = 0;
    rapidjson::ParseErrorCode handler_error = rapidjson::kParseErrorNone;
    BuilderReason handler_reason = BuilderReason::none;
    std::size_t values = 0;
    Value root;
};

Attempt attempt(std::string_view text, const std::map<std::size_t, std::string> &originals,
                std::size_t max_values) {
    rapidjson::MemoryStream stream(text.data(), text.size());
    TreeBuilder builder(stream, originals, max_values);
    rapidjson::Reader reader;
    Attempt a;
    a.result = reader.Parse<PARSE_FLAGS>(stream, builder);
    a.end = stream.Tell();
    a.handler_error = builder.error();
    a.handler_reason = builder.reason();
    a.values = builder.count();
    // After an error the containers are still open in the builder and there is no finished root to
    // take.
    if (!a.result.IsError())
        a.root = builder.take_root();
    return a;
}

} // namespace

Value parse(std::string_view text, std::size_t max_values) {
    std::map<std::size_t, std::string> originals;
    std::string masked;
    std::string_view read = text;
    // The first read uses the caller's text directly with an empty map, so the copy and the second
    // read are paid for only by texts with a number too big for the reader.
    Attempt a = attempt(read, originals, max_values);
    if (a.result.Code() == rapidjson::kParseErrorNumberTooBig) {
        masked.assign(text);
        // Numbers before this offset were already accepted and need no mask. The second read
        // starts afresh, and its result replaces the first one entirely, counts included.
        originals = mask_numbers(masked, a.result.Offset());
        read = masked;
        a = attempt(read, originals, max_values);
    }
    if (a.result.IsError()) {
        // A termination comes from the builder returning false, so the real cause is in the
        // handler fields; every other code is the reader's own.
        const bool by_builder = a.result.Code() == rapidjson::kParseErrorTermination;
        const rapidjson::ParseErrorCode code = by_builder ? a.handler_error : a.result.Code();
        const BuilderReason reason = by_builder ? a.handler_reason : BuilderReason::none;
        throw ParseError(code, reason, line_at(text, a.result.Offset()));
    }
    // The reader stops at a NUL byte as if the text ended there; whatever follows is not white space.
    if (a.end < text.size()) {
        const auto code = rapidjson::kParseErrorDocumentRootNotSingular;
        throw ParseError(code, BuilderReason::none, line_at(text, a.end));
    }
    // Checked last, so a syntax error takes precedence and the reported count covers the whole
    // text. The root is incomplete in this case and is never returned.
    if (a.values > max_values)
        throw TooManyValues(a.values, max_values);
    return std::move(a.root);
}

// ---------------------------------------------------------------------------------------------------- Writer

std::string real_text(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Without a precision, to_chars gives the fewest digits that read back to the same double. The
    // code below only rearranges these digits and never rounds.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
    std::string out;
    if (sci.front() == '-') {
        out = "-";
        sci.remove_prefix(1);
    }
    std::size_t e = sci.find('e');
    std::string_view mantissa = sci.substr(0, e);
    int exponent = 0;
    // from_chars does not accept a plus sign, so it is stepped over; a minus sign is left for it
    // to read.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
    // The scientific text is used as it stands, with its signed exponent of at least two digits;
    // the "e" is enough to have it read back as a real.
    if (exponent < -4 || exponent >= 16)
        return out + std::string(sci);
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;
    // The point moves left: 1.2e-04 has the digits "12" and gets three zeros after "0.", which
    // gives 0.00012.
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        auto int_len = static_cast<std::size_t>(exponent) + 1;
        // The digits end at or before the point: 2.5e+03 has "25" and four integer places, so two
        // zeros are added. Without the final ".0", the text 2500 would read back as an integer.
        if (digits.size() <= int_len) {
            out += digits;
            out.append(int_len - digits.size(), '0');
            out += ".0";
        } else {
            // The point falls between the digits: 1.25e+01 has two integer places and becomes
            // 12.5.
            out += digits.substr(0, int_len);
            out += '.';
            out += digits.substr(int_len);
        }
    }
    return out;
}

namespace {

// The value starts where the output stands, since the caller has already written the indentation;
// level is the depth at which a closing bracket goes. The recursion is as deep as the tree, and
// MAX_DEPTH bounds only trees that come from parse.
void emit_value(std::string &out, const Value &v, int level, std::string_view newline) {
    auto indent = [&](int n) {
        out += newline;
        out.append(static_cast<std::size_t>(2 * n), ' ');
    };
    switch (v.type()) {
    case Type::Null:
        out += "null";
        break;
    case Type::Bool:
        out += v.as_bool() ? "true" : "false";
        break;
    case Type::Integer:
        out += v.integer_digits();
        break;
    case Type::Real:
        out += real_text(v.as_real());
        break;
    case Type::String:
        append_quoted(out, v.as_string(), '"', Escapes::json);
        break;
    case Type::Array: {
        const Array &a = v.as_array();
        // An empty array, like an empty object below, stays on one line instead of having its
        // brackets split over two.
        if (a.empty()) {
            out += "[]";
            break;
        }
        out += '[';
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (i)
                out += ',';
            indent(level + 1);
            emit_value(out, a[i], level + 1, newline);
        }
        indent(level);
        out += ']';
        break;
    }
    case Type::Object: {
        const Object &o = v.as_object();
        if (o.empty()) {
            out += "{}";
            break;
        }
        out += '{';
        bool first = true;
        for (const auto &[key, member] : o) {
            if (!first)
                out += ',';
            first = false;
            indent(level + 1);
            append_quoted(out, key, '"', Escapes::json);
            out += ": ";
            emit_value(out, member, level + 1, newline);
        }
        indent(level);
        out += '}';
        break;
    }
    }
}

} // namespace

std::string to_text(const Value &value, std::string_view newline) {
    std::string out;
    emit_value(out, value, 0, newline);
    return out;
}

bool valid_utf8(std::string_view bytes) noexcept {
    std::size_t i = 0, n = bytes.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        std::uint32_t cp = 0, min = 0;
        // The bytes left out can never start a character: 80 to BF only continue one, C0 and C1
        // would only begin overlong forms, and F5 upwards would lie above U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // The character needs extra + 1 bytes, so one cut off by the end of the text is refused
        // before any byte beyond it is read.
        if (n - i <= static_cast<std::size_t>(extra))
            return false;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 through 0x82 to 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // min is the smallest code point that needs this length, so E0 80 80, which decodes to 0,
        // is refused as overlong. ED B0 80 decodes to 0xDC00 and is refused as a surrogate.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

} // namespace kavitar::core::json
