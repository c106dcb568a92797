// The fast evaluation of calculate, limits and npsh_curves against the straightforward one, kept here as the
// reference: the losses through the array form pipe_losses, the temperature limit over the whole grid by
// temperature_limit, the curves' NPSHr from npsh_r_at. Over random inputs of every liquid kind and case both
// must give the same result to the last bit, or the same error.
#include "core/atmosphere.h"
#include "core/cases.h"
#include "core/curves.h"
#include "core/errors.h"
#include "core/fittings.h"
#include "core/fluid.h"
#include "core/hydraulics.h"
#include "core/json.h"
#include "core/limits.h"
#include "core/npsh.h"
#include "core/pipeline.h"
#include "core/project.h"
#include "core/pump_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

namespace kavitar::core {
namespace {

// ---------------------------------------------------------------------------------------------------------
// The reference: the straightforward evaluation

// A number the partial-record reader could not convert: the conversion error where it is read.
bool readable_number(const json::Value &v) {
    // A Bool counts as a number here, so only null, records, lists and unreadable texts can fail
    // further down.
    if (v.type() == json::Type::Integer || v.type() == json::Type::Real || v.type() == json::Type::Bool)
        return true;
    if (!v.is_string())
        return false;
    const std::string text = v.as_string();
    char *end = nullptr;
    // The whole text has to be consumed: "2.5" ends at the terminator and passes, "many" converts
    // nothing, and "3x" stops at the x. Leading blanks are skipped by strtod, but trailing ones
    // make the text unreadable.
    std::strtod(text.c_str(), &end);
    return !text.empty() && end != text.c_str() && *end == '\0';
}

// A key found in raw marks a value that did not convert, so its mere presence throws. Otherwise
// the typed value passes through unchanged. Calling this at the point of use, not up front,
// decides both whether a bad value is noticed at all and which of several errors comes first.
double number_of(const json::Object &raw, std::string_view key, double value) {
    if (raw.find(key))
        throw std::invalid_argument("the value of '" + std::string(key) + "' is not a number");
    return value;
}

// Text counterpart of number_of. It hands back the reference it was given, so the argument must
// outlive the result: pass a member of a living record, not a temporary.
const std::string &text_of(const json::Object &raw, std::string_view key, const std::string &value) {
    if (raw.find(key))
        throw std::invalid_argument("the value of '" + std::string(key) + "' is not a text");
    return value;
}

// The order of reads and checks is part of the expected result, because the tests compare error
// texts and the first failure wins. Moving a check or a number_of call can change the error for an
// input with two faults. The result is not tested for finite values here; reference_calculate adds
// that.
CalculationResult reference_evaluate(const CalculationInputs &inputs) {
    // This local copy must live to the end of the function, since raw, segments and kind below are
    // references into it.
    const CalculationInputs data = complete_inputs(inputs);
    const json::Object &raw = data.raw;
    const SuctionCase &suction = get_case(text_of(raw, "case", data.case_));
    const double altitude = number_of(raw, "altitude", data.altitude);
    const double h_s = number_of(raw, "h_s", data.h_s);
    const double flow = number_of(raw, "flow", data.flow);
    double npsh_r = number_of(raw, "npsh_r", data.npsh_r);
    const double margin = number_of(raw, "margin", data.margin);
    const std::vector<PipeSegment> &segments = data.segments;

    // isfinite also turns away NaN and infinity under the same key as a negative value, so the
    // arithmetic below starts from finite numbers.
    check(std::isfinite(h_s) && h_s >= 0.0, "h_s_negative");
    check(std::isfinite(flow) && flow >= 0.0, "flow_negative");
    check_segments(segments);
    check(std::isfinite(npsh_r) && npsh_r >= 0.0, "npsh_r_negative");
    check(std::isfinite(margin) && margin >= 0.0, "margin_negative");

    const PumpCurvePoints curve = points(data.npsh_r_curve);
    std::string npsh_r_source = "manual";
    bool outside_curve = false;
    // With fewer points than MIN_POINTS the curve is ignored and the manual npsh_r stays in force.
    if (curve.size() >= MIN_POINTS) {
        npsh_r_source = "curve";
        const double on_curve = npsh_r_at(curve, flow);
        // NaN from the curve means the flow lies outside it. The requirement then becomes 0, which
        // the code below treats as unknown: no reserve, no "ok" status, and no limits in
        // reference_limits.
        outside_curve = std::isnan(on_curve);
        npsh_r = outside_curve ? 0.0 : on_curve;
    }

    const double p_atm = pressure_at_altitude(altitude);
    // p_e is read only for a closed tank, so an unreadable p_e raises no error in an open case. It
    // is a gauge pressure in kPa, added to the atmosphere in Pa: -200 gives -200000 Pa, more than
    // the roughly 101000 Pa at sea level can offset, and the surface_pressure check fails.
    const double p_e = suction.closed ? number_of(raw, "p_e", data.p_e) * 1000.0 : 0.0;
    const double p_surface = p_atm + p_e;
    check(std::isfinite(p_surface) && p_surface > 0.0, "surface_pressure");

    const std::string &kind = text_of(raw, "fluid_kind", data.fluid_kind);
    const bool computed = kind == "water" || kind == "water_iapws" || kind == "seawater";
    // Each property is read through number_of only for the kinds that use it. An unreadable rho
    // therefore fails for "custom" but goes unnoticed for water, where the typed value is simply
    // passed along.
    const double temperature = computed ? number_of(raw, "temperature", data.temperature) : data.temperature;
    const double salinity = kind == "seawater" ? number_of(raw, "salinity", data.salinity) : data.salinity;
    const bool custom = kind == "custom";
    const double rho_in = custom ? number_of(raw, "rho", data.rho) : data.rho;
    const double nu_in = custom ? number_of(raw, "nu", data.nu) : data.nu;
    const double p_v_in = custom ? number_of(raw, "p_v", data.p_v) : data.p_v;
    const WorkingFluid props =
        fluid_properties(FluidInputs{kind, temperature, salinity, rho_in, nu_in, p_v_in});
    // Called for its exception alone; the value is dropped. It stands after fluid_properties so
    // that an error in the custom properties is reported before an unreadable temperature.
    if (custom)
        number_of(raw, "temperature", data.temperature);
    const double rho = props.rho;
    const double p_v = props.p_v * 1000.0;

    const double q = flow_to_m3s(flow, text_of(raw, "flow_unit", data.flow_unit));
    // Fitting counts left in raw are checked before the losses are computed. A text such as "none"
    // in place of the record gives the first error, a count such as "many" the second, and a
    // record whose counts all read as numbers passes.
    for (const PipeSegment &s : segments) {
        if (const json::Value *fittings = s.raw.find("fittings")) {
            if (!fittings->is_object())
                throw std::invalid_argument("the value of 'fittings' is not a record");
            for (const auto &[id, count] : fittings->as_object())
                if (!readable_number(count))
                    throw std::invalid_argument("the value of 'fittings' is not a number");
        }
    }
    // The viscosity goes from mm²/s to m²/s. With a single flow in the array, each member of the
    // result holds one value per segment, which is why it is indexed by segment below.
    const PipeLosses pipe = pipe_losses(segments, Array(q), props.nu * 1e-06);

    const double h_friction = sum(pipe.h_friction);
    const double h_local = sum(pipe.h_local);
    const double h_loss = h_friction + h_local;
    // The last segment is the one at the pump inlet, so its velocity head is the one that lowers
    // the inlet pressure. At least one segment is required, as size() - 1 would wrap around on an
    // empty list.
    const double v_head = pipe.velocity_head[segments.size() - 1];

    const double rho_g = rho * G0;
    // The grouping in these formulas matters: floating-point addition is not associative, and
    // another order could change the last bit that the tests compare. As an example, 101325 Pa at
    // the surface, 2339 Pa vapour pressure and 998.2 kg/m³ give a pressure head of about 10.1 m;
    // with 3 m of lift and 0.5 m of losses npsh_a is about 6.6 m.
    const double pressure_head = (p_surface - p_v) / rho_g;
    // A level above the pump adds head and a level below takes it away; h_s itself is not negative
    // in either case.
    const double static_head = suction.level_above ? h_s : -h_s;
    const double npsh_a = (pressure_head + static_head) - h_loss;
    // Here the velocity head is subtracted, unlike in npsh_a, because this is the static pressure
    // in the moving liquid at the inlet.
    const double p_inlet = p_surface + rho_g * ((static_head - h_loss) - v_head);

    std::optional<double> reserve;
    std::string status;
    // A requirement of 0 means it is not known, so reserve stays empty. The status can then be
    // only "fail", when nothing is available at all, or "unknown". With a known requirement a
    // reserve exactly equal to the margin still counts as "ok".
    if (npsh_r > 0.0) {
        reserve = npsh_a - npsh_r;
        status = *reserve >= margin ? "ok" : "fail";
    } else {
        status = npsh_a <= 0.0 ? "fail" : "unknown";
    }

    // The warnings are compared as a list, so the order in which they are added is part of the
    // result.
    std::vector<std::string> warnings;
    if (outside_curve)
        warnings.emplace_back("flow_outside_curve");
    // One warning is enough however many segments are transitional, hence the break.
    for (const std::string &regime : pipe.regime) {
        if (regime == "transitional") {
            warnings.emplace_back("transitional_regime");
            break;
        }
    }
    if (npsh_a <= 0.0)
        warnings.emplace_back("npsh_negative");
    if (p_inlet <= p_v)
        warnings.emplace_back("inlet_below_vapour");

    CalculationResult r;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        SegmentResult s;
        s.length = pipe.length[i];
        // Back from metres to millimetres, the unit of the input. The roughness on the next line
        // is taken from the input itself and so needs no conversion.
        s.diameter = pipe.diameter[i] * 1000.0;
        s.roughness = segments[i].roughness;
        s.velocity = pipe.velocity[i];
        s.velocity_head = pipe.velocity_head[i];
        s.reynolds = pipe.reynolds[i];
        s.regime = pipe.regime[i];
        s.friction_factor = pipe.friction_factor[i];
        s.rel_roughness = pipe.rel_roughness[i];
        s.zeta_fittings = pipe.zeta_fittings[i];
        s.zeta_extra = pipe.zeta_extra[i];
        s.zeta_sum = pipe.zeta_sum[i];
        s.h_friction = pipe.h_friction[i];
        s.h_local = pipe.h_local[i];
        s.h_loss = pipe.h_loss[i];
        r.segments.push_back(std::move(s));
    }
    // Taken only after the loop, because push_back may move the elements and would leave an
    // earlier reference dangling.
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
    // The loss coefficients and head losses of the result are sums over the pipeline, while
    // velocity, regime and friction factor above describe the last segment alone.
    r.zeta_fittings = sum(pipe.zeta_fittings);
    r.zeta_extra = sum(pipe.zeta_extra);
    r.zeta_sum = sum(pipe.zeta_sum);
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

// The finite check is separate from the evaluation so that the temperature search in
// reference_limits, which calls reference_evaluate directly, is not stopped by it.
CalculationResult reference_calculate(const CalculationInputs &inputs) {
    CalculationResult r = reference_evaluate(inputs);
    check(detail::all_finite(r), "result_not_finite");
    return r;
}

// Each limit solves npsh_a = required for one quantity while the others keep their base values.
// The height and pressure limits follow in closed form; the temperature limit needs a search,
// because density, viscosity and vapour pressure all change with it.
LimitValues reference_limits(const CalculationInputs &inputs) {
    const CalculationInputs data = complete_inputs(inputs);
    const CalculationResult base = reference_calculate(data);
    const SuctionCase &suction = get_case(data.case_);

    LimitValues lim;
    lim.required = base.npsh_r + base.margin;
    lim.available = base.npsh_r > 0.0;
    // Without a known requirement there is nothing to solve for, so everything except required and
    // available keeps its default.
    if (!lim.available)
        return lim;
    const double required = lim.required;
    // This is npsh_a = pressure_head + static_head - h_loss, solved for static_head. With 3.5 m
    // required, 10.1 m pressure head and 0.6 m losses it gives -6.0 m: the level may lie up to 6 m
    // below the pump. For a level below, the sign is turned so that the limit reads as a lift of
    // 6.0 m.
    lim.z_min = (required - base.pressure_head) + base.h_loss;
    if (suction.level_above) {
        lim.h_s_kind = "min_head";
        lim.h_s_limit = lim.z_min;
    } else {
        lim.h_s_kind = "max_lift";
        lim.h_s_limit = -lim.z_min;
    }
    if (suction.closed) {
        // The pressures are taken back from the rounded kPa values of the result. Dividing by 1000
        // and multiplying again need not restore the same bits, so using the original Pa values
        // instead could change the last digit.
        const double rho_g = base.rho * G0;
        const double p_atm = base.p_atm * 1000.0;
        const double p_v = base.p_v * 1000.0;
        // The same equation solved for the surface pressure, from which the atmosphere is then
        // removed to leave a gauge pressure. A value at or below -p_atm means that even full
        // vacuum above the liquid would do, hence "any_vacuum"; the number is stored either way.
        const double p_e_min = rho_g * ((required - base.static_head) + base.h_loss) - p_atm + p_v;
        lim.p_e_status = p_e_min > -p_atm ? "ok" : "any_vacuum";
        lim.p_e_min = p_e_min / 1000.0;
    } else {
        lim.p_e_status = "open_tank";
    }
    // A kind without a temperature range has no property model to vary, so the search is skipped.
    const std::optional<TemperatureSpan> range = temperature_range(data.fluid_kind);
    if (!range) {
        lim.t_status = "not_water";
        return lim;
    }
    // One working copy serves the whole search: excess overwrites its temperature on each call, so
    // the value left in it is that of the latest call.
    CalculationInputs at_t = data;
    const auto excess = [&](double t) {
        at_t.temperature = t;
        return reference_evaluate(at_t).npsh_a - required;
    };
    const std::vector<double> grid = temperature_grid(range->first, range->second);
    // The grid runs over the full range of the kind, and the sign of excess tells whether the
    // available NPSH still covers the requirement at a temperature.
    TemperatureLimit t = temperature_limit(grid, excess);
    lim.t_status = std::move(t.t_status);
    lim.t_max = t.t_max;
    return lim;
}

// Computes npsh_a on a flow grid with the array form and then narrows the ends of the permitted
// flow range with single-flow evaluations. The base calculation runs first, so an invalid input
// throws its error before any curve work.
NpshCurves reference_curves(const CalculationInputs &inputs, int points = curves::GRID_POINTS) {
    const CalculationInputs data = complete_inputs(inputs);
    const CalculationResult base = reference_calculate(data);
    // Qualified with the namespace because the parameter points hides the function of that name.
    const PumpCurvePoints curve = core::points(data.npsh_r_curve);
    const bool has_curve = curve.size() >= MIN_POINTS;

    const double q_op = data.flow;
    const double to_m3s = flow_to_m3s(1.0, data.flow_unit);
    const double nu_m2s = base.nu * 1e-06;
    // This part of npsh_a does not depend on the flow, so only the losses are recomputed for each
    // grid point.
    const double head = base.pressure_head + base.static_head;
    const auto npsh_a_over = [&](const Array &q) {
        // Summing along axis 0 adds up the segments and leaves one loss per flow. The single-flow
        // lambda below adds everything into one number.
        return Array(head) - sum(pipe_losses(data.segments, q * Array(to_m3s), nu_m2s).h_loss, 0);
    };
    const auto npsh_a = [&](double q) {
        return head - sum(pipe_losses(data.segments, Array(q * to_m3s), nu_m2s).h_loss);
    };
    const double margin = base.margin;

    const double q_top = has_curve ? std::max(q_op, curve.back()[0]) : std::max(q_op, 0.0);
    // If the largest flow is 0, the grid runs to 1.0 instead; otherwise all its points would fall
    // on zero.
    const double end = q_top > 0.0 ? curves::Q_RANGE * q_top : 1.0;
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const std::size_t count = points > 0 ? static_cast<std::size_t>(points) : 0;
    std::vector<double> q = linspace(0.0, end, count).values();
    // The curve's own flows and the operating flow join the grid, so the plotted lines have values
    // exactly there and the ends of the pump curve are tested exactly.
    for (const CurvePoint &p : curve)
        q.push_back(p[0]);
    q.push_back(q_op);
    // unique removes only neighbouring equals, so the sort must come first. An operating flow of
    // 0, for example, repeats the first grid point and is dropped. The stable sort keeps the
    // grid's own value in front of an equal one added later.
    std::stable_sort(q.begin(), q.end());
    q.erase(std::unique(q.begin(), q.end()), q.end());

    const Array q_grid(q);
    const Array a = npsh_a_over(q_grid);
    const Array r = npsh_r_at(curve, q_grid);

    NpshCurves c;
    c.flow_unit = data.flow_unit;
    c.q = q;
    c.npsh_a = a.values();
    c.npsh_r = r.values();
    // A NaN in npsh_r carries over into required, so both lines have their gaps at the same flows.
    for (double v : c.npsh_r)
        c.required.push_back(v + margin);
    c.margin = margin;
    c.points = curve;
    c.has_curve = has_curve;
    c.operating.q = q_op;
    c.operating.npsh_a = base.npsh_a;
    // Left empty when the requirement is unknown, so that a 0 is not shown as a real operating
    // point.
    if (base.npsh_r > 0.0)
        c.operating.npsh_r = base.npsh_r;
    if (!has_curve)
        return c;

    const double q_first = curve.front()[0], q_last = curve.back()[0];
    // inside holds positions in q. Below, j counts within inside and k within q; mixing them up
    // would read the wrong flow. Because the curve's end points are in q, the list has both
    // q_first and q_last.
    std::vector<std::size_t> inside;
    for (std::size_t k = 0; k < q.size(); ++k)
        if (q_first <= q[k] && q[k] <= q_last)
            inside.push_back(k);
    const auto ok = [&](std::size_t k) { return (c.npsh_a[k] - c.npsh_r[k]) - margin >= 0.0; };
    // inside.size() stands for "not found", as it is one past the last valid position.
    std::size_t first = inside.size(), last = inside.size();
    // Finds the first and last passing points. For fail, fail, pass, pass, fail the result is
    // first = 2 and last = 3. A failing point between two passing ones does not split the range.
    for (std::size_t j = 0; j < inside.size(); ++j) {
        if (ok(inside[j])) {
            if (first == inside.size())
                first = j;
            last = j;
        }
    }
    if (first == inside.size()) {
        c.q_status = "none";
        return c;
    }
    c.q_status = "ok";
    // When the range reaches an end of the pump curve, that end is the limit and no search is
    // needed. The flag also guards the neighbour lookups below: first - 1 exists only if first is
    // not 0, and last + 1 only if last is not the final position.
    c.min_at_start = first == 0;
    c.max_at_end = last == inside.size() - 1;
    const auto excess = [&](double flow) { return (npsh_a(flow) - npsh_r_at(curve, flow)) - margin; };
    const auto flow_at = [&](std::size_t j) { return q[inside[j]]; };
    // The limit lies between a failing grid point and its passing neighbour. range_end gets those
    // two in ascending order, followed by the passing one again.
    c.q_ok_min = c.min_at_start
                     ? flow_at(0)
                     : curves::range_end(excess, flow_at(first - 1), flow_at(first), flow_at(first));
    c.q_ok_max = c.max_at_end ? flow_at(inside.size() - 1)
                              : curves::range_end(excess, flow_at(last), flow_at(last + 1), flow_at(last));
    return c;
}

// ---------------------------------------------------------------------------------------------------------
// Bit-for-bit comparison

std::uint64_t bits(double v) {
    // Comparing bits is stricter than == for zeros, since 0.0 and -0.0 differ, and it lets two
    // NaNs with the same bits count as equal, which == would not. Curves with gaps depend on the
    // second point.
    return std::bit_cast<std::uint64_t>(v);
}

// Appends a line for each difference.
class Differences {
public:
    void number(const std::string &what, double a, double b) {
        if (bits(a) != bits(b))
            add(what, a, b);
    }
    // Two empty values count as equal; one empty and one filled is a difference in itself.
    void number(const std::string &what, const std::optional<double> &a, const std::optional<double> &b) {
        if (a.has_value() != b.has_value())
            lines_ << what << ": one value is missing\n";
        else if (a)
            number(what, *a, *b);
    }
    // Lists of different length give one line and are not compared further, since the shifted
    // values would only add noise.
    void numbers(const std::string &what, const std::vector<double> &a, const std::vector<double> &b) {
        if (a.size() != b.size()) {
            lines_ << what << ": " << a.size() << " against " << b.size() << " values\n";
            return;
        }
        for (std::size_t i = 0; i < a.size(); ++i)
            number(what + "[" + std::to_string(i) + "]", a[i], b[i]);
    }
    // For texts, flags, counts and other types with an operator==. Single doubles should go
    // through number, because == would accept 0.0 for -0.0.
    template <class T> void same(const std::string &what, const T &a, const T &b) {
        if (!(a == b))
            lines_ << what << " differs\n";
    }
    std::string text() const { return lines_.str(); }

private:
    void add(const std::string &what, double a, double b) {
        // 17 significant digits tell any two different finite doubles apart. With the default of
        // 6, a last-bit difference would print as two equal numbers.
        lines_.precision(17);
        lines_ << what << ": " << a << " against " << b << "\n";
    }
    std::ostringstream lines_;
};

// The fast result comes first and the reference second, which gives the order around "against" in
// the messages. The fields are listed by hand, so a new field of the result goes unchecked until
// it is added here.
void compare(Differences &d, const CalculationResult &a, const CalculationResult &b) {
    d.same("case", a.case_, b.case_);
    d.same("fluid_kind", a.fluid_kind, b.fluid_kind);
    d.same("segments", a.segments.size(), b.segments.size());
    // A different number of segments is already reported above; the smaller count keeps the
    // indexing within both lists.
    for (std::size_t i = 0; i < std::min(a.segments.size(), b.segments.size()); ++i) {
        const SegmentResult &x = a.segments[i], &y = b.segments[i];
        const std::string s = "segment " + std::to_string(i) + " ";
        d.number(s + "length", x.length, y.length);
        d.number(s + "diameter", x.diameter, y.diameter);
        d.number(s + "roughness", x.roughness, y.roughness);
        d.number(s + "velocity", x.velocity, y.velocity);
        d.number(s + "velocity_head", x.velocity_head, y.velocity_head);
        d.number(s + "reynolds", x.reynolds, y.reynolds);
        d.same(s + "regime", x.regime, y.regime);
        d.number(s + "friction_factor", x.friction_factor, y.friction_factor);
        d.number(s + "rel_roughness", x.rel_roughness, y.rel_roughness);
        d.number(s + "zeta_fittings", x.zeta_fittings, y.zeta_fittings);
        d.number(s + "zeta_extra", x.zeta_extra, y.zeta_extra);
        d.number(s + "zeta_sum", x.zeta_sum, y.zeta_sum);
        d.number(s + "h_friction", x.h_friction, y.h_friction);
        d.number(s + "h_local", x.h_local, y.h_local);
        d.number(s + "h_loss", x.h_loss, y.h_loss);
    }
    // The plain double members are listed as member pointers so that one loop can compare and name
    // them.
    const std::pair<const char *, double CalculationResult::*> members[] = {
        {"temperature", &CalculationResult::temperature},
        {"rho", &CalculationResult::rho},
        {"nu", &CalculationResult::nu},
        {"p_v", &CalculationResult::p_v},
        {"p_atm", &CalculationResult::p_atm},
        {"p_e", &CalculationResult::p_e},
        {"p_surface", &CalculationResult::p_surface},
        {"flow_m3s", &CalculationResult::flow_m3s},
        {"velocity", &CalculationResult::velocity},
        {"velocity_head", &CalculationResult::velocity_head},
        {"reynolds", &CalculationResult::reynolds},
        {"friction_factor", &CalculationResult::friction_factor},
        {"rel_roughness", &CalculationResult::rel_roughness},
        {"zeta_fittings", &CalculationResult::zeta_fittings},
        {"zeta_extra", &CalculationResult::zeta_extra},
        {"zeta_sum", &CalculationResult::zeta_sum},
        {"h_friction", &CalculationResult::h_friction},
        {"h_local", &CalculationResult::h_local},
        {"h_loss", &CalculationResult::h_loss},
        {"pressure_head", &CalculationResult::pressure_head},
        {"static_head", &CalculationResult::static_head},
        {"npsh_a", &CalculationResult::npsh_a},
        {"p_inlet", &CalculationResult::p_inlet},
        {"npsh_r", &CalculationResult::npsh_r},
        {"margin", &CalculationResult::margin},
    };
    for (const auto &[name, member] : members)
        d.number(name, a.*member, b.*member);
    d.same("regime", a.regime, b.regime);
    d.same("npsh_r_source", a.npsh_r_source, b.npsh_r_source);
    d.number("reserve", a.reserve, b.reserve);
    d.same("status", a.status, b.status);
    d.same("warnings", a.warnings, b.warnings);
}

// One of three overloads chosen by the result type in difference. All fields are compared even
// when available is false, so the defaults left by an early return must match as well.
void compare(Differences &d, const LimitValues &a, const LimitValues &b) {
    d.same("available", a.available, b.available);
    d.number("required", a.required, b.required);
    d.number("z_min", a.z_min, b.z_min);
    d.same("h_s_kind", a.h_s_kind, b.h_s_kind);
    d.number("h_s_limit", a.h_s_limit, b.h_s_limit);
    d.same("p_e_status", a.p_e_status, b.p_e_status);
    d.number("p_e_min", a.p_e_min, b.p_e_min);
    d.same("t_status", a.t_status, b.t_status);
    d.number("t_max", a.t_max, b.t_max);
}

// The grid q is compared first: if its length differs, the lines derived from it differ too, and
// the first message shows the cause.
void compare(Differences &d, const NpshCurves &a, const NpshCurves &b) {
    d.same("flow_unit", a.flow_unit, b.flow_unit);
    d.numbers("q", a.q, b.q);
    d.numbers("npsh_a", a.npsh_a, b.npsh_a);
    d.numbers("npsh_r", a.npsh_r, b.npsh_r);
    d.numbers("required", a.required, b.required);
    d.number("margin", a.margin, b.margin);
    d.same("points", a.points, b.points);
    d.same("has_curve", a.has_curve, b.has_curve);
    d.number("operating.q", a.operating.q, b.operating.q);
    d.number("operating.npsh_a", a.operating.npsh_a, b.operating.npsh_a);
    d.number("operating.npsh_r", a.operating.npsh_r, b.operating.npsh_r);
    d.same("q_status", a.q_status, b.q_status);
    d.number("q_ok_min", a.q_ok_min, b.q_ok_min);
    d.number("q_ok_max", a.q_ok_max, b.q_ok_max);
    d.same("min_at_start", a.min_at_start, b.min_at_start);
    d.same("max_at_end", a.max_at_end, b.max_at_end);
}

// What a call gave: its value, or the error it threw (its type and text; a keyed error's key and text).
template <class T> struct Outcome {
    // Filled only when the call returned. After an exception it stays empty and error holds at
    // least the type name, so an empty error means success.
    std::optional<T> value;
    std::string error;
};

// T cannot be deduced from a lambda passed as std::function, so callers name it. The type name is
// part of the error text, so two exceptions with equal messages but different types count as
// different.
template <class T> Outcome<T> outcome(const std::function<T()> &call) {
    Outcome<T> out;
    try {
        // Handlers are tried in order, so the one for keyed errors stands first to record the key
        // as well as the message.
        out.value = call();
    } catch (const KeyedError &e) {
        out.error = std::string(typeid(e).name()) + " " + e.key() + ": " + e.message();
    } catch (const std::exception &e) {
        out.error = std::string(typeid(e).name()) + ": " + e.what();
    }
    return out;
}

template <class T> std::string difference(const Outcome<T> &fast, const Outcome<T> &reference) {
    // Once the errors are equal, either both calls failed alike or both returned a value. This
    // makes it valid to dereference reference.value after testing only fast.value.
    if (fast.error != reference.error)
        return "error \"" + fast.error + "\" against \"" + reference.error + "\"\n";
    if (!fast.value)
        return {};
    Differences d;
    compare(d, *fast.value, *reference.value);
    return d.text();
}

// ---------------------------------------------------------------------------------------------------------
// Random inputs

class InputMaker {
public:
    // A fixed seed repeats the same inputs on each run with the same standard library. The
    // distributions are not specified to the bit, so another library may produce other inputs.
    explicit InputMaker(std::uint32_t seed) : rng_(seed) {}

