// Range tooltips of numeric fields, in the number format the start-up sets (decimal comma).
#include "gui/range_tip.h"

#include <QDoubleSpinBox>
#include <QLocale>
#include <QSpinBox>
#include <QtTest>

#include <memory>
#include <optional>

using kavitar::gui::range_tip;

// Gives spin boxes a range, suffix, decimals and form tooltip, passes them to range_tip and
// compares the whole tooltip that results. The table in range_line covers a single call on a fresh
// field. The other two tests call range_tip again on the same field, where the tooltip found at
// the first call, kept in the property tip_base, has to remain the text in front. The expected
// texts hold a decimal comma, so initTestCase sets the default locale before the fields are built.
class TestRangeTip : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Bosnian, QLocale::BosniaAndHerzegovina)); }

    void range_line() {
        // Taken from the locale because its minus may be U+2212 and not the ASCII hyphen; a
        // literal "-" would tie the expected text to one of the two.
        const QString minus = QLocale().negativeSign();
        struct Case {
            const char *name;
            bool integer;
            double low, high;
            int decimals;
            QString suffix;
            QString form_tip;
            // Three states: no value leaves the unit to the suffix, a text replaces the suffix,
            // and an empty text gives a line with no unit.
            std::optional<QString> unit;
            QString expected;
        };
        const Case cases[] = {
            {"height in metres from the suffix", false, 0, 200, 2, " m", "", {}, "Dozvoljeno od 0 do 200 m"},
            {"form tooltip stays in front",
             false,
             0,
             200,
             2,
             " m",
             "Visina usisa",
             {},
             "Visina usisa\nDozvoljeno od 0 do 200 m"},
            {"trailing zeros dropped", false, 0.01, 0.5, 2, "", "", {}, "Dozvoljeno od 0,01 do 0,5"},
            {"large value without group separator",
             false,
             0,
             1e6,
             3,
             "",
             "",
             {},
             "Dozvoljeno od 0 do 1000000"},
            {"integer keeps its zeros", true, 0, 100, 0, "", "", {}, "Dozvoljeno od 0 do 100"},
            {"zero decimals keeps its zeros", false, 10, 300, 0, "", "", {}, "Dozvoljeno od 10 do 300"},
            {"negative minimum", false, -50, 60, 1, "", "", {}, "Dozvoljeno od " + minus + "50 do 60"},
            {"degree sign follows the number", false, 0, 100, 1, "", "", QString("°"),
             "Dozvoljeno od 0 do 100°"},
            {"degrees Celsius after a blank", false, 0, 100, 1, " °C", "", {}, "Dozvoljeno od 0 do 100 °C"},
            {"given unit beats the suffix", false, 0, 50, 3, " m³/h", "", QString("l/s"),
             "Dozvoljeno od 0 do 50 l/s"},
            {"given unit is trimmed", false, 0, 50, 3, "", "", QString("  l/min "),
             "Dozvoljeno od 0 do 50 l/min"},
            {"empty unit hides the suffix", false, 0, 200, 2, " m", "", QString(""),
             "Dozvoljeno od 0 do 200"},
        };
        for (const Case &c : cases) {
            // A new field for every case, so that a tip_base stored by one case cannot reach the
            // next.
            std::unique_ptr<QAbstractSpinBox> spin;
            if (c.integer) {
                auto *s = new QSpinBox;
                s->setRange(int(c.low), int(c.high));
                s->setSuffix(c.suffix);
                spin.reset(s);
            } else {
                auto *s = new QDoubleSpinBox;
                // QDoubleSpinBox rounds its limits to the decimals in force, so the precision is
                // set before the range.
                s->setDecimals(c.decimals);
                s->setRange(c.low, c.high);
                s->setSuffix(c.suffix);
                spin.reset(s);
            }
            spin->setToolTip(c.form_tip);
            range_tip(spin.get(), c.unit);
            QVERIFY2(spin->toolTip() == c.expected, qPrintable(QString(c.name) + ": " + spin->toolTip()));
        }
    }

    void repeated_calls_keep_one_range_line() {
        QDoubleSpinBox spin;
        spin.setDecimals(2);
        spin.setRange(0, 200);
        spin.setSuffix(" m");
        spin.setToolTip("Visina");
        range_tip(&spin);
        spin.setMaximum(150);
        range_tip(&spin);
        QCOMPARE(spin.toolTip(), QStringLiteral("Visina\nDozvoljeno od 0 do 150 m"));

        // Text put into the tooltip by other code is not taken as the base.
        spin.setToolTip("nešto drugo");
        range_tip(&spin, QString("mm"));
        QCOMPARE(spin.toolTip(), QStringLiteral("Visina\nDozvoljeno od 0 do 150 mm"));
    }

    void field_without_tooltip_keeps_an_empty_base() {
        QSpinBox spin;
        spin.setRange(1, 10);
        range_tip(&spin);
        // QVariant(QString()) is not equal to the invalid QVariant of a property that was never
        // set. The stored empty base thus marks the field as already handled, and "kasnije" is not
        // picked up at the second call.
        QCOMPARE(spin.property("tip_base"), QVariant(QString()));
        spin.setToolTip("kasnije");
        range_tip(&spin);
        QCOMPARE(spin.toolTip(), QStringLiteral("Dozvoljeno od 1 do 10"));
    }
};

QTEST_MAIN(TestRangeTip)
#include "test_range_tip.moc"
