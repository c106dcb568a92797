#pragma once
// The NPSH calculation of one operating point: its inputs (CalculationInputs with the pipeline segments),
// the completion and checks of those inputs, the pipeline losses segment by segment over one or many flows,
// and `calculate`, which gives NPSHa with every intermediate value, the NPSHr used, reserve, status and
// warnings.
//
// Units of the records: kPa, m, mm (diameters, roughness), mm²/s, kg/m³, °C, g/kg and the project's flow
// unit; the result also carries the flow in m³/s and velocities in m/s. Inside, everything is SI.
//
// The member `case_` stands for the key "case" (a reserved word in C++).
#include "core/array.h"
#include "core/fittings.h"
#include "core/json.h"
#include "core/pump_curve.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavitar::core {

// ---------------------------------------------------------------------------------------------------------
// Inputs

// One segment of the suction pipeline, tank to pump; the last segment is the pump's suction connection.
struct PipeSegment {
    double length = 10.0;    // m
    double diameter = 100.0; // mm, inner
    double roughness = 0.05; // mm, absolute
    FittingCounts fittings;  // fitting id (FITTINGS) -> pieces; an absent id counts 0
    double zeta_extra = 0.0; // additional local loss coefficient of the segment
    json::Object extra;      // further keys of the segment, kept in order for the file
    json::Object raw;        // values of a partial record that did not convert (see CalculationInputs)

    friend bool operator==(const PipeSegment &, const PipeSegment &) = default;
};

// One calculation. Defaults are those of a new project.
struct CalculationInputs {
    std::string case_ = "A";          // suction case code "A" to "D"
    double altitude = 40.0;           // m above sea level
    double h_s = 3.0;                 // m, static height level <-> pump axis, never negative
    double p_e = 0.0;                 // kPa gauge pressure in a closed tank (C, D); open tanks ignore it
    double flow = 10.0;               // operating flow in flow_unit
    std::string flow_unit = "m3/h";   // key of FLOW_UNITS; also the unit of the curve's flows
    std::string fluid_kind = "water"; // "water", "water_iapws", "seawater" or "custom"
    double temperature = 20.0;        // °C
    double salinity = 35.0;           // g/kg, sea water only
    double rho = 998.2;               // kg/m³, custom liquid only
    double nu = 1.0023;               // mm²/s, custom liquid only
    double p_v = 2.337;               // kPa, custom liquid only
    std::vector<PipeSegment> segments{PipeSegment{}};
    double npsh_r = 0.0;   // m, 0 means no value given
    RawCurve npsh_r_curve; // (flow in flow_unit, NPSHr in m) in entry order
    double margin = 1.0;   // m, required reserve of NPSHa over NPSHr
    json::Object extra;    // further keys, kept in order after the standard ones
    // Values of a partial record that are not of their key's kind (a text that spells no number, an empty
    // value), kept as given beside the field, which then holds NaN (an empty text for a text key). The
    // calculation refuses such a value with the conversion error where it first reads the key, so a value it
    // never reads (p_e of an open tank, the salinity of fresh water) does no harm. Empty in typed inputs.
    json::Object raw;

    friend bool operator==(const CalculationInputs &, const CalculationInputs &) = default;
};

// The segment keys in file order; a record giving them at its top level describes a one-segment pipeline.
inline constexpr std::array<std::string_view, 5> SEGMENT_KEYS{"length", "diameter", "roughness", "fittings",
                                                              "zeta_extra"};
// The keys of CalculationInputs in file order.
inline constexpr std::array<std::string_view, 16> INPUT_KEYS{
    "case",     "altitude", "h_s", "p_e", "flow",     "flow_unit", "fluid_kind",   "temperature",
    "salinity", "rho",      "nu",  "p_v", "segments", "npsh_r",    "npsh_r_curve", "margin"};

inline const PipeSegment DEFAULT_SEGMENT{};
inline const CalculationInputs DEFAULT_INPUTS{};

// Independent copies of the defaults.
CalculationInputs default_inputs();
PipeSegment default_segment();

// A completed copy of a record that is already complete: the copy shares nothing with the argument.
CalculationInputs complete_inputs(const CalculationInputs &inputs);

// The completed inputs of a partial record (for example the inputs object of a project file): missing keys
// take their defaults, the flat segment keys (SEGMENT_KEYS at the top level) give a one-segment pipeline,
// further keys of the record and of each segment go to `extra` in their order. Numbers are read from
// numbers, truth values and texts that spell a decimal number; any other value is kept in `raw`, and the
// calculation throws std::invalid_argument naming the key (not a keyed error) where it reads it. A curve
// point that is not two numbers is kept as a pair of NaN, which the calculation refuses as
// "curve_bad_point". std::invalid_argument here only for `segments` that is not a sequence of records.
CalculationInputs complete_inputs(const json::Object &inputs);

// InputError with `key` and no parameters unless `condition` holds.
void check(bool condition, std::string_view key);

