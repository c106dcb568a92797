// What the main window shows after each recalculation: the result values in their formats, the status line
// and its colour property, warnings, limits, the sentences on the cavitation-free flow range, the diagram
// (drawn only while its page is visible) and the error state; and what every user action costs in
// recalculations.
#include "gui/main_window.h"

#include "core/curves.h"
#include "core/limits.h"
#include "core/npsh.h"
#include "gui/labels.h"
#include "gui/widgets/npsh_plot.h"
#include "support/map_translator.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using kavitar::core::CalculationInputs;
using kavitar::core::CalculationResult;
namespace labels = kavitar::gui::labels;

namespace {

// Operates a real MainWindow through its widgets and compares its labels, tooltips, properties,
// tables and diagram with values obtained a second way: core::calculate run on the window's own
// collect_inputs(), written out by the helpers below. init() supplies a fresh window for every
// test, and the table-driven tests build another for each case, so no field value carries over. A
// change made in a widget recalculates by itself, while the tests follow apply_inputs() with an
// explicit recalculate(). What an action costs is read as the difference of recalculation_count()
// before and after it.
const QString NBSP = QString(QChar(0x00A0));
// Stands for a value that is missing, as opposed to zero. In the error state the large NPSHa label
// keeps its unit after the dash, while the other result labels show the dash alone.
const QString DASH = QStringLiteral("—");

// The window's number format written out independently: decimal comma, no grouping.
QString plain(double value, int decimals) {
    // QString::number ignores the locale, so 1234.5 with two decimals gives "1234.50" and then
    // "1234,50". A negative number would keep the ASCII hyphen here; values shown with a sign go
    // through signed_plain.
    return QString::number(value, 'f', decimals).replace('.', ',');
}
// A window text as the shared text it was made from reads: the window joins numbers to their units with
// no-break spaces and holds the units with a "/" together with word joiners.
QString shared(const QString &window_text) {
    // The word joiner U+2060 has no width, so it is removed and not replaced by a blank: "m/",
    // joiner, "s" reads "m/s" again.
    return QString(window_text).replace(NBSP, " ").remove(QChar(0x2060));
}
QString with_unit(const QString &number, const char *unit) {
    return number + NBSP + unit;
}
QString signed_plain(double value, int decimals) {
    // Zero counts as positive and gets a plus. The digits come from the absolute value, so -3.456
    // with two decimals gives U+2212 followed by "3,46", without a second sign from the number
    // itself.
    return (value >= 0.0 ? QStringLiteral("+") : QStringLiteral("\u2212")) +
           plain(std::fabs(value), decimals);
}

QDoubleSpinBox *curve_cell(MainWindow &w, int row, int column) {
    // The row has to exist before the call: for a cell without a QDoubleSpinBox the cast gives a
    // null pointer, and the callers use the result directly.
    return qobject_cast<QDoubleSpinBox *>(w.table_curve->cellWidget(row, column));
}

void give_curve(MainWindow &w, kavitar::core::RawCurve curve) {
    // Starting from the window's present inputs changes the curve alone; what the setup has typed
    // before goes back in with it.
    CalculationInputs in = w.collect_inputs();
    in.npsh_r_curve = std::move(curve);
    w.apply_inputs(in);
    w.recalculate();
}

// The event is sent straight to the field, because setFocus() in a window that is not shown would
// deliver none.
void focus(QWidget *field) {
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(field, &in);
}

// Which sentence the status line should hold. This is finer than the status key: "fail" goes with
// both fail and boiling, "unknown" with both outside_curve and enter_npsh_r.
enum class StatusText { ok, fail, boiling, outside_curve, enter_npsh_r };

} // namespace

