// Display texts of the calculation's keys: the source-language tables, translation per context, and the
// messages of caught errors.
#include "core/cases.h"
#include "core/curves.h"
#include "core/errors.h"
#include "core/fittings.h"
#include "core/fluid.h"
#include "core/hydraulics.h"
#include "core/limits.h"
#include "core/project.h"
#include "gui/labels.h"
#include "gui/text.h"
#include "render/diagram.h"
#include "render/report.h"
#include "support/english.h"
#include "support/map_translator.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kavitar;
using gui::labels::LabelTable;

using gui::qs;

namespace {

// Copies the elements of a range of string-like values into strings the caller owns, in the same
// order. The forwarding reference lets constant arrays and temporaries through alike.
std::vector<std::string> strings_of(auto &&views) {
    std::vector<std::string> out;
    for (const auto &v : views)
        out.emplace_back(v);
    return out;
}

// The source texts a table must show with no translator: the core's own text of each key.
struct TableCase {
    // Put in front of the key in the failure message, since one test function walks all the
    // tables.
    const char *name;
    // Called inside the test rather than when the list is built, so the table is made under
    // whatever translator is installed at that moment.
    std::function<LabelTable()> table;
    // The exact keys in the exact order the table must have; the test compares the whole list, so
    // a reordering fails as well as a missing key.
    std::vector<std::string> keys;
    // Gives the expected text of one key from the core or the report, independently of the label
    // table under test.
    std::function<std::string(const std::string &key)> source;
};

// Reads the report's own default strings, so the labels of the window are held to the same wording
// as the printed report.
std::string report_text(const std::string &key) {
    return core::text_of(render::report::default_strings(), key);
}

// Builds a lookup for the report's dotted keys by joining prefix, key and suffix: with "sym." the
// key "p_s" is read as "sym.p_s", and with "case." and ".title" the case code lands in the middle.
// The lambda captures by copy because it outlives the arguments.
std::function<std::string(const std::string &)> report_family(std::string prefix, std::string suffix = {}) {
    return [=](const std::string &key) { return report_text(prefix + key + suffix); };
}

// The returned function copies the span, not the entries it points to, so the defaults must
// outlive it; it is given the namespace-level DEFAULT_STRINGS tables. The search is linear and the
// first entry with the key wins.
std::function<std::string(const std::string &)> defaults_of(std::span<const core::TextEntry> defaults) {
    return [=](const std::string &key) {
        for (const auto &e : defaults)
            if (e.key == key)
                return std::string(e.text);
        // A key without a default ends in an exception instead of an empty text, which could
        // otherwise match an empty label by accident.
        throw std::out_of_range(key);
    };
}

// Keeps the order of the defaults, which the label table built from them must follow too.
std::vector<std::string> keys_of(std::span<const core::TextEntry> defaults) {
    std::vector<std::string> keys;
    for (const auto &e : defaults)
        keys.emplace_back(e.key);
    return keys;
}

// Pairs each label table with its keys and source texts. Where the core has a list (cases,
// fittings, regimes, messages) the keys are taken from it, so a new entry there fails the test
// until the labels have it; symbols, statuses and warnings are spelled out here and must be
// extended by hand.
std::vector<TableCase> table_cases() {
    namespace L = gui::labels;
    // Fittings are structs, not plain strings, so their ids are collected by hand instead of
    // through strings_of.
    std::vector<std::string> fittings;
    for (const auto &f : core::FITTINGS)
        fittings.emplace_back(f.id);
    std::vector<std::string> messages;
    for (const auto &m : core::MESSAGES)
        messages.emplace_back(m.key);
    return {
        {"case titles", L::case_titles, strings_of(core::CASE_ORDER), report_family("case.", ".title")},
        {"case subtitles", L::case_subtitles, strings_of(core::CASE_ORDER),
         report_family("case.", ".subtitle")},
        {"case formulas", L::case_formulas, strings_of(core::CASE_ORDER), report_family("case.", ".formula")},
        {"symbols", L::symbols, {"alt", "p_s", "p_in", "h_f", "h_m", "h_loss"}, report_family("sym.")},
        {"liquid kinds", L::fluid_kinds, strings_of(core::FLUID_KINDS), report_family("fluid.")},
        {"flow regimes", L::regimes, strings_of(core::REGIMES), report_family("regime.")},
        {"fittings", L::fittings, fittings, report_family("fit.")},
        {"statuses", L::statuses, {"ok", "fail", "boiling"}, report_family("status.")},
        {"warnings",
         L::warnings,
         {"transitional_regime", "npsh_negative", "flow_outside_curve", "inlet_below_vapour"},
         report_family("warn.")},
        {"limit texts", L::limit_texts, keys_of(core::limit_texts::DEFAULT_STRINGS),
         defaults_of(core::limit_texts::DEFAULT_STRINGS)},
        {"diagram texts", L::diagram_texts, keys_of(render::diagram::DEFAULT_STRINGS),
         defaults_of(render::diagram::DEFAULT_STRINGS)},
        {"curve texts", L::curve_texts, keys_of(core::curves::DEFAULT_STRINGS),
         defaults_of(core::curves::DEFAULT_STRINGS)},
        {"project data captions", L::meta_labels, strings_of(core::META_FIELDS), report_family("meta.")},
        {"error templates", L::error_templates, messages,
         [](const std::string &key) { return std::string(core::message_template(key)); }},
    };
}

// What the calculation passes with each message key.
struct ErrorCase {
    // Must equal the key at the same position in core::MESSAGES.
    const char *key;
    // The named values for the template's fields. Their types matter to the format: the ranges are
    // doubles, the counts, sizes and line numbers are long long, and names arrive already quoted.
    core::NamedArgs params;
};

// One entry for each of core::MESSAGES, in the same order, because the test walks both by one
// index. A new message in the core needs its entry here at the same position; an entry with empty
// params stands for a template given no values.
const ErrorCase ERROR_CASES[] = {
    {"altitude_range", {{"low", -500.0}, {"high", 11000.0}}},
    {"water_temperature_range", {{"low", 0.0}, {"high", 120.0}}},
    {"fluid_temperature_range", {{"low", 0.1}, {"high", 370.0}}},
    {"salinity_range", {{"low", 0.0}, {"high", 120.0}}},
    {"rho_positive", {}},
    {"nu_positive", {}},
    {"p_v_negative", {}},
    {"fluid_kind_unknown", {{"kind", core::quoted_form("ulje")}}},
    {"fitting_unknown", {{"names", "'koljeno', 'ventil'"}}},
    {"fitting_count_negative", {}},
    {"flow_unit_unknown", {{"unit", core::quoted_form("gpm")}}},
    {"case_unknown", {{"code", core::quoted_form("E")}}},
    {"h_s_negative", {}},
    {"flow_negative", {}},
    {"length_negative", {}},
    {"diameter_positive", {}},
    {"roughness_negative", {}},
    {"roughness_ge_diameter", {}},
    {"zeta_extra_negative", {}},
    {"segments_empty", {}},
    {"curve_bad_point", {}},
    {"curve_duplicate_flow", {}},
    {"npsh_r_negative", {}},
    {"margin_negative", {}},
    {"surface_pressure", {}},
    {"result_not_finite", {}},
    {"fluid_db_missing", {{"path", "/opt/kavitar/data/fluid_data.db"}}},
    {"fluid_db_error", {{"detail", "no such table: water"}}},
    {"fluid_model_error", {{"detail", "no convergence"}}},
    {"project_not_npsh", {{"app", "Kavitar"}}},
    {"project_no_version", {{"app", "Kavitar"}}},
    {"project_newer", {}},
    {"project_damaged", {}},
    {"project_bad_value", {{"key", "altitude"}}},
    {"project_bad_choice", {{"key", "flow_unit"}, {"value", "'gpm'"}}},
    {"project_bad_fittings", {}},
    {"project_bad_segments", {}},
    {"project_bad_curve", {}},
    {"project_fitting_unknown", {{"fitting", "'koljeno'"}}},
    {"project_fitting_count", {{"fitting", "'check_valve'"}}},
    {"project_bad_json", {{"detail", "Missing a comma or '}' after an object member"}, {"line", 12LL}}},
    {"project_not_utf8", {}},
    {"project_too_large", {{"size", 20000000LL}, {"max", 16777216LL}}},
    {"project_too_complex", {{"count", 5600001LL}, {"max", 100000LL}}},
};

// The altitude template as the core words it. Translations are looked up by source text, so this
// must match the core's template character for character, format specifiers included; otherwise
// the fake translation would never be found and the fallback text would appear.
const char *ALTITUDE = "Nadmorska visina mora biti između {low:.0f} i {high:.0f} m.";

} // namespace

