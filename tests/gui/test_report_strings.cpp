// The report's text table in the interface language: complete, equal to the report's defaults without a
// translation, and every family translated in the context its display table uses.
#include "gui/report_strings.h"

#include "render/report.h"
#include "support/map_translator.h"

#include <QtTest>

#include <string>

using namespace kavitar;

// Compares the table built by report_strings() with the report's default texts, first without a
// translator and then with one that knows a handful of entries. The second test reads the source
// texts from the defaults, so a rewording there needs no change here. It then checks that an entry
// counts only in its proper context and that translating adds or loses no key.
class TestReportStrings : public QObject {
    Q_OBJECT
private slots:
    void without_translator_equals_the_report_defaults() {
        const gui::ReportStrings table = gui::report_strings();
        // The fixed count has to be changed together with the default table. The comparison below
        // would not notice a key added to both sides or dropped from both.
        QCOMPARE(table.size(), std::size_t(149));
        QVERIFY(table == render::report::default_strings());
    }

    void families_and_report_wording_by_context() {
        const core::TextTable &defaults = render::report::default_strings();
        const auto source = [&](const char *key) { return defaults.at(key); };
        // Entries are found by context and source text together. Three of them stand in a context
        // that must have no effect: fit.gate_valve under "Report", status.unknown and sec_result
        // under "Labels".
        MapTranslator tr({
            {{"Labels", QString::fromStdString(source("fit.check_valve"))}, "Check valve"},
            {{"Report", QString::fromStdString(source("fit.gate_valve"))}, "Gate valve (report context)"},
            {{"Labels", QString::fromStdString(source("case.B.title"))}, "Open tank — flooded suction"},
            {{"Labels", QString::fromStdString(source("status.ok"))}, "✔ NPSH<sub>a</sub> requirement met."},
            {{"Labels", QString::fromStdString(source("status.unknown"))},
             "NPSHr not given (labels context)"},
            {{"Report", QString::fromStdString(source("title"))},
             "Available net positive suction head (NPSHa)"},
            {{"Labels", QString::fromStdString(source("sec_result"))}, "Result (labels context)"},
            {{"Report", QString::fromStdString(source("from_table"))}, " (table, interpolated)"},
            {{"Labels", QString::fromStdString(source("lim.title"))}, "Limits"},
            {{"Labels", QString::fromStdString(source("dg.zone"))}, "cavitation danger"},
            {{"Labels", QString::fromStdString(source("cv.no_curve"))}, "No NPSH<sub>r</sub> curve."},
            {{"Labels", QString::fromStdString(source("meta.client"))}, "Client"},
        });
        const gui::ReportStrings table = gui::report_strings();

        struct Case {
            const char *key;
            std::string expected;
        };
        // A row that expects source(...) must come out untranslated: its entry above has the wrong
        // context or, for case.B.subtitle, there is no entry at all.
        const Case cases[] = {
            {"fit.check_valve", "Check valve"},
            {"fit.gate_valve", source("fit.gate_valve")},
            {"case.B.title", "Open tank — flooded suction"},
            {"case.B.subtitle", source("case.B.subtitle")},
            {"status.ok", "✔ NPSH<sub>a</sub> requirement met."},
            {"status.unknown", source("status.unknown")},
            {"title", "Available net positive suction head (NPSHa)"},
            {"sec_result", source("sec_result")},
            {"from_table", " (table, interpolated)"},
            {"lim.title", "Limits"},
            {"dg.zone", "cavitation danger"},
            {"cv.no_curve", "No NPSH<sub>r</sub> curve."},
            {"meta.client", "Client"},
        };
        for (const Case &c : cases)
            QVERIFY2(table.at(c.key) == c.expected, c.key);

        // Still every key of the defaults and no other.
        QCOMPARE(table.size(), defaults.size());
        // With the sizes equal, finding every default key also rules out a foreign one.
        for (const auto &[key, text] : defaults)
            QVERIFY2(table.contains(key), key.c_str());
    }
};

QTEST_MAIN(TestReportStrings)
#include "test_report_strings.moc"
