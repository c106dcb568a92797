/*
 * Checks how project files become documents and how documents become file text again. Most cases
 * go from JSON text through json::parse and normalize, while the loading tests start one step
 * earlier, at raw bytes or a path, where encoding, syntax and size are checked too. Refusals are
 * compared by key and often by exact message, since both reach the user interface. Accepted
 * documents are compared field by field or through their file text, which is also held against
 * golden files. The tests share no changing state, and each builds its own documents.
 */
#include "core/project.h"

#include "core/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>

using namespace kavitar::core;

namespace {

const double INF = std::numeric_limits<double>::infinity();

json::Value json_of(const std::string &text) {
    return json::parse(text);
}

// A document with a fixed date, so that its file text is fixed.
ProjectDocument fixed_new_project() {
    ProjectDocument d = new_project();
    d.meta.date = "2026-01-15";
    return d;
}

// Binary mode keeps CR LF as it stands; text mode on Windows would turn it into LF and spoil the
// comparison with the CR LF golden file. A file that cannot be opened gives an empty text, so the
// comparison fails instead of this helper.
std::string read_bytes(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The build must define KAVITAR_TEST_SOURCE_DIR as the source root, so the tests do not depend on
// the current folder.
std::string golden(const char *name) {
    return read_bytes(std::filesystem::path(KAVITAR_TEST_SOURCE_DIR) / "tests" / "data" / name);
}

// The file text shows every value of a document in its order: equal texts, equal documents.
std::string text_of(const ProjectDocument &d) {
    // The line end is given explicitly, because the default differs between platforms.
    return project_file_text(d, "\n");
}

// The argument is pasted in unescaped and must itself be a JSON value. There is no meta member, so
// the metadata takes its empty defaults.
std::string with_inputs(const std::string &inputs) {
    return R"({"schema_version": 2, "inputs": )" + inputs + "}";
}

// Starts from JSON text and skips project_from_bytes, so the checks on raw bytes play no part in
// the tests that use it.
ProjectDocument normalized(const std::string &text) {
    return normalize(json_of(text));
}

} // namespace

TEST(ProjectDocument, NewProjectHasDefaultsAndTodaysDate) {
    ProjectDocument d = new_project();
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The Windows function takes the result first and the time second; the POSIX one below takes
    // them the other way round.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // The date needs 10 characters and a terminating zero, so 16 are enough.
    char today[16];
    std::strftime(today, sizeof today, "%Y-%m-%d", &local);
    EXPECT_EQ(d.meta.date, today);
    // The date is the one metadata field that a new project fills in. Walking META_FIELDS also
    // proves that meta_field knows each name in that list.
    for (auto key : META_FIELDS) {
        if (key != "date") {
            EXPECT_EQ(meta_field(d.meta, key), "") << key;
        }
    }
    EXPECT_EQ(text_of(fixed_new_project()), golden("default_project.npsh"));

    // Fresh copies: changing one project changes neither the defaults nor the next project.
    d.inputs.segments[0].fittings["gate_valve"] = 2;
    d.inputs.npsh_r_curve.push_back({1.0, 2.0});
    d.meta.name = "x";
    EXPECT_EQ(text_of(fixed_new_project()), golden("default_project.npsh"));
    // An unknown field name must throw, as an empty string would look like a field that is merely
    // blank.
    EXPECT_THROW(meta_field(d.meta, "title"), std::out_of_range);
}

TEST(ProjectDocument, GoldenFileOfTheDefaultProject) {
    EXPECT_EQ(project_file_text(fixed_new_project(), "\n"), golden("default_project.npsh"));
    EXPECT_EQ(project_file_text(fixed_new_project(), "\r\n"), golden("default_project_crlf.npsh"));
    // Without a line end argument the text follows LINE_END, so the expected golden file is chosen
    // by the same constant.
    EXPECT_EQ(project_file_text(fixed_new_project()),
              golden(LINE_END == "\r\n" ? "default_project_crlf.npsh" : "default_project.npsh"));
    // Both line ends read back to the same document.
    for (const char *name : {"default_project.npsh", "default_project_crlf.npsh"})
        EXPECT_EQ(text_of(project_from_bytes(golden(name))), golden("default_project.npsh")) << name;
}

// Each case must fail with exactly this key and this text. Where a file has two faults, the
// expected key also fixes the order of the checks: numbers come before choices, and a segment's
// numbers before its fittings.
TEST(ProjectNormalize, RefusesWithKeyAndMessage) {
    struct Case {
        const char *name;
        std::string text;
        const char *key;
        std::string message;
    };
    const std::string bad_value_flow = "Neispravna vrijednost „flow“ u fajlu projekta.";
    // The version must be an integer of at least 1. A real 2.0 or the text "2" is refused although
    // its value would fit, and so is a missing version.
    const std::string no_version = "Fajl nije projekat programa Kavitar (nema ispravne oznake verzije).";
    // 2 is the highest version read. Larger integers count as newer however long they are: 2^64
    // cut to 64 bits would be 0 and would wrongly be reported as a missing version.
    const std::string newer = "Projekat je snimljen novijom verzijom programa — nadogradite program.";
    // Leaving out meta or inputs is allowed, but a member that is present must be an object; null
    // does not count as left out.
    const std::string damaged = "Fajl projekta je oštećen (meta/inputs nisu objekti).";
    // An empty list is refused as well, so a document that was read has at least one segment.
    // Leaving the member out gives the default pipeline instead.
    const std::string bad_segments = "Neispravan spisak dionica usisnog cjevovoda u fajlu projekta.";
    const std::string bad_fittings = "Neispravan spisak fitinga u fajlu projekta.";
    // A bad number inside a point is reported as a bad curve, not as project_bad_value, and a
    // point must have exactly two values.
    const std::string bad_curve = "Neispravna kriva NPSHr pumpe u fajlu projekta.";
    // Counts are limited to 0 up to 2^53. The limit must be tested before the change to double:
    // 2^53 + 1 would round to 2^53 and pass, and 2^64 + 2 cut to 64 bits would look like 2.
    const std::string gate_count = "Neispravan broj komada fitinga 'gate_valve'.";
    // Puts the given JSON value in as the fittings of a single segment that has no other members.
    auto fittings = [](const std::string &f) {
        return with_inputs(R"({"segments": [{"fittings": )" + f + "}]}");
    };
    // The messages for refused choices show the value in Python notation: null appears as None,
    // true as True, and texts stand in single quotes.
    const Case cases[] = {
        {"top-level array", "[]", "project_not_npsh", "Fajl nije projekat programa Kavitar."},
        {"top-level text", "\"x\"", "project_not_npsh", "Fajl nije projekat programa Kavitar."},
        {"no schema_version", "{}", "project_no_version", no_version},
        {"schema_version false", R"({"schema_version": false})", "project_no_version", no_version},
        {"schema_version 0", R"({"schema_version": 0})", "project_no_version", no_version},
        {"schema_version -1", R"({"schema_version": -1})", "project_no_version", no_version},
        {"schema_version real 2.0", R"({"schema_version": 2.0})", "project_no_version", no_version},
        {"schema_version text 2", R"({"schema_version": "2"})", "project_no_version", no_version},
        {"schema_version null", R"({"schema_version": null})", "project_no_version", no_version},
        {"schema_version huge negative", R"({"schema_version": -1000000000000000000000000000000})",
         "project_no_version", no_version},
        {"schema_version 3", R"({"schema_version": 3})", "project_newer", newer},
        {"schema_version 10^30 is newer, not wrapped",
         R"({"schema_version": 1000000000000000000000000000000})", "project_newer", newer},
        {"schema_version 2^64 is newer, not wrapped", R"({"schema_version": 18446744073709551616})",
         "project_newer", newer},
        {"meta null", R"({"schema_version": 2, "meta": null})", "project_damaged", damaged},
        {"meta array", R"({"schema_version": 2, "meta": []})", "project_damaged", damaged},
        {"inputs text", R"({"schema_version": 1, "inputs": "x"})", "project_damaged", damaged},
        {"flow with decimal comma", with_inputs(R"({"flow": "12,5"})"), "project_bad_value", bad_value_flow},
        {"flow null", with_inputs(R"({"flow": null})"), "project_bad_value", bad_value_flow},
        {"flow array", with_inputs(R"({"flow": [1]})"), "project_bad_value", bad_value_flow},
        {"flow empty text", with_inputs(R"({"flow": ""})"), "project_bad_value", bad_value_flow},
        {"flow with doubled underscore", with_inputs(R"({"flow": "1__0"})"), "project_bad_value",
         bad_value_flow},
        {"flow with trailing underscore", with_inputs(R"({"flow": "10_"})"), "project_bad_value",
         bad_value_flow},
        {"flow integer beyond the reals", with_inputs(R"({"flow": 1)" + std::string(400, '0') + "}"),
         "project_bad_value", bad_value_flow},
        {"flow before case", with_inputs(R"({"case": "E", "flow": "x"})"), "project_bad_value",
         bad_value_flow},
        {"case in lower case", with_inputs(R"({"case": "a"})"), "project_bad_choice",
         "Neispravna vrijednost „case“ u fajlu projekta: 'a'"},
        {"case null", with_inputs(R"({"case": null})"), "project_bad_choice",
         "Neispravna vrijednost „case“ u fajlu projekta: None"},
        {"case with blank", with_inputs(R"({"case": "A "})"), "project_bad_choice",
         "Neispravna vrijednost „case“ u fajlu projekta: 'A '"},
        {"flow unit as label", with_inputs(R"({"flow_unit": "m³/h"})"), "project_bad_choice",
         "Neispravna vrijednost „flow_unit“ u fajlu projekta: 'm³/h'"},
        {"fluid kind number", with_inputs(R"({"fluid_kind": 1.5})"), "project_bad_choice",
         "Neispravna vrijednost „fluid_kind“ u fajlu projekta: 1.5"},
        {"fluid kind array", with_inputs(R"({"fluid_kind": ["water", true]})"), "project_bad_choice",
         "Neispravna vrijednost „fluid_kind“ u fajlu projekta: ['water', True]"},
        {"segments empty", with_inputs(R"({"segments": []})"), "project_bad_segments", bad_segments},
        {"segments object", with_inputs(R"({"segments": {}})"), "project_bad_segments", bad_segments},
        {"segment not an object", with_inputs(R"({"segments": [1]})"), "project_bad_segments", bad_segments},
        {"segments null", with_inputs(R"({"segments": null})"), "project_bad_segments", bad_segments},
        {"segment length text", with_inputs(R"({"segments": [{}, {"length": "x"}]})"), "project_bad_value",
         "Neispravna vrijednost „length“ u fajlu projekta."},
        {"numeric members before fittings",
         with_inputs(R"({"segments": [{"fittings": 1, "zeta_extra": null}]})"), "project_bad_value",
         "Neispravna vrijednost „zeta_extra“ u fajlu projekta."},
        {"fittings null", fittings("null"), "project_bad_fittings", bad_fittings},
        {"fittings array", fittings("[]"), "project_bad_fittings", bad_fittings},
        {"flat fittings null", with_inputs(R"({"fittings": null})"), "project_bad_fittings", bad_fittings},
        {"unknown fitting", fittings(R"({"gate_valve": 1, "butterfly_valve": 1})"), "project_fitting_unknown",
         "Nepoznat fiting u fajlu projekta: 'butterfly_valve'"},
        {"negative count", fittings(R"({"gate_valve": -1})"), "project_fitting_count", gate_count},
        {"real -1.5 truncates to -1", fittings(R"({"gate_valve": -1.5})"), "project_fitting_count",
         gate_count},
        {"count text 2.0", fittings(R"({"gate_valve": "2.0"})"), "project_fitting_count", gate_count},
        {"count null", fittings(R"({"gate_valve": null})"), "project_fitting_count", gate_count},
        {"count Infinity", fittings(R"({"gate_valve": Infinity})"), "project_fitting_count", gate_count},
        {"count NaN", fittings(R"({"gate_valve": NaN})"), "project_fitting_count", gate_count},
        {"count 10^30 is out of range, not wrapped",
         fittings(R"({"gate_valve": 1000000000000000000000000000000})"), "project_fitting_count", gate_count},
        {"count 2^64 + 2 is out of range, not wrapped", fittings(R"({"gate_valve": 18446744073709551618})"),
         "project_fitting_count", gate_count},
        {"count text 10^30", fittings(R"({"gate_valve": "1000000000000000000000000000000"})"),
         "project_fitting_count", gate_count},
        {"count real 1e30", fittings(R"({"gate_valve": 1e30})"), "project_fitting_count", gate_count},
        {"count above 2^53", fittings(R"({"gate_valve": 9007199254740993})"), "project_fitting_count",
         gate_count},
        {"count array", fittings(R"({"gate_valve": [2]})"), "project_fitting_count", gate_count},
        {"curve object", with_inputs(R"({"npsh_r_curve": {}})"), "project_bad_curve", bad_curve},
        {"curve null", with_inputs(R"({"npsh_r_curve": null})"), "project_bad_curve", bad_curve},
        {"curve point of three", with_inputs(R"({"npsh_r_curve": [[1, 2, 3]]})"), "project_bad_curve",
         bad_curve},
        {"curve point not a pair", with_inputs(R"({"npsh_r_curve": [1, 2]})"), "project_bad_curve",
         bad_curve},
        {"curve value text", with_inputs(R"({"npsh_r_curve": [["a", 1]]})"), "project_bad_curve", bad_curve},
        {"curve value null", with_inputs(R"({"npsh_r_curve": [[0, null]]})"), "project_bad_curve", bad_curve},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            normalized(c.text);
            // Reached when nothing was thrown; without it an accepted bad file would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const InputError &e) {
            EXPECT_EQ(e.key(), c.key);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// A version alone is enough for a file. Members such as app and results are ignored whatever their
// type, and true counts as version 1.
TEST(ProjectNormalize, MinimalFileIsTheDefaultProjectWithEmptyDate) {
    ProjectDocument expected = new_project();
    // A file without a date must read back with an empty one; today's date belongs to new projects
    // and would misdate an old file.
    expected.meta.date = "";
    for (const char *text : {R"({"schema_version": 2})", R"({"schema_version": true})",
                             R"({"schema_version": 1, "meta": {}, "inputs": {}})",
                             R"({"schema_version": 2, "app": 5, "app_version": null, "results": [1]})"})
        EXPECT_EQ(text_of(normalized(text)), text_of(expected)) << text;
}

// Numbers may come as JSON numbers, booleans or texts. Texts may have blanks around them and
// single underscores between digits, so "1_000.000_5" is 1000.0005.
TEST(ProjectNormalize, RealNumberRule) {
    struct Case {
        std::string value;
        double expected;
    };
    // A real literal out of range becomes infinity or zero (1e400, 1e-400). An integer too large
    // for a double is refused instead, as the 401-digit flow in the refusal test shows.
    const Case cases[] = {
        {R"("12.5")", 12.5},
        {R"(" -0.5 ")", -0.5},
        {R"(".5")", 0.5},
        {R"("5.")", 5.0},
        {R"("1e3")", 1000.0},
        {R"("+2.5E-3")", 2.5e-3},
        {R"("1_000.000_5")", 1000.0005},
        {R"("1e1_0")", 1e10},
        {"true", 1.0},
        {"false", 0.0},
        {"7", 7.0},
        {"1000000000000000000000000000000", 1e30},
        {R"("Infinity")", INF},
        {R"("-inf")", -INF},
        {"Infinity", INF},
        {"-Infinity", -INF},
        {"1e400", INF},
        {"1e-400", 0.0},
    };
    for (const auto &c : cases) {
        ProjectDocument d = normalized(with_inputs(R"({"flow": )" + c.value + "}"));
        // Exact equality is intended, and it holds for the infinities too.
        EXPECT_EQ(d.inputs.flow, c.expected) << c.value;
    }
    // NaN differs from itself, so these cases cannot join the table above and need isnan.
    for (const char *nan : {R"("nan")", R"("NaN")", R"(" -NAN ")", "NaN"})
        EXPECT_TRUE(
            std::isnan(normalized(with_inputs(R"({"margin": )" + std::string(nan) + "}")).inputs.margin))
            << nan;
}

// Real counts lose their fraction towards zero: 2.9 gives 2, and -0.5 gives 0 and is dropped,
// whereas -1.5 gives -1 and is refused. Texts must be whole numbers, so "2" is read but "2.0" is
// refused.
TEST(ProjectNormalize, FittingCountRule) {
    struct Case {
        std::string value;
        double expected; // 0: the fitting is dropped
    };
    // The last case is 2^53, the largest count accepted; one more is refused in the test above.
    const Case cases[] = {
        {"2", 2},
        {"2.7", 2},
        {"2.9", 2},
        {"-0.5", 0},
        {"0", 0},
        {"0.0", 0},
        {"true", 1},
        {"false", 0},
        {R"("2")", 2},
        {R"(" +3 ")", 3},
        {R"("1_000")", 1000},
        {R"("-0")", 0},
        {"9007199254740992", 9007199254740992.0},
    };
    for (const auto &c : cases) {
        ProjectDocument d =
            normalized(with_inputs(R"({"segments": [{"fittings": {"gate_valve": )" + c.value + "}}]}"));
        const auto &f = d.inputs.segments[0].fittings;
        // A count of zero leaves no entry at all, so the map is empty rather than holding a 0.
        if (c.expected == 0)
            EXPECT_TRUE(f.empty()) << c.value;
        else
            EXPECT_EQ(f.at("gate_valve"), c.expected) << c.value;
    }
}

// Metadata of another type is turned into text instead of being refused, again in Python notation:
// 1e-6 becomes 1e-06 and 10.0 keeps its .0. A bare null gives an empty text, but inside a list it
// is None.
TEST(ProjectNormalize, ProjectDataTexts) {
    struct Case {
        std::string value;
        std::string text;
    };
    // The integer 10^20 does not fit in 64 bits and must still keep its digits.
    const Case cases[] = {
        {"42", "42"},
        {"-7", "-7"},
        {"100000000000000000000", "100000000000000000000"},
        {"true", "True"},
        {"false", "False"},
        {"null", ""},
        {"2.5", "2.5"},
        {"10.0", "10.0"},
        {"1e-6", "1e-06"},
        {"1e16", "1e+16"},
        {"0.0001", "0.0001"},
        {"NaN", "nan"},
        {"-Infinity", "-inf"},
        {R"("Pumpa P-01 — čšž °C")", "Pumpa P-01 — čšž °C"},
        {R"([1, "a", null])", "[1, 'a', None]"},
        {R"({"a": false})", "{'a': False}"},
    };
    for (const auto &c : cases) {
        ProjectDocument d = normalized(R"({"schema_version": 2, "meta": {"note": )" + c.value + "}}");
        EXPECT_EQ(d.meta.note, c.text) << c.value;
    }
    // Of two members with the same name the last one counts. The date is taken as free text
    // without a check, and an unknown member is dropped.
    ProjectDocument d = normalized(
        R"({"schema_version": 2, "meta": {"extra": "x", "date": "sutra", "name": "N", "name": "Last"}})");
    EXPECT_EQ(d.meta.name, "Last");
    EXPECT_EQ(d.meta.date, "sutra");
    EXPECT_TRUE(d.meta.extra.empty());
}

TEST(ProjectNormalize, PipelineOfBothSchemas) {
    // Schema 1 keeps the pipe's members directly in inputs, and they become a single segment.
    // Members that are left out, here roughness and zeta_extra, come from DEFAULT_SEGMENT.
    ProjectDocument one = normalized(
        R"({"schema_version": 1, "inputs": {"length": 25, "diameter": 80, "fittings": {"elbow_45": 2}}})");
    // Stops the test before the next line indexes a list of the wrong size.
    ASSERT_EQ(one.inputs.segments.size(), 1u);
    const PipeSegment &s = one.inputs.segments[0];
    EXPECT_EQ(s.length, 25.0);
    EXPECT_EQ(s.diameter, 80.0);
    EXPECT_EQ(s.roughness, DEFAULT_SEGMENT.roughness);
    EXPECT_EQ(s.zeta_extra, DEFAULT_SEGMENT.zeta_extra);
    EXPECT_EQ(s.fittings, (FittingCounts{{"elbow_45", 2.0}}));

    // With segments present the flat members are ignored, whatever the schema says.
    ProjectDocument two = normalized(with_inputs(
        R"({"length": "bad", "fittings": null, "segments": [{"length": 5, "x": 1}, {"roughness": 0.1}]})"));
    // Reading succeeds although the flat length and fittings would each be refused on their own,
    // which shows that they are not even looked at.
    ASSERT_EQ(two.inputs.segments.size(), 2u);
    EXPECT_EQ(two.inputs.segments[0].length, 5.0);
    EXPECT_EQ(two.inputs.segments[0].diameter, DEFAULT_SEGMENT.diameter);
    EXPECT_TRUE(two.inputs.segments[0].extra.empty());
    // The second segment gets its length from the defaults, not from the 5 of the segment before
    // it.
    EXPECT_EQ(two.inputs.segments[1].roughness, 0.1);
    EXPECT_EQ(two.inputs.segments[1].length, DEFAULT_SEGMENT.length);

    ProjectDocument fittings = normalized(with_inputs(
        R"({"segments": [{"fittings": {"check_valve": 1, "gate_valve": 0, "elbow_45": -0.4, "tee_run": 3}}]})"));
    // gate_valve at 0 and elbow_45 at -0.4, which truncates to 0, are both gone, and the other two
    // remain.
    EXPECT_EQ(fittings.inputs.segments[0].fittings, (FittingCounts{{"check_valve", 1.0}, {"tee_run", 3.0}}));
}

TEST(ProjectNormalize, CurveAndChoices) {
    ProjectDocument d = normalized(with_inputs(
        R"({"npsh_r_curve": [[50, 4.2], [0, "3.1"], [10, 0]], "case": "D", "flow_unit": "l/min",
            "fluid_kind": "water_iapws", "unknown": 1})"));
    // Points keep the file's order, 50 before 0 before 10; reading does not sort them. The text
    // "3.1" is read as a number here too.
    EXPECT_EQ(d.inputs.npsh_r_curve, (RawCurve{{50.0, 4.2}, {0.0, 3.1}, {10.0, 0.0}}));
    EXPECT_EQ(d.inputs.case_, "D");
    EXPECT_EQ(d.inputs.flow_unit, "l/min");
    EXPECT_EQ(d.inputs.fluid_kind, "water_iapws");
    EXPECT_TRUE(d.inputs.extra.empty());
    // Unlike the segments, the curve may be empty.
    EXPECT_TRUE(normalized(with_inputs(R"({"npsh_r_curve": []})")).inputs.npsh_r_curve.empty());
    for (auto kind : {"water", "water_iapws", "seawater", "custom"})
        EXPECT_EQ(
            normalized(with_inputs(R"({"fluid_kind": ")" + std::string(kind) + "\"}")).inputs.fluid_kind,
            kind);
}

TEST(ProjectLoad, FileErrors) {
    struct Case {
        const char *name;
        std::string bytes;
        const char *key;
        // Zero marks the cases that fail before JSON is parsed; they have no line, and the checks
        // of detail and line are skipped.
        long line; // of project_bad_json
    };
    const std::string deep = "{\"schema_version\": 2, \"inputs\":\n" + std::string(200, '[');
    const Case cases[] = {
        {"empty file", "", "project_bad_json", 1},
        {"byte-order mark", "\xef\xbb\xbf{\"schema_version\": 2}", "project_bad_json", 1},
        {"broken on line 3 with CR LF", "{\r\n\"schema_version\": 2,\r\n\"meta\" {}}", "project_bad_json", 3},
        {"nesting deeper than any project", deep, "project_bad_json", 2},
        {"single-byte code page", "{\"schema_version\": 2, \"meta\": {\"name\": \"\xe8\"}}",
         "project_not_utf8", 0},
        {"not UTF-8 and broken JSON", "{\xe8", "project_not_utf8", 0},
        {"Inf is no token of the format", "{\"schema_version\": 2, \"inputs\": {\"flow\": Inf}}",
         "project_bad_json", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            project_from_bytes(c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const InputError &e) {
            EXPECT_EQ(e.key(), c.key) << e.what();
            if (c.line) {
                // Both parameters are indexed below, so the test must stop here if their number is
                // wrong.
                ASSERT_EQ(e.params().size(), 2u);
                EXPECT_EQ(e.params()[0].first, "detail");
                EXPECT_EQ(e.params()[1].first, "line");
                // std::get throws if the line is stored as another type, so the type is checked
                // along with the value.
                EXPECT_EQ(std::get<long long>(e.params()[1].second), c.line);
                EXPECT_EQ(std::string(e.what()), "Fajl nije ispravan JSON projekat (" +
                                                     std::get<std::string>(e.params()[0].second) + ", red " +
                                                     std::to_string(c.line) + ").");
                // The reader's own error, with its code, stays nested for the interface's wording.
                try {
                    // This call does nothing when no error is nested, and the line after it then
                    // reports the failure.
                    std::rethrow_if_nested(e);
                    ADD_FAILURE() << "no nested error";
                } catch (const json::ParseError &nested) {
                    EXPECT_EQ(nested.detail(), std::get<std::string>(e.params()[0].second));
                    EXPECT_EQ(nested.line(), c.line);
                }
            }
        }
    }
}

// Failures of the file system must not be turned into an InputError: callers get filesystem_error
// with its code and path. One path does not exist, the other is a folder instead of a file.
TEST(ProjectLoad, OperatingSystemErrorsPassUnchanged) {
    const auto missing = std::filesystem::temp_directory_path() / "kavitar-no-such-folder" / "x.npsh";
    EXPECT_THROW(load_project(missing), std::filesystem::filesystem_error);
    EXPECT_THROW(load_project(std::filesystem::temp_directory_path()), std::filesystem::filesystem_error);
}

TEST(ProjectLoad, ValueCountIsBounded) {
    // Root, schema_version, inputs and the unknown list: four values besides the list's numbers.
    const auto file = [](std::size_t numbers) {
        std::string text = R"({"schema_version": 2, "inputs": {"unknown": [)";
        for (std::size_t i = 0; i < numbers; ++i)
            text += i ? ",0" : "0";
        return text + "]}}";
    };
    // With the four other values this makes exactly MAX_PROJECT_VALUES, which is still allowed.
    EXPECT_NO_THROW(project_from_bytes(file(MAX_PROJECT_VALUES - 4)));
    try {
        // One number more gives MAX_PROJECT_VALUES + 1, the smallest count refused, and the
        // message must state that count next to the limit.
        project_from_bytes(file(MAX_PROJECT_VALUES - 3));
        ADD_FAILURE() << "no error";
    } catch (const InputError &e) {
        EXPECT_EQ(e.key(), "project_too_complex");
        EXPECT_EQ(std::string(e.what()),
                  "Fajl projekta ima previše podataka (" + std::to_string(MAX_PROJECT_VALUES + 1) +
                      " vrijednosti; najviše " + std::to_string(MAX_PROJECT_VALUES) + ").");
    }
}
