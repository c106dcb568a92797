#include "core/npsh.h"

#include "core/atmosphere.h"
#include "core/cases.h"
#include "core/errors.h"
#include "core/fluid.h"
#include "core/hydraulics.h"
#include "core/pipeline.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

namespace kavitar::core {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// ---------------------------------------------------------------------------------------------------------
// Reading a partial record

bool is_segment_key(std::string_view key) {
    for (std::string_view k : SEGMENT_KEYS)
        if (k == key)
            return true;
    return false;
}

bool is_input_key(std::string_view key) {
    for (std::string_view k : INPUT_KEYS)
        if (k == key)
            return true;
    return false;
}

// A text that spells a decimal number, with blanks around it allowed (as a user may type it).
bool parse_number(std::string_view text, double &out) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    bool negate = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negate = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return false;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range && end == text.data() + text.size()) {
        // Beyond the double range: too large reads as infinity, too small as zero, as the ordinary number
        // conversion does.
        const std::size_t e = text.find_first_of("eE");
        const bool tiny = e != std::string_view::npos ? text.substr(e + 1).starts_with('-')
                                                      : text.starts_with('.') || text.starts_with("0.");
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc{} || end != text.data() + text.size()) {
        return false;
    }
    out = negate ? -value : value;
    return true;
}

// The number a value stands for: numbers, truth values (1 and 0) and numeric texts; nothing else.
bool to_number(const json::Value &value, double &out) {
    switch (value.type()) {
    case json::Type::Integer:
    case json::Type::Real:
        out = value.as_number();
        return true;
    case json::Type::Bool:
        out = value.as_bool() ? 1.0 : 0.0;
        return true;
    case json::Type::String:
        return parse_number(value.as_string(), out);
    default:
        return false;
    }
}

double read_number(const json::Value &value, std::string_view key) {
    double out = 0.0;
    if (!to_number(value, out))
        throw std::invalid_argument("the value of '" + std::string(key) + "' is not a number");
    return out;
}

std::string read_text(const json::Value &value, std::string_view key) {
    if (!value.is_string())
        throw std::invalid_argument("the value of '" + std::string(key) + "' is not a text");
    return value.as_string();
}

FittingCounts read_fittings(const json::Value &value) {
    if (!value.is_object())
        throw std::invalid_argument("the value of 'fittings' is not a record");
    FittingCounts counts;
    for (const auto &[id, count] : value.as_object())
        counts[id] = read_number(count, "fittings");
    return counts;
}

// The number of a value, or NaN with the value kept in `raw` under its key for the calculation to refuse
// where it reads it.
double number_or_raw(const json::Value &value, std::string_view key, json::Object &raw) {
    double out = 0.0;
    if (to_number(value, out)) {
        raw.erase(key);
        return out;
    }
    raw.set(std::string(key), value);
    return NaN;
}

// Lays one segment key over a segment; false for a key that is not a segment key.
bool set_segment_value(PipeSegment &segment, std::string_view key, const json::Value &value) {
    if (key == "length") {
        segment.length = number_or_raw(value, key, segment.raw);
    } else if (key == "diameter") {
        segment.diameter = number_or_raw(value, key, segment.raw);
    } else if (key == "roughness") {
        segment.roughness = number_or_raw(value, key, segment.raw);
    } else if (key == "fittings") {
        try {
            segment.fittings = read_fittings(value);
            segment.raw.erase(key);
        } catch (const std::invalid_argument &) {
            segment.fittings.clear();
            segment.raw.set(std::string(key), value);
        }
    } else if (key == "zeta_extra") {
        segment.zeta_extra = number_or_raw(value, key, segment.raw);
    } else {
        return false;
    }
    return true;
}

// The value a calculation reads: `value`, unless the key's given value did not convert; then the conversion
// error of that value.
double number_of(const json::Object &raw, std::string_view key, double value) {
    if (const json::Value *given = raw.find(key))
        return read_number(*given, key);
    return value;
}

const std::string &text_of(const json::Object &raw, std::string_view key, const std::string &value) {
    if (const json::Value *given = raw.find(key))
        read_text(*given, key);
    return value;
}

