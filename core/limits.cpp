#include "core/limits.h"

#include "core/atmosphere.h"
#include "core/brent.h"
#include "core/cases.h"
#include "core/fluid.h"
#include "core/format.h"
#include "core/hydraulics.h"
#include "core/npsh.h"
#include "core/pipeline.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kavitar::core {

namespace {

// The cavitation condition as the NPSHa status reads it; a NaN excess (no NPSHa there) does not hold.
bool holds(double excess) {
    return excess >= 0.0;
}

// The root-search function gives NaN where the liquid model has no answer; the search then stops there.
class NoValue : public std::exception {};

// The limit inside the grid's bracket [t_ok, t_fail], whose excesses the grid has already worked out.
template <class Excess>
TemperatureLimit refine_bracket(double t_ok, double e_ok, double t_fail, double e_fail,
                                const Excess &excess) {
    // Without an excess at the failing end there is no sign change to refine: the last temperature known
    // to hold is the limit.
    if (std::isnan(e_fail))
        return {"ok", t_ok};
    // The search asks for the ends first; they are answered from the grid.
    const auto f = [&](double t) {
        if (t == t_ok)
            return e_ok;
        if (t == t_fail)
            return e_fail;
        const double value = excess(t);
        if (std::isnan(value))
            throw NoValue{};
        return value;
    };
    try {
        return {"ok", brent_root(f, t_ok, t_fail, T_TOLERANCE, BRENT_RTOL, BRENT_MAXITER)};
    } catch (const NoValue &) {
        return {"ok", t_ok};
    }
}

// The temperature limit of completed inputs whose base calculation passed. NPSHa at another temperature
// is the base calculation with the liquid's properties of that temperature: everything else it reads was
// checked by the base calculation and does not depend on the temperature, so the only error a temperature
// can bring is one of the liquid's properties.
TemperatureLimit temperature_limit_of(const CalculationInputs &data, double required, TemperatureSpan range);

LimitValues limits_of(const CalculationInputs &data, const CalculationResult &base) {
    const SuctionCase &suction = get_case(data.case_);

    LimitValues lim;
    lim.required = base.npsh_r + base.margin;
    lim.available = base.npsh_r > 0.0;
    if (!lim.available)
        return lim;
    const double required = lim.required;

    lim.z_min = (required - base.pressure_head) + base.h_loss;
    if (suction.level_above) {
        lim.h_s_kind = "min_head";
        lim.h_s_limit = lim.z_min;
    } else {
        lim.h_s_kind = "max_lift";
        lim.h_s_limit = -lim.z_min;
    }

    if (suction.closed) {
        const double rho_g = base.rho * G0;
        const double p_atm = base.p_atm * 1000.0;
        const double p_v = base.p_v * 1000.0;
        const double p_e_min = rho_g * ((required - base.static_head) + base.h_loss) - p_atm + p_v;
        lim.p_e_status = p_e_min > -p_atm ? "ok" : "any_vacuum";
        lim.p_e_min = p_e_min / 1000.0;
    } else {
        lim.p_e_status = "open_tank";
    }

    const std::optional<TemperatureSpan> range = temperature_range(data.fluid_kind);
    if (!range) {
        lim.t_status = "not_water";
        return lim;
    }
    TemperatureLimit t = temperature_limit_of(data, required, *range);
    lim.t_status = std::move(t.t_status);
    lim.t_max = t.t_max;
    return lim;
}

TemperatureLimit temperature_limit_of(const CalculationInputs &data, double required, TemperatureSpan range) {
    // The parts of calculate() that stay as they are, computed the same way once.
    const SuctionCase &suction = get_case(data.case_);
    const double p_atm = pressure_at_altitude(data.altitude);
    const double p_e = suction.closed ? data.p_e * 1000.0 : 0.0;
    const double p_surface = p_atm + p_e;
    const double static_head = suction.level_above ? data.h_s : -data.h_s;
    const double q = flow_to_m3s(data.flow, data.flow_unit);
    const Pipeline pipe(data.segments);
    std::vector<SegmentLoss> loss;
    FluidInputs liquid{data.fluid_kind, data.temperature, data.salinity, data.rho, data.nu, data.p_v};

    // calculate(at_t).npsh_a - required, with the very operations of calculate().
    const auto excess = [&](double t) {
        liquid.temperature = t;
        const WorkingFluid props = fluid_properties(liquid);
        const double p_v = props.p_v * 1000.0;
        pipe.at(q, props.nu * 1e-06, loss);
        const auto [h_friction, h_local] = sum_losses(loss);
        const double h_loss = h_friction + h_local;
        const double pressure_head = (p_surface - p_v) / (props.rho * G0);
        const double npsh_a = (pressure_head + static_head) - h_loss;
        return npsh_a - required;
    };

    // The grid stops at its first failing point. temperature_limit() decides from the first point and the
    // bracket around the first failure alone, so the excess at the later points changes no result; what
    // it could change is the error, for the full grid would still evaluate them. At those points only the
    // liquid's properties can fail (see above), and they cannot:
    // - a temperature outside the kind's range fails its range check: the points are checked below, and a
    //   point outside is evaluated as the full grid would evaluate it, with the same error;
    // - inside the range, the table water is a linear interpolation in a table of finite values, which
    //   throws nothing;
    // - IAPWS-95 water and sea water have a grid of fixed temperatures (their ranges are constants), and the
    //   property model delivers every one of them: a test evaluates the whole grid of both. Sea water's
    //   salinity enters only its checked mass fraction and closed formulas that stay finite over the
    //   salinity range (a positive denominator bounded away from zero in the viscosity, 1000 − S > 0 in the
    //   vapour pressure), so no salinity makes a grid point fail.
    // A NaN excess at a later point needs no evaluation either: it only counts as failing.
    const std::vector<double> grid = temperature_grid(range.first, range.second);
    const auto settle_rest = [&](std::size_t from) {
        for (std::size_t k = from; k < grid.size(); ++k)
            if (!(range.first <= grid[k] && grid[k] <= range.second))
                (void)excess(grid[k]);
    };

    double e_ok = excess(grid.front());
    if (!holds(e_ok)) {
        settle_rest(1);
        return {"none", grid.front()};
    }
    std::size_t i = 1;
    double e_fail = 0.0;
    for (; i < grid.size(); ++i) {
        e_fail = excess(grid[i]);
        if (!holds(e_fail))
            break;
        e_ok = e_fail;
    }
    if (i == grid.size())
        return {"above_range", grid.back()};
    settle_rest(i + 1);

    // From here on as temperature_limit().
    return refine_bracket(grid[i - 1], e_ok, grid[i], e_fail, excess);
}

} // namespace

