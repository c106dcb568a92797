#pragma once
// NPSH curves: NPSHa and NPSHr over a flow grid from zero to beyond the operating flow and the end of the
// pump curve, the required value NPSHr + margin, the operating point and the cavitation-free flow range
// (the flows within the pump curve where NPSHa >= NPSHr + margin), with the sentences that describe that
// range. The NPSH diagram draws an NpshCurves record; the plot widget reads it for its cursor read-out.
#include "core/pump_curve.h"
#include "core/text_marker.h"
#include "core/text_table.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kavitar::core {

struct CalculationInputs;
struct CalculationResult;

// The operating point inside NpshCurves.
struct OperatingPoint {
    double q = 0.0;               // the operating flow, in the project's flow unit
    double npsh_a = 0.0;          // NPSHa of the base calculation, m
    std::optional<double> npsh_r; // NPSHr of the base calculation when it is > 0, m
};

// The data of the NPSH diagram. Flows in the project's flow unit, heads in m. The four sequences have one
// element per grid flow; npsh_r and required hold NaN outside the pump curve's flow range (everywhere
// without a curve), so their lines run exactly over the curve's range.
struct NpshCurves {
    std::string flow_unit;             // key of FLOW_UNITS, such as "m3/h"
    std::vector<double> q;             // the flow grid, ascending, no two values equal, starting at 0
    std::vector<double> npsh_a;        // NPSHa at each grid flow
    std::vector<double> npsh_r;        // NPSHr of the pump curve at each grid flow, NaN outside it
    std::vector<double> required;      // npsh_r + margin, element by element
    double margin = 0.0;               // the required reserve, m
    PumpCurvePoints points;            // the validated pump curve, also with 0 or 1 rows
    bool has_curve = false;            // points has at least MIN_POINTS rows
    OperatingPoint operating;          // the operating point
    std::string q_status = "no_curve"; // "no_curve", "none" or "ok"
    std::optional<double> q_ok_min;    // lower end of the cavitation-free range, only with "ok"
    std::optional<double> q_ok_max;    // upper end of the cavitation-free range, only with "ok"
    bool min_at_start = false;         // the condition already holds at the first curve flow ("ok" only)
    bool max_at_end = false;           // the condition still holds at the last curve flow ("ok" only)
};

namespace curves {

// Values of the evenly spaced flow grid.
inline constexpr int GRID_POINTS = 241;
// The grid ends at this multiple of the larger of the operating flow and the last curve flow.
inline constexpr double Q_RANGE = 1.2;

// Source-language sentences on the cavitation-free range: {0} a flow, {1} the flow unit's label.
inline constexpr std::array<TextEntry, 5> DEFAULT_STRINGS{{
    {"cv.no_curve", KAVITAR_TRANSLATE_NOOP("Labels", "Kriva NPSH<sub>r</sub> pumpe nije zadata — prikazan je "
                                                     "samo NPSH<sub>a</sub>(Q).")},
    {"cv.none",
     KAVITAR_TRANSLATE_NOOP("Labels", "Uslov NPSH<sub>a</sub> ≥ NPSH<sub>r</sub> + rezerva ne važi "
                                      "ni za jedan protok krive pumpe.")},
    {"cv.q_min",
     KAVITAR_TRANSLATE_NOOP("Labels", "Najmanji protok bez kavitacije: Q<sub>min</sub> = {0} {1}.")},
    {"cv.q_max", KAVITAR_TRANSLATE_NOOP("Labels", "Najveći protok bez kavitacije (NPSH<sub>a</sub> = "
                                                  "NPSH<sub>r</sub> + rezerva): Q<sub>max</sub> = {0} {1}.")},
    {"cv.q_max_end",
     KAVITAR_TRANSLATE_NOOP("Labels", "Uslov NPSH<sub>a</sub> ≥ NPSH<sub>r</sub> + rezerva važi "
                                      "do kraja krive pumpe (Q = {0} {1}) — Q<sub>max</sub> je "
                                      "izvan opsega krive.")},
}};

// One or two sentences on the cavitation-free flow range, the lower end first. `strings` is laid over
// DEFAULT_STRINGS; flows are written as num(value, 2), followed by a blank and `unit_label`.
std::vector<std::string> describe(const NpshCurves &c, const TextTable &strings, const NumberFormatter &num,
                                  const std::string &unit_label);

// One end of the cavitation-free range inside the grid interval [a, b], across which the grid saw the
// condition change: the root of `excess` (NPSHa − NPSHr − margin over the flow) by Brent's method to
// 2e-12. An end where the excess is exactly 0 is the root. When the one-flow evaluation sees no sign change
// across [a, b] (it can differ from the grid's evaluation in the last bits), the end whose excess lies
// nearer zero is taken (`grid_end` on a tie). When an end's excess is not finite, or the bracket cannot be
// refined (no finite excess inside, no convergence), `grid_end`, the end the grid counted as inside the
// range, stands. Never throws for finite flows.
double range_end(const std::function<double(double)> &excess, double a, double b, double grid_end);

} // namespace curves

// NPSHa and NPSHr over the flow grid for one set of inputs, complete or partial (missing keys take their
// defaults); `points` is the number of values of the evenly spaced grid. Every keyed error of completing,
// checking and calculating the inputs passes unchanged.
NpshCurves npsh_curves(const CalculationInputs &inputs, int points = curves::GRID_POINTS);
// The same with the base calculation already done: `base` must be calculate(inputs).
NpshCurves npsh_curves(const CalculationInputs &inputs, const CalculationResult &base,
                       int points = curves::GRID_POINTS);

} // namespace kavitar::core
