#include "core/fluid.h"

#include "core/errors.h"
#include "core/iapws95.h"
#include "core/props.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <iterator>
#include <limits>
#include <list>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace kavitar::core {

namespace {

// An SQLite failure while reading the table, kept as the cause of the DataError that reports it.
class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A row set that cannot be a water table although SQLite read it without complaint.
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string utf8(const std::filesystem::path &path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string percent_encoded(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~' || c == '/') {
            out += ch;
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0x0F];
        }
    }
    return out;
}

// The read-only SQLite URI of the database: its absolute path with links resolved, so that the file that
// was checked is the file that is opened, and the query that keeps SQLite from ever creating or writing it.
// "immutable=1" tells SQLite that nobody changes the file while it is read: it then takes no lock and never
// looks at a "-journal", "-wal" or "-shm" file beside it. Whatever stands there (a pipe that would block
// the opening for ever, a folder, a leftover of another program) neither holds up nor alters the reading;
// read-only alone still opens a journal it finds, to see whether it must be rolled back.
std::string read_only_uri(const std::filesystem::path &db_path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::canonical(db_path, ec);
    if (ec)
        full = std::filesystem::absolute(db_path);
    const std::string root_name = utf8(full.root_name());
    const std::string generic = [&] {
        const std::u8string text = full.generic_u8string();
        return std::string(text.begin(), text.end());
    }();
    std::string uri;
    if (root_name.size() == 2 && root_name[1] == ':') // a Windows drive: file:///C:/...
        uri = "file:///" + root_name + percent_encoded(std::string_view(generic).substr(2));
    else if (generic.starts_with("//")) // a network share: file://server/share/...
        uri = "file:" + percent_encoded(generic);
    else
        uri = "file://" + percent_encoded(generic);
    return uri + "?mode=ro&immutable=1";
}

// A cell as a number: SQLite's integers and reals, or a text that spells a decimal number. Anything else
// (NULL, a blob, other text, an infinite or NaN value) makes the table unusable.
double cell_value(sqlite3_stmt *stmt, int column, std::size_t row) {
    double value = 0.0;
    bool ok = false;
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        value = sqlite3_column_double(stmt, column);
        ok = true;
        break;
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        std::string_view s(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
            s.remove_suffix(1);
        if (!s.empty() && s.front() == '+')
            s.remove_prefix(1);
        const auto res = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
        ok = !s.empty() && res.ec == std::errc{} && res.ptr == s.data() + s.size();
        break;
    }
    default:
        break;
    }
    if (!ok || !std::isfinite(value))
        throw TableError("row " + std::to_string(row + 1) + ", column " + sqlite3_column_name(stmt, column) +
                         ": the cell holds no finite number");
    return value;
}

// A property the water cannot have: a density or kinematic viscosity of zero or below, a negative vapour
// pressure. Such a table reads without complaint but turns every calculation with water into nonsense.
void check_physical(sqlite3_stmt *stmt, int column, std::size_t row, double value) {
    const char *problem = nullptr;
    if (column == 1 && !(value > 0.0))
        problem = ": the density must be greater than 0";
    else if (column == 2 && !(value > 0.0))
        problem = ": the kinematic viscosity must be greater than 0";
    else if (column == 3 && value < 0.0)
        problem = ": the vapour pressure must not be negative";
    if (problem != nullptr)
        throw TableError("row " + std::to_string(row + 1) + ", column " + sqlite3_column_name(stmt, column) +
                         problem);
}

double property_value(sqlite3_stmt *stmt, int column, std::size_t row) {
    const double value = cell_value(stmt, column, row);
    check_physical(stmt, column, row, value);
    return value;
}

// The rows are taken before they are sorted, one more than a table may have: a view in the table's place
// that never ends is cut off there instead of being sorted for ever.
const std::string TABLE_QUERY =
    "SELECT temperatura, gustina, kinematska_viskoznost, vapor_pressure FROM (SELECT temperatura, gustina, "
    "kinematska_viskoznost, vapor_pressure FROM fluid_voda LIMIT " +
    std::to_string(MAX_WATER_TABLE_ROWS + 1) + ") ORDER BY temperatura";

