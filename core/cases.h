#pragma once
// The four suction cases: whether the tank is closed (its gauge pressure acts on the liquid surface) and
// whether the liquid level lies above the pump axis (the static height is an inflow head, otherwise a
// suction lift). Display names and formulas live in the interface's and the report's text tables.
#include <array>
#include <string_view>

namespace kavitar::core {

struct SuctionCase {
    std::string_view code;    // "A" to "D"
    bool closed = false;      // closed tank: its gauge pressure counts
    bool level_above = false; // level above the pump axis: inflow instead of suction lift
    std::string_view image;   // base name of the case's pictures in the images folder (SVG and PNG)
};

// In the order A, B, C, D; the codes are the admissible case codes of calculation inputs and project files.
inline constexpr std::array<SuctionCase, 4> CASES{{
    {"A", false, false, "case_a"},
    {"B", false, true, "case_b"},
    {"C", true, false, "case_c"},
    {"D", true, true, "case_d"},
}};

inline constexpr std::array<std::string_view, 4> CASE_ORDER{"A", "B", "C", "D"};

// The table's own record of a code (exact, case-sensitive comparison, no trimming). Any other code throws
// InputError "case_unknown" with the code in quoted form.
const SuctionCase &get_case(std::string_view code);

} // namespace kavitar::core