    // Mostly plausible inputs, with a small chance per field of an extreme or invalid value so
    // that the error paths are compared too. All fields draw from one generator, so adding or
    // moving a draw changes all later inputs and with them the counts checked at the end of the
    // test.
    CalculationInputs make(const std::string &kind, const std::string &case_code) {
        CalculationInputs in = default_inputs();
        in.case_ = case_code;
        in.fluid_kind = kind;
        in.altitude = chance(0.05) ? pick({-600.0, 12000.0}) : uniform(-500.0, 3000.0);
        in.h_s = chance(0.03) ? -1.0 : uniform(0.0, 10.0);
        in.p_e = closed_pressure();
        in.flow_unit = pick<std::string>({"m3/h", "l/s", "l/min", "m3/s", "m3/h", "m3/h"});
        // How many of the chosen unit make one m³/h, so that flows cover the same physical range
        // in every unit. For l/s it is about 0.278, and 150 m³/h becomes about 41.7 l/s.
        const double per_m3h = flow_to_m3s(1.0, "m3/h") / flow_to_m3s(1.0, in.flow_unit);
        in.flow = chance(0.05) ? 0.0 : uniform(0.05, 150.0) * per_m3h;
        in.temperature = temperature(kind);
        in.salinity = chance(0.05) ? pick({-1.0, 121.0, 0.0, 120.0}) : uniform(0.0, 120.0);
        in.rho = chance(0.03) ? 0.0 : uniform(600.0, 1400.0);
        in.nu = chance(0.03) ? -1.0 : uniform(0.2, 50.0);
        in.p_v = chance(0.03) ? -1.0 : uniform(0.0, 120.0);
        in.segments.clear();
        // The cast cuts off the fraction, which gives 1 to 4 segments.
        const int n = static_cast<int>(uniform(1.0, 5.0));
        for (int i = 0; i < n; ++i)
            in.segments.push_back(segment());
        in.margin = chance(0.03) ? -0.5 : uniform(0.0, 2.0);
        in.npsh_r = chance(0.3) ? 0.0 : uniform(0.2, 12.0);
        if (chance(0.5)) {
            // Gives 0 to 6 points, so some curves are too short to be used and the manual value
            // applies despite them.
            const int points = static_cast<int>(uniform(0.0, 7.0));
            const double top = uniform(5.0, 200.0) * per_m3h;
            for (int i = 0; i < points; ++i) {
                // Each point stays within the first nine tenths of its own slot, so the flows rise
                // strictly. With top = 100 and 4 points, point 1 falls between 25 and 47.5 and
                // point 2 starts at 50.
                const double q = top * (i + uniform(0.0, 0.9)) / points;
                // The requirement tends to grow with the square of the flow, but each point has
                // its own random offset and factor, so a curve may also fall in places.
                in.npsh_r_curve.push_back(
                    {q, uniform(0.5, 4.0) + uniform(0.0, 12.0) * (q / top) * (q / top)});
            }
            if (chance(0.03) && !in.npsh_r_curve.empty())
                in.npsh_r_curve.back()[1] = -1.0;
        }
        return in;
    }

private:
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    template <class T> T pick(std::initializer_list<T> values) {
        // The upper end of the distribution can be reached through rounding, which would give an
        // index one past the last; min brings it back.
        const auto i = static_cast<std::size_t>(uniform(0.0, static_cast<double>(values.size())));
        return *(values.begin() + std::min(i, values.size() - 1));
    }

