// Display texts of the calculation's keys: the source-language tables, translation per context, and the
// messages of caught errors.
// core/json.h (a function named emit) before any Qt header.
#include "core/project.h"
#include "gui/labels.h"
#include "render/report.h"

#include "core/cases.h"
#include "core/curves.h"
#include "core/errors.h"
#include "core/fittings.h"
#include "core/fluid.h"
#include "core/hydraulics.h"
#include "core/limits.h"
#include "render/diagram.h"
#include "support/map_translator.h"

#include <QDir>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kavitar;
using gui::labels::LabelTable;

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::vector<std::string> strings_of(auto &&views) {
    std::vector<std::string> out;
    for (const auto &v : views)
        out.emplace_back(v);
    return out;
}

// The source texts a table must show with no translator: the core's own text of each key.
struct TableCase {
    const char *name;
    std::function<LabelTable()> table;
    std::vector<std::string> keys;
    std::function<std::string(const std::string &key)> source;
};

std::string report_text(const std::string &key) {
    return core::text_of(core::report::default_strings(), key);
}

std::function<std::string(const std::string &)> report_family(std::string prefix, std::string suffix = {}) {
    return [=](const std::string &key) { return report_text(prefix + key + suffix); };
}

std::function<std::string(const std::string &)> defaults_of(std::span<const core::TextEntry> defaults) {
    return [=](const std::string &key) {
        for (const auto &e : defaults)
            if (e.key == key)
                return std::string(e.text);
        throw std::out_of_range(key);
    };
}

std::vector<std::string> keys_of(std::span<const core::TextEntry> defaults) {
    std::vector<std::string> keys;
    for (const auto &e : defaults)
        keys.emplace_back(e.key);
    return keys;
}

std::vector<TableCase> table_cases() {
    namespace L = gui::labels;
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
        {"diagram texts", L::diagram_texts, keys_of(core::diagram::DEFAULT_STRINGS),
         defaults_of(core::diagram::DEFAULT_STRINGS)},
        {"curve texts", L::curve_texts, keys_of(core::curves::DEFAULT_STRINGS),
         defaults_of(core::curves::DEFAULT_STRINGS)},
        {"project data captions", L::meta_labels, strings_of(core::META_FIELDS), report_family("meta.")},
        {"error templates", L::error_templates, messages,
         [](const std::string &key) { return std::string(core::message_template(key)); }},
    };
}

// What the calculation passes with each message key.
struct ErrorCase {
    const char *key;
    core::NamedArgs params;
};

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

const char *ALTITUDE = "Nadmorska visina mora biti između {low:.0f} i {high:.0f} m.";

} // namespace

class TestLabels : public QObject {
    Q_OBJECT
private slots:
    void tables_without_translator_are_the_core_texts() {
        for (const TableCase &c : table_cases()) {
            const LabelTable table = c.table();
            QCOMPARE_EQ(table.keys(), c.keys);
            for (const auto &label : table)
                QVERIFY2(label.text == qs(c.source(label.key)),
                         (std::string(c.name) + ": " + label.key).c_str());
        }
    }

    void case_titles_split_into_tank_and_situation() {
        const LabelTable titles = gui::labels::case_titles();
        const QString sep = QStringLiteral(" — ");
        const std::pair<QString, QString> expected[] = {{"Otvoren rezervoar", "usisna visina"},
                                                        {"Otvoren rezervoar", "dotok"},
                                                        {"Zatvoren rezervoar", "usisna visina"},
                                                        {"Zatvoren rezervoar", "dotok"}};
        int i = 0;
        for (const auto &label : titles) {
            const qsizetype at = label.text.indexOf(sep);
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
        const LabelTable before = gui::labels::fittings();
        {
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
            QCOMPARE(gui::labels::diagram_texts().at("dg.operating"), QStringLiteral("operating point"));
            QCOMPARE(before.at("check_valve"), QStringLiteral("Nepovratni ventil"));
        }
        QCOMPARE(gui::labels::fittings(), before);
    }

    void error_text_without_translator_is_the_errors_own_message() {
        QCOMPARE(std::size(ERROR_CASES), core::MESSAGES.size());
        for (std::size_t i = 0; i < std::size(ERROR_CASES); ++i) {
            const ErrorCase &c = ERROR_CASES[i];
            QCOMPARE(c.key, core::MESSAGES[i].key);
            const core::InputError input{c.key, c.params};
            const core::DataError data{c.key, c.params};
            QCOMPARE(gui::labels::error_text(input), QString::fromStdString(input.message()));
            QCOMPARE(gui::labels::error_text(data), QString::fromStdString(data.message()));
        }
        const core::InputError altitude{"altitude_range", {{"low", -500.0}, {"high", 11000.0}}};
        QCOMPARE(gui::labels::error_text(altitude),
                 QStringLiteral("Nadmorska visina mora biti između -500 i 11000 m."));
    }

    void error_text_of_errors_without_key() {
        const std::runtime_error plain("Ne mogu otvoriti UI fajl: /x/main_window.ui");
        QCOMPARE(gui::labels::error_text(plain),
                 QStringLiteral("Ne mogu otvoriti UI fajl: /x/main_window.ui"));
    }

    void system_errors_read_as_path_and_reason() {
        namespace fs = std::filesystem;
        const auto denied = std::make_error_code(std::errc::permission_denied);
        const QString reason = QString::fromLocal8Bit(denied.message());
        const fs::path file("/nema/projekat.npsh");
        const QString native = QDir::toNativeSeparators(QStringLiteral("/nema/projekat.npsh"));
        struct Case {
            const char *name;
            std::function<QString()> text;
            QString expected;
        };
        const fs::filesystem_error one("cannot replace project file", file, denied);
        const fs::filesystem_error twice("cannot rename", file, file, denied);
        const fs::filesystem_error two("cannot rename", file, fs::path("/drugi/p.npsh"), denied);
        const fs::filesystem_error none("cannot write", denied);
        const std::system_error plain(denied, "pisanje");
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
            QVERIFY2(!text.contains(QStringLiteral("filesystem error")), c.name);
            QVERIFY2(!text.contains(QStringLiteral("cannot")), c.name);
        }
    }

    void error_text_with_translated_templates() {
        struct Case {
            const char *name;
            QString translation;
            QString expected; // empty: the error's own message
        };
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
            MapTranslator tr({{{"Errors", ALTITUDE}, c.translation}});
            const QString expected =
                c.expected.isEmpty() ? QString::fromStdString(error.message()) : c.expected;
            QVERIFY2(gui::labels::error_text(error) == expected, c.name);
        }
        // The template is looked up in the errors' context only.
        MapTranslator labels_only({{{"Labels", ALTITUDE}, "Altitude {low:.0f} to {high:.0f} m."}});
        QCOMPARE(gui::labels::error_text(error), QString::fromStdString(error.message()));
    }
};

QTEST_MAIN(TestLabels)
#include "test_labels.moc"
