#pragma once
// Liquid properties: the pumped liquid's density, kinematic viscosity and vapour pressure at its
// temperature, for four kinds of liquid: water from the water property table, water by IAPWS-95, sea water
// of a given salinity (both from the property model behind props_si) and a custom liquid entered by the
// user.
//
// The water property table (data/fluid_data.db, table fluid_voda) is read once, on its first successful
// use, and kept until the process ends; a failed read keeps nothing and is tried again at the next use.
#include "core/paths.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavitar::core {

// All liquid kinds, in the order the main window offers them.
inline constexpr std::array<std::string_view, 4> FLUID_KINDS{"water", "water_iapws", "seawater", "custom"};
// The kinds whose properties the program computes.
inline constexpr std::array<std::string_view, 3> COMPUTED_KINDS{"water", "water_iapws", "seawater"};

using TemperatureSpan = std::pair<double, double>; // (low, high), both included

inline constexpr double T_KELVIN = 273.15;
// IAPWS-95 water from 0.1 °C (not 0) to 370 °C, below the critical point.
inline constexpr TemperatureSpan IAPWS_RANGE{0.1, 370.0};
inline constexpr TemperatureSpan SEAWATER_RANGE{0.1, 120.0}; // °C
inline constexpr TemperatureSpan SALINITY_RANGE{0.0, 120.0}; // g/kg
// Sea water's density and viscosity are evaluated at no lower pressure than this (Pa).
inline constexpr double P_ATM = 101325.0;

// The pumped liquid at its temperature. The property functions of the single kinds return it with an empty
// fluid_kind; fluid_properties names the kind.
struct WorkingFluid {
    std::string fluid_kind;
    double temperature = 0.0;       // °C
    std::optional<double> salinity; // g/kg, sea water only
    double rho = 0.0;               // kg/m³
    double nu = 0.0;                // mm²/s
    double p_v = 0.0;               // kPa
};

// The liquid choice of a calculation. A computed kind needs its temperature (and sea water its salinity);
// a custom liquid needs rho, nu and p_v, taken in these units as they are, and its temperature is optional.
// A value the kind needs but does not get counts as NaN and fails that value's check.
struct FluidInputs {
    std::string fluid_kind = "water";
    std::optional<double> temperature; // °C
    std::optional<double> salinity;    // g/kg
    std::optional<double> rho;         // kg/m³
    std::optional<double> nu;          // mm²/s
    std::optional<double> p_v;         // kPa
};

// The water property table in the units of the database, rows in ascending order of temperature.
struct WaterTable {
    std::vector<double> temperature; // °C
    std::vector<double> rho;         // kg/m³
    std::vector<double> nu;          // m²/s
    std::vector<double> p_v;         // Pa
};

// The temperatures of the water table that the build writes: every whole degree from the first to the last.
inline constexpr int WATER_TABLE_FIRST_CELSIUS = 0;
inline constexpr int WATER_TABLE_LAST_CELSIUS = 120;
inline constexpr int WATER_TABLE_STEP_CELSIUS = 1;
// Rows a water table may have at most; reading stops with an error beyond them. A table is also read with
// a bounded amount of the database's work, so that a view in the table's place that never ends, or runs
// for ever before its first row, fails instead of holding the program up.
inline constexpr std::size_t MAX_WATER_TABLE_ROWS = 10000;

// A row of the water property table as the build computes it from the program's own IAPWS-95 code:
// saturated liquid water at `celsius`, in the units of the table.
struct WaterRow {
    double rho = 0.0; // kg/m³
    double nu = 0.0;  // m²/s (IAPWS 2008 viscosity over the density)
    double p_v = 0.0; // Pa
};
WaterRow water_table_row(double celsius);

// A value of a water table that is not the one water_table_row gives for its temperature.
struct TableDeviation {
    std::string_view column;  // the table's column: "gustina", "kinematska_viskoznost" or "vapor_pressure"
    double temperature = 0.0; // °C
    double value = 0.0;
    double expected = 0.0;
};
// For each column, the first row (in order of temperature) whose value differs from water_table_row by
// more than `relative` of the expected value; empty when the whole table agrees. A temperature the
// model cannot compute counts as a deviation of the density, with NaN as the expected value.
std::vector<TableDeviation> water_table_deviations(const WaterTable &table, double relative);

// The admissible temperature span (°C) of a computed kind; no value for "custom" and unknown kinds.
// "water" reads the table on first use and passes its DataError on.
std::optional<TemperatureSpan> temperature_range(std::string_view kind);

// Throws InputError (fluid_kind_unknown, the range keys, rho_positive, nu_positive, p_v_negative) or
// DataError (fluid_db_missing, fluid_db_error, fluid_model_error).
WorkingFluid fluid_properties(const FluidInputs &inputs);

// Saturated liquid water by IAPWS-95 within IAPWS_RANGE.
WorkingFluid water_iapws_properties(double temperature);
// Sea water within SEAWATER_RANGE and SALINITY_RANGE.
WorkingFluid seawater_properties(double temperature, double salinity);

// The first and the last temperature of the water table.
TemperatureSpan water_range(const std::filesystem::path &db_path = fluid_db());
// Water by linear interpolation in the table; InputError water_temperature_range outside it.
WorkingFluid water_properties(double temperature, const std::filesystem::path &db_path = fluid_db());

namespace detail {
// The cached table of a database path (at most 4 paths are kept, the least recently used goes first),
// read on the first call for that path. The returned table is never modified.
std::shared_ptr<const WaterTable> water_table(const std::filesystem::path &db_path);
// The property model's fluid name of sea water: the salt mass fraction in six significant digits.
std::string seawater_fluid(double salinity);
} // namespace detail

} // namespace kavitar::core
