// What the user types is what the window keeps: a typed value counts before it is confirmed, for every action
// that takes the window's inputs; the wheel changes no field the user is not in; a committed value is taken
// even where the field showed it in place of a loaded value it cannot show.
#include "gui/main_window.h"

#include "core/project.h"
#include "gui/wheel_guard.h"
#include "support/run_command.h"
#include "support/spin_number.h"
#include "support/window_script.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest>

#include "gui/project_dialog.h"

#include <cstdlib>
#include <functional>
#include <memory>

namespace core = kavitar::core;

namespace {

enum class Action { save, save_as, pdf, close, new_project, open, recent };

core::ProjectDocument read_project(const QString &path) {
    return core::load_project(path.toStdString());
}

// One wheel notch as the window system delivers it: to the window at the point under the mouse, marked as
// coming from outside the program, so that Qt finds the widget there and applies its focus policy.
void wheel_over(QWidget *field, int notches = 1) {
    QWidget *top = field->window();
    const QPoint local = field->mapTo(top, field->rect().center());
    const QPoint global = field->mapToGlobal(field->rect().center());
    QWheelEvent event(QPointF(local), QPointF(global), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Straight to notify(): sendEvent() would mark the event as the program's own.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(top->windowHandle(), &event);
}

} // namespace

class TestTypedInput : public WindowTest {
    Q_OBJECT

    // Types into a field over its whole text, without Enter.
    static void type_into(QAbstractSpinBox *spin, const QString &text) {
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, text);
    }