    double closed_pressure() {
        if (chance(0.05))
            return -200.0; // below full vacuum
        // Reached only if the first draw did not return, so its share is a tenth of the remaining
        // 95 percent.
        if (chance(0.1))
            return uniform(5000.0, 30000.0); // enough to keep hot water liquid over much of its range
        return uniform(-90.0, 300.0);
    }

    // Anywhere in the kind's range, often close to one of its ends, sometimes just outside.
    double temperature(const std::string &kind) {
        const std::optional<TemperatureSpan> range = temperature_range(kind);
        // Kinds without a range of their own still need some temperature; 0 to 100 stands in.
        const TemperatureSpan span = range ? *range : TemperatureSpan{0.0, 100.0};
        // One draw picks the band: 15 percent close to each end, 2 percent exactly on each end,
        // 1.5 percent just outside each, and the remaining 63 percent anywhere in the range. The
        // ends get this weight because the range checks and the edge of the temperature search lie
        // there.
        const double u = uniform(0.0, 1.0);
        if (u < 0.15)
            return span.first + uniform(0.0, 0.5);
        if (u < 0.3)
            return span.second - uniform(0.0, 0.5);
        if (u < 0.34)
            return u < 0.32 ? span.first : span.second;
        if (u < 0.37)
            return u < 0.355 ? span.first - 0.01 : span.second + 0.01;
        return uniform(span.first, span.second);
    }