// InputError for the first bad value of the first bad segment: "segments_empty", "length_negative",
// "diameter_positive", "roughness_negative", "roughness_ge_diameter", "zeta_extra_negative". A value that is
// not finite fails the first check that reads it; a value kept unconverted in a segment's `raw` throws the
// conversion error when it is read (length, diameter and roughness before any of them is compared).
void check_segments(std::span<const PipeSegment> segments);

// ---------------------------------------------------------------------------------------------------------
// Pipeline losses

// Per-segment losses over one or more flows. Flow-dependent arrays have the segment axis first, then the
// axes of the flow argument: shape (n) for one flow given as a number (a zero-dimensional Array), (n, m)
// for m flows given as a sequence; element (i, j) is segment i at flow j. Per-segment arrays have shape (n)
// whatever the flows. `diameter` is in metres here.
struct PipeLosses {
    // segments × flows
    Array velocity;      // m/s
    Array velocity_head; // m
    Array reynolds;
    KeyArray regime;       // "none", "laminar", "transitional", "turbulent"
    Array friction_factor; // Darcy λ
    Array h_friction;      // m
    Array h_local;         // m
    Array h_loss;          // m
    // segments
    Array length;        // m
    Array diameter;      // m
    Array rel_roughness; // ε/d
    Array zeta_fittings;
    Array zeta_extra;
    Array zeta_sum;
};

// Losses of checked segments (complete_inputs, then check_segments) at one flow (a number) or at a
// one-dimensional sequence of flows, in m³/s, with the kinematic viscosity in m²/s; all friction factors
// come from one joint Colebrook iteration. InputError "fitting_unknown" / "fitting_count_negative" for the
// first segment with bad fittings (a count that is not a finite number counts as bad).
PipeLosses pipe_losses(std::span<const PipeSegment> segments, const Array &flow_m3s, double nu_m2s);

// ---------------------------------------------------------------------------------------------------------
// Result

struct SegmentResult {
    double length = 0.0;        // m
    double diameter = 0.0;      // mm
    double roughness = 0.0;     // mm
    double velocity = 0.0;      // m/s
    double velocity_head = 0.0; // m
    double reynolds = 0.0;
    std::string regime;           // "none", "laminar", "transitional", "turbulent"
    double friction_factor = 0.0; // Darcy λ
    double rel_roughness = 0.0;   // ε/d
    double zeta_fittings = 0.0;
    double zeta_extra = 0.0;
    double zeta_sum = 0.0;
    double h_friction = 0.0; // m
    double h_local = 0.0;    // m
    double h_loss = 0.0;     // m
};

struct CalculationResult {
    std::string case_; // case code "A" to "D"
    std::string fluid_kind;
    double temperature = 0.0; // °C
    double rho = 0.0;         // kg/m³
    double nu = 0.0;          // mm²/s
    double p_v = 0.0;         // kPa
    double p_atm = 0.0;       // kPa
    double p_e = 0.0;         // kPa, 0 for an open tank
    double p_surface = 0.0;   // kPa absolute
    double flow_m3s = 0.0;    // m³/s
    std::vector<SegmentResult> segments;
    // of the last segment (the pump's suction connection)
    double velocity = 0.0;
    double velocity_head = 0.0;
    double reynolds = 0.0;
    std::string regime;
    double friction_factor = 0.0;
    double rel_roughness = 0.0;
    // sums over the segments
    double zeta_fittings = 0.0;
    double zeta_extra = 0.0;
    double zeta_sum = 0.0;
    double h_friction = 0.0;           // m
    double h_local = 0.0;              // m
    double h_loss = 0.0;               // m
    double pressure_head = 0.0;        // m, (p_surface - p_v) / (ρ g)
    double static_head = 0.0;          // m, +H_s or -H_s
    double npsh_a = 0.0;               // m
    double p_inlet = 0.0;              // kPa absolute at the suction connection
    double npsh_r = 0.0;               // m, 0 when no NPSHr is available
    std::string npsh_r_source;         // "manual" or "curve"
    double margin = 0.0;               // m
    std::optional<double> reserve;     // m, NPSHa - NPSHr; empty without NPSHr
    std::string status;                // "ok", "fail", "unknown"
    std::vector<std::string> warnings; // "flow_outside_curve", "transitional_regime", "npsh_negative",
                                       // "inlet_below_vapour", in this order
};

// NPSHa of the operating point. Throws InputError / DataError for the first bad input, and InputError
// "result_not_finite" last of all when a number of the result is not finite (the reserve counts only when
// it has a value).
CalculationResult calculate(const CalculationInputs &inputs);

namespace detail {
// `calculate` without its last check: the result may hold numbers that are not finite. For callers that
// evaluate many other operating points and judge a non-finite NPSHa themselves (the temperature limit).
CalculationResult evaluate(const CalculationInputs &inputs);
// Every number of the result is finite; an empty reserve counts as finite.
bool all_finite(const CalculationResult &result);
} // namespace detail

} // namespace kavitar::core