    int questions() const {
        int n = 0;
        for (const auto &box : script.boxes)
            n += box.icon == QMessageBox::Question;
        return n;
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Bosnian, QLocale::BosniaAndHerzegowina));
        use_test_settings("Kavitar typed input test");
        kavitar::gui::install_wheel_guard(qApp);
    }
    void init() { fresh_window(); }
    void cleanup() { close_window(); }

    // The form keeps Qt's default: a field's value follows every keystroke.
    void form_fields_track_the_keyboard() {
        for (QAbstractSpinBox *spin : window->findChildren<QAbstractSpinBox *>())
            QVERIFY2(spin->keyboardTracking(), qPrintable(spin->objectName()));
    }

    // A value typed without Enter is what Save, Save as, the PDF export and the question about unsaved
    // changes (before closing, New, Open and a recent file) take, whatever the field's keyboard tracking.
    void typed_value_counts_without_enter_data() {
        QTest::addColumn<int>("action_code");
        QTest::addColumn<bool>("tracking");
        const std::pair<const char *, Action> actions[] = {
            {"save", Action::save},    {"save as", Action::save_as}, {"pdf", Action::pdf},
            {"close", Action::close},  {"new", Action::new_project}, {"open", Action::open},
            {"recent", Action::recent}};
        for (const auto &[name, action] : actions)
            for (const bool tracking : {true, false})
                QTest::addRow("%s, tracking %s", name, tracking ? "on" : "off") << int(action) << tracking;
    }
    void typed_value_counts_without_enter() {
        QFETCH(int, action_code);
        QFETCH(bool, tracking);
        const auto action = Action(action_code);
        const QString own = file("vlastiti.npsh");
        const QString other = file("drugi.npsh");
        write_project_file(own, 45.0);
        write_project_file(other, 20.0);
        window->open_file(other);
        window->open_file(own); // the recent list: own, other
        show_active();
        window->spin_flow->setKeyboardTracking(tracking);

        type_into(window->spin_flow, "33,7");
        QCOMPARE(window->spin_flow->text(), QString("33,7"));

        QString written = own;
        switch (action) {
        case Action::save:
            window->action_save->trigger();
            break;
        case Action::save_as:
            written = file("novi.npsh");
            script.files << written;
            window->action_save_as->trigger();
            break;
        case Action::pdf: {
            script.files << file("izvjestaj.pdf");
            window->action_pdf->trigger();
            QVERIFY2(script.boxes.isEmpty(), qPrintable(script.texts().join("; ")));
            const std::string text = run("pdftotext '" + file("izvjestaj.pdf").toStdString() + "' - 2>&1");
            QVERIFY2(text.find("33,7") != std::string::npos, text.c_str());
            QVERIFY2(text.find("45,0") == std::string::npos, text.c_str());
            QCOMPARE(read_project(own).inputs.flow, 45.0);
            return;
        }
        case Action::close:
            script.answers << QMessageBox::Save;
            QVERIFY(window->close());
            break;
        case Action::new_project:
            script.answers << QMessageBox::Save;
            window->action_new->trigger();
            break;
        case Action::open:
            script.answers << QMessageBox::Save;
            script.files << other;
            window->action_open->trigger();
            break;
        case Action::recent:
            script.answers << QMessageBox::Save;
            window->menu_recent->actions().at(1)->trigger();
            break;
        }
        QCOMPARE(script.unexpected, 0);
        QCOMPARE(read_project(written).inputs.flow, 33.7);
        const bool asks = action != Action::save && action != Action::save_as;
        QCOMPARE(questions(), asks ? 1 : 0);
        if (action == Action::save || action == Action::save_as) {
            QVERIFY(!window->isWindowModified());
            QCOMPARE(window->spin_flow->value(), 33.7);
        }
    }

    // Text the field cannot take (here nothing at all) goes back to the value, so the field again shows
    // what is saved.
    void untakeable_text_shows_the_saved_value() {
        const QString own = file("vlastiti.npsh");
        write_project_file(own, 45.0);
        window->open_file(own);
        show_active();
        type_into(window->spin_flow, "");
        QTest::keyClick(window->spin_flow, Qt::Key_Backspace);
        window->action_save->trigger();
        QCOMPARE(read_project(own).inputs.flow, 45.0);
        QCOMPARE(window->spin_flow->value(), 45.0);
        QCOMPARE(window->spin_flow->text(), QString("45,000"));
    }

    // Every spin box and combo box of the window, its editors and the project-data dialog takes the focus
    // from a click or the keyboard, never from the wheel. A field that only shows a computed value takes it
    // from a click alone.
    void no_field_takes_the_focus_from_the_wheel() {
        window->button_add_point->click();
        window->button_add_segment->click();
        QList<QWidget *> fields;
        for (QAbstractSpinBox *w : window->findChildren<QAbstractSpinBox *>())
            fields << w;
        for (QComboBox *w : window->findChildren<QComboBox *>())
            fields << w;
        QVERIFY(fields.contains(window->table_fittings->cellWidget(0, 2)));
        QVERIFY(fields.contains(window->table_curve->cellWidget(0, 1)));
        QVERIFY(fields.contains(window->combo_fluid));
        for (QWidget *w : fields) {
            const auto *spin = qobject_cast<QAbstractSpinBox *>(w);
            const Qt::FocusPolicy expected = spin && spin->isReadOnly() ? Qt::ClickFocus : Qt::StrongFocus;
            QVERIFY2(w->focusPolicy() == expected, qPrintable(w->objectName()));
        }

        ProjectDialog dialog(core::default_meta(), window.get());
        auto *date = dialog.findChild<QDateEdit *>();
        QVERIFY(date);
        QCOMPARE(date->focusPolicy(), Qt::StrongFocus);
    }

    // After a click elsewhere in the active window, one wheel notch over a field changes nothing: not the
    // site altitude, a fitting count, the liquid, the flow unit nor a curve cell. A field the user is in
    // takes the wheel.
    void wheel_over_an_unfocused_field_changes_nothing() {
        window->button_add_point->click();
        window->setWindowModified(false);
        show_active();
        QWidget *fitting = window->table_fittings->cellWidget(0, 2);
        QWidget *cell = window->table_curve->cellWidget(0, 1);
        const QList<QWidget *> fields = {window->spin_altitude,   fitting, window->combo_fluid,
                                         window->combo_flow_unit, cell,    window->spin_length,
                                         window->spin_margin};
        const int runs = window->recalculation_count();
        for (QWidget *field : fields) {
            show_page_of(*window, field);
            QTest::mouseClick(window->radio_case_a, Qt::LeftButton);
            QVERIFY(window->radio_case_a->hasFocus());
            const double before = spin_number(field);
            wheel_over(field);
            QVERIFY2(spin_number(field) == before, qPrintable(field->objectName()));
            QVERIFY2(!field->hasFocus(), qPrintable(field->objectName()));
        }
        QCOMPARE(window->recalculation_count(), runs);
        QVERIFY(!window->isWindowModified());

        show_page_of(*window, window->spin_altitude);
        QTest::mouseClick(window->spin_altitude, Qt::LeftButton);
        QVERIFY(window->spin_altitude->hasFocus());
        const double before = window->spin_altitude->value();
        wheel_over(window->spin_altitude);
        QCOMPARE(window->spin_altitude->value(), before + window->spin_altitude->singleStep());
        QVERIFY(window->isWindowModified());
    }

    // A value reached by stepping is the number the field shows, in the window and in the file (2,50 up
    // three times is 2.8, not 2.8000000000000003), whether the arrow keys, the wheel or Page Up/Down step;
    // each step notifies once.
    void stepped_value_is_the_shown_number_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("how"); // 0 arrow key, 1 wheel, 2 Page Up/Down
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("reached");
        QTest::newRow("static height, Up") << "h_s" << 2.5 << 0 << 3 << 2.8;
        QTest::newRow("static height, wheel") << "h_s" << 2.5 << 1 << 3 << 2.8;
        QTest::newRow("static height, Down") << "h_s" << 2.5 << 0 << -7 << 1.8;
        QTest::newRow("margin, Up") << "margin" << 0.5 << 0 << 4 << 0.9;
        QTest::newRow("margin, Page Up") << "margin" << 0.3 << 2 << 1 << 1.3;
        QTest::newRow("altitude, Page Down") << "altitude" << 0.3 << 2 << -2 << -199.7;
    }
    void stepped_value_is_the_shown_number() {
        QFETCH(QString, field);
        QFETCH(double, start);
        QFETCH(int, how);
        QFETCH(int, steps);
        QFETCH(double, reached);
        core::ProjectDocument doc = core::new_project();
        doc.inputs.h_s = doc.inputs.margin = doc.inputs.altitude = start;
        const QString path = file("koraci.npsh");
        core::save_project(doc, path.toStdString());
        window->open_file(path);
        show_active();
        auto *spin = window->findChild<QDoubleSpinBox *>("spin_" + field);
        QVERIFY(spin);
        show_page_of(*window, spin);
        QTest::mouseClick(spin->findChild<QLineEdit *>(), Qt::LeftButton);
        QVERIFY(spin->hasFocus());
        const int runs = window->recalculation_count();
        for (int i = 0; i < std::abs(steps); ++i) {
            if (how == 1)
                wheel_over(spin, steps > 0 ? 1 : -1);
            else if (how == 2)
                QTest::keyClick(spin, steps > 0 ? Qt::Key_PageUp : Qt::Key_PageDown);
            else
                QTest::keyClick(spin, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
        }
        QCOMPARE(window->recalculation_count(), runs + std::abs(steps));
        const auto value_of = [&](const core::CalculationInputs &in) {
            return field == "h_s" ? in.h_s : field == "margin" ? in.margin : in.altitude;
        };
        // Exactly: QCOMPARE would let a double differ in its last digits.
        const auto exactly = [&](double value) {
            QVERIFY2(value == reached, qPrintable(QString::number(value, 'g', 17)));
        };
        exactly(spin->value());
        exactly(value_of(window->collect_inputs()));
        window->action_save->trigger();
        exactly(value_of(read_project(path).inputs));
    }

    // A loaded value finer than its field shows is kept behind the field, until the user commits a typed
    // value: then the value shown is taken, even when it equals the rounded display.
    void committed_value_equal_to_the_rounded_display_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("commit"); // 0 Enter, 1 leaving the field, 2 Save
        QTest::addColumn<bool>("tracking");
        for (const bool tracking : {true, false}) {
            const char *t = tracking ? "tracking on" : "tracking off";
            QTest::addRow("altitude, Enter, %s", t) << "altitude" << 0 << tracking;
            QTest::addRow("altitude, Tab, %s", t) << "altitude" << 1 << tracking;
            QTest::addRow("altitude, Save, %s", t) << "altitude" << 2 << tracking;
            QTest::addRow("temperature, Enter, %s", t) << "temperature" << 0 << tracking;
            QTest::addRow("NPSHr, Tab, %s", t) << "npsh_r" << 1 << tracking;
        }
    }
    void committed_value_equal_to_the_rounded_display() {
        QFETCH(QString, field);
        QFETCH(int, commit);
        QFETCH(bool, tracking);
        core::ProjectDocument doc = core::new_project();
        doc.inputs.altitude = 123.456;
        doc.inputs.fluid_kind = "seawater";
        doc.inputs.temperature = 20.1234;
        doc.inputs.npsh_r = 2.3456;
        const QString path = open_document("rukom.npsh", doc);
        show_active();
        auto *spin = window->findChild<QDoubleSpinBox *>("spin_" + field);
        QVERIFY(spin);
        show_page_of(*window, spin);
        spin->setKeyboardTracking(tracking);
        const double shown = spin->value();
        const auto value_of = [&](const core::CalculationInputs &in) {
            return field == "altitude" ? in.altitude : field == "temperature" ? in.temperature : in.npsh_r;
        };
        QVERIFY(value_of(window->collect_inputs()) != shown); // loading altered nothing

        type_into(spin, spin->cleanText());
        if (commit == 0)
            QTest::keyClick(spin, Qt::Key_Return);
        else if (commit == 1)
            QTest::keyClick(spin, Qt::Key_Tab);
        else
            window->action_save->trigger();

        QCOMPARE(spin->value(), shown);
        QCOMPARE(value_of(window->collect_inputs()), shown);
        if (commit == 2) {
            QCOMPARE(value_of(read_project(path).inputs), shown);
            QVERIFY(!window->isWindowModified());
        } else {
            QVERIFY(window->isWindowModified());
        }
    }

    // Leaving a field the user did not type into keeps the loaded value behind it.
    void focus_passing_through_keeps_the_loaded_value() {
        core::ProjectDocument doc = core::new_project();
        doc.inputs.altitude = 123.456;
        const QString path = open_document("rukom.npsh", doc);
        show_active();
        window->spin_altitude->setFocus();
        QTest::keyClick(window->spin_altitude, Qt::Key_Tab);
        QTest::keyClick(window->spin_h_s, Qt::Key_Return);
        window->action_save->trigger();
        QCOMPARE(window->collect_inputs().altitude, 123.456);
        QCOMPARE(read_project(path).inputs.altitude, 123.456);
    }
};

QTEST_MAIN(TestTypedInput)
#include "test_typed_input.moc"