std::vector<double> temperature_grid(double t_low, double t_high) {
    // nearbyint in the default rounding mode rounds halves to the even neighbour.
    const double steps = std::nearbyint((t_high - t_low) / T_STEP);
    const double count = std::min(steps + 1.0, static_cast<double>(T_GRID_MAX));
    const std::size_t n = count >= 1.0 ? static_cast<std::size_t>(count) : 1;
    return linspace(t_low, t_high, n).values();
}

TemperatureLimit temperature_limit(std::span<const double> grid,
                                   const std::function<double(double)> &excess) {
    if (grid.empty())
        throw std::invalid_argument("the temperature grid is empty");
    std::vector<double> e(grid.size());
    for (std::size_t k = 0; k < grid.size(); ++k)
        e[k] = excess(grid[k]);

    if (!holds(e.front()))
        return {"none", grid.front()};
    const auto first_failing = std::find_if_not(e.begin(), e.end(), holds);
    if (first_failing == e.end())
        return {"above_range", grid.back()};

    const std::size_t i = static_cast<std::size_t>(first_failing - e.begin());
    return refine_bracket(grid[i - 1], e[i - 1], grid[i], e[i], excess);
}

LimitValues limits(const CalculationInputs &inputs) {
    const CalculationInputs data = complete_inputs(inputs);
    return limits_of(data, calculate(data));
}

LimitValues limits(const CalculationInputs &inputs, const CalculationResult &base) {
    return limits_of(complete_inputs(inputs), base);
}

namespace limit_texts {

namespace {
const std::string NO_VALUE = "\u2014"; // "—", a value that cannot be given
} // namespace

std::vector<LimitRow> describe(const LimitValues &lim, const TextTable &strings, const NumberFormatter &num) {
    if (!lim.available)
        return {};
    const TextTable S = overlay(DEFAULT_STRINGS, strings);
    const auto text = [&](std::string_view key) -> const std::string & { return text_of(S, key); };
    const auto filled = [&](std::string_view key, const std::string &number) {
        return format(text(key), {}, {number});
    };

    std::vector<LimitRow> rows;
    // A limit of exactly zero reaches the formatter as +0.0 whichever way it was computed: a negative zero
    // would be written "−0,00" by many formatters.
    const double limit = lim.h_s_limit + 0.0;
    const double opposite = 0.0 - lim.h_s_limit;
    // An absurd required NPSH (from a file) can overflow a limit: such a limit has no value to show.
    if (!std::isfinite(limit))
        rows.push_back({text(lim.h_s_kind == "max_lift" ? "lim.h_s_max" : "lim.h_s_min"), NO_VALUE});
    else if (lim.h_s_kind == "max_lift")
        rows.push_back({text("lim.h_s_max"), limit >= 0.0 ? num(limit, 2) + " m"
                                                          : filled("lim.lift_impossible", num(opposite, 2))});
    else
        rows.push_back({text("lim.h_s_min"), limit > 0.0 ? num(limit, 2) + " m"
                                                         : filled("lim.head_not_needed", num(opposite, 2))});

    std::string t_value;
    if (lim.t_status == "ok")
        t_value = num(lim.t_max.value(), 1) + " °C";
    else if (lim.t_status == "above_range")
        t_value = filled("lim.t_above", num(lim.t_max.value(), 0));
    else if (lim.t_status == "none")
        t_value = filled("lim.t_none", num(lim.t_max.value(), 0));
    else
        t_value = text("lim.not_water");
    rows.push_back({text("lim.t_max"), std::move(t_value)});

    std::string p_value;
    if (lim.p_e_status == "ok") {
        const double p = lim.p_e_min.value();
        p_value = !std::isfinite(p) ? NO_VALUE : (p >= 0.0 ? "+" : "\u2212") + num(std::fabs(p), 2) + " kPa";
    } else if (lim.p_e_status == "any_vacuum") {
        p_value = text("lim.any_vacuum");
    } else {
        p_value = text("lim.open_tank");
    }
    rows.push_back({text("lim.p_e_min"), std::move(p_value)});
    return rows;
}

std::string note(const LimitValues &lim, const TextTable &strings, const NumberFormatter &num) {
    const TextTable S = overlay(DEFAULT_STRINGS, strings);
    return format(text_of(S, "lim.note"), {},
                  {std::isfinite(lim.required) ? num(lim.required, 2) : NO_VALUE});
}

} // namespace limit_texts

} // namespace kavitar::core
