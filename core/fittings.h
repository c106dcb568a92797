#pragma once
// The standard fittings of a suction pipeline with their local loss coefficients ζ (indicative values for
// turbulent flow), and the coefficient sum of one pipeline segment. The identifiers are the admissible
// fitting keys of segments and project files; display names live in the text tables under them.
#include <array>
#include <map>
#include <string>
#include <string_view>

namespace kavitar::core {

struct Fitting {
    std::string_view id;
    double zeta = 0.0;
};

// Display order: the order of the window's fittings table, the report and every list of fittings.
inline constexpr std::array<Fitting, 13> FITTINGS{{
    {"foot_valve_strainer", 3.0},
    {"check_valve", 2.0},
    {"gate_valve", 0.2},
    {"globe_valve", 4.5},
    {"elbow_90_sharp", 1.1},
    {"elbow_90_smooth", 0.5},
    {"elbow_45", 0.4},
    {"tee_run", 0.4},
    {"tee_branch", 1.3},
    {"entrance_sharp", 0.5},
    {"entrance_rounded", 0.2},
    {"sudden_contraction", 0.3},
    {"sudden_expansion", 1.0},
}};

// Piece counts of one segment by fitting identifier (fractional counts allowed); a fitting not named
// counts 0.
using FittingCounts = std::map<std::string, double>;

// Σ ζᵢ·nᵢ over the table in table order. Throws InputError "fitting_unknown" (every unknown identifier,
// sorted by code point, joined by ", ") before looking at any count, then "fitting_count_negative" for a
// count below zero. A NaN count passes and makes the sum NaN.
double zeta_sum(const FittingCounts &counts);

} // namespace kavitar::core
