// The state a number field keeps on its own: the exact value written into it, and typed text that counts
// only once committed.
#include "gui/widgets/number_field.h"

#include <QLineEdit>
#include <QLocale>
#include <QWidget>
#include <QtTest>

#include <cmath>
#include <limits>

using kavitar::gui::DoubleField;
using kavitar::gui::IntField;

namespace {

// A field inside a shown window, as the window's fields are, with the reports of its watch counted.
struct Watched {
    QWidget window;
    DoubleField *field = new DoubleField(&window);
    int changed = 0, edited = 0, finished = 0;

    explicit Watched(double written) {
        field->setKeyboardTracking(false); // a value only from the commit, as the window reads typed text
        field->setDecimals(2);
        field->setRange(0.0, 100.0);
        field->set_exact_value(written);
        field->watch({[this] { ++changed; }, [this] { ++edited; }, [this] { ++finished; }});
        window.show();
        field->setFocus();
    }
    void type(const QString &text) {
        field->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(field, text);
    }
};

} // namespace

class TestNumberField : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Bosnian, QLocale::BosniaAndHerzegovina)); }

    // A written value is given back exactly while the field shows what it showed of it; a step that changes
    // the field's value ends that.
    void written_value_is_kept_until_the_field_changes() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        struct Case {
            const char *name;
            bool integer;
            double written;
            QString shown;
            int step;
            double after_step;
        };
        const Case cases[] = {
            {"more decimals than shown", false, 2.345678, "2,35", 1, 3.35},
            {"beyond the range", false, 250.0, "100,00", -1, 99.0},
            {"beyond the range, a step that changes nothing", false, 250.0, "100,00", 1, 250.0},
            {"not finite: the minimum shown", false, nan, "0,00", 1, 1.0},
            {"whole-number field rounds", true, 2.6, "3", 1, 4.0},
            {"whole-number field bounds", true, -4.0, "0", 1, 1.0},
        };
        const auto check = [](auto &field, const Case &c) {
            field.setRange(0, 100);
            field.set_exact_value(c.written);
            QVERIFY2(field.text() == c.shown, c.name);
            const double read = field.exact_value();
            QVERIFY2(std::isnan(c.written) ? std::isnan(read) : read == c.written, c.name);
            field.stepBy(c.step);
            QVERIFY2(field.exact_value() == c.after_step, c.name);
        };
        for (const Case &c : cases) {
            if (c.integer) {
                IntField field;
                field.watch({[] {}, [] {}, [] {}});
                check(field, c);
            } else {
                DoubleField field;
                field.setDecimals(2);
                field.watch({[] {}, [] {}, [] {}});
                check(field, c);
            }
        }
    }

    // Typing the shown text of a written value makes that text the field's value, once committed; until then
    // the window's writes leave the typed text alone.
    void typed_text_counts_once_committed() {
        Watched w(2.345678);
        w.type(QStringLiteral("2.35"));
        QCOMPARE(w.edited, 4);
        QCOMPARE(w.field->exact_value(), 2.345678); // nothing committed yet
        w.field->show_exact_value(7.0);
        w.field->show_computed_value(8.0);
        QCOMPARE(w.field->text(), QStringLiteral("2,35"));
        QCOMPARE(w.changed, 0);

        kavitar::gui::commit_typing(&w.window);
        QCOMPARE(w.changed, 1);
        QCOMPARE(w.finished, 1);
        QCOMPARE(w.field->exact_value(), 2.35);
        kavitar::gui::commit_typing(&w.window); // nothing typed since
        QCOMPARE(w.finished, 1);
        w.field->show_exact_value(7.0);
        QCOMPARE(w.field->text(), QStringLiteral("7,00"));
    }

    // A typed number outside the range stands as typed, and its commit gives the nearer bound.
    void typed_number_outside_the_range_takes_the_bound() {
        Watched w(5.0);
        w.type(QStringLiteral("250"));
        QCOMPARE(w.field->text(), QStringLiteral("250"));
        w.field->commit_typing();
        QCOMPARE(w.field->exact_value(), 100.0);
        QCOMPARE(w.changed, 1);
        QCOMPARE(w.finished, 1);
    }
};

QTEST_MAIN(TestNumberField)
#include "test_number_field.moc"
