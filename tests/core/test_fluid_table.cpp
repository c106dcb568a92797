// The water property table: reading the SQLite database, its cache, the interpolation and the faults of a
// missing or broken database, on small temporary databases; and the table the build generates.
#include "core/errors.h"
#include "core/fluid.h"
#include "core/iapws95.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <variant>

namespace {

namespace fs = std::filesystem;
using namespace kavitar::core;

// Returns a reference into the error's own parameter list, so it must be used while the caught
// error is alive. A name that is not there throws, which ends the test with a readable reason.
const FormatArg &param(const KeyedError &e, const std::string &name) {
    for (const auto &[key, value] : e.params())
        if (key == name)
            return value;
    throw std::out_of_range("no parameter " + name);
}

// A path's text as the program's messages carry it: UTF-8 on every system.
std::string utf8(const fs::path &path) {
    // u8string gives UTF-8 whatever the system's code page, but its characters are char8_t.
    // Copying them one by one into a std::string keeps the bytes as they are.
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::string read_bytes(const fs::path &path) {
    // Binary mode keeps Windows from translating line ends, so two reads compare byte for byte. A
    // file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Three rows inserted out of order (the reader sorts them) and a column the reader ignores.
constexpr const char *VALID_TABLE =
    "CREATE TABLE fluid_voda (temperatura REAL, gustina REAL, kinematska_viskoznost REAL, "
    "vapor_pressure REAL, izvor TEXT);"
    "INSERT INTO fluid_voda VALUES (20, 998.0, 1.0e-6, 2400.0, 'c');"
    "INSERT INTO fluid_voda VALUES (0, 1000.0, 1.8e-6, 600.0, 'a');"
    "INSERT INTO fluid_voda VALUES (10, 999.5, 1.3e-6, 1200.0, 'b');";

// Gives each test a fresh folder under the system's temporary directory and removes it afterwards,
// with helpers that put a database or plain bytes in it.
class WaterTableFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The random number keeps the folders of tests running at the same time, or left behind by
        // an aborted run, apart.
        dir_ = fs::temp_directory_path() / ("kavitar-fluid-test-" + std::to_string(random()));
        fs::create_directories(dir_);
    }
    // This form of remove_all throws on failure. On Windows a file that is still open usually
    // cannot be deleted, so a database handle left open by the reader can show up here.
    void TearDown() override { fs::remove_all(dir_); }

    // Each test uses paths of its own, so the process-wide cache never serves one test's table to another.
    fs::path path(const std::string &name) const { return dir_ / name; }

    // Runs all statements in the string on one connection, creating the file if there is none. An
    // ASSERT returns only from this helper: after a failure the calling test is marked failed but
    // goes on.
    static void write_database(const fs::path &file, const char *sql) {
        sqlite3 *db = nullptr;
        // SQLite expects file names in UTF-8 on every platform. The string is kept in a variable
        // because the pointer passed to sqlite3_open must stay valid during the call.
        const std::u8string name = file.u8string();
        ASSERT_EQ(sqlite3_open(reinterpret_cast<const char *>(name.c_str()), &db), SQLITE_OK);
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        // The message belongs to SQLite and is copied before it is freed. The database is closed
        // before the result is asserted, so failing SQL does not leave the file open.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    static void write_text(const fs::path &file, const std::string &text) {
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed when the function returns. Earlier content is replaced.
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path dir_;
};

TEST_F(WaterTableFile, InterpolatesLinearlyBetweenRowsAndConvertsToEngineeringUnits) {
    const fs::path db = path("water.db");
    write_database(db, VALID_TABLE);
    struct Case {
        const char *name;
        double temperature;
        // Expected values in the units of the table: m²/s for viscosity and pascals for vapour
        // pressure.
        double rho, nu_m2s, p_v_pa;
    };
    // The expected values repeat the interpolation as slope times distance plus the lower row, in
    // that order, so that they match bit for bit. At 2.5 degrees the density is -0.05 x 2.5 + 1000
    // = 999.875 and the vapour pressure 60 x 2.5 + 600 = 750 Pa. The last row has no row above it
    // and still has to be returned exactly.
    const Case cases[] = {
        {"first row", 0.0, 1000.0, 1.8e-6, 600.0},
        {"inner row exactly", 10.0, 999.5, 1.3e-6, 1200.0},
        {"last row", 20.0, 998.0, 1.0e-6, 2400.0},
        {"quarter between rows", 2.5, (999.5 - 1000.0) / 10.0 * 2.5 + 1000.0,
         (1.3e-6 - 1.8e-6) / 10.0 * 2.5 + 1.8e-6, (1200.0 - 600.0) / 10.0 * 2.5 + 600.0},
        {"just below the last row", 19.999, (998.0 - 999.5) / 10.0 * (19.999 - 10.0) + 999.5,
         (1.0e-6 - 1.3e-6) / 10.0 * (19.999 - 10.0) + 1.3e-6,
         (2400.0 - 1200.0) / 10.0 * (19.999 - 10.0) + 1200.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WorkingFluid w = water_properties(c.temperature, db);
        EXPECT_EQ(w.fluid_kind, "");
        EXPECT_EQ(w.temperature, c.temperature);
        EXPECT_FALSE(w.salinity.has_value());
        EXPECT_EQ(w.rho, c.rho);
        // The 750 Pa of the 2.5 degree case must come out as 0.75 kPa, and its 1.675e-6 m²/s as
        // about 1.675 mm²/s.
        EXPECT_EQ(w.nu, c.nu_m2s * 1e6);
        EXPECT_EQ(w.p_v, c.p_v_pa / 1000.0);
    }
    // The span is that of the sorted rows. In insertion order the first row would be 20 degrees.
    EXPECT_EQ(water_range(db), (TemperatureSpan{0.0, 20.0}));
}

TEST_F(WaterTableFile, RejectsTemperaturesOutsideTheTable) {
    const fs::path db = path("water.db");
    write_database(db, VALID_TABLE);
    // Nothing is extrapolated, not even a thousandth of a degree. NaN fails every comparison, so a
    // check for "below low or above high" alone would let it through.
    for (double temperature : {-0.001, 20.001, std::nan(""), -HUGE_VAL}) {
        SCOPED_TRACE(temperature);
        try {
            water_properties(temperature, db);
            ADD_FAILURE() << "no error";
        } catch (const InputError &e) {
            EXPECT_EQ(e.key(), "water_temperature_range");
            // The limits in the error come from the table that was read, here 0 to 20, not from
            // the 0 to 120 of the generated one.
            EXPECT_EQ(std::get<double>(param(e, "low")), 0.0);
            EXPECT_EQ(std::get<double>(param(e, "high")), 20.0);
        }
    }
}

TEST_F(WaterTableFile, MissingDatabaseIsReportedWithThePathAsGivenAndNeverCreated) {
    const fs::path missing = path("none.db");
    // A relative path must appear in the message as it was given, not expanded to an absolute one.
    const fs::path relative = "no-such-folder/fluid_data.db";
    // A user's folder with letters beyond ASCII, as on Windows under C:\Users.
    const fs::path in_user_folder = dir_ / u8"Đorđe" / u8"Proračun crpilišta.db";
    // A folder that carries a database's name counts as no database at all.
    fs::create_directories(path("folder.db"));
    // Only the parent folder is created, so the path is valid up to the file name and the file
    // itself is what cannot be found.
    fs::create_directories(in_user_folder.parent_path());
    for (const fs::path &db : {missing, relative, path("folder.db"), in_user_folder}) {
        SCOPED_TRACE(utf8(db));
        try {
            water_range(db);
            ADD_FAILURE() << "no error";
        } catch (const DataError &e) {
            EXPECT_EQ(e.key(), "fluid_db_missing");
            EXPECT_EQ(std::get<std::string>(param(e, "path")), utf8(db));
            EXPECT_EQ(std::string(e.what()), "Ne postoji baza fluida: " + utf8(db));
        }
    }
    // SQLite creates an absent file when a database is opened with its default flags, so a reader
    // opening it that way would leave an empty file behind.
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_FALSE(fs::exists(relative));
}

TEST_F(WaterTableFile, UnreadableDatabaseIsADataErrorWithAClearDetail) {
    // Each case sets either sql or content and leaves the other null; the loop picks the helper by
    // testing sql.
    struct Case {
        const char *name;
        const char *sql;     // a database made by these statements, or
        const char *content; // a file of these bytes
        const char *detail;
    };
    // Row numbers in the details count from 1. The texts about an absent table or column and "file
    // is not a database" are SQLite's own wording; the others come from the reader. 1e999
    // overflows to infinity in SQLite. The viscosity '-1.6e-6' is quoted, but its REAL column
    // turns it into a number, so it fails the sign check and not the check for text. The view
    // yields 20000 rows without storing any.
    const Case cases[] = {
        {"no database", nullptr, "this is a text file, not a database, and long enough to hold a header\n",
         "file is not a database"},
        {"empty file has no table", nullptr, "", "no such table: fluid_voda"},
        {"no table", "CREATE TABLE andere (x REAL);", nullptr, "no such table: fluid_voda"},
        {"no column", "CREATE TABLE fluid_voda (temperatura REAL, gustina REAL, kinematska_viskoznost REAL);",
         nullptr, "no such column: vapor_pressure"},
        {"no rows",
         "CREATE TABLE fluid_voda (temperatura REAL, gustina REAL, kinematska_viskoznost REAL, "
         "vapor_pressure REAL);",
         nullptr, "the table fluid_voda has no rows"},
        {"empty cell",
         "CREATE TABLE fluid_voda (temperatura REAL, gustina REAL, kinematska_viskoznost REAL, "
         "vapor_pressure REAL); INSERT INTO fluid_voda VALUES (0, 1000, 1.8e-6, 600);"
         "INSERT INTO fluid_voda VALUES (1, NULL, 1.7e-6, 650);",
         nullptr, "row 2, column gustina: the cell holds no finite number"},
        {"text cell",
         "CREATE TABLE fluid_voda (temperatura, gustina, kinematska_viskoznost, vapor_pressure);"
         "INSERT INTO fluid_voda VALUES (0, 1000, 1.8e-6, 'visok');",
         nullptr, "row 1, column vapor_pressure: the cell holds no finite number"},
        {"infinite cell",
         "CREATE TABLE fluid_voda (temperatura REAL, gustina REAL, kinematska_viskoznost REAL, "
         "vapor_pressure REAL); INSERT INTO fluid_voda VALUES (0, 1e999, 1.8e-6, 600);",
         nullptr, "row 1, column gustina: the cell holds no finite number"},
        // Cells that hold numbers no water has: every calculation with them would give plainly wrong results.
        {"negative density",
         "CREATE TABLE fluid_voda (temperatura REAL, gustina REAL, kinematska_viskoznost REAL, "
         "vapor_pressure REAL); INSERT INTO fluid_voda VALUES (0, 1000, 1.8e-6, 600);"
         "INSERT INTO fluid_voda VALUES (1, -999.9, 1.7e-6, 650);",
         nullptr, "row 2, column gustina: the density must be greater than 0"},
        {"zero density",
         "CREATE TABLE fluid_voda (temperatura REAL, gustina REAL, kinematska_viskoznost REAL, "
         "vapor_pressure REAL); INSERT INTO fluid_voda VALUES (0, 0, 1.8e-6, 600);",
         nullptr, "row 1, column gustina: the density must be greater than 0"},
        {"zero viscosity",
         "CREATE TABLE fluid_voda (temperatura REAL, gustina REAL, kinematska_viskoznost REAL, "
         "vapor_pressure REAL); INSERT INTO fluid_voda VALUES (0, 1000, 0.0, 600);",
         nullptr, "row 1, column kinematska_viskoznost: the kinematic viscosity must be greater than 0"},
        {"negative viscosity",
         "CREATE TABLE fluid_voda (temperatura REAL, gustina REAL, kinematska_viskoznost REAL, "
         "vapor_pressure REAL); INSERT INTO fluid_voda VALUES (0, 1000, 1.8e-6, 600);"
         "INSERT INTO fluid_voda VALUES (1, 999.9, 1.7e-6, 650);"
         "INSERT INTO fluid_voda VALUES (2, 999.9, '-1.6e-6', 700);",
         nullptr, "row 3, column kinematska_viskoznost: the kinematic viscosity must be greater than 0"},
        {"negative vapour pressure",
         "CREATE TABLE fluid_voda (temperatura REAL, gustina REAL, kinematska_viskoznost REAL, "
         "vapor_pressure REAL); INSERT INTO fluid_voda VALUES (0, 1000, 1.8e-6, -0.5);",
         nullptr, "row 1, column vapor_pressure: the vapour pressure must not be negative"},
        {"duplicate temperature",
         "CREATE TABLE fluid_voda (temperatura REAL, gustina REAL, kinematska_viskoznost REAL, "
         "vapor_pressure REAL); INSERT INTO fluid_voda VALUES (0, 1000, 1.8e-6, 600);"
         "INSERT INTO fluid_voda VALUES (0, 999, 1.7e-6, 650);",
         nullptr, "row 2: the temperatures are not distinct and in ascending order"},
        // A table is read up to a bounded number of rows.
        {"more rows than a table may have",
         "CREATE VIEW fluid_voda AS "
         "WITH RECURSIVE n(t) AS (SELECT 0 UNION ALL SELECT t + 1 FROM n LIMIT 20000) "
         "SELECT t AS temperatura, 1000.0 AS gustina, 1.0e-6 AS kinematska_viskoznost, "
         "1000.0 AS vapor_pressure FROM n;",
         nullptr, "the table fluid_voda has more than 10000 rows"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new file for each case: a second CREATE TABLE fluid_voda in the same database would
        // fail, and the cache goes by path.
        const fs::path db = path("broken" + std::to_string(n++) + ".db");
        if (c.sql)
            write_database(db, c.sql);
        else
            write_text(db, c.content);
        // Taken before the read, so the comparison at the end of the loop shows that reading
        // leaves even a broken file untouched.
        const std::string before = read_bytes(db);
        try {
            water_range(db);
            ADD_FAILURE() << "no error";
        } catch (const DataError &e) {
            EXPECT_EQ(e.key(), "fluid_db_error");
            // The detail is kept as a parameter of its own, and the message seen by the user is
            // the fixed sentence followed by that detail.
            EXPECT_EQ(std::get<std::string>(param(e, "detail")), c.detail);
            EXPECT_EQ(std::string(e.what()), std::string("Greška pri čitanju baze fluida: ") + c.detail);
            // The reader's own failure stays attached as the cause.
            EXPECT_THROW(std::rethrow_if_nested(e), std::runtime_error);
        }
        EXPECT_EQ(read_bytes(db), before);
    }
}

// Vapour pressure may be zero, unlike density and viscosity, which must be greater than zero.
TEST_F(WaterTableFile, VapourPressureOfZeroIsAccepted) {
    const fs::path db = path("zero.db");
    write_database(db, "CREATE TABLE fluid_voda (temperatura REAL, gustina REAL, kinematska_viskoznost REAL, "
                       "vapor_pressure REAL); INSERT INTO fluid_voda VALUES (0, 1000, 1.8e-6, 0);"
                       "INSERT INTO fluid_voda VALUES (1, 999.9, 1.7e-6, 650);");
    EXPECT_EQ(water_range(db), (TemperatureSpan{0.0, 1.0}));
}

// Only successful reads may be cached. The same path is first absent, then unreadable, then good,
// and the last call must see the good file instead of a remembered failure.
TEST_F(WaterTableFile, FailedReadIsRetriedAtTheNextUse) {
    const fs::path db = path("later.db");
    EXPECT_THROW(water_range(db), DataError);
    write_text(db, "not yet a database, but a file of some length to be sure it is read\n");
    EXPECT_THROW(water_range(db), DataError);
    // SQLite would refuse to create a table in a file that is not a database, so the text file has
    // to go first.
    fs::remove(db);
    write_database(db, VALID_TABLE);
    EXPECT_EQ(water_range(db), (TemperatureSpan{0.0, 20.0}));
}

TEST_F(WaterTableFile, ReadsTheDatabaseOnceAndLeavesItUnchanged) {
    const fs::path db = path("water.db");
    write_database(db, VALID_TABLE);
    const std::string before = read_bytes(db);
    // The modification time is compared as well as the bytes, because a rewrite with the same
    // content would leave the bytes equal.
    const auto modified = fs::last_write_time(db);

    const auto first = detail::water_table(db);
    // The rows come out sorted by temperature, and the four columns stay aligned: index 1 is the
    // 10 degree row in each of them. Values keep the units of the database; only water_properties
    // converts them.
    EXPECT_EQ(first->temperature, (std::vector<double>{0.0, 10.0, 20.0}));
    EXPECT_EQ(first->rho, (std::vector<double>{1000.0, 999.5, 998.0}));
    EXPECT_EQ(first->nu, (std::vector<double>{1.8e-6, 1.3e-6, 1.0e-6}));
    EXPECT_EQ(first->p_v, (std::vector<double>{600.0, 1200.0, 2400.0}));
    EXPECT_EQ(read_bytes(db), before);
    EXPECT_EQ(fs::last_write_time(db), modified);

    // Later calls never open the database again: they work on after it is gone.
    fs::remove(db);
    // This compares pointers, so the cache must hand out the same table object and not an equal
    // copy.
    EXPECT_EQ(detail::water_table(db), first);
    EXPECT_EQ(water_properties(10.0, db).rho, 999.5);
}

TEST_F(WaterTableFile, KeepsTheFourMostRecentlyUsedDatabases) {
    std::vector<fs::path> dbs;
    for (int i = 0; i < 5; ++i) {
        dbs.push_back(path("water" + std::to_string(i) + ".db"));
        write_database(dbs.back(), VALID_TABLE);
    }
    // Fills the four places in the order 0, 1, 2, 3, which leaves database 0 as the oldest for the
    // moment.
    for (int i = 0; i < 4; ++i)
        detail::water_table(dbs[i]);
    detail::water_table(dbs[0]); // now the most recently used: database 1 is the oldest
    detail::water_table(dbs[4]); // a fifth path drops database 1
    // With the files gone, only a cached table can still be returned; a dropped one has to be read
    // again and fails.
    for (const fs::path &db : dbs)
        fs::remove(db);
    // The survivors are looked up first. They are cache hits and push nothing out, so the order
    // within this loop does not matter.
    for (int i : {0, 2, 3, 4})
        EXPECT_NO_THROW(detail::water_table(dbs[i])) << i;
    try {
        detail::water_table(dbs[1]);
        ADD_FAILURE() << "database 1 is still cached";
    } catch (const DataError &e) {
        EXPECT_EQ(e.key(), "fluid_db_missing");
    }
}

// In an SQLite file address '?' starts the parameters, '#' starts a fragment and "%20" stands for
// a blank. Unless these characters are escaped, the reader would look for a different file.
TEST_F(WaterTableFile, OpensPathsThatNeedEscapingInTheDatabaseAddress) {
#ifdef _WIN32
    const fs::path folder = dir_ / u8"mapa s razmakom #1 x=y %20 čšžĐ"; // '?' is no letter of Windows names
#else
    const fs::path folder = dir_ / u8"mapa s razmakom #1 ?x=y %20 čšžĐ";
#endif
    fs::create_directories(folder);
    // write_database passes a plain file name, not an address, so the file gets exactly the name
    // written above.
    write_database(folder / "fluid_data.db", VALID_TABLE);
    EXPECT_EQ(water_range(folder / "fluid_data.db"), (TemperatureSpan{0.0, 20.0}));
#ifndef _WIN32
    // A symbolic link is followed to the file it names (on Windows links need a privilege users lack).
    fs::create_symlink(folder / "fluid_data.db", path("veza.db"));
    EXPECT_EQ(water_range(path("veza.db")), (TemperatureSpan{0.0, 20.0}));
#endif
}

// The table the build generates beside the program.
TEST(GeneratedWaterTable, CoversZeroTo120DegreesWithIapws95SaturatedLiquid) {
    // Without an argument the range is that of the program's own database, the one whose path
    // fluid_db() returns.
    EXPECT_EQ(water_range(), (TemperatureSpan{0.0, 120.0}));
    const auto table = detail::water_table(fluid_db());
    // One row per degree from 0 to 120, both ends included, makes 121. Stops here on any other
    // size, since the loop takes the index as the temperature.
    ASSERT_EQ(table->temperature.size(), 121u);
    for (std::size_t i = 0; i < table->temperature.size(); ++i) {
        SCOPED_TRACE(i);
        const double t_k = static_cast<double>(i) + 273.15;
        const iapws95::Saturation s = iapws95::saturation(t_k);
        EXPECT_EQ(table->temperature[i], static_cast<double>(i));
        EXPECT_EQ(table->rho[i], s.rho_liquid);
        // Exact equality holds only while the table is generated by this same computation. The
        // table stores m²/s, so the factor 1e6 is left out here.
        EXPECT_EQ(table->nu[i], iapws95::viscosity(s.rho_liquid, t_k) / s.rho_liquid);
        EXPECT_EQ(table->p_v[i], s.pressure);
    }
    // The tolerance is relative: a row may differ from the model by one part in a million.
    EXPECT_TRUE(water_table_deviations(*table, 1e-6).empty());
    // The rows of the table and IAPWS-95 water agree wherever a row lies.
    const WorkingFluid table_water = water_properties(20.0);
    const WorkingFluid iapws_water = water_iapws_properties(20.0);
    // At a row's own temperature the table value is returned without interpolation error, so both
    // kinds of water agree to the last bit.
    EXPECT_EQ(table_water.rho, iapws_water.rho);
    EXPECT_EQ(table_water.p_v, iapws_water.p_v);
    EXPECT_EQ(table_water.nu, iapws_water.nu);
    // Between rows the linear interpolation stays within 1e-5 (density) and 1e-3 of the equation.
    for (double t : {0.5, 20.5, 99.5, 119.5}) {
        SCOPED_TRACE(t);
        const WorkingFluid a = water_properties(t);
        const double t_k = t + 273.15;
        const iapws95::Saturation s = iapws95::saturation(t_k);
        EXPECT_NEAR(a.rho / s.rho_liquid, 1.0, 1e-5);
        // The result is in kPa and is brought back to Pa before the ratio is taken.
        EXPECT_NEAR(a.p_v * 1000.0 / s.pressure, 1.0, 1e-3);
        EXPECT_NEAR(a.nu / (iapws95::viscosity(s.rho_liquid, t_k) / s.rho_liquid * 1e6), 1.0, 1e-3);
    }
}

// The self-test's comparison of a table with the model: each damage names its column and first temperature.
TEST(WaterTableDeviations, NameTheColumnAndTheFirstTemperature) {
    // Built from the model's own rows, so the table has no deviation until a case damages it.
    // Index i holds the temperature 20 x i, which links the indices in the damage functions to the
    // temperatures expected.
    WaterTable sound;
    for (double t : {0.0, 20.0, 40.0, 60.0}) {
        const WaterRow row = water_table_row(t);
        sound.temperature.push_back(t);
        sound.rho.push_back(row.rho);
        sound.nu.push_back(row.nu);
        sound.p_v.push_back(row.p_v);
    }
    struct Case {
        const char *name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*damage)(WaterTable &);
        std::vector<std::pair<std::string_view, double>> found; // column, temperature
    };
    // A column is reported once, at its first bad row: doubling rows 1 and 3 gives only 20
    // degrees, although row 2 between them is sound. Entries follow the temperature, so
    // vapor_pressure at 20 comes before gustina at 60. With the limit at 1e-6, an error of 2e-6 is
    // found and one of 5e-7 is not. NaN counts as a deviation. A temperature the model cannot
    // compute is reported under gustina alone.
    const Case cases[] = {
        {"sound", [](WaterTable &) {}, {}},
        {"densities x1000",
         [](WaterTable &t) {
             for (double &v : t.rho)
                 v *= 1000.0;
         },
         {{"gustina", 0.0}}},
        {"vapour pressure x1000 from 40 degrees",
         [](WaterTable &t) {
             t.p_v[2] *= 1000.0;
             t.p_v[3] *= 1000.0;
         },
         {{"vapor_pressure", 40.0}}},
        {"densities alternating x2",
         [](WaterTable &t) {
             t.rho[1] *= 2.0;
             t.rho[3] *= 2.0;
         },
         {{"gustina", 20.0}}},
        {"2e-6 off in viscosity",
         [](WaterTable &t) { t.nu[2] *= 1.0 + 2e-6; },
         {{"kinematska_viskoznost", 40.0}}},
        {"5e-7 off is within", [](WaterTable &t) { t.nu[2] *= 1.0 + 5e-7; }, {}},
        {"NaN", [](WaterTable &t) { t.p_v[0] = std::nan(""); }, {{"vapor_pressure", 0.0}}},
        {"two columns",
         [](WaterTable &t) {
             t.rho[3] = 1.0;
             t.p_v[1] = 0.0;
         },
         {{"vapor_pressure", 20.0}, {"gustina", 60.0}}},
        {"temperature beyond the model",
         [](WaterTable &t) { t.temperature[3] = 500.0; },
         {{"gustina", 500.0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so no damage carries over to the next case.
        WaterTable table = sound;
        c.damage(table);
        // The deviations are reduced to pairs of column and temperature, which can be compared as
        // a whole list, order and length included.
        std::vector<std::pair<std::string_view, double>> found;
        for (const TableDeviation &d : water_table_deviations(table, 1e-6))
            found.emplace_back(d.column, d.temperature);
        EXPECT_EQ(found, c.found);
    }
}

} // namespace