// The database's work on one reading of the table, in units of SQLITE_PROGRESS_STEPS instructions of its
// machine: the build's table needs a few hundred units, a view that never yields its rows all of them.
constexpr int SQLITE_PROGRESS_STEPS = 1000;
constexpr int MAX_TABLE_WORK = 50000;

WaterTable read_rows(sqlite3 *db) {
    int work = 0;
    sqlite3_progress_handler(
        db, SQLITE_PROGRESS_STEPS,
        [](void *done) { return ++*static_cast<int *>(done) > MAX_TABLE_WORK ? 1 : 0; }, &work);
    // The handler counts into this call's `work`: it goes when the reading ends, however it ends.
    struct HandlerRemoval {
        sqlite3 *db;
        ~HandlerRemoval() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
    } const removal{db};
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, TABLE_QUERY.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw SqliteError(sqlite3_errmsg(db));
    WaterTable table;
    try {
        int rc = SQLITE_OK;
        for (std::size_t row = 0; (rc = sqlite3_step(stmt)) == SQLITE_ROW; ++row) {
            if (row == MAX_WATER_TABLE_ROWS)
                throw TableError("the table fluid_voda has more than " +
                                 std::to_string(MAX_WATER_TABLE_ROWS) + " rows");
            table.temperature.push_back(cell_value(stmt, 0, row));
            table.rho.push_back(property_value(stmt, 1, row));
            table.nu.push_back(property_value(stmt, 2, row));
            table.p_v.push_back(property_value(stmt, 3, row));
        }
        if (rc == SQLITE_INTERRUPT)
            throw TableError("the table fluid_voda could not be read within the database's work limit "
                             "(is it a view?)");
        if (rc != SQLITE_DONE)
            throw SqliteError(sqlite3_errmsg(db));
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    if (sqlite3_finalize(stmt) != SQLITE_OK)
        throw SqliteError(sqlite3_errmsg(db));
    return table;
}

// The interpolation needs at least one row and distinct temperatures in ascending order (numbers stored as
// text would sort after all others).
void check_rows(const WaterTable &table) {
    if (table.temperature.empty())
        throw TableError("the table fluid_voda has no rows");
    for (std::size_t i = 1; i < table.temperature.size(); ++i)
        if (!(table.temperature[i - 1] < table.temperature[i]))
            throw TableError("row " + std::to_string(i + 1) +
                             ": the temperatures are not distinct and in ascending order");
}

WaterTable read_table(const std::filesystem::path &db_path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(db_path, ec))
        throw DataError("fluid_db_missing", {{"path", utf8(db_path)}});

    try {
        sqlite3 *db = nullptr;
        const std::string uri = read_only_uri(db_path);
        const int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            sqlite3_close(db);
            throw SqliteError(message);
        }
        WaterTable table;
        try {
            table = read_rows(db);
        } catch (...) {
            sqlite3_close(db);
            throw;
        }
        if (sqlite3_close(db) != SQLITE_OK)
            throw SqliteError(sqlite3_errmsg(db));
        check_rows(table);
        return table;
    } catch (const std::runtime_error &e) {
        std::throw_with_nested(DataError("fluid_db_error", {{"detail", std::string(e.what())}}));
    }
}

class TableCache {
public:
    std::shared_ptr<const WaterTable> get(const std::filesystem::path &db_path) {
        const std::lock_guard lock(mutex_);
        const auto hit = std::find_if(entries_.begin(), entries_.end(),
                                      [&](const Entry &e) { return e.first == db_path.native(); });
        if (hit != entries_.end()) {
            entries_.splice(entries_.begin(), entries_, hit);
            return entries_.front().second;
        }
        auto table = std::make_shared<const WaterTable>(read_table(db_path));
        entries_.emplace_front(db_path.native(), table);
        if (entries_.size() > CAPACITY)
            entries_.pop_back();
        return table;
    }

private:
    static constexpr std::size_t CAPACITY = 4;
    using Entry = std::pair<std::filesystem::path::string_type, std::shared_ptr<const WaterTable>>;
    std::mutex mutex_;
    std::list<Entry> entries_; // most recently used first
};

