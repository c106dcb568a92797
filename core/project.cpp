/*
 * Turns the bytes of a project file into a ProjectDocument and a document back into file text.
 * Reading runs from load_project through project_from_bytes, which checks the encoding and parses,
 * to normalize, which starts from default inputs and overwrites them with the members present,
 * converting each through small helpers that return no value on failure so that the caller can
 * choose the error key. Member tables pair JSON keys with pointers to members, so one loop serves
 * many inputs. Writing builds the JSON object member by member and checks the finished text before
 * any file is touched. The functions here share only constant tables, no mutable state.
 */
#include "core/project.h"

#include "core/atomic_file.h"
#include "core/cases.h"
#include "core/errors.h"
#include "core/fittings.h"
#include "core/fluid.h"
#include "core/format.h"
#include "core/hydraulics.h"
#include "core/regular_file.h"
#include "core/version.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>
#include <span>

namespace kavitar::core {

namespace fs = std::filesystem;

namespace {

// ----------------------------------------------------------------------------------------- reading tables

struct NumericMember {
    std::string_view key;
    double CalculationInputs::*member;
};

// normalize walks this table in order, so when several numbers are bad, the error names the one
// that stands first here, not the one that comes first in the file.
constexpr NumericMember NUMERIC_INPUTS[] = {
    {"altitude", &CalculationInputs::altitude},
    {"h_s", &CalculationInputs::h_s},
    {"p_e", &CalculationInputs::p_e},
    {"flow", &CalculationInputs::flow},
    {"temperature", &CalculationInputs::temperature},
    {"salinity", &CalculationInputs::salinity},
    {"rho", &CalculationInputs::rho},
    {"nu", &CalculationInputs::nu},
    {"p_v", &CalculationInputs::p_v},
    {"npsh_r", &CalculationInputs::npsh_r},
    {"margin", &CalculationInputs::margin},
};

struct SegmentNumericMember {
    std::string_view key;
    double PipeSegment::*member;
};

// A key listed here is read as a real and keeps its default when absent; fittings need their own
// reader and are therefore not in the table.
constexpr SegmentNumericMember SEGMENT_NUMERIC[] = {
    {"length", &PipeSegment::length},
    {"diameter", &PipeSegment::diameter},
    {"roughness", &PipeSegment::roughness},
    {"zeta_extra", &PipeSegment::zeta_extra},
};

// A text input that must equal one of a fixed list. The span only views that list, so the list has
// to outlive the table.
struct ChoiceMember {
    std::string_view key;
    std::string CalculationInputs::*member;
    std::span<const std::string_view> allowed;
};

const ChoiceMember CHOICES[] = {
    {"case", &CalculationInputs::case_, CASE_ORDER},
    {"flow_unit", &CalculationInputs::flow_unit, FLOW_UNIT_ORDER},
    {"fluid_kind", &CalculationInputs::fluid_kind, FLUID_KINDS},
};

// Fitting counts are held as reals by the calculation; a count beyond 2^53 could not be held exactly and is
// no piece count of any real pipeline.
constexpr long long MAX_FITTING_COUNT = 9007199254740992LL;

// ------------------------------------------------------------------------------------ value conversions

std::string_view trim_blanks(std::string_view s) {
    constexpr std::string_view blanks = " \t\n\r\v\f";
    std::size_t first = s.find_first_not_of(blanks);
    // A text of blanks alone has no first character to keep; without this return, npos would be
    // passed on to substr as a start position.
    if (first == std::string_view::npos)
        return {};
    // For "  12 " the first kept index is 2 and the last is 3, so two characters are taken.
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Compares with the ASCII digits directly, so the answer does not depend on the locale and is
// false for the bytes of a multi-byte UTF-8 character.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Digits with a single underscore allowed between two digits, starting at s[i]; appends the digits to out
// and returns how many were read (0 when there are none or an underscore is misplaced).
std::size_t read_digit_run(std::string_view s, std::size_t &i, std::string &out) {
    // The run stops at the first character that does not fit instead of failing; callers must
    // compare i with the end of the text to notice a remainder. "1_000" appends "1000", returns 4
    // and leaves i at 5, while "1__0" stops after the first digit.
    std::size_t count = 0;
    while (i < s.size()) {
        if (is_digit(s[i])) {
            out += s[i++];
            ++count;
        } else if (s[i] == '_' && count > 0 && i + 1 < s.size() && is_digit(s[i + 1])) {
            ++i;
        } else {
            break;
        }
    }
    return count;
}

// Only a is folded, and only its ASCII letters, so lower must already be in lower case.
bool equals_ignoring_case(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

// A decimal real written as text: blanks around, optional sign, digits with an optional point and
// exponent, or nan / inf / infinity in any letter case.
std::optional<double> real_from_text(std::string_view text) {
    std::string_view s = trim_blanks(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // A sign in front of nan is accepted and dropped; for the infinities below it decides the
    // result.
    if (equals_ignoring_case(s, "nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (equals_ignoring_case(s, "inf") || equals_ignoring_case(s, "infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // The text is rebuilt without blanks, underscores and a leading plus, leaving the plain form
    // that goes to json::read_real.
    std::string clean = negative ? "-" : "";
    std::size_t i = 0;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." or a
    // lone sign has a count of 0 and is refused.
    std::size_t mantissa = read_digit_run(s, i, clean);
    if (i < s.size() && s[i] == '.') {
        clean += s[i++];
        if (i < s.size() && s[i] == '_')
            return std::nullopt;
        mantissa += read_digit_run(s, i, clean);
    }
    if (mantissa == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        clean += s[i++];
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            clean += s[i++];
        // An exponent letter must be followed by at least one digit, so "1e" and "1e+" give no
        // value.
        if (read_digit_run(s, i, clean) == 0)
            return std::nullopt;
    }
    // Anything left over makes the whole text invalid: "12 m" is refused, not read as 12.
    if (i != s.size())
        return std::nullopt;
    return json::read_real(clean);
}

// The real-number rule of project files: numbers, truth values and decimal texts.
std::optional<double> to_real(const json::Value &v) {
    switch (v.type()) {
    case json::Type::Bool:
        return v.as_bool() ? 1.0 : 0.0;
    case json::Type::Real:
        return v.as_real();
    case json::Type::Integer: {
        double d = v.as_number();
        if (std::isinf(d)) // an integer literal too large for any real
            return std::nullopt;
        return d;
    }
    case json::Type::String:
        return real_from_text(v.as_string());
    // Null, arrays and objects are no numbers. A numeric member that is present but null is thus
    // an error and does not fall back to its default.
    default:
        return std::nullopt;
    }
}

// The integer rule of fitting counts: integers, truth values, reals truncated toward zero, decimal integer
// texts. No value also for an integer beyond the 64-bit range, which no count may reach.
std::optional<long long> to_count(const json::Value &v) {
    switch (v.type()) {
    case json::Type::Bool:
        return v.as_bool() ? 1 : 0;
    case json::Type::Integer:
        if (v.is_big_integer())
            return std::nullopt;
        return v.as_integer();
    case json::Type::Real: {
        // Truncation comes before the caller's sign check, so 2.9 counts as 2 and -0.5 becomes 0,
        // which read_fittings accepts.
        double t = std::trunc(v.as_real());
        // Casting a real outside the range of long long is undefined behaviour. The limit lies a
        // little below 2^63, about 9.223e18, and NaN and the infinities are refused with it.
        if (!std::isfinite(t) || std::fabs(t) >= 9.2e18)
            return std::nullopt;
        return static_cast<long long>(t);
    }
    case json::Type::String: {
        std::string_view s = trim_blanks(v.as_string());
        std::string digits;
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
            if (s.front() == '-')
                digits = "-";
            s.remove_prefix(1);
        }
        std::size_t i = 0;
        // Only a whole run of digits counts, so the text "2.0" is refused although the JSON number
        // 2.0 gives 2.
        if (read_digit_run(s, i, digits) == 0 || i != s.size())
            return std::nullopt;
        json::Value n = json::Value::integer_from_digits(digits);
        if (n.is_big_integer())
            return std::nullopt;
        return n.as_integer();
    }
    default:
        return std::nullopt;
    }
}

// Expects an integer or a real. Integers are shown by their digits, so one beyond 64 bits appears
// in full, and the non-finite reals get fixed spellings before real_text is reached.
std::string number_text(const json::Value &v) {
    if (v.is_integer())
        return v.integer_digits();
    double d = v.as_real();
    if (std::isnan(d))
        return "nan";
    if (std::isinf(d))
        return d > 0 ? "inf" : "-inf";
    return json::real_text(d);
}

// How an error message shows a value of the file: texts quoted, null as None, truth values as True and
// False, numbers as under text_form, arrays and objects with their elements so.
std::string literal(const json::Value &v) {
    switch (v.type()) {
    case json::Type::Null:
        return "None";
    case json::Type::Bool:
        return v.as_bool() ? "True" : "False";
    case json::Type::Integer:
    case json::Type::Real:
        return number_text(v);
    case json::Type::String:
        return quoted_form(v.as_string());
    case json::Type::Array: {
        std::string out = "[";
        bool first = true;
        for (const auto &e : v.as_array()) {
            if (!first)
                out += ", ";
            first = false;
            // Elements go through literal again, so texts inside an array are quoted too, and
            // nested arrays and objects are written out in full.
            out += literal(e);
        }
        return out + "]";
    }
    case json::Type::Object: {
        std::string out = "{";
        bool first = true;
        for (const auto &[k, e] : v.as_object()) {
            if (!first)
                out += ", ";
            first = false;
            out += quoted_form(k) + ": " + literal(e);
        }
        return out + "}";
    }
    }
    return {};
}

// The text of a project data field: a text unchanged, anything else as its literal.
std::string text_form(const json::Value &v) {
    // The number 5 becomes "5" and true becomes "True". Null would become "None", which is why
    // normalize skips null members before calling this.
    return v.is_string() ? v.as_string() : literal(v);
}

// Turns a failed conversion into the keyed error that names the member; no range is checked here.
double number_member(const json::Value &v, std::string_view key) {
    auto d = to_real(v);
    if (!d)
        throw InputError("project_bad_value", {{"key", std::string(key)}});
    return *d;
}

// Builds the counts from an object of fitting id to count. One unknown id or bad count refuses the
// whole file; nothing is skipped silently.
FittingCounts read_fittings(const json::Value &raw) {
    if (!raw.is_object())
        throw InputError("project_bad_fittings");
    FittingCounts counts;
    for (const auto &[id, count_value] : raw.as_object()) {
        bool known = false;
        for (const auto &f : FITTINGS)
            known = known || f.id == id;
        if (!known)
            throw InputError("project_fitting_unknown", {{"fitting", quoted_form(id)}});
        auto count = to_count(count_value);
        if (!count || *count < 0 || *count > MAX_FITTING_COUNT)
            throw InputError("project_fitting_count", {{"fitting", quoted_form(id)}});
        // A count of 0 is not stored, so a fitting listed with 0 reads the same as one not listed.
        // The limit checked above keeps the conversion to double exact.
        if (*count > 0)
            counts[id] = static_cast<double>(*count);
    }
    return counts;
}

// Completes one segment from the default one. Members it does not know are ignored, so the
// segment's extra is not filled from the file.
PipeSegment read_segment(const json::Value &raw) {
    if (!raw.is_object())
        throw InputError("project_bad_segments");
    PipeSegment segment = default_segment();
    for (const auto &m : SEGMENT_NUMERIC)
        if (const json::Value *v = raw.find(m.key))
            segment.*m.member = number_member(*v, m.key);
    // Unlike the numbers, fittings do not keep the default: a segment without this member is read
    // as an empty object and ends up with no fittings.
    const json::Value *fittings = raw.find("fittings");
    segment.fittings = read_fittings(fittings ? *fittings : json::Value(json::Object{}));
    return segment;
}

// Keeps the points in file order, neither sorted nor checked for duplicates; an empty array gives
// an empty curve.
RawCurve read_curve(const json::Value &raw) {
    if (!raw.is_array())
        throw InputError("project_bad_curve");
    RawCurve curve;
    for (const auto &point : raw.as_array()) {
        if (!point.is_array() || point.as_array().size() != 2)
            throw InputError("project_bad_curve");
        auto q = to_real(point.as_array()[0]);
        auto h = to_real(point.as_array()[1]);
        if (!q || !h)
            throw InputError("project_bad_curve");
        curve.push_back({*q, *h});
    }
    return curve;
}

// ------------------------------------------------------------------------------------------------ writing

json::Value count_value(double count) {
    // Whole counts are written as JSON integers, so 3.0 appears as 3 while 2.5 stays a real. The
    // size limit keeps the cast within long long, and non-finite values go to the real branch.
    if (std::isfinite(count) && std::trunc(count) == count && std::fabs(count) < 9.2e18)
        return json::Value(static_cast<long long>(count));
    return json::Value(count);
}

// Further members follow the standard ones; one that repeats a standard name cannot be written twice.
void append_extra(json::Object &out, const json::Object &extra) {
    for (const auto &[key, value] : extra)
        if (!out.contains(key))
            out.set(key, value);
}

json::Value segment_value(const PipeSegment &s) {
    json::Object fittings;
    // Known fittings are written in the order of FITTINGS, so the file's order does not depend on
    // how the counts are stored.
    for (const auto &f : FITTINGS)
        if (auto it = s.fittings.find(std::string(f.id)); it != s.fittings.end())
            fittings.set(it->first, count_value(it->second));
    // Ids that FITTINGS does not contain follow, so that writing drops nothing the document holds,
    // even though read_fittings would refuse such an id.
    for (const auto &[id, count] : s.fittings)
        if (!fittings.contains(id))
            fittings.set(id, count_value(count));
    json::Object o{
        {"length", s.length},         {"diameter", s.diameter},
        {"roughness", s.roughness},   {"fittings", std::move(fittings)},
        {"zeta_extra", s.zeta_extra},
    };
    append_extra(o, s.extra);
    return o;
}

// The set calls fix the order of the members in the file. The extra members must come last,
// because append_extra skips only names that are already there.
json::Value inputs_value(const CalculationInputs &in) {
    json::Array segments;
    for (const auto &s : in.segments)
        segments.push_back(segment_value(s));
    json::Array curve;
    for (const auto &p : in.npsh_r_curve)
        curve.push_back(json::Array{p[0], p[1]});
    json::Object o;
    o.set("case", in.case_);
    o.set("altitude", in.altitude);
    o.set("h_s", in.h_s);
    o.set("p_e", in.p_e);
    o.set("flow", in.flow);
    o.set("flow_unit", in.flow_unit);
    o.set("fluid_kind", in.fluid_kind);
    o.set("temperature", in.temperature);
    o.set("salinity", in.salinity);
    o.set("rho", in.rho);
    o.set("nu", in.nu);
    o.set("p_v", in.p_v);
    o.set("segments", std::move(segments));
    o.set("npsh_r", in.npsh_r);
    o.set("npsh_r_curve", std::move(curve));
    o.set("margin", in.margin);
    append_extra(o, in.extra);
    return o;
}

json::Value meta_value(const ProjectMeta &meta) {
    json::Object o;
    // Names come from META_FIELDS and values from meta_field, so a key added to that list also
    // needs a branch in meta_field; otherwise both saving and reading throw std::out_of_range.
    for (auto key : META_FIELDS)
        o.set(std::string(key), meta_field(meta, key));
    append_extra(o, meta.extra);
    return o;
}

// ------------------------------------------------------------------------------------ operating system

[[noreturn]] void throw_too_large(long long size) {
    // Shared by check_project_size and, as a callback, by the file reader in load_project, so both
    // report an excess size with the same key and arguments.
    throw InputError("project_too_large",
                     {{"size", size}, {"max", static_cast<long long>(MAX_PROJECT_BYTES)}});
}

} // namespace

// ------------------------------------------------------------------------------------------------- public

void check_project_size(std::size_t size) {
    // A size of exactly MAX_PROJECT_BYTES is still accepted.
    if (size > MAX_PROJECT_BYTES)
        throw_too_large(static_cast<long long>(size));
}

const std::string &meta_field(const ProjectMeta &meta, std::string_view key) {
    // The cast selects the other overload, which keeps the key list in one place and avoids
    // calling this one again. That overload only picks a member and writes nothing, and its result
    // becomes const again on return.
    return meta_field(const_cast<ProjectMeta &>(meta), key);
}

std::string &meta_field(ProjectMeta &meta, std::string_view key) {
    if (key == "name")
        return meta.name;
    if (key == "pump_tag")
        return meta.pump_tag;
    if (key == "client")
        return meta.client;
    if (key == "engineer")
        return meta.engineer;
    if (key == "date")
        return meta.date;
    if (key == "note")
        return meta.note;
    throw std::out_of_range("no project data field '" + std::string(key) + "'");
}

ProjectMeta default_meta() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The Windows function takes the result first and the time second, the reverse of localtime_r.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char date[40];
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets. Three ints of at most 11
    // characters, two hyphens and the terminator need 36 bytes, so the buffer holds whatever the
    // fields contain.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    ProjectMeta meta;
    meta.date = date;
    return meta;
}

ProjectDocument new_project() {
    return {default_meta(), default_inputs()};
}

// The version is settled before anything else is looked at, so a newer file is reported as newer
// and not as damaged because of members this program cannot read.
ProjectDocument normalize(const json::Value &document) {
    const NamedArgs app{{"app", std::string(APP_NAME)}};
    if (!document.is_object())
        throw InputError("project_not_npsh", app);

    const json::Value *version_value = document.find("schema_version");
    // A real such as 2.0 or a text "2" is no version; truth values are let through and converted
    // below.
    if (!version_value || !(version_value->is_integer() || version_value->is_bool()))
        throw InputError("project_no_version", app);
    if (version_value->is_big_integer()) {
        // Kept as digits, never wrapped: a huge positive version is a newer file, a huge negative none.
        if (version_value->integer_digits().front() == '-')
            throw InputError("project_no_version", app);
        throw InputError("project_newer");
    }
    // true counts as version 1; false counts as 0 and is refused by the next check.
    long long version =
        version_value->is_bool() ? (version_value->as_bool() ? 1 : 0) : version_value->as_integer();
    if (version < 1)
        throw InputError("project_no_version", app);
    if (version > SCHEMA_VERSION)
        throw InputError("project_newer");

    // Stands in for a missing meta or inputs. It has to be a named object because the pointers
    // below may refer to it until the end of the function.
    const json::Value empty{json::Object{}};
    const json::Value *meta_in = document.find("meta");
    const json::Value *inputs_in = document.find("inputs");
    if (!meta_in)
        meta_in = &empty;
    if (!inputs_in)
        inputs_in = &empty;
    // Only an absent member is replaced by the empty object; one that is present as null or as a
    // list is refused here.
    if (!meta_in->is_object() || !inputs_in->is_object())
        throw InputError("project_damaged");

    // The project data start as empty texts, not from default_meta, so a file without a date does
    // not get today's.
    ProjectDocument out;
    for (auto key : META_FIELDS)
        if (const json::Value *v = meta_in->find(key); v && !v->is_null())
            meta_field(out.meta, key) = text_form(*v);

    CalculationInputs &inputs = out.inputs;
    // Defaults go in first and the loops below overwrite only what the file contains, so a key
    // that is absent keeps its default.
    inputs = default_inputs();
    for (const auto &m : NUMERIC_INPUTS)
        if (const json::Value *v = inputs_in->find(m.key))
            inputs.*m.member = number_member(*v, m.key);

    for (const auto &c : CHOICES)
        if (const json::Value *v = inputs_in->find(c.key)) {
            bool allowed = false;
            // as_string is called only on a text; a value of another type stays not allowed and
            // gets the same error as an unknown choice.
            if (v->is_string())
                for (auto a : c.allowed)
                    allowed = allowed || a == v->as_string();
            if (!allowed)
                throw InputError("project_bad_choice", {{"key", std::string(c.key)}, {"value", literal(*v)}});
            inputs.*c.member = v->as_string();
        }

    // The presence of this member, not the schema version, decides between a list of segments and
    // a single pipe. A null here is therefore an error and not a one-pipe file.
    if (const json::Value *segments = inputs_in->find("segments")) {
        if (!segments->is_array() || segments->as_array().empty())
            throw InputError("project_bad_segments");
        // The default segments have to go first, or those of the file would be appended to them.
        inputs.segments.clear();
        for (const auto &element : segments->as_array())
            inputs.segments.push_back(read_segment(element));
    } else {
        // A one-pipe file: the pipe's members stand directly in inputs.
        json::Object pipe;
        // Only members that are present are copied, so read_segment fills in the rest from the
        // default segment just as it does for a list element.
        for (auto key : SEGMENT_KEYS)
            if (const json::Value *v = inputs_in->find(key))
                pipe.set(std::string(key), *v);
        inputs.segments = {read_segment(json::Value(std::move(pipe)))};
    }

    if (const json::Value *curve = inputs_in->find("npsh_r_curve"))
        inputs.npsh_r_curve = read_curve(*curve);
    return out;
}

ProjectDocument load_project(const fs::path &path) {
    // The reader gets the size limit and the error to throw beyond it, so an oversized file is
    // refused before any parsing.
    return project_from_bytes(read_regular_file(path, MAX_PROJECT_BYTES, &throw_too_large));
}

ProjectDocument project_from_bytes(std::string_view bytes) {
    // The whole text is checked before it is parsed: bytes that are not UTF-8 anywhere make the file
    // unreadable as text, whatever else is wrong with it.
    if (!json::valid_utf8(bytes))
        throw InputError("project_not_utf8");
    json::Value value;
    try {
        value = json::parse(bytes, MAX_PROJECT_VALUES);
    } catch (const json::ParseError &e) {
        // The reader's error stays nested in the keyed one, so that its code can be worded anew.
        std::throw_with_nested(InputError(
            "project_bad_json", {{"detail", e.detail()}, {"line", static_cast<long long>(e.line())}}));
    } catch (const json::TooManyValues &e) {
        throw InputError("project_too_complex", {{"count", static_cast<long long>(e.count())},
                                                 {"max", static_cast<long long>(e.max())}});
    }
    return normalize(value);
}

json::Value project_file(const ProjectDocument &project) {
    json::Object o;
    // The current schema is written whatever version was read: a one-pipe file is saved again with
    // a list of one segment.
    o.set("schema_version", SCHEMA_VERSION);
    o.set("app", std::string(APP_NAME));
    o.set("app_version", std::string(version));
    o.set("meta", meta_value(project.meta));
    o.set("inputs", inputs_value(project.inputs));
    return o;
}

// The same line end serves inside the text and after the closing brace, so a caller passing its
// own gets it throughout.
std::string project_file_text(const ProjectDocument &project, std::string_view line_end) {
    std::string text = json::to_text(project_file(project), line_end);
    text += line_end;
    return text;
}

// The complete text is built and checked in memory first, so a refusal by either check leaves the
// target as it was.
void save_project(const ProjectDocument &project, const fs::path &path, const SaveProbe &probe) {
    const std::string text = project_file_text(project);
    // A text that is not UTF-8 would give a file that cannot be opened again; refuse it before any file
    // is touched.
    if (!json::valid_utf8(text))
        throw std::invalid_argument("project text is not valid UTF-8");
    // The size is that of the final text, with the platform's line ends included, which is what a
    // later load would measure.
    check_project_size(text.size());

    write_file_atomically(path, text, {"npsh", "project file", true}, probe);
}

} // namespace kavitar::core