PipeSegment read_segment(const json::Value &value) {
    if (!value.is_object())
        throw std::invalid_argument("a pipeline segment is not a record");
    PipeSegment segment = default_segment();
    for (const auto &[key, member] : value.as_object())
        if (!set_segment_value(segment, key, member))
            segment.extra.set(key, member);
    return segment;
}

// A point that is not exactly two numbers is kept as a pair of NaN: the curve check refuses it in its turn,
// after the checks that come before it, with the same error as any other bad point.
CurvePoint read_point(const json::Value &value) {
    CurvePoint point{NaN, NaN};
    if (!value.is_array() || value.as_array().size() != 2)
        return point;
    double q = 0.0, h = 0.0;
    if (!to_number(value.as_array()[0], q) || !to_number(value.as_array()[1], h))
        return point;
    return {q, h};
}

RawCurve read_curve(const json::Value &value) {
    RawCurve curve;
    if (value.is_array()) {
        for (const json::Value &p : value.as_array())
            curve.push_back(read_point(p));
        return curve;
    }
    const bool nothing = value.is_null() || (value.is_string() && value.as_string().empty()) ||
                         (value.is_object() && value.as_object().empty());
    if (!nothing)
        curve.push_back({NaN, NaN});
    return curve;
}

void set_input_value(CalculationInputs &data, std::string_view key, const json::Value &value) {
    const auto text = [&](std::string &field) {
        if (value.is_string()) {
            field = value.as_string();
            data.raw.erase(key);
        } else {
            field.clear();
            data.raw.set(std::string(key), value);
        }
    };
    const auto number = [&](double &field) { field = number_or_raw(value, key, data.raw); };
    if (key == "case")
        text(data.case_);
    else if (key == "altitude")
        number(data.altitude);
    else if (key == "h_s")
        number(data.h_s);
    else if (key == "p_e")
        number(data.p_e);
    else if (key == "flow")
        number(data.flow);
    else if (key == "flow_unit")
        text(data.flow_unit);
    else if (key == "fluid_kind")
        text(data.fluid_kind);
    else if (key == "temperature")
        number(data.temperature);
    else if (key == "salinity")
        number(data.salinity);
    else if (key == "rho")
        number(data.rho);
    else if (key == "nu")
        number(data.nu);
    else if (key == "p_v")
        number(data.p_v);
    else if (key == "npsh_r")
        number(data.npsh_r);
    else if (key == "npsh_r_curve")
        data.npsh_r_curve = read_curve(value);
    else if (key == "margin")
        number(data.margin);
}

