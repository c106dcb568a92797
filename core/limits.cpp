#include "core/limits.h"

#include "core/atmosphere.h"
#include "core/brent.h"
#include "core/cases.h"
#include "core/fluid.h"
#include "core/format.h"
#include "core/npsh.h"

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
    const double t_ok = grid[i - 1], t_fail = grid[i];
    // Without an excess at the failing end there is no sign change to refine: the last temperature known
    // to hold is the limit.
    if (std::isnan(e[i]))
        return {"ok", t_ok};

    // The grid already knows both ends of the bracket; the search asks for them first.
    const auto f = [&](double t) {
        if (t == t_ok)
            return e[i - 1];
        if (t == t_fail)
            return e[i];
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

LimitValues limits(const CalculationInputs &inputs) {
    const CalculationInputs data = complete_inputs(inputs);
    const CalculationResult base = calculate(data);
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
    CalculationInputs at_t = data;
    const auto excess = [&](double t) {
        at_t.temperature = t;
        return detail::evaluate(at_t).npsh_a - required; // a non-finite NPSHa does not hold
    };
    const std::vector<double> grid = temperature_grid(range->first, range->second);
    TemperatureLimit t = temperature_limit(grid, excess);
    lim.t_status = std::move(t.t_status);
    lim.t_max = t.t_max;
    return lim;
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