TableCache &table_cache() {
    static TableCache cache;
    return cache;
}

// Linear interpolation of the column v at x, which lies within the table's temperatures.
double interpolate(const std::vector<double> &t, const std::vector<double> &v, double x) {
    const std::size_t n = t.size();
    if (x == t[n - 1])
        return v[n - 1];
    const std::size_t j = static_cast<std::size_t>(std::upper_bound(t.begin(), t.end(), x) - t.begin()) - 1;
    if (x == t[j])
        return v[j];
    const double slope = (v[j + 1] - v[j]) / (t[j + 1] - t[j]);
    return slope * (x - t[j]) + v[j];
}

void check_range(double temperature, TemperatureSpan span) {
    if (!(span.first <= temperature && temperature <= span.second))
        throw InputError("fluid_temperature_range", {{"low", span.first}, {"high", span.second}});
}

// One evaluation of the property model; its failure becomes the program's keyed error, with the model's
// own error kept as the cause.
double props(std::string_view output, std::string_view name1, double value1, std::string_view name2,
             double value2, std::string_view fluid) {
    try {
        return props_si(output, name1, value1, name2, value2, fluid);
    } catch (const PropsError &e) {
        std::throw_with_nested(DataError("fluid_model_error", {{"detail", std::string(e.what())}}));
    }
}

double value_or_nan(const std::optional<double> &value) {
    return value.value_or(std::nan(""));
}

WorkingFluid named(std::string_view kind, WorkingFluid fluid) {
    fluid.fluid_kind = kind;
    return fluid;
}

} // namespace

namespace detail {

std::shared_ptr<const WaterTable> water_table(const std::filesystem::path &db_path) {
    return table_cache().get(db_path);
}

std::string seawater_fluid(double salinity) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, salinity / 1000.0, std::chars_format::general, 6);
    return "INCOMP::MITSW[" + std::string(buf, res.ptr) + "]";
}

} // namespace detail

TemperatureSpan water_range(const std::filesystem::path &db_path) {
    const auto table = detail::water_table(db_path);
    return {table->temperature.front(), table->temperature.back()};
}

WorkingFluid water_properties(double temperature, const std::filesystem::path &db_path) {
    const auto table = detail::water_table(db_path);
    const std::vector<double> &t = table->temperature;
    if (!(t.front() <= temperature && temperature <= t.back()))
        throw InputError("water_temperature_range", {{"low", t.front()}, {"high", t.back()}});
    WorkingFluid fluid;
    fluid.temperature = temperature;
    fluid.rho = interpolate(t, table->rho, temperature);
    fluid.nu = interpolate(t, table->nu, temperature) * 1e6;
    fluid.p_v = interpolate(t, table->p_v, temperature) / 1000.0;
    return fluid;
}

std::optional<TemperatureSpan> temperature_range(std::string_view kind) {
    if (kind == "water")
        return water_range();
    if (kind == "water_iapws")
        return IAPWS_RANGE;
    if (kind == "seawater")
        return SEAWATER_RANGE;
    return std::nullopt;
}

WaterRow water_table_row(double celsius) {
    const double t_k = celsius + T_KELVIN;
    const iapws95::Saturation sat = iapws95::saturation(t_k);
    return {sat.rho_liquid, iapws95::viscosity(sat.rho_liquid, t_k) / sat.rho_liquid, sat.pressure};
}