bool nonnegative(double v) {
    return std::isfinite(v) && v >= 0.0;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Inputs

CalculationInputs default_inputs() {
    return DEFAULT_INPUTS;
}

PipeSegment default_segment() {
    return DEFAULT_SEGMENT;
}

CalculationInputs complete_inputs(const CalculationInputs &inputs) {
    return inputs;
}

CalculationInputs complete_inputs(const json::Object &inputs) {
    CalculationInputs data = default_inputs();
    bool flat = false;
    for (const auto &[key, value] : inputs) {
        if (is_segment_key(key))
            flat = true;
        else if (key == "segments")
            continue; // read below, unless flat keys make it irrelevant
        else if (is_input_key(key))
            set_input_value(data, key, value);
        else
            data.extra.set(key, value);
    }
    if (flat) {
        // The flat keys describe the whole pipeline: one segment, whatever a segment list says.
        PipeSegment segment = default_segment();
        for (std::string_view key : SEGMENT_KEYS)
            if (const json::Value *value = inputs.find(key))
                set_segment_value(segment, key, *value);
        data.segments = {std::move(segment)};
    } else if (const json::Value *segments = inputs.find("segments")) {
        if (!segments->is_array())
            throw std::invalid_argument("the value of 'segments' is not a sequence");
        data.segments.clear();
        for (const json::Value &s : segments->as_array())
            data.segments.push_back(read_segment(s));
    }
    return data;
}

void check(bool condition, std::string_view key) {
    if (!condition)
        throw InputError{std::string(key)};
}

// A value that is not a finite number fails the first check that reads it: an infinite length or roughness
// is no more a pipe than a negative one.
void check_segments(std::span<const PipeSegment> segments) {
    check(!segments.empty(), "segments_empty");
    for (const PipeSegment &s : segments) {
        const double length = number_of(s.raw, "length", s.length);
        const double diameter = number_of(s.raw, "diameter", s.diameter);
        const double roughness = number_of(s.raw, "roughness", s.roughness);
        check(nonnegative(length), "length_negative");
        check(std::isfinite(diameter) && diameter > 0.0, "diameter_positive");
        check(nonnegative(roughness), "roughness_negative");
        check(roughness < diameter, "roughness_ge_diameter");
        check(nonnegative(number_of(s.raw, "zeta_extra", s.zeta_extra)), "zeta_extra_negative");
    }
}

// ---------------------------------------------------------------------------------------------------------
// Pipeline losses

PipeLosses pipe_losses(std::span<const PipeSegment> segments, const Array &flow_m3s, double nu_m2s) {
    const std::size_t n = segments.size();
    std::vector<double> length(n), diameter_mm(n), rel_roughness(n), zeta_fittings(n), zeta_extra(n),
        zeta_sum_(n), diameter_m(n);
    for (std::size_t i = 0; i < n; ++i)
        length[i] = segments[i].length;
    for (std::size_t i = 0; i < n; ++i)
        diameter_mm[i] = segments[i].diameter;
    for (std::size_t i = 0; i < n; ++i)
        rel_roughness[i] = segments[i].roughness / diameter_mm[i];
    for (std::size_t i = 0; i < n; ++i) {
        zeta_fittings[i] = zeta_sum(segments[i].fittings);
        // A count that is not a number would pass as "not negative" and make every loss of the pipeline,
        // and so NPSHa, NaN; an infinite one makes them infinite. Neither is a count of pieces.
        for (const auto &[id, count] : segments[i].fittings)
            check(std::isfinite(count), "fitting_count_negative");
    }
    for (std::size_t i = 0; i < n; ++i)
        zeta_extra[i] = segments[i].zeta_extra;
    for (std::size_t i = 0; i < n; ++i)
        zeta_sum_[i] = zeta_fittings[i] + zeta_extra[i];
    for (std::size_t i = 0; i < n; ++i)
        diameter_m[i] = diameter_mm[i] / 1000.0;

    // Segment axis first, then the axes of the flows; every flow of a segment sees its geometry.
    Shape shape{n};
    shape.insert(shape.end(), flow_m3s.shape().begin(), flow_m3s.shape().end());
    Shape column{n};
    column.resize(shape.size(), 1);
    const auto spread = [&](const std::vector<double> &values) {
        return broadcast_to(Array(values).reshaped(column), shape);
    };
    const Array d = spread(diameter_m);
    const Array len = spread(length);
    const Array rel = spread(rel_roughness);
    const Array zeta = spread(zeta_sum_);

    PipeLosses out;
    out.velocity = broadcast_to(velocity(flow_m3s, d), shape);
    out.velocity_head = velocity_head(out.velocity);
    out.reynolds = reynolds(out.velocity, d, Array(nu_m2s));
    FrictionFactors ff = friction_factors(out.reynolds.flattened(), rel.flattened());
    out.friction_factor = ff.lam.reshaped(shape);
    out.regime = ff.regime.reshaped(shape);
    out.h_friction = friction_loss(out.friction_factor, len, d, out.velocity);
    out.h_local = zeta * out.velocity_head;
    out.h_loss = out.h_friction + out.h_local;
    out.length = Array(std::move(length));
    out.diameter = Array(std::move(diameter_m));
    out.rel_roughness = Array(std::move(rel_roughness));
    out.zeta_fittings = Array(std::move(zeta_fittings));
    out.zeta_extra = Array(std::move(zeta_extra));
    out.zeta_sum = Array(std::move(zeta_sum_));
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// NPSHa

CalculationResult calculate(const CalculationInputs &inputs) {
    CalculationResult r = detail::evaluate(inputs);
    // An absurd but accepted input (a density near zero, a tiny viscosity) can overflow on the way; such a
    // result is no result, however sound the status it would show.
    check(detail::all_finite(r), "result_not_finite");
    return r;
}

namespace detail {

bool all_finite(const CalculationResult &r) {
    const auto finite = [](std::initializer_list<double> values) {
        for (double v : values)
            if (!std::isfinite(v))
                return false;
        return true;
    };
    for (const SegmentResult &s : r.segments)
        if (!finite({s.length, s.diameter, s.roughness, s.velocity, s.velocity_head, s.reynolds,
                     s.friction_factor, s.rel_roughness, s.zeta_fittings, s.zeta_extra, s.zeta_sum,
                     s.h_friction, s.h_local, s.h_loss}))
            return false;
    if (r.reserve && !std::isfinite(*r.reserve))
        return false;
    return finite(
        {r.temperature,   r.rho,           r.nu,          r.p_v,           r.p_atm,      r.p_e,
         r.p_surface,     r.flow_m3s,      r.velocity,    r.velocity_head, r.reynolds,   r.friction_factor,
         r.rel_roughness, r.zeta_fittings, r.zeta_extra,  r.zeta_sum,      r.h_friction, r.h_local,
         r.h_loss,        r.pressure_head, r.static_head, r.npsh_a,        r.p_inlet,    r.npsh_r,
         r.margin});
}

CalculationResult evaluate(const CalculationInputs &inputs) {
    const CalculationInputs data = complete_inputs(inputs);
    // A value of a partial record that did not convert fails where it is read, in the order of the checks.
    const json::Object &raw = data.raw;
    const SuctionCase &suction = get_case(text_of(raw, "case", data.case_));
    const double altitude = number_of(raw, "altitude", data.altitude);
    const double h_s = number_of(raw, "h_s", data.h_s);
    const double flow = number_of(raw, "flow", data.flow);
    double npsh_r = number_of(raw, "npsh_r", data.npsh_r);
    const double margin = number_of(raw, "margin", data.margin);
    const std::vector<PipeSegment> &segments = data.segments;

    // Only finite values pass: +infinity is not negative, but no height, flow or reserve either.
    check(nonnegative(h_s), "h_s_negative");
    check(nonnegative(flow), "flow_negative");
    check_segments(segments);
    check(nonnegative(npsh_r), "npsh_r_negative");
    check(nonnegative(margin), "margin_negative");

    // A bad curve point fails the calculation even when the curve is too short to be used.
    const PumpCurvePoints curve = points(data.npsh_r_curve);
    std::string npsh_r_source = "manual";
    bool outside_curve = false;
    if (curve.size() >= MIN_POINTS) {
        npsh_r_source = "curve";
        const double on_curve = npsh_r_at(curve, flow);
        outside_curve = std::isnan(on_curve);
        npsh_r = outside_curve ? 0.0 : on_curve;
    }

    const double p_atm = pressure_at_altitude(altitude);
    const double p_e = suction.closed ? number_of(raw, "p_e", data.p_e) * 1000.0 : 0.0;
    const double p_surface = p_atm + p_e;
    check(std::isfinite(p_surface) && p_surface > 0.0, "surface_pressure");

    // The liquid reads only what its kind needs: the temperature (and the salinity of sea water) of a
    // computed kind; ρ, ν and p_v of a custom liquid, then its temperature after their checks.
    const std::string &kind = text_of(raw, "fluid_kind", data.fluid_kind);
    const bool computed = kind == "water" || kind == "water_iapws" || kind == "seawater";
    const double temperature = computed ? number_of(raw, "temperature", data.temperature) : data.temperature;
    const double salinity = kind == "seawater" ? number_of(raw, "salinity", data.salinity) : data.salinity;
    const bool custom = kind == "custom";
    const double rho_in = custom ? number_of(raw, "rho", data.rho) : data.rho;
    const double nu_in = custom ? number_of(raw, "nu", data.nu) : data.nu;
    const double p_v_in = custom ? number_of(raw, "p_v", data.p_v) : data.p_v;
    const WorkingFluid props =
        fluid_properties(FluidInputs{kind, temperature, salinity, rho_in, nu_in, p_v_in});
    if (custom)
        number_of(raw, "temperature", data.temperature);
    const double rho = props.rho;
    const double p_v = props.p_v * 1000.0;

    const double q = flow_to_m3s(flow, text_of(raw, "flow_unit", data.flow_unit));
    for (const PipeSegment &s : segments)
        if (const json::Value *fittings = s.raw.find("fittings"))
            read_fittings(*fittings); // the conversion error of a fittings record that is none
    const Pipeline pipe(segments);
    std::vector<SegmentLoss> loss;
    pipe.at(q, props.nu * 1e-06, loss);
    const std::vector<Pipeline::Segment> &prepared = pipe.segments();

    const auto [h_friction, h_local] = sum_losses(loss);
    const double h_loss = h_friction + h_local;
    const double v_head = loss.back().velocity_head;

    const double rho_g = rho * G0;
    const double pressure_head = (p_surface - p_v) / rho_g;
    const double static_head = suction.level_above ? h_s : -h_s;
    const double npsh_a = (pressure_head + static_head) - h_loss;
    // The inlet velocity head lowers the static pressure at the connection, not NPSHa.
    const double p_inlet = p_surface + rho_g * ((static_head - h_loss) - v_head);

    std::optional<double> reserve;
    std::string status;
    if (npsh_r > 0.0) {
        reserve = npsh_a - npsh_r;
        status = *reserve >= margin ? "ok" : "fail";
    } else {
        status = npsh_a <= 0.0 ? "fail" : "unknown";
    }

    std::vector<std::string> warnings;
    if (outside_curve)
        warnings.emplace_back("flow_outside_curve");
    for (const SegmentLoss &l : loss) {
        if (std::string_view(l.regime) == "transitional") {
            warnings.emplace_back("transitional_regime");
            break;
        }
    }
    if (npsh_a <= 0.0)
        warnings.emplace_back("npsh_negative");
    // The static pressure at the connection at or below the vapour pressure: the liquid flashes before it
    // reaches the pump, whatever NPSHa says.
    if (p_inlet <= p_v)
        warnings.emplace_back("inlet_below_vapour");

    CalculationResult r;
    r.segments.reserve(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Pipeline::Segment &p = prepared[i];
        const SegmentLoss &l = loss[i];
        SegmentResult s;
        s.length = p.length;
        s.diameter = p.diameter_m * 1000.0;
        s.roughness = segments[i].roughness;
        s.velocity = l.velocity;
        s.velocity_head = l.velocity_head;
        s.reynolds = l.reynolds;
        s.regime = l.regime;
        s.friction_factor = l.friction_factor;
        s.rel_roughness = p.rel_roughness;
        s.zeta_fittings = p.zeta_fittings;
        s.zeta_extra = p.zeta_extra;
        s.zeta_sum = p.zeta_sum;
        s.h_friction = l.h_friction;
        s.h_local = l.h_local;
        s.h_loss = l.h_loss;
        r.segments.push_back(std::move(s));
    }
    const SegmentResult &inlet = r.segments.back();

    r.case_ = std::string(suction.code);
    r.fluid_kind = props.fluid_kind;
    r.temperature = props.temperature;
    r.rho = props.rho;
    r.nu = props.nu;
    r.p_v = props.p_v;
    r.p_atm = p_atm / 1000.0;
    r.p_e = p_e / 1000.0;
    r.p_surface = p_surface / 1000.0;
    r.flow_m3s = q;
    r.velocity = inlet.velocity;
    r.velocity_head = inlet.velocity_head;
    r.reynolds = inlet.reynolds;
    r.regime = inlet.regime;
    r.friction_factor = inlet.friction_factor;
    r.rel_roughness = inlet.rel_roughness;
    r.zeta_fittings = prepared[0].zeta_fittings;
    r.zeta_extra = prepared[0].zeta_extra;
    r.zeta_sum = prepared[0].zeta_sum;
    for (std::size_t i = 1; i < prepared.size(); ++i) {
        r.zeta_fittings += prepared[i].zeta_fittings;
        r.zeta_extra += prepared[i].zeta_extra;
        r.zeta_sum += prepared[i].zeta_sum;
    }
    r.h_friction = h_friction;
    r.h_local = h_local;
    r.h_loss = h_loss;
    r.pressure_head = pressure_head;
    r.static_head = static_head;
    r.npsh_a = npsh_a;
    r.p_inlet = p_inlet / 1000.0;
    r.npsh_r = npsh_r;
    r.npsh_r_source = std::move(npsh_r_source);
    r.margin = margin;
    r.reserve = reserve;
    r.status = std::move(status);
    r.warnings = std::move(warnings);
    return r;
}

} // namespace detail

} // namespace kavitar::core