// Holds the label functions to the core's texts first with no translator, then with small made-up
// translations, then with the real English file. Translators live in local objects, so each test
// must leave the source language behind for the next one.
class TestLabels : public QObject {
    Q_OBJECT
private slots:
    void tables_without_translator_are_the_core_texts() {
        for (const TableCase &c : table_cases()) {
            const LabelTable table = c.table();
            // Checked before the texts: with equal key lists, the loop below is known to visit
            // each expected key once.
            QCOMPARE_EQ(table.keys(), c.keys);
            for (const auto &label : table)
                QVERIFY2(label.text == qs(c.source(label.key)),
                         (std::string(c.name) + ": " + label.key).c_str());
        }
    }

    void case_titles_split_into_tank_and_situation() {
        const LabelTable titles = gui::labels::case_titles();
        // A dash with a space on each side, three characters in all; the sides compared below must
        // therefore carry no stray spaces.
        const QString sep = QStringLiteral(" — ");
        const std::pair<QString, QString> expected[] = {{"Otvoren rezervoar", "usisna visina"},
                                                        {"Otvoren rezervoar", "dotok"},
                                                        {"Zatvoren rezervoar", "usisna visina"},
                                                        {"Zatvoren rezervoar", "dotok"}};
        // Position in the expected list, which pairs with the titles by order and not by key, so
        // the four rows must stay in the order of the case table.
        int i = 0;
        for (const auto &label : titles) {
            const qsizetype at = label.text.indexOf(sep);
            // Rejects a title without the separator, where indexOf gives -1, and also one that
            // begins with it and so has an empty first part.
            QVERIFY(at > 0);
            QCOMPARE(label.text.left(at), expected[i].first);
            QCOMPARE(label.text.mid(at + sep.size()), expected[i].second);
            ++i;
        }
    }