    PipeSegment segment() {
        PipeSegment s;
        s.length = chance(0.05) ? 0.0 : uniform(0.1, 60.0);
        s.diameter = uniform(8.0, 400.0);
        s.roughness = chance(0.1) ? 0.0 : uniform(0.0, 2.0);
        s.zeta_extra = chance(0.5) ? 0.0 : uniform(0.0, 3.0);
        const int kinds = static_cast<int>(uniform(0.0, 4.0));
        // The same fitting may be drawn twice; the later count then replaces the earlier one, so a
        // segment has at most three kinds, each with a count of 1 to 3.
        for (int k = 0; k < kinds; ++k) {
            const auto i = static_cast<std::size_t>(uniform(0.0, static_cast<double>(FITTINGS.size())));
            s.fittings[std::string(FITTINGS[std::min(i, FITTINGS.size() - 1)].id)] =
                static_cast<double>(static_cast<int>(uniform(1.0, 4.0)));
        }
        if (chance(0.02))
            s.fittings["no_such_fitting"] = 1.0;
        // The length, roughness and fittings stay plausible here, so the negative diameter is
        // tested on its own.
        if (chance(0.02))
            s.diameter = -s.diameter;
        return s;
    }

    std::mt19937 rng_;
};

// A partial record of typed inputs, as a project file holds it, with one value that is not of its kind.
CalculationInputs partial_record(const CalculationInputs &in, int spoil) {
    // The record goes through the project file form, so the spoilt value enters the calculation by
    // way of complete_inputs, as a loaded file would. The spoil number wraps at 12: cases 0 to 10
    // are named and 11 falls to the default.
    json::Object o = project_file(ProjectDocument{ProjectMeta{}, in}).as_object().at("inputs").as_object();
    json::Array &segments = o.at("segments").as_array();
    switch (spoil % 12) {
    case 0:
        o.set("case", 5);
        break;
    case 1:
        o.set("altitude", "high");
        break;
    case 2:
        o.set("p_e", "abc");
        break;
    case 3:
        o.set("salinity", json::Value());
        break;
    case 4:
        o.set("rho", "dense");
        break;
    case 5:
        o.set("temperature", "warm");
        break;
    case 6:
        o.set("flow_unit", 3);
        break;
    case 7:
        o.set("fluid_kind", true);
        break;
    case 8:
        segments.back().as_object().set("fittings", "none");
        break;
    case 9:
        segments.front().as_object().set("fittings", json::Object{{"gate_valve", json::Value("many")}});
        break;
    case 10:
        segments.front().as_object().set("length", "long");
        break;
    default:
        // A decimal comma: the text starts like a number but does not read as one to its end.
        o.set("margin", "1,0");
        break;
    }
    return complete_inputs(o);
}

// ---------------------------------------------------------------------------------------------------------
// Tests

TEST(FastEvaluation, EveryLiquidAndCaseGivesTheReferenceResultToTheLastBit) {
    InputMaker maker(20261217);
    int compared = 0, with_limit = 0, refused = 0;
    for (int round = 0; round < 20; ++round) {
        for (std::string_view kind : FLUID_KINDS) {
            for (const SuctionCase &c : CASES) {
                const CalculationInputs in = maker.make(std::string(kind), std::string(c.code));
                const std::string where = std::string(kind) + ", case " + std::string(c.code) + ", round " +
                                          std::to_string(round) + ": ";

                // Both calls get the same input object, and errors are caught as outcomes, so a
                // throwing input is compared like any other and does not end the test.
                const auto calc = outcome<CalculationResult>([&] { return calculate(in); });
                const auto calc_ref = outcome<CalculationResult>([&] { return reference_calculate(in); });
                EXPECT_EQ(difference(calc, calc_ref), "") << where << "calculate";

                const auto lim = outcome<LimitValues>([&] { return limits(in); });
                const auto lim_ref = outcome<LimitValues>([&] { return reference_limits(in); });
                EXPECT_EQ(difference(lim, lim_ref), "") << where << "limits";
                // Counts the inputs whose temperature search really found a limit; the totals are
                // checked below so that the comparison cannot pass on trivial results alone.
                if (lim.value && lim.value->t_max)
                    ++with_limit;
                if (!calc.value)
                    ++refused;

                const auto cv = outcome<NpshCurves>([&] { return npsh_curves(in); });
                const auto cv_ref = outcome<NpshCurves>([&] { return reference_curves(in); });
                EXPECT_EQ(difference(cv, cv_ref), "") << where << "npsh_curves";

                // One base calculation serving the other two gives the same as each on its own.
                if (calc.value) {
                    // Compared with the reference that works out its own base, so a shared base
                    // that lost or changed anything would show up.
                    const auto lim_shared = outcome<LimitValues>([&] { return limits(in, *calc.value); });
                    EXPECT_EQ(difference(lim_shared, lim_ref), "") << where << "limits from the base";
                    const auto cv_shared = outcome<NpshCurves>([&] { return npsh_curves(in, *calc.value); });
                    EXPECT_EQ(difference(cv_shared, cv_ref), "") << where << "curves from the base";
                }
                ++compared;
            }
        }
    }
    // Partial records with a value that is not of its kind: the conversion error where it is read, or no
    // error where the calculation never reads it.
    int spoiled = 0;
    // The spoilt value repeats every 12 rounds, so each of the twelve comes up four times. The
    // liquid changes every round and the case every four.
    for (int round = 0; round < 48; ++round) {
        const std::string kind(FLUID_KINDS[std::size_t(round) % FLUID_KINDS.size()]);
        const std::string code(CASES[std::size_t(round / 4) % CASES.size()].code);
        const CalculationInputs in = partial_record(maker.make(kind, code), round);
        const std::string where =
            kind + ", case " + code + ", spoilt value " + std::to_string(round % 12) + ": ";
        const auto calc = outcome<CalculationResult>([&] { return calculate(in); });
        EXPECT_EQ(difference(calc, outcome<CalculationResult>([&] { return reference_calculate(in); })), "")
            << where << "calculate";
        EXPECT_EQ(difference(outcome<LimitValues>([&] { return limits(in); }),
                             outcome<LimitValues>([&] { return reference_limits(in); })),
                  "")
            << where << "limits";
        EXPECT_EQ(difference(outcome<NpshCurves>([&] { return npsh_curves(in); }),
                             outcome<NpshCurves>([&] { return reference_curves(in); })),
                  "")
            << where << "npsh_curves";
        // Recognises conversion errors by the wording that number_of and text_of also use. A
        // change to that wording would bring this count to zero.
        if (calc.error.find("is not a") != std::string::npos)
            ++spoiled;
    }
    EXPECT_GT(spoiled, 10);
    // Sixteen is the number of liquid kinds times the number of cases, so adding either one means
    // updating this figure.
    EXPECT_EQ(compared, 20 * 16);
    // The inputs reach the temperature search and the errors alike.
    EXPECT_GT(with_limit, 60) << with_limit;
    EXPECT_GT(refused, 20) << refused;
    // Keeps errors in the minority, so that more than half of the comparisons look at actual
    // numbers.
    EXPECT_LT(refused, compared / 2) << refused;
}

TEST(FastEvaluation, TemperatureLimitsOfEveryStatusMatchTheReference) {
    // Closed tank under pressure with inflow: the pressure moves the first failing grid point from the
    // first point (limit "none") through the middle to beyond the end ("above_range").
    struct Case {
        const char *kind;
        double p_e;
        double npsh_r;
        const char *t_status;
    };
    // At 0 kPa gauge the surface offers roughly 10 m of head, so a requirement of 40 m fails at
    // the very first grid point. With 2 m it holds until the rising vapour pressure uses up the
    // head. The high pressures outweigh the vapour pressure up to the end of the range; for sea
    // water 500 kPa is already enough.
    const Case cases[] = {
        {"water", 0.0, 40.0, "none"},
        {"water", 0.0, 2.0, "ok"},
        {"water", 30000.0, 2.0, "above_range"},
        {"water_iapws", 0.0, 40.0, "none"},
        {"water_iapws", 0.0, 2.0, "ok"},
        {"water_iapws", 30000.0, 2.0, "above_range"},
        {"seawater", 0.0, 40.0, "none"},
        {"seawater", 0.0, 2.0, "ok"},
        {"seawater", 500.0, 2.0, "above_range"},
    };
    for (const Case &c : cases) {
        CalculationInputs in = default_inputs();
        in.case_ = "D";
        in.fluid_kind = c.kind;
        in.p_e = c.p_e;
        in.npsh_r = c.npsh_r;
        const auto lim = outcome<LimitValues>([&] { return limits(in); });
        const auto ref = outcome<LimitValues>([&] { return reference_limits(in); });
        // ASSERT leaves the test here on an error, since the next line dereferences the value.
        ASSERT_TRUE(lim.value) << c.kind << ": " << lim.error;
        EXPECT_EQ(lim.value->t_status, c.t_status) << c.kind << ", p_e " << c.p_e;
        EXPECT_EQ(difference(lim, ref), "") << c.kind << ", p_e " << c.p_e;
    }
}

// The temperature grid may stop at its first failing point because no later point can throw: every point
// lies in the kind's range, and the property model delivers every point of the fixed grids of IAPWS-95
// water and of sea water (at any salinity of its range) with finite values.
TEST(FastEvaluation, TheLiquidHasPropertiesAtEveryPointOfTheTemperatureGrid) {
    for (std::string_view kind : COMPUTED_KINDS) {
        const TemperatureSpan range = temperature_range(kind).value();
        const std::vector<double> grid = temperature_grid(range.first, range.second);
        // Exact equality is intended: a grid that missed an end by rounding could leave the range
        // or stop short of it.
        ASSERT_EQ(grid.front(), range.first);
        ASSERT_EQ(grid.back(), range.second);
        // Sea water is tried at both ends of its salinity range and just inside them. The other
        // kinds need only one pass with a fixed salinity.
        const std::vector<double> salinities = kind == "seawater"
                                                   ? std::vector<double>{0.0, 1e-9, 35.0, 119.99, 120.0}
                                                   : std::vector<double>{35.0};
        for (double s : salinities) {
            for (double t : grid) {
                EXPECT_TRUE(range.first <= t && t <= range.second) << kind << " at " << t;
                // Density, viscosity and vapour pressure are left empty, so the values checked
                // below must come from the property model and not from the input.
                FluidInputs liquid{std::string(kind), t, s, std::nullopt, std::nullopt, std::nullopt};
                WorkingFluid props;
                // Stops at the first throw, as props would otherwise be checked without having
                // been filled.
                ASSERT_NO_THROW(props = fluid_properties(liquid)) << kind << " at " << t << " °C, S " << s;
                EXPECT_TRUE(std::isfinite(props.rho) && std::isfinite(props.nu) && std::isfinite(props.p_v))
                    << kind << " at " << t;
            }
        }
    }
}

// Checks the three entry points of Pipeline against the array form: losses for many flows at once,
// loss for one flow, and at for the single segments. The total and each part must match to the
// bit.
TEST(FastEvaluation, PipelineLossesOverFlowsMatchTheArrayForm) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int round = 0; round < 50; ++round) {
        // From 1 to 7 segments, so the order of summation over several segments is tested as well
        // as the single pipe.
        std::vector<PipeSegment> segments(1 + round % 7);
        for (PipeSegment &s : segments) {
            s.length = 100.0 * u(rng);
            s.diameter = 5.0 + 300.0 * u(rng);
            // About a fifth of the segments are perfectly smooth, the limiting case of the
            // friction formula.
            s.roughness = u(rng) < 0.2 ? 0.0 : 3.0 * u(rng);
            s.zeta_extra = 2.0 * u(rng);
            s.fittings = {{"elbow_90_smooth", 1.0 + round % 3}};
        }
        // Zero, laminar, transitional and turbulent flows, and one without a value.
        std::vector<double> q = {0.0, 1e-7, 1e-5, 1e-4, 1e-3, 0.01, 0.1, 1.0, 5.0};
        for (int k = 0; k < 20; ++k)
            q.push_back(0.2 * u(rng) * u(rng));
        // In every tenth round a NaN flow must come through both forms as the same bits; the bit
        // comparison makes that testable, while == would fail on any NaN.
        if (round % 10 == 0)
            q.push_back(std::nan(""));
        // Already in m²/s here, from 0.1 to 20.1 mm²/s, as the pipe functions expect it.
        const double nu = (0.1 + 20.0 * u(rng)) * 1e-6;

        // Built once and used for all flows of the round, so a result that depended on an earlier
        // call would show up as a difference.
        const Pipeline pipe(segments);
        std::vector<double> fast;
        pipe.losses(q, nu, fast);
        const Array reference = sum(pipe_losses(segments, Array(q), nu).h_loss, 0);
        // The sizes must agree before the loop reads both by the same index.
        ASSERT_EQ(fast.size(), reference.size());
        for (std::size_t j = 0; j < q.size(); ++j)
            EXPECT_EQ(bits(fast[j]), bits(reference[j])) << "round " << round << ", flow " << q[j];

        for (double flow : q) {
            const PipeLosses one = pipe_losses(segments, Array(flow), nu);
            EXPECT_EQ(bits(pipe.loss(flow, nu)), bits(sum(one.h_loss))) << "flow " << flow;
            std::vector<SegmentLoss> each;
            // each must come back with one entry per segment, in the order of segments, for the
            // indexing below to hold.
            pipe.at(flow, nu, each);
            for (std::size_t i = 0; i < segments.size(); ++i) {
                EXPECT_EQ(bits(each[i].friction_factor), bits(one.friction_factor[i]));
                EXPECT_EQ(bits(each[i].h_friction), bits(one.h_friction[i]));
                EXPECT_EQ(bits(each[i].h_local), bits(one.h_local[i]));
                EXPECT_EQ(std::string(each[i].regime), one.regime[i]);
            }
        }
    }
}

} // namespace
} // namespace kavitar::core
