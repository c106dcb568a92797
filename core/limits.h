#pragma once
// Installation limits: the values at which NPSHa = NPSHr + margin (the required value) holds exactly while
// every other input keeps the value entered — the largest suction lift or smallest inflow head, for a
// closed tank the lowest gauge pressure, and for the liquids whose properties the program computes the
// highest liquid temperature — and the texts that describe them.
//
// NPSHa is linear in the static height and in the tank pressure, so those two limits follow directly from
// one NPSHa calculation (the pipeline losses do not change with the static height). The temperature moves
// density, viscosity and vapour pressure together, so its limit is searched: over a grid across the
// liquid's temperature range, then by Brent's method in the first grid interval where the condition fails.
#include "core/text_marker.h"
#include "core/text_table.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kavitar::core {

struct CalculationInputs;
struct CalculationResult;

// Nominal spacing of the temperature grid, °C.
inline constexpr double T_STEP = 1.0;
// Most points of the temperature grid.
inline constexpr std::size_t T_GRID_MAX = 121;
// Absolute tolerance of the temperature limit, °C.
inline constexpr double T_TOLERANCE = 1e-06;

// The limits of one installation. Without NPSHr (available false) only `required` is meaningful and the
// other members keep their empty defaults.
struct LimitValues {
    bool available = false; // NPSHr of the base calculation is above 0
    double required = 0.0;  // m, NPSHr + margin
    // when available:
    double z_min = 0.0;     // m, lowest level height (positive above the pump axis) meeting the condition
    std::string h_s_kind;   // "max_lift" (cases A, C) or "min_head" (cases B, D)
    double h_s_limit = 0.0; // m, max_lift: −z_min; min_head: z_min
    std::string p_e_status; // "ok", "any_vacuum" (holds even at full vacuum) or "open_tank"
    std::optional<double> p_e_min; // kPa gauge, for "ok" and "any_vacuum"
    std::string t_status;          // "ok", "above_range", "none" or "not_water"
    std::optional<double> t_max;   // °C: ok the limit, above_range the upper end, none the lower end

    friend bool operator==(const LimitValues &, const LimitValues &) = default;
};

// The limits of one set of inputs, complete or partial (missing keys take their defaults). The argument is
// not changed. Every InputError / DataError of the NPSHa calculation — of the base or of any temperature
// tried — passes unchanged; a refinement that does not converge throws std::runtime_error.
LimitValues limits(const CalculationInputs &inputs);
// The same with the base calculation already done: `base` must be calculate(inputs).
LimitValues limits(const CalculationInputs &inputs, const CalculationResult &base);

// The temperature grid over a range (°C): n = min(N + 1, T_GRID_MAX) evenly spaced points with both ends
// exact, N the range width in T_STEP rounded to the nearest whole number, halves to the even one.
std::vector<double> temperature_grid(double t_low, double t_high);

// The temperature limit on a grid (ascending) from the excess NPSHa − required of each temperature: the
// status and t_max as LimitValues holds them. A NaN excess (no NPSHa at that temperature) counts as a
// failing condition; when the first failing point is such a point, the limit is the grid point before it.
struct TemperatureLimit {
    std::string t_status;
    double t_max = 0.0;
};
TemperatureLimit temperature_limit(std::span<const double> grid, const std::function<double(double)> &excess);

// One row of the limit texts: (label, value), both rich text with <sub> markup.
struct LimitRow {
    std::string label;
    std::string value;

    friend bool operator==(const LimitRow &, const LimitRow &) = default;
};

namespace limit_texts {

// Source-language texts of the limits; {0} is a number as the caller's formatter writes it.
inline constexpr std::array<TextEntry, 13> DEFAULT_STRINGS{{
    {"lim.title", KAVITAR_TRANSLATE_NOOP("Labels", "Granične vrijednosti")},
    {"lim.h_s_max", KAVITAR_TRANSLATE_NOOP("Labels", "Najveća usisna visina, H<sub>s,max</sub>")},
    {"lim.h_s_min", KAVITAR_TRANSLATE_NOOP("Labels", "Najmanja visina dotoka, H<sub>s,min</sub>")},
    {"lim.t_max", KAVITAR_TRANSLATE_NOOP("Labels", "Najveća temperatura vode, T<sub>max</sub>")},
    {"lim.p_e_min", KAVITAR_TRANSLATE_NOOP("Labels", "Najmanji pritisak u rezervoaru, p<sub>e,min</sub>")},
    {"lim.lift_impossible",
     KAVITAR_TRANSLATE_NOOP("Labels", "usisna visina nije moguća — nivo bar {0} m iznad ose pumpe")},
    {"lim.head_not_needed",
     KAVITAR_TRANSLATE_NOOP("Labels", "dotok nije potreban — dozvoljena usisna visina do {0} m")},
    {"lim.t_above", KAVITAR_TRANSLATE_NOOP("Labels", "iznad {0} °C (granica opsega svojstava)")},
    {"lim.t_none", KAVITAR_TRANSLATE_NOOP("Labels", "uslov nije ispunjen ni na {0} °C")},
    {"lim.not_water", KAVITAR_TRANSLATE_NOOP("Labels", "samo kad program računa svojstva vode")},
    {"lim.open_tank", KAVITAR_TRANSLATE_NOOP("Labels", "otvoren rezervoar")},
    {"lim.any_vacuum", KAVITAR_TRANSLATE_NOOP("Labels", "bilo koji, i potpuni vakuum")},
    {"lim.note",
     KAVITAR_TRANSLATE_NOOP("Labels", "Granice za NPSH<sub>a</sub> = NPSH<sub>r</sub> + rezerva = "
                                      "{0} m, uz iste ostale podatke; gubici u cjevovodu se ne "
                                      "mijenjaju sa visinom H<sub>s</sub>.")},
}};

// The three rows static height, temperature, tank pressure; none when NPSHr is not available. `strings`
// is laid over DEFAULT_STRINGS; numbers go through `num` (2 decimals for heights and pressures, 1 for a
// temperature limit, 0 for an end of the temperature range). A limit that is not finite (an absurd required
// NPSH overflows it) shows as "—".
std::vector<LimitRow> describe(const LimitValues &lim, const TextTable &strings, const NumberFormatter &num);

// The sentence under the rows, naming the required value (2 decimals; "—" when it is not finite).
std::string note(const LimitValues &lim, const TextTable &strings, const NumberFormatter &num);

} // namespace limit_texts

} // namespace kavitar::core
