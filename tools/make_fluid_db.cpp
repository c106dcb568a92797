// Writes the water property table data/fluid_data.db: saturated liquid water from 0 to 120 °C in steps of
// 1 °C by IAPWS-95 (density, vapour pressure) and IAPWS 2008 (viscosity).
//
//   make_fluid_db <output.db>
//
// The database is built under a temporary name and moved into place only when complete, so a failed run
// never leaves a half-written table for the program to read.
#include "core/fluid.h"

#include <sqlite3.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

void exec(sqlite3 *db, const char *sql) {
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

void write_table(sqlite3 *db) {
    exec(db, "CREATE TABLE fluid_voda ("
             "temperatura REAL PRIMARY KEY, "        // °C
             "gustina REAL NOT NULL, "               // kg/m³
             "kinematska_viskoznost REAL NOT NULL, " // m²/s
             "vapor_pressure REAL NOT NULL)");       // Pa
    exec(db, "BEGIN");
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO fluid_voda VALUES (?, ?, ?, ?)", -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    for (int celsius = kavitar::core::WATER_TABLE_FIRST_CELSIUS;
         celsius <= kavitar::core::WATER_TABLE_LAST_CELSIUS;
         celsius += kavitar::core::WATER_TABLE_STEP_CELSIUS) {
        // The 0 °C row lies 0.01 K below the triple point, where the equation still holds the liquid.
        const kavitar::core::WaterRow row = kavitar::core::water_table_row(static_cast<double>(celsius));
        sqlite3_bind_double(stmt, 1, static_cast<double>(celsius));
        sqlite3_bind_double(stmt, 2, row.rho);
        sqlite3_bind_double(stmt, 3, row.nu);
        sqlite3_bind_double(stmt, 4, row.p_v);
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            const std::string message = sqlite3_errmsg(db);
            sqlite3_finalize(stmt);
            throw std::runtime_error(message);
        }
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    exec(db, "COMMIT");
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fluid_db <output.db>\n");
        return 2;
    }
    const std::filesystem::path output = argv[1];
    std::filesystem::path temporary = output;
    temporary += ".tmp";
    try {
        if (output.has_parent_path())
            std::filesystem::create_directories(output.parent_path());
        std::filesystem::remove(temporary);
        sqlite3 *db = nullptr;
        const std::u8string name = temporary.u8string(); // SQLite takes file names in UTF-8
        if (sqlite3_open(reinterpret_cast<const char *>(name.c_str()), &db) != SQLITE_OK) {
            const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw std::runtime_error(message);
        }
        try {
            write_table(db);
        } catch (...) {
            sqlite3_close(db);
            throw;
        }
        if (sqlite3_close(db) != SQLITE_OK)
            throw std::runtime_error("cannot close " + temporary.string());
        std::filesystem::rename(temporary, output);
    } catch (const std::exception &e) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        std::fprintf(stderr, "make_fluid_db: %s\n", e.what());
        return 1;
    }
    return 0;
}