std::vector<TableDeviation> water_table_deviations(const WaterTable &table, double relative) {
    struct Column {
        std::string_view name;
        const std::vector<double> WaterTable::*values;
        double WaterRow::*expected;
    };
    static constexpr Column COLUMNS[] = {{"gustina", &WaterTable::rho, &WaterRow::rho},
                                         {"kinematska_viskoznost", &WaterTable::nu, &WaterRow::nu},
                                         {"vapor_pressure", &WaterTable::p_v, &WaterRow::p_v}};
    std::vector<TableDeviation> found;
    bool seen[std::size(COLUMNS)] = {};
    for (std::size_t i = 0; i < table.temperature.size(); ++i) {
        const double t = table.temperature[i];
        WaterRow row;
        try {
            row = water_table_row(t);
        } catch (const iapws95::SolveError &) {
            if (!seen[0])
                found.push_back({COLUMNS[0].name, t, table.rho[i], std::numeric_limits<double>::quiet_NaN()});
            seen[0] = true;
            continue;
        }
        for (std::size_t c = 0; c < std::size(COLUMNS); ++c) {
            const double value = (table.*COLUMNS[c].values)[i];
            const double expected = row.*COLUMNS[c].expected;
            if (!seen[c] && !(std::abs(value - expected) <= relative * std::abs(expected))) {
                found.push_back({COLUMNS[c].name, t, value, expected});
                seen[c] = true;
            }
        }
    }
    return found;
}

WorkingFluid water_iapws_properties(double temperature) {
    check_range(temperature, IAPWS_RANGE);
    const double t_k = temperature + T_KELVIN;
    const double rho = props("D", "T", t_k, "Q", 0.0, "Water");
    const double mu = props("V", "T", t_k, "Q", 0.0, "Water");
    const double p_v = props("P", "T", t_k, "Q", 0.0, "Water");
    WorkingFluid fluid;
    fluid.temperature = temperature;
    fluid.rho = rho;
    fluid.nu = mu / rho * 1e6;
    fluid.p_v = p_v / 1000.0;
    return fluid;
}

WorkingFluid seawater_properties(double temperature, double salinity) {
    check_range(temperature, SEAWATER_RANGE);
    if (!(SALINITY_RANGE.first <= salinity && salinity <= SALINITY_RANGE.second))
        throw InputError("salinity_range", {{"low", SALINITY_RANGE.first}, {"high", SALINITY_RANGE.second}});
    const double t_k = temperature + T_KELVIN;
    const std::string fluid_name = detail::seawater_fluid(salinity);
    const double p_v = props("P", "T", t_k, "Q", 0.0, fluid_name);
    // The liquid is evaluated at atmospheric pressure, or 5 % above its vapour pressure when that is higher.
    const double p = std::max(P_ATM, 1.05 * p_v);
    const double rho = props("D", "T", t_k, "P", p, fluid_name);
    const double mu = props("V", "T", t_k, "P", p, fluid_name);
    WorkingFluid fluid;
    fluid.temperature = temperature;
    fluid.salinity = salinity;
    fluid.rho = rho;
    fluid.nu = mu / rho * 1e6;
    fluid.p_v = p_v / 1000.0;
    return fluid;
}

WorkingFluid fluid_properties(const FluidInputs &inputs) {
    const std::string &kind = inputs.fluid_kind;
    if (kind == "water")
        return named(kind, water_properties(value_or_nan(inputs.temperature)));
    if (kind == "water_iapws")
        return named(kind, water_iapws_properties(value_or_nan(inputs.temperature)));
    if (kind == "seawater")
        return named(kind,
                     seawater_properties(value_or_nan(inputs.temperature), value_or_nan(inputs.salinity)));
    if (kind == "custom") {
        const double rho = value_or_nan(inputs.rho);
        const double nu = value_or_nan(inputs.nu);
        const double p_v = value_or_nan(inputs.p_v);
        // A non-finite value (an overflowing entry, a missing one) would only surface later as a NaN result.
        if (!(rho > 0.0 && std::isfinite(rho)))
            throw InputError("rho_positive");
        if (!(nu > 0.0 && std::isfinite(nu)))
            throw InputError("nu_positive");
        if (!(p_v >= 0.0 && std::isfinite(p_v)))
            throw InputError("p_v_negative");
        WorkingFluid fluid;
        fluid.fluid_kind = kind;
        fluid.temperature = inputs.temperature.value_or(0.0);
        fluid.rho = rho;
        fluid.nu = nu;
        fluid.p_v = p_v;
        return fluid;
    }
    throw InputError("fluid_kind_unknown", {{"kind", quoted_form(kind)}});
}

} // namespace kavitar::core