// Owns one window at a time. Assigning a new one inside a loop builds it first and destroys the
// old one afterwards, so two windows exist for a moment.
class TestResults : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

    // Reads the fields as they stand at the moment of the call, so it has to come after the change
    // under test.
    CalculationResult expected_result() const { return kavitar::core::calculate(window->collect_inputs()); }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Bosnian, QLocale::BosniaAndHerzegowina));
        QStandardPaths::setTestModeEnabled(true);
        // A QSettings object made without arguments finds its store by these two names, so they
        // are set before init() builds the first window.
        QCoreApplication::setOrganizationName("Dravenko");
        QCoreApplication::setApplicationName("Kavitar results test");
    }
    void init() { window = std::make_unique<MainWindow>(); }
    void cleanup() {
        window->setWindowModified(false);
        window.reset();
    }

    // Every result label in its format for the situations a user meets, with the status sentence, the
    // status property, the reserve, the warnings, the limits and the NPSHr field that go with each.
    void display_scenarios() {
        // The flags are independent expectations. A flow outside the curve, for instance, leaves
        // the NPSHr field in the hands of the curve (from_curve) although there is neither a
        // reserve nor limits to show.
        struct Case {
            const char *name;
            std::function<void(MainWindow &)> setup;
            const char *status;
            StatusText text;
            bool reserve;
            bool limits;
            bool from_curve;
            // Keys into the warning texts, in the order in which the lines must appear.
            QStringList warnings;
        };
        const Case cases[] = {
            {"no NPSHr, NPSHa above zero",
             [](MainWindow &) {},
             "unknown",
             StatusText::enter_npsh_r,
             false,
             false,
             false,
             {}},
            {"no NPSHr, boiling liquid",
             [](MainWindow &w) { w.spin_temperature->setValue(95.0); },
             "fail",
             StatusText::boiling,
             false,
             false,
             false,
             {"npsh_negative", "inlet_below_vapour"}},
            {"reserve met, flooded suction",
             [](MainWindow &w) {
                 w.radio_case_b->setChecked(true);
                 w.spin_npsh_r->setValue(2.0);
             },
             "ok",
             StatusText::ok,
             true,
             true,
             false,
             {}},
            {"reserve below the margin",
             [](MainWindow &w) { w.spin_npsh_r->setValue(8.0); },
             "fail",
             StatusText::fail,
             true,
             true,
             false,
             {}},
            {"curve in use",
             [](MainWindow &w) {
                 // The manual 4.0 must give way to the curve: the field is later expected to show
                 // the curve's value at the set flow, read-only.
                 w.spin_npsh_r->setValue(4.0);
                 give_curve(w, {{5.0, 2.0}, {20.0, 3.0}});
             },
             "ok",
             StatusText::ok,
             true,
             true,
             true,
             {}},
            {"flow outside the curve",
             [](MainWindow &w) {
                 // The preset flow, which the case above finds inside a curve from 5 to 20, lies
                 // outside this one, which begins at 20. NPSHr is then unknown, not zero.
                 give_curve(w, {{20.0, 2.0}, {30.0, 3.0}});
             },
             "unknown",
             StatusText::outside_curve,
             false,
             false,
             true,
             {"flow_outside_curve"}},
            {"no flow",
             [](MainWindow &w) {
                 // Zero flow is a valid input and no error: NPSHr is still checked, and the
                 // reserve and the limits are still given.
                 w.spin_flow->setValue(0.0);
                 w.spin_npsh_r->setValue(2.0);
             },
             "ok",
             StatusText::ok,
             true,
             true,
             false,
             {}},
            // NPSHa covers NPSHr and the reserve, but the pressure at the connection lies below the vapour
            // pressure: the status stays, the warning says that the liquid flashes in the suction line.
            {"reserve met, liquid flashing at the inlet",
             [](MainWindow &w) {
                 w.spin_altitude->setValue(0.0);
                 w.spin_h_s->setValue(7.8);
                 // 36 m³/h is 0.01 m³/s, which in a 50 mm pipe makes about 5.1 m/s and a velocity
                 // head near 1.3 m. NPSHa includes that head, so it can cover 0.3 + 0.3 m while
                 // the static pressure alone is already below the vapour pressure.
                 w.spin_flow->setValue(36.0);
                 w.spin_length->setValue(3.0);
                 w.spin_diameter->setValue(50.0);
                 w.spin_npsh_r->setValue(0.3);
                 w.spin_margin->setValue(0.3);
             },
             "ok",
             StatusText::ok,
             true,
             true,
             false,
             {"inlet_below_vapour"}},
            {"several segments",
             [](MainWindow &w) {
                 w.spin_npsh_r->setValue(2.0);
                 // A click selects the segment it adds, so the diameter below goes to the second
                 // segment and the length to the third.
                 w.button_add_segment->click();
                 w.spin_diameter->setValue(65.0);
                 w.button_add_segment->click();
                 w.spin_length->setValue(1.5);
                 // Going back to the first row separates the selected segment from the one at the
                 // pump; label_zeta_total follows the selection.
                 w.table_segments->setCurrentCell(0, 0);
             },
             "ok",
             StatusText::ok,
             true,
             true,
             false,
             {}},
        };
        const labels::LabelTable statuses = labels::statuses();
        const labels::LabelTable warning_texts = labels::warnings();
        const labels::LabelTable regimes = labels::regimes();
        const labels::LabelTable limit_texts = labels::limit_texts();
        for (const Case &c : cases) {
            window = std::make_unique<MainWindow>();
            // Read before the setup runs, as the caption that must still stand there if no curve
            // is in use.
            const QString caption = window->label_npsh_r->text();
            c.setup(*window);
            const CalculationInputs in = window->collect_inputs();
            // Calculated from the inputs the window itself reports. The comparisons below
            // therefore test the wiring and the formats of the labels, not the formulas.
            const CalculationResult r = kavitar::core::calculate(in);
            QVERIFY2(window->last_result().has_value(), c.name);
            QCOMPARE(window->last_result()->npsh_a, r.npsh_a);

            // The decimals are part of what is checked: two for NPSHa, static head and reserve,
            // three for the pressures and the velocity, four for the velocity head and the two
            // shares of the loss, five for the friction factor.
            QCOMPARE(window->label_npsh_value->text(), with_unit(plain(r.npsh_a, 2), "m"));
            QCOMPARE(window->label_p_atm->text(), with_unit(plain(r.p_atm, 3), "kPa"));
            QCOMPARE(window->label_p_surface->text(), with_unit(plain(r.p_surface, 3), "kPa"));
            QCOMPARE(window->label_p_v_value->text(), with_unit(plain(r.p_v, 3), "kPa"));
            QCOMPARE(window->label_pressure_head->text(), with_unit(plain(r.pressure_head, 3), "m"));
            QCOMPARE(window->label_static_head->text(), with_unit(signed_plain(r.static_head, 2), "m"));
            QCOMPARE(window->label_h_loss->text(), with_unit(plain(r.h_loss, 3), "m"));
            QCOMPARE(window->label_p_inlet->text(), with_unit(plain(r.p_inlet, 3), "kPa"));
            // The word joiner after the slash keeps a line from breaking inside the unit.
            QCOMPARE(window->label_velocity->text(), with_unit(plain(r.velocity, 3), "m/\u2060s"));
            QCOMPARE(window->label_velocity_head->text(), with_unit(plain(r.velocity_head, 4), "m"));
            QCOMPARE(window->label_reynolds->text(), kavitar::gui::reynolds_text(r.reynolds));
            QCOMPARE(window->label_regime->text(), regimes.at(r.regime));
            // Without flow there is no friction factor, and a dash says so where "0,00000" would
            // look like a result.
            QCOMPARE(window->label_lambda->text(), r.regime == "none" ? DASH : plain(r.friction_factor, 5));
            QCOMPARE(window->label_h_friction->text(), with_unit(plain(r.h_friction, 4), "m"));
            QCOMPARE(window->label_h_local->text(), with_unit(plain(r.h_local, 4), "m"));
            // This sum belongs to the selected segment, whereas velocity, Reynolds number, regime
            // and friction factor describe the pump connection.
            QCOMPARE(window->label_zeta_total->text(),
                     plain(r.segments[std::size_t(window->segment_index())].zeta_sum, 2));
            // The optional is read only where the case expects a reserve; without a known NPSHr
            // there is none.
            QCOMPARE(window->label_reserve->text(),
                     c.reserve ? with_unit(signed_plain(*r.reserve, 2), "m") : DASH);

            // The values at the pump connection say so when there is more than one segment.
            const QString inlet_tip = window->label_velocity->toolTip();
            // A single segment needs no hint about the place the values belong to, so the tooltip
            // is empty. With more segments the five labels share one text.
            QCOMPARE(inlet_tip.isEmpty(), in.segments.size() == 1);
            for (QLabel *label : {window->label_velocity_head, window->label_reynolds, window->label_regime,
                                  window->label_lambda})
                QCOMPARE(label->toolTip(), inlet_tip);

            // Ties the case to the calculation: inputs that no longer lead to the intended status
            // fail here, even if window and calculation still agree with each other.
            QCOMPARE(r.status, std::string(c.status));
            for (QLabel *label : {window->label_npsh_value, window->label_status})
                QCOMPARE(label->property("status").toString(), QString(c.status));
            QString status_text;
            // The key alone does not settle the sentence, so the case names it. For a flow outside
            // the curve the status line repeats the text of the warning.
            switch (c.text) {
            case StatusText::ok:
                status_text = statuses.at("ok");
                break;
            case StatusText::fail:
                status_text = statuses.at("fail");
                break;
            case StatusText::boiling:
                status_text = statuses.at("boiling");
                break;
            case StatusText::outside_curve:
                status_text = warning_texts.at("flow_outside_curve");
                break;
            case StatusText::enter_npsh_r:
                status_text = QString::fromUtf8(
                    "Unesite NPSH<sub>r</sub> pumpe (kataloški podatak) za provjeru kavitacije.");
                break;
            }
            QCOMPARE(shared(window->label_status->text()), status_text);

            QStringList warning_lines;
            // One line for each key. With no keys the joined text is empty, and the label must
            // then be hidden as well.
            for (const QString &key : c.warnings)
                warning_lines << QString::fromUtf8("⚠ ") + warning_texts.at(key.toStdString());
            QCOMPARE(shared(window->label_warnings->text()), warning_lines.join("<br>"));
            // isHidden() asks for the label's own state. isVisible() would be false for all of
            // them here, since the window is not shown.
            QCOMPARE(window->label_warnings->isHidden(), c.warnings.isEmpty());

            // NPSHr field: the curve's value, read-only and captioned as such, or the manual value.
            QCOMPARE(window->spin_npsh_r->isReadOnly(), c.from_curve);
            if (c.from_curve) {
                QCOMPARE(window->label_npsh_r->text(), QString("NPSH<sub>r</sub> sa krive pumpe"));
                // The field holds two decimals while the curve's value has more: 2.456 becomes
                // 245.6, rounds to 246 and is expected as 2.46.
                QCOMPARE(window->spin_npsh_r->value(), std::round(r.npsh_r * 100.0) / 100.0);
            } else {
                QCOMPARE(window->label_npsh_r->text(), caption);
                // Without a curve the field and the remembered manual value must agree.
                QCOMPARE(window->spin_npsh_r->value(), window->manual_npsh_r());
            }

            // Limits: captions by the case, values of the limit rows in order, or dashes and a request.
            QCOMPARE(window->caption_limit_h_s->text(),
                     limit_texts.at(in.case_ == "B" ? "lim.h_s_min" : "lim.h_s_max"));
            QCOMPARE(window->caption_limit_t->text(), limit_texts.at("lim.t_max"));
            QCOMPARE(window->caption_limit_p_e->text(), limit_texts.at("lim.p_e_min"));
            // The labels are matched with the rows of describe() by index, so they have to stand
            // in the same order.
            const QLabel *limit_values[] = {window->label_limit_h_s, window->label_limit_t,
                                            window->label_limit_p_e};
            if (c.limits) {
                const auto lim = kavitar::core::limits(in);
                const auto rows =
                    kavitar::core::limit_texts::describe(lim, limit_texts.text_table(), window->formatter());
                // A failed QCOMPARE leaves the test function, so the loop below cannot index past
                // the end of the rows.
                QCOMPARE(rows.size(), std::size_t(3));
                // The shared texts, with a no-break space that keeps each number on the line of its unit.
                for (std::size_t i = 0; i < 3; ++i)
                    QCOMPARE(shared(limit_values[i]->text()), QString::fromStdString(rows[i].value));
                // The limits hold for NPSHr plus the demanded reserve, and the note must name that
                // sum: in the flashing case 0.3 + 0.3 appears as "0,60" with its unit.
                QVERIFY(
                    window->label_limits_note->text().contains(plain(r.npsh_r + r.margin, 2) + NBSP + "m"));
            } else {
                for (const QLabel *label : limit_values)
                    QCOMPARE(label->text(), DASH);
                QCOMPARE(window->label_limits_note->text(),
                         QString::fromUtf8("Unesite NPSH<sub>r</sub> pumpe za granične vrijednosti."));
            }

            // The range sentences stand under the results and under the diagram alike.
            QStringList sentences;
            // Built from the same inputs as the window's own sentences. The fixed unit fits
            // because no case of this table touches the flow unit.
            for (const std::string &s : kavitar::core::curves::describe(kavitar::core::npsh_curves(in),
                                                                        labels::curve_texts().text_table(),
                                                                        window->formatter(), "m³/h"))
                sentences << QString::fromStdString(s);
            QCOMPARE(shared(window->label_curve_result->text()), sentences.join("<br>"));
            // Compared without shared(), so the two labels must also agree in their no-break
            // spaces and word joiners.
            QCOMPARE(window->label_diagram_note->text(), window->label_curve_result->text());
            QVERIFY(window->statusbar->currentMessage().isEmpty());
        }
    }

    void no_flow_has_no_friction_factor() {
        window->spin_flow->setValue(0.0);
        QCOMPARE(window->label_regime->text(), QString("nema protoka"));
        QCOMPARE(window->label_lambda->text(), DASH);
        // The segment table follows the same rule as the labels: the friction factor is missing,
        // while the velocity is a real value and reads "0,000".
        QCOMPARE(window->table_segments->item(0, kavitar::gui::SEG_COL_LAMBDA)->text(), DASH);
        QCOMPARE(window->table_segments->item(0, kavitar::gui::SEG_COL_VELOCITY)->text(), QString("0,000"));
    }

    void reynolds_number_is_grouped() {
        window->spin_flow->setValue(100.0); // turbulent, six digits
        const double re = expected_result().reynolds;
        QVERIFY(re > 100000.0);
        const QString text = window->label_reynolds->text();
        const QString digits = QString::number(std::nearbyint(re), 'f', 0);
        // One separator is enough for four to six digits: 123456 is split into "123" and "456".
        // From a million on, this expected text would lack the second one.
        QCOMPARE(text, digits.left(digits.size() - 3) + NBSP + digits.right(3));
        QCOMPARE(window->table_segments->item(0, kavitar::gui::SEG_COL_RE)->text(), text);
    }

    // A number the calculation could not give shows as missing in every place the window writes numbers.
    void non_finite_values_show_a_dash() {
        const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()};
        for (const double v : values) {
            QCOMPARE(window->num(v, 2), DASH);
            // The sign has to go as well: negative infinity gives the bare dash, not a minus in
            // front of it.
            QCOMPARE(window->signed_num(v, 2), DASH);
            QCOMPARE(QString::fromStdString(window->formatter()(v, 3)), DASH);
            QCOMPARE(kavitar::gui::reynolds_text(v), DASH);
        }
        // A flow the pipe cannot carry overflows the calculation: no result, the error state with its
        // message. (The form's flow field stops far below; here it is opened up to the largest number.)
        window->spin_flow->setMaximum(std::numeric_limits<double>::max());
        CalculationInputs in = window->collect_inputs();
        // The number itself is still finite, as the largest double is about 1.8e308, but squaring
        // a velocity of this size gives infinity. The error thus comes from the result and not
        // from the input.
        in.flow = 1e308;
        in.flow_unit = "m3/s";
        in.npsh_r = 2.0;
        window->apply_inputs(in);
        window->recalculate();
        QVERIFY(!window->last_result().has_value());
        QCOMPARE(window->label_reynolds->text(), DASH);
        QCOMPARE(window->label_npsh_value->text(), DASH + NBSP + "m");
        QCOMPARE(window->label_status->text(), QString::fromUtf8("✖ Neispravan unos: ") +
                                                   labels::error_templates().at("result_not_finite"));
        QCOMPARE(window->label_status->property("status").toString(), QString("fail"));
        // Finds the labels by the start of their object names, so one added later is covered
        // without being listed. A caption that merely contains "inf" or "nan" inside a word would
        // fail too.
        for (const QLabel *label : window->findChildren<QLabel *>(QRegularExpression("^label_"))) {
            const QString text = label->text().toLower();
            QVERIFY2(!text.contains("inf") && !text.contains("nan"),
                     qPrintable(label->objectName() + ": " + text));
        }
    }

    void error_state() {
        window->spin_npsh_r->setValue(2.0);
        // The second segment gives the pump labels a tooltip and the table a second row, so the
        // checks below have something that the error could wrongly clear.
        window->button_add_segment->click();
        const QString caption_h_s = window->caption_limit_h_s->text();
        const QString inlet_tip = window->label_velocity->toolTip();
        QVERIFY(!inlet_tip.isEmpty());
        // Equality is already an error, so copying the diameter is enough to reach the error state
        // whatever the preset is.
        window->spin_roughness->setValue(window->spin_diameter->value()); // roughness not below the diameter

        const QString message = labels::error_templates().at("roughness_ge_diameter");
        QCOMPARE(window->label_npsh_value->text(), DASH + NBSP + "m");
        for (QLabel *label :
             {window->label_p_atm, window->label_p_surface, window->label_p_v_value,
              window->label_pressure_head, window->label_static_head, window->label_h_loss,
              window->label_p_inlet, window->label_velocity, window->label_velocity_head,
              window->label_reynolds, window->label_regime, window->label_lambda, window->label_h_friction,
              window->label_h_local, window->label_reserve, window->label_zeta_total, window->label_limit_h_s,
              window->label_limit_t, window->label_limit_p_e})
            QCOMPARE(label->text(), DASH);
        QVERIFY(window->label_limits_note->text().isEmpty());
        QVERIFY(window->label_curve_result->text().isEmpty());
        QVERIFY(window->label_diagram_note->text().isEmpty());
        QCOMPARE(window->label_status->text(), QString::fromUtf8("✖ Neispravan unos: ") + message);
        for (QLabel *label : {window->label_npsh_value, window->label_status})
            QCOMPARE(label->property("status").toString(), QString("fail"));
        QVERIFY(window->label_warnings->isHidden());
        // The status bar carries the bare message, without the prefix that the status line puts in
        // front.
        QCOMPARE(window->statusbar->currentMessage(), message);
        QVERIFY(!window->last_result().has_value());
        // The stored result and curves are emptied too, so that nothing can go on using values
        // from before the error.
        QVERIFY(!window->last_curves().has_value());
        // The segments keep their inputs, without results.
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(window->table_segments->item(row, kavitar::gui::SEG_COL_LENGTH)->text(),
                     QString("10,00"));
            // Runs over the calculated columns, which works only as long as they lie side by side
            // from SEG_COL_ZETA to SEG_COL_LOSS.
            for (int column = kavitar::gui::SEG_COL_ZETA; column <= kavitar::gui::SEG_COL_LOSS; ++column)
                QCOMPARE(window->table_segments->item(row, column)->text(), DASH);
        }
        // What the error leaves alone.
        QCOMPARE(window->caption_limit_h_s->text(), caption_h_s);
        QCOMPARE(window->label_velocity->toolTip(), inlet_tip);
        QCOMPARE(window->spin_npsh_r->value(), 2.0);

        // A correction brings everything back and clears the message.
        window->spin_roughness->setValue(0.05);
        QVERIFY(window->last_result().has_value());
        QVERIFY(window->statusbar->currentMessage().isEmpty());
        // "ok" and not "unknown", because the NPSHr of 2.0 entered at the start has survived the
        // error.
        QCOMPARE(window->label_npsh_value->property("status").toString(), QString("ok"));
        QVERIFY(window->label_warnings->isHidden());
    }

    // The window's texts and the error message are taken in the language installed when they are shown.
    void texts_in_the_interface_language() {
        // init() has built the window before this translator exists, so only texts fetched at the
        // moment of display can come out in English. The sources have to match letter for letter,
        // placeholders and dashes included, or the lookup finds nothing.
        const MapTranslator english({
            {{"MainWindow", QString::fromUtf8("✖ Neispravan unos: {0}")},
             QString::fromUtf8("✖ Invalid input: {0}")},
            {{"Errors", QString::fromUtf8("Hrapavost cijevi mora biti manja od prečnika.")},
             "Pipe roughness must be smaller than the diameter."},
            {{"MainWindow", QString::fromUtf8("Dijagram nije moguć — ispravite ulazne podatke.")},
             QString::fromUtf8("No diagram — correct the inputs.")},
            {{"MainWindow", QString::fromUtf8("Dionica {0} od {1} — uz pumpu")},
             QString::fromUtf8("Segment {0} of {1} — at the pump")},
            {{"MainWindow", QString::fromUtf8("Posljednja dionica — priključak pumpe")},
             QString::fromUtf8("Last segment — pump connection")},
        });
        window->button_add_segment->click();
        QCOMPARE(window->label_segment_selected->text(), QString::fromUtf8("Segment 2 of 2 — at the pump"));
        QCOMPARE(window->table_segments->item(1, 0)->toolTip(),
                 QString::fromUtf8("Last segment — pump connection"));
        window->spin_roughness->setValue(window->spin_diameter->value());
        // Two contexts meet in this line: the frame comes from "MainWindow", and its {0} is filled
        // with the message translated under "Errors".
        QCOMPARE(window->label_status->text(),
                 QString::fromUtf8("✖ Invalid input: Pipe roughness must be smaller than the diameter."));
        QCOMPARE(window->statusbar->currentMessage(),
                 QString("Pipe roughness must be smaller than the diameter."));
        QCOMPARE(window->plot_npsh->message(), QString::fromUtf8("No diagram — correct the inputs."));
    }

    // Names read from a file reach the status line as text, never as markup; the status bar shows them plain.
    void error_parameters_are_not_markup() {
        CalculationInputs in = window->collect_inputs();
        // A fitting name that the calculation does not know makes it fail with a message quoting
        // that name, which brings the file's text into the status line.
        in.segments[0].fittings = {{"<b>ventil</b> & co", 1.0}};
        window->apply_inputs(in);
        window->recalculate();
        QVERIFY(!window->last_result().has_value());
        const QString status = window->label_status->text();
        // The ampersand must be escaped along with the angle brackets; otherwise a name that
        // contains "&lt;" itself would be shown as "<".
        QVERIFY2(status.contains("&lt;b&gt;ventil&lt;/b&gt; &amp; co"), qPrintable(status));
        QVERIFY(!status.contains("<b>"));
        // Escaping here would put "&lt;" before the user's eyes, as the status bar does not
        // interpret markup.
        QVERIFY(window->statusbar->currentMessage().contains("<b>ventil</b> & co"));
    }

    void warnings_follow_the_result() {
        window->spin_temperature->setValue(95.0);
        // isVisibleTo() tells whether the label would be seen if the window were shown, which it
        // is not in this test.
        QVERIFY(window->label_warnings->isVisibleTo(window.get()));
        window->spin_temperature->setValue(20.0);
        QVERIFY(window->label_warnings->isHidden());
        QVERIFY(window->label_warnings->text().isEmpty());
    }

    // The diagram is drawn only on its visible page; a hidden page is drawn once when it is shown.
    void diagram_only_when_visible() {
        QCOMPARE(window->tabWidget_view->currentWidget(), window->tab_diagram);
        QVERIFY(!window->diagram_dirty());
        // One plot area means a drawn diagram; none means that a message stands in its place.
        QCOMPARE(window->plot_npsh->plot_area_count(), 1);

        window->tabWidget_view->setCurrentWidget(window->tab_scheme);
        window->spin_flow->setValue(20.0);
        // The flag records a drawing that is owed. The second change below leaves it set, and the
        // error is not drawn on the hidden page either.
        QVERIFY(window->diagram_dirty());
        window->spin_roughness->setValue(window->spin_diameter->value());
        QVERIFY(window->diagram_dirty());
        QCOMPARE(window->plot_npsh->plot_area_count(), 1); // the old drawing, unseen

        // Showing the page settles what is owed from the latest state only: the diagram for flow
        // 20 is skipped and the message for the invalid roughness appears.
        window->tabWidget_view->setCurrentWidget(window->tab_diagram);
        QVERIFY(!window->diagram_dirty());
        QCOMPARE(window->plot_npsh->plot_area_count(), 0);
        QCOMPARE(window->plot_npsh->message(),
                 QString::fromUtf8("Dijagram nije moguć — ispravite ulazne podatke."));

        // Visible: every change draws at once.
        window->spin_roughness->setValue(0.05);
        QVERIFY(!window->diagram_dirty());
        QCOMPARE(window->plot_npsh->plot_area_count(), 1);
        window->spin_roughness->setValue(window->spin_diameter->value());
        QCOMPARE(window->plot_npsh->plot_area_count(), 0);
        window->spin_roughness->setValue(0.05);

        // Switching pages without a change draws nothing.
        window->plot_npsh->show_message("unchanged");
        const int recalculations = window->recalculation_count();
        window->tabWidget_view->setCurrentWidget(window->tab_scheme);
        window->tabWidget_view->setCurrentWidget(window->tab_diagram);
        QCOMPARE(window->plot_npsh->message(), QString("unchanged"));
        QCOMPARE(window->recalculation_count(), recalculations);
    }

    // The first calculation draws at once when the form opens on the diagram page.
    void first_calculation_draws_the_visible_diagram() {
        // Nothing but init() has run so far, so these curves come from the calculation made while
        // the window was being built.
        QVERIFY(window->last_curves().has_value());
        QCOMPARE(window->plot_npsh->plot_area_count(), 1);
        QVERIFY(!window->diagram_dirty());
    }

    void computed_properties_written_back() {
        window->spin_temperature->setValue(60.0);
        const CalculationResult r = expected_result();
        // The field can hold only its own number of decimals, so the calculated density is rounded
        // in the same way: with one decimal 983.17 is expected as 983.2.
        QCOMPARE(window->spin_rho->value(), std::round(r.rho * std::pow(10.0, window->spin_rho->decimals())) /
                                                std::pow(10.0, window->spin_rho->decimals()));
        // For the custom liquid the density is an input. The typed 900 must reach the calculation
        // and must not be overwritten by a calculated value.
        window->combo_fluid->setCurrentIndex(window->combo_fluid->findData("custom"));
        window->spin_rho->setValue(900.0);
        QCOMPARE(window->spin_rho->value(), 900.0);
        QCOMPARE(window->last_result()->rho, 900.0);
    }

    // Every user action costs exactly one recalculation and marks the project modified; selecting a
    // segment, a curve cell or a view page costs none and marks nothing.
    void each_user_action_recalculates_once() {
        using Action = std::function<void(MainWindow &)>;
        // Takes a pointer to member because the windows do not exist yet when the table is filled.
        // The field must be below its maximum, since a setValue() that changes nothing sends no
        // signal.
        const auto step = [](kavitar::gui::DoubleField *MainWindow::*spin) -> Action {
            return
                [spin](MainWindow &w) { (w.*spin)->setValue((w.*spin)->value() + (w.*spin)->singleStep()); };
        };
        const auto nothing = [](MainWindow &) {};
        // Two points give the actions a row 1 to edit and leave one point standing after a
        // removal.
        const auto two_points = [](MainWindow &w) {
            w.button_add_point->click();
            w.button_add_point->click();
        };
        const auto two_segments = [](MainWindow &w) { w.button_add_segment->click(); };
        struct Case {
            const char *name;
            Action setup;
            Action action;
            int recalculations;
        };
        // Setup and action are kept apart so that preparations cost nothing in the count: the tank
        // pressure is stepped only after case C has been chosen, and a segment is removed only
        // after one was added.
        const Case cases[] = {
            {"altitude", nothing, step(&MainWindow::spin_altitude), 1},
            {"static height", nothing, step(&MainWindow::spin_h_s), 1},
            {"tank pressure", [](MainWindow &w) { w.radio_case_c->setChecked(true); },
             step(&MainWindow::spin_p_e), 1},
            {"flow", nothing, step(&MainWindow::spin_flow), 1},
            {"temperature", nothing, step(&MainWindow::spin_temperature), 1},
            {"salinity", nothing, step(&MainWindow::spin_salinity), 1},
            {"density", nothing, step(&MainWindow::spin_rho), 1},
            {"viscosity", nothing, step(&MainWindow::spin_nu), 1},
            {"vapour pressure", nothing, step(&MainWindow::spin_p_v), 1},
            {"NPSHr", nothing, step(&MainWindow::spin_npsh_r), 1},
            {"margin", nothing, step(&MainWindow::spin_margin), 1},
            {"case", nothing, [](MainWindow &w) { w.radio_case_d->click(); }, 1},
            {"flow unit", nothing, [](MainWindow &w) { w.combo_flow_unit->setCurrentIndex(1); }, 1},
            {"liquid", nothing, [](MainWindow &w) { w.combo_fluid->setCurrentIndex(2); }, 1},
            {"add point", nothing, [](MainWindow &w) { w.button_add_point->click(); }, 1},
            {"curve cell", two_points, [](MainWindow &w) { curve_cell(w, 1, 1)->setValue(3.0); }, 1},
            {"remove point", two_points, [](MainWindow &w) { w.button_remove_point->click(); }, 1},
            {"segment length", nothing, step(&MainWindow::spin_length), 1},
            {"segment diameter", nothing, step(&MainWindow::spin_diameter), 1},
            {"segment roughness", nothing, step(&MainWindow::spin_roughness), 1},
            {"additional coefficient", nothing, step(&MainWindow::spin_zeta_extra), 1},
            {"fitting count", nothing,
             [](MainWindow &w) { qobject_cast<QSpinBox *>(w.table_fittings->cellWidget(4, 2))->setValue(2); },
             1},
            {"add segment", nothing, [](MainWindow &w) { w.button_add_segment->click(); }, 1},
            {"remove segment", two_segments, [](MainWindow &w) { w.button_remove_segment->click(); }, 1},
            {"select segment", two_segments, [](MainWindow &w) { w.table_segments->setCurrentCell(0, 2); },
             0},
            {"other cell of the segment", two_segments,
             [](MainWindow &w) { w.table_segments->setCurrentCell(1, 4); }, 0},
            {"curve cell focus", two_points, [](MainWindow &w) { focus(curve_cell(w, 0, 1)); }, 0},
            {"view pages", nothing,
             [](MainWindow &w) {
                 w.tabWidget_view->setCurrentWidget(w.tab_scheme);
                 w.tabWidget_view->setCurrentWidget(w.tab_diagram);
             },
             0},
        };
        for (const Case &c : cases) {
            window = std::make_unique<MainWindow>();
            c.setup(*window);
            // The setup may have marked the project as modified. Clearing the flag here makes its
            // later state the work of the action alone.
            window->setWindowModified(false);
            const int before = window->recalculation_count();
            c.action(*window);
            QVERIFY2(window->recalculation_count() - before == c.recalculations, c.name);
            // Both effects go together: an action that costs no recalculation must leave the
            // project unmodified too.
            QVERIFY2(window->isWindowModified() == (c.recalculations > 0), c.name);
        }
    }

    // Typing: a form field and a curve cell recalculate with every keystroke that changes their value, so
    // the results always belong to what the fields show. Enter confirms the value once more (Qt sends it
    // again).
    void typing() {
        window->show();
        // Keyboard focus needs a window that is really on the screen, so typing waits until it is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->spin_margin->setFocus();
        // With the old text selected, the first key replaces it; otherwise "2,5" would be inserted
        // into the preset value.
        window->spin_margin->selectAll();
        int before = window->recalculation_count();
        QTest::keyClicks(window->spin_margin, "2,5");
        QCOMPARE(window->recalculation_count(), before + 2); // "2" and "2,5"; the comma changes nothing
        QCOMPARE(window->last_result()->margin, 2.5);
        QTest::keyClick(window->spin_margin, Qt::Key_Return);
        QCOMPARE(window->recalculation_count(), before + 3);
        QCOMPARE(window->last_result()->margin, 2.5);

        window->button_add_point->click();
        // Fetched only after the click, because the row and its cell do not exist before it.
        QDoubleSpinBox *cell = curve_cell(*window, 0, 1);
        cell->setFocus();
        cell->selectAll();
        before = window->recalculation_count();
        QTest::keyClicks(cell, "2,5");
        // Column 1 of the table is the second member of the point, and the value must be there
        // before Enter is pressed.
        QCOMPARE(window->curve().front().second, 2.5);
        QCOMPARE(window->recalculation_count(), before + 2); // "2" and "2,5"; the comma changes nothing
    }
};

QTEST_MAIN(TestResults)
#include "test_results.moc"