    void app_description_in_source_language() {
        QCOMPARE(
            gui::labels::app_description(),
            QStringLiteral("Program za proračun raspoložive neto pozitivne usisne visine (NPSHa) pumpi"));
    }

    // Keys match exactly, case included, and an unknown key throws from at() rather than giving an
    // empty text. The text_table() form holds the same entries as UTF-8 std::string.
    void lookup_by_key() {
        const LabelTable fittings = gui::labels::fittings();
        QVERIFY(fittings.contains("check_valve"));
        QVERIFY(!fittings.contains("Check_valve"));
        QCOMPARE(fittings.at("check_valve"), QStringLiteral("Nepovratni ventil"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, fittings.at("ball_valve"));
        QCOMPARE(fittings.text_table().at("elbow_45"), std::string("Koljeno 45°"));
        QCOMPARE(fittings.text_table().size(), fittings.size());
    }

    void tables_follow_the_translator_of_the_moment() {
        // Built before any translator exists; it serves below both as the proof that a finished
        // table keeps its texts and as the reference for the state afterwards.
        const LabelTable before = gui::labels::fittings();
        {
            // Each entry is found by context and source text together. Two of the fitting texts
            // are deliberately filed under contexts other than "Labels", so they must stay
            // untranslated; the translator ends with this block.
            MapTranslator tr({
                {{"Labels", "Nepovratni ventil"}, "Check valve"},
                {{"Report", "Koljeno 45°"}, "45° elbow (report context)"},
                {{"Errors", "Naglo suženje"}, "Sudden contraction (error context)"},
                {{"Labels", "radna tačka"}, "operating point"},
            });
            const LabelTable during = gui::labels::fittings();
            QCOMPARE(during.at("check_valve"), QStringLiteral("Check valve"));
            // Translations of other contexts do not reach the labels.
            QCOMPARE(during.at("elbow_45"), QStringLiteral("Koljeno 45°"));
            QCOMPARE(during.at("sudden_contraction"), QStringLiteral("Naglo suženje"));
            // A second table built under the same translator, showing that the lookup is not
            // particular to fittings.
            QCOMPARE(gui::labels::diagram_texts().at("dg.operating"), QStringLiteral("operating point"));
            // The table holds the texts of the moment it was built: a change of translator shows
            // only in tables built afterwards.
            QCOMPARE(before.at("check_valve"), QStringLiteral("Nepovratni ventil"));
        }
        // With the translator gone a new table equals the first one, so no translated text was
        // kept between calls.
        QCOMPARE(gui::labels::fittings(), before);
    }

    void error_text_without_translator_is_the_errors_own_message() {
        // Must come before the loop. A failed QCOMPARE leaves the function, so the index below can
        // neither run past core::MESSAGES nor leave its last messages untested.
        QCOMPARE(std::size(ERROR_CASES), core::MESSAGES.size());
        for (std::size_t i = 0; i < std::size(ERROR_CASES); ++i) {
            const ErrorCase &c = ERROR_CASES[i];
            QCOMPARE(c.key, core::MESSAGES[i].key);
            // The same key and values go through both error types, since the text must depend on
            // the key and not on which class carries it.
            const core::InputError input{c.key, c.params};
            const core::DataError data{c.key, c.params};
            QCOMPARE(gui::labels::error_text(input), QString::fromStdString(input.message()));
            QCOMPARE(gui::labels::error_text(data), QString::fromStdString(data.message()));
        }
        // The loop compares two results drawn from the same template; this one is held to a
        // written-out text, so the number format is checked too: -500.0 under .0f reads "-500",
        // and 11000.0 reads "11000".
        const core::InputError altitude{"altitude_range", {{"low", -500.0}, {"high", 11000.0}}};
        QCOMPARE(gui::labels::error_text(altitude),
                 QStringLiteral("Nadmorska visina mora biti između -500 i 11000 m."));
    }

    // An error that carries no message key is shown with its own what() text unchanged.
    void error_text_of_errors_without_key() {
        const std::runtime_error plain("Ne mogu otvoriti UI fajl: /x/main_window.ui");
        QCOMPARE(gui::labels::error_text(plain),
                 QStringLiteral("Ne mogu otvoriti UI fajl: /x/main_window.ui"));
    }

    // The message for a file error is the path or paths, one to a line, and then the reason on the
    // last line. The English description passed to the constructor and the library's own prefix
    // must not reach the user.
    void system_errors_read_as_path_and_reason() {
        namespace fs = std::filesystem;
        const auto denied = std::make_error_code(std::errc::permission_denied);
        const QString reason = QStringLiteral("pristup nije dozvoljen");
        const fs::path file("/nema/projekat.npsh");
        // Expected paths go through the same conversion to the platform's separators, so the
        // comparison holds where that is a backslash.
        const QString native = QDir::toNativeSeparators(QStringLiteral("/nema/projekat.npsh"));
        struct Case {
            const char *name;
            // A function rather than a finished text, because some cases call error_text and
            // others system_error_text; the lambdas refer to the errors below, which live until
            // the test ends.
            std::function<QString()> text;
            QString expected;
        };
        const fs::filesystem_error one("cannot replace project file", file, denied);
        // Both paths are the same file, as in a rename onto itself; the expected text names it
        // once.
        const fs::filesystem_error twice("cannot rename", file, file, denied);
        const fs::filesystem_error two("cannot rename", file, fs::path("/drugi/p.npsh"), denied);
        const fs::filesystem_error none("cannot write", denied);
        // A std::system_error has no paths at all, so only the reason can remain, and its
        // "pisanje" prefix is dropped.
        const std::system_error plain(denied, "pisanje");
        // The last two cases pass the path the message box already shows. "/nema//projekat.npsh"
        // differs from the error's path only by a doubled slash and counts as the same, so the
        // path is left out; "/link.npsh" is another path, so the error's own is still given.
        const Case cases[] = {
            {"path and reason", [&] { return gui::labels::error_text(one); }, native + "\n" + reason},
            {"a path given twice shows once", [&] { return gui::labels::error_text(twice); },
             native + "\n" + reason},
            {"two paths", [&] { return gui::labels::error_text(two); },
             native + "\n" + QDir::toNativeSeparators(QStringLiteral("/drugi/p.npsh")) + "\n" + reason},
            {"no path", [&] { return gui::labels::error_text(none); }, reason},
            {"plain system error", [&] { return gui::labels::error_text(plain); }, reason},
            {"path shown by the box",
             [&] { return gui::labels::system_error_text(one, "/nema//projekat.npsh"); }, reason},
            {"another path shown by the box",
             [&] { return gui::labels::system_error_text(one, "/link.npsh"); }, native + "\n" + reason},
        };
        for (const Case &c : cases) {
            const QString text = c.text();
            QVERIFY2(text == c.expected, c.name);
            // The standard library may open what() with these words; finding them would mean the
            // raw text had leaked into the message.
            QVERIFY2(!text.contains(QStringLiteral("filesystem error")), c.name);
            // Each filesystem error above was given a description beginning with "cannot", so this
            // catches that description in the result.
            QVERIFY2(!text.contains(QStringLiteral("cannot")), c.name);
        }
    }

    // A translated template is used only if it can be filled from the error's named values. If
    // formatting fails in any of the ways listed, the user gets the untranslated message instead
    // of an exception or a half-filled text.
    void error_text_with_translated_templates() {
        struct Case {
            const char *name;
            QString translation;
            QString expected; // empty: the error's own message
        };
        // The first two rows succeed, and the second shows that fields go by name, not by
        // position. The others each break formatting differently: {site} is not among the values,
        // {0} has no name, .0d is an integer format applied to a double, and the last leaves a
        // brace open.
        const Case cases[] = {
            {"fields filled in the translation", "Site altitude must lie between {low:.0f} and {high:.0f} m.",
             "Site altitude must lie between -500 and 11000 m."},
            {"fields in another order", "Between {high:.0f} and {low:.0f} m.", "Between 11000 and -500 m."},
            {"field the error does not carry", "Altitude {low:.0f}..{high:.0f} at {site}.", ""},
            {"positional field", "Altitude must lie between {0} and {1} m.", ""},
            {"format that does not suit", "Altitude {low:.0d} to {high:.0f} m.", ""},
            {"unbalanced brace", "Altitude {low:.0f to {high:.0f} m.", ""},
        };
        const core::InputError error{"altitude_range", {{"low", -500.0}, {"high", 11000.0}}};
        for (const Case &c : cases) {
            // Made anew on each pass and destroyed at its end, so only one translation of the
            // template is present at a time.
            MapTranslator tr({{{"Errors", ALTITUDE}, c.translation}});
            const QString expected =
                c.expected.isEmpty() ? QString::fromStdString(error.message()) : c.expected;
            QVERIFY2(gui::labels::error_text(error) == expected, c.name);
        }
        // The template is looked up in the errors' context only.
        MapTranslator labels_only({{{"Labels", ALTITUDE}, "Altitude {low:.0f} to {high:.0f} m."}});
        // The only translation for the template still in force is under "Labels", so the message
        // must come out in the source language.
        QCOMPARE(gui::labels::error_text(error), QString::fromStdString(error.message()));
    }

    // The reasons of the operating-system errors that files meet most, in the window's own words, in both
    // languages; any other keeps the system's wording.
    void system_reasons_in_the_interface_language() {
        namespace fs = std::filesystem;
        // A real folder is needed because the reason for an invalid argument depends on what the
        // path is, not on the error code alone.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const fs::path folder = dir.path().toStdString();
        const auto err = [](std::errc code) { return std::make_error_code(code); };
        const std::error_code other = err(std::errc::connection_refused);
        // The system words this message in the encoding of the locale, so it is read as local
        // 8-bit text and not as UTF-8.
        const QString other_reason = QString::fromLocal8Bit(other.message());
        struct Case {
            const char *name;
            // Built in place from a description, one path and a code; the description "x" plays no
            // part in the expected reason.
            fs::filesystem_error error;
            QString source;
            QString english;
        };
        // Two rows share the code invalid_argument: on the existing folder it reads as "not a
        // regular file", while on a missing name inside it the system's wording stays. EDQUOT has
        // no std::errc name, so its code is built from the errno value, and only where the
        // platform defines it.
        const Case cases[] = {
            {"permission",
             {"x", "/p.npsh", err(std::errc::permission_denied)},
             "pristup nije dozvoljen",
             "permission denied"},
            {"missing",
             {"x", "/p.npsh", err(std::errc::no_such_file_or_directory)},
             "fajl ili folder ne postoji",
             "no such file or folder"},
            {"folder",
             {"x", "/p.npsh", err(std::errc::is_a_directory)},
             "to je folder, a ne fajl",
             "it is a folder, not a file"},
            {"not a folder",
             {"x", "/p.npsh", err(std::errc::not_a_directory)},
             "dio putanje nije folder",
             "a part of the path is not a folder"},
            {"disk full",
             {"x", "/p.npsh", err(std::errc::no_space_on_device)},
             "na disku nema slobodnog prostora",
             "no space left on the disk"},
            {"read-only disk",
             {"x", "/p.npsh", err(std::errc::read_only_file_system)},
             "disk je samo za čitanje",
             "the disk is read-only"},
            {"name too long",
             {"x", "/p.npsh", err(std::errc::filename_too_long)},
             "ime fajla je predugačko",
             "the file name is too long"},
            {"busy",
             {"x", "/p.npsh", err(std::errc::device_or_resource_busy)},
             "fajl koristi drugi program",
             "the file is in use by another program"},
            {"text file busy",
             {"x", "/p.npsh", err(std::errc::text_file_busy)},
             "fajl koristi drugi program",
             "the file is in use by another program"},
            {"link loop",
             {"x", "/p.npsh", err(std::errc::too_many_symbolic_link_levels)},
             "previše simboličkih veza",
             "too many symbolic links"},
#ifdef EDQUOT
            {"quota",
             {"x", "/p.npsh", std::error_code(EDQUOT, std::generic_category())},
             "prekoračena kvota diska",
             "disk quota exceeded"},
#endif
            {"not a regular file",
             {"x", folder, err(std::errc::invalid_argument)},
             "nije običan fajl",
             "is not a regular file"},
            {"invalid argument of another kind",
             {"x", folder / "nema", err(std::errc::invalid_argument)},
             QString::fromLocal8Bit(err(std::errc::invalid_argument).message()),
             QString::fromLocal8Bit(err(std::errc::invalid_argument).message())},
            {"any other error", {"x", "/p.npsh", other}, other_reason, other_reason},
        };
        for (const Case &c : cases) {
            QCOMPARE(gui::labels::system_reason(c.error), c.source);
            // Passing the error's own path as the one already shown removes the path line, so the
            // whole text must equal the bare reason.
            QCOMPARE(
                gui::labels::system_error_text(c.error, QString::fromStdString(c.error.path1().string())),
                c.source);
        }
        // Created only after the source-language loop, since it changes the language until the
        // test ends. The check on loaded() separates a translation file that could not be loaded
        // from a wrong translation.
        const English english;
        QVERIFY(english.loaded());
        for (const Case &c : cases)
            QCOMPARE(gui::labels::system_reason(c.error), c.english);
    }

    // The JSON reader's description of a broken project is worded by the window, by the reader's code,
    // inside the translated message; the line stays as it is.
    void json_errors_in_the_interface_language() {
        using namespace rapidjson;
        struct Case {
            ParseErrorCode code;
            // Parsing stopped by the receiving handler always has the code kParseErrorTermination;
            // this second value says why, and so tells nesting that is too deep from any other
            // stop.
            core::json::BuilderReason reason;
            // The words expected inside the parentheses of the message, not the whole message.
            const char *source;
            const char *english;
        };
        const auto none = core::json::BuilderReason::none;
        // The rows ending in a missing bracket or escape keep the literal sign in their text, so
        // those texts must pass through formatting unharmed: a lone } in a value is not part of
        // the template.
        const Case cases[] = {
            {kParseErrorDocumentEmpty, none, "fajl je prazan", "the file is empty"},
            {kParseErrorDocumentRootNotSingular, none, "iza podataka projekta ima još teksta",
             "there is more text after the project data"},
            {kParseErrorValueInvalid, none, "neispravna vrijednost", "invalid value"},
            {kParseErrorObjectMissName, none, "nedostaje ime člana objekta",
             "a member of an object has no name"},
            {kParseErrorObjectMissColon, none, "nedostaje dvotačka iza imena člana",
             "a colon is missing after a member name"},
            {kParseErrorObjectMissCommaOrCurlyBracket, none, "u objektu nedostaje zarez ili }",
             "a comma or } is missing in an object"},
            {kParseErrorArrayMissCommaOrSquareBracket, none, "u nizu nedostaje zarez ili ]",
             "a comma or ] is missing in an array"},
            {kParseErrorStringUnicodeEscapeInvalidHex, none, "neispravna oznaka \\u u tekstu",
             "invalid \\u escape in a string"},
            {kParseErrorStringUnicodeSurrogateInvalid, none, "neispravan surogatni par u tekstu",
             "invalid surrogate pair in a string"},
            {kParseErrorStringEscapeInvalid, none, "neispravna oznaka \\ u tekstu",
             "invalid escape in a string"},
            {kParseErrorStringMissQuotationMark, none, "tekst nije zatvoren navodnikom",
             "a string is not closed by a quotation mark"},
            {kParseErrorStringInvalidEncoding, none, "tekst nije ispravan UTF-8",
             "a string is not valid UTF-8"},
            {kParseErrorNumberTooBig, none, "broj je prevelik", "a number is too large"},
            {kParseErrorNumberMissFraction, none, "nedostaju cifre iza decimalne tačke",
             "digits are missing after the decimal point"},
            {kParseErrorNumberMissExponent, none, "nedostaje eksponent broja",
             "a number's exponent is missing"},
            {kParseErrorUnspecificSyntaxError, none, "greška u sintaksi", "syntax error"},
            {kParseErrorTermination, core::json::BuilderReason::too_deep,
             "nizovi i objekti su ugniježđeni preduboko", "arrays and objects are nested too deeply"},
            // A code the window has no words for keeps the reader's description.
            {kParseErrorTermination, none, "Terminate parsing due to Handler error",
             "Terminate parsing due to Handler error"},
        };
        // The error as the project reader throws it: the keyed error with the reader's error nested.
        const auto text_of = [](const core::json::ParseError &parse) {
            // Two levels are needed: std::throw_with_nested attaches the exception being handled
            // at that moment, so the parse error has to be thrown and caught first, and the
            // combined error is then caught outside.
            try {
                try {
                    throw parse;
                } catch (const core::json::ParseError &e) {
                    // The detail given here is the reader's own description. The expected texts
                    // show that the window replaces it with words chosen by the nested error's
                    // code, and falls back to it for a code it does not know.
                    std::throw_with_nested(
                        core::InputError("project_bad_json", {{"detail", e.detail()},
                                                              {"line", static_cast<long long>(e.line())}}));
                }
            } catch (const std::exception &e) {
                // Caught by reference, so the object keeps its full type and the nested parse
                // error can still be reached from it.
                return gui::labels::error_text(e);
            }
            // Not reached, since the inner block always throws; it gives the lambda a value on the
            // path after the try.
            return QString();
        };
        for (const Case &c : cases) {
            const core::json::ParseError parse(c.code, c.reason, 7);
            QCOMPARE(text_of(parse), QString::fromUtf8("Fajl nije ispravan JSON projekat (%1, red 7).")
                                         .arg(QString::fromUtf8(c.source)));
        }
        {
            // Kept in a block of its own so that the source language is back before the files
            // below are read, whose messages are expected in it.
            const English english;
            QVERIFY(english.loaded());
            for (const Case &c : cases) {
                const core::json::ParseError parse(c.code, c.reason, 7);
                QCOMPARE(text_of(parse),
                         QString::fromUtf8("The file is not a valid JSON project (%1, line 7).")
                             .arg(QString::fromUtf8(c.english)));
            }
        }
        // As the reader itself reports them.
        const std::pair<std::string, QString> files[] = {
            {"", "Fajl nije ispravan JSON projekat (fajl je prazan, red 1)."},
            {"{\n\"schema_version\": 2,\n}",
             "Fajl nije ispravan JSON projekat (nedostaje ime člana objekta, red 3)."},
            {"[" + std::string(100, '[') + std::string(101, ']'),
             "Fajl nije ispravan JSON projekat (nizovi i objekti su ugniježđeni preduboko, red 1)."},
        };
        for (const auto &[bytes, expected] : files) {
            try {
                (void)core::project_from_bytes(bytes);
                // Without this a reader that accepted the input would let the case pass with
                // nothing compared.
                QFAIL("no error");
            } catch (const std::exception &e) {
                QCOMPARE(gui::labels::error_text(e), expected);
            }
        }
    }
};

// Supplies main() with the application object and runs the private slots as tests. The moc output
// is included after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestLabels)
#include "test_labels.moc"
