// The value a field shows is the value the window calculates with and saves: typed decimals are never
// rewritten under the cursor, Tab into a table cell selects its text, a typed number beyond the range stays
// and shows the range until it is committed to the nearer bound, and a loaded value beyond a field's range
// takes that bound, in the window and in the file, with one information box that names it.
#include "gui/main_window.h"

#include "core/fittings.h"
#include "core/project.h"
#include "gui/paths.h"
#include "support/english.h"
#include "support/spin_number.h"
#include "support/window_script.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace core = kavitar::core;

namespace {

const QString HEADING_BS =
    QString::fromUtf8("Neke vrijednosti iz fajla su izvan opsega svojih polja; program "
                      "koristi najbližu dozvoljenu vrijednost:");
const QString HEADING_EN =
    QString::fromUtf8("Some values in the file lie outside the ranges of their fields; the "
                      "program uses the nearest allowed value:");

// The field that has the keyboard: a spin box passes its focus on to its line edit.
QAbstractSpinBox *focused_field() {
    QWidget *w = QApplication::focusWidget();
    while (w != nullptr && qobject_cast<QAbstractSpinBox *>(w) == nullptr)
        w = w->parentWidget();
    return qobject_cast<QAbstractSpinBox *>(w);
}

// Keys as the user types them: to whatever has the keyboard.
void type(const QString &text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
}
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

void click_into(QAbstractSpinBox *spin) {
    QTest::mouseClick(spin->findChild<QLineEdit *>(), Qt::LeftButton);
}

QDoubleSpinBox *curve_cell(MainWindow &w, int row, int column) {
    return qobject_cast<QDoubleSpinBox *>(w.table_curve->cellWidget(row, column));
}

QSpinBox *fitting_count(MainWindow &w, int row) {
    return qobject_cast<QSpinBox *>(w.table_fittings->cellWidget(row, 2));
}

// True when the field's whole text is selected.
bool all_selected(QAbstractSpinBox *spin) {
    const QLineEdit *edit = spin->findChild<QLineEdit *>();
    return edit->selectedText() == edit->text();
}

QString example(const char *name) {
    return kavitar::gui::base_dir() + "/primjeri/" + name;
}

} // namespace

class TestFieldValues : public WindowTest {
    Q_OBJECT

    std::optional<English> english_;

    // A window built with the English texts installed (the form translates while it loads).
    void use_language(const QString &lang) {
        if (lang == "en" && !english_) {
            english_.emplace();
            QVERIFY(english_->loaded());
        }
        close_window();
        make_window();
    }

    QString save_as(const QString &name) {
        const QString path = file(name);
        script.files << path;
        window->action_save_as->trigger();
        return path;
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Bosnian, QLocale::BosniaAndHerzegowina));
        use_test_settings("Kavitar field values test");
    }
    void init() { fresh_window(); }
    void cleanup() {
        close_window();
        english_.reset();
    }

    // NPSHr typed with decimals and no Enter: the field keeps the text as typed, and the reserve is
    // computed with the typed value at once; Save writes it.
    void npsh_r_takes_typed_decimals_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::newRow("2,5") << "2,5" << 2.5;
        QTest::newRow("3,7") << "3,7" << 3.7;
        QTest::newRow("0,25") << "0,25" << 0.25;
    }
    void npsh_r_takes_typed_decimals() {
        QFETCH(QString, typed);
        QFETCH(double, value);
        show_active();
        show_page_of(*window, window->spin_npsh_r);
        click_into(window->spin_npsh_r);
        QVERIFY(window->spin_npsh_r->hasFocus());
        press(Qt::Key_A, Qt::ControlModifier);
        type(typed);

        QVERIFY2(window->spin_npsh_r->text().startsWith(typed), qPrintable(window->spin_npsh_r->text()));
        QCOMPARE(window->manual_npsh_r(), value);
        QVERIFY(window->last_result().has_value());
        const core::CalculationResult &r = *window->last_result();
        QCOMPARE(r.npsh_r, value);
        QVERIFY(r.reserve.has_value());
        QCOMPARE(*r.reserve, r.npsh_a - value);

        const QString path = save_as("npshr.npsh");
        QCOMPARE(core::load_project(path.toStdString()).inputs.npsh_r, value);
        QCOMPARE(window->spin_npsh_r->value(), value);
    }

    // Tab in the curve table walks Q1, NPSHr1, Q2, … and leaves after the last cell; every cell it reaches
    // has its whole text selected, so typing replaces the value. Up and Down still step it.
    void tab_walks_the_curve_cells() {
        window->open_file(example("01_crpiliste_usisna_visina.npsh"));
        const std::vector<std::pair<double, double>> loaded = window->curve();
        QCOMPARE(loaded.size(), std::size_t(6));
        show_active();
        show_page_of(*window, window->table_curve);
        // A low table, so that the cells further down lie below its visible part.
        window->table_curve->setFixedHeight(window->table_curve->horizontalHeader()->height() + 60);

        click_into(curve_cell(*window, 0, 0));
        press(Qt::Key_A, Qt::ControlModifier);
        type("10");
        press(Qt::Key_Tab);
        QCOMPARE(focused_field(), curve_cell(*window, 0, 1));
        type("1,7");
        press(Qt::Key_Tab);
        QCOMPARE(focused_field(), curve_cell(*window, 1, 0));
        type("15");
        press(Qt::Key_Tab);
        QCOMPARE(window->curve()[0], std::make_pair(10.0, 1.7));
        QCOMPARE(window->curve()[1], std::make_pair(15.0, loaded[1].second));
        QCOMPARE(window->collect_inputs().npsh_r_curve[1][0], 15.0);

        // The rest of the walk, each cell brought into view.
        for (int row = 1; row < 6; ++row)
            for (int column = row == 1 ? 1 : 0; column < 2; ++column) {
                QDoubleSpinBox *cell = curve_cell(*window, row, column);
                QCOMPARE(focused_field(), cell);
                QVERIFY(all_selected(cell));
                const QRect shown =
                    window->table_curve->visualRect(window->table_curve->model()->index(row, column));
                QVERIFY2(window->table_curve->viewport()->rect().contains(shown),
                         qPrintable(QString::number(row)));
                press(Qt::Key_Tab);
            }
        QVERIFY(!window->table_curve->isAncestorOf(QApplication::focusWidget()));

        // Shift+Tab comes back to the last cell; Up steps its value.
        press(Qt::Key_Backtab);
        QCOMPARE(focused_field(), curve_cell(*window, 5, 1));
        const double before = window->curve()[5].second;
        press(Qt::Key_Up);
        QCOMPARE(window->curve()[5].second, before + curve_cell(*window, 5, 1)->singleStep());
    }

    // In the fittings table only the counts take focus from Tab, one Tab per fitting; the reached count has
    // its text selected, so typing replaces it.
    void tab_walks_the_fitting_counts() {
        window->open_file(example("01_crpiliste_usisna_visina.npsh"));
        show_active();
        show_page_of(*window, window->table_fittings);
        click_into(fitting_count(*window, 0));
        press(Qt::Key_A, Qt::ControlModifier);
        type("1");
        press(Qt::Key_Tab);
        type("2");
        press(Qt::Key_Tab);
        const core::PipeSegment &seg = window->segments()[0];
        const auto count = [&](int row) {
            const std::string id(core::FITTINGS[std::size_t(row)].id);
            return seg.fittings.contains(id) ? seg.fittings.at(id) : 0.0;
        };
        QCOMPARE(count(0), 1.0);
        QCOMPARE(count(1), 2.0);
        double zeta = 0.0;
        for (const core::Fitting &f : core::FITTINGS)
            zeta += (seg.fittings.contains(std::string(f.id)) ? seg.fittings.at(std::string(f.id)) : 0.0) *
                    f.zeta;
        QVERIFY(std::fabs(window->last_result()->segments[0].zeta_sum - zeta - seg.zeta_extra) < 1e-9);

        const int rows = window->table_fittings->rowCount();
        for (int row = 2; row < rows; ++row) {
            QCOMPARE(focused_field(), fitting_count(*window, row));
            QVERIFY(all_selected(fitting_count(*window, row)));
            press(Qt::Key_Tab);
        }
        QVERIFY(!window->table_fittings->isAncestorOf(QApplication::focusWidget()));
        press(Qt::Key_Backtab);
        QCOMPARE(focused_field(), fitting_count(*window, rows - 1));
        press(Qt::Key_Up);
        QCOMPARE(fitting_count(*window, rows - 1)->value(), 1);
    }

    // A field that only shows a computed value is passed by Tab; a click still gives it focus.
    void computed_fields_are_no_tab_stops() {
        window->open_file(example("01_crpiliste_usisna_visina.npsh"));
        QCOMPARE(window->combo_fluid->currentData().toString(), QString("water"));
        QVERIFY(window->spin_npsh_r->isReadOnly()); // NPSHr from the curve
        show_active();
        const QList<QAbstractSpinBox *> computed = {window->spin_rho, window->spin_nu, window->spin_p_v,
                                                    window->spin_npsh_r};
        for (QWidget *start : {static_cast<QWidget *>(window->spin_temperature),
                               static_cast<QWidget *>(window->spin_margin)}) {
            show_page_of(*window, start);
            start->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < 24; ++i) {
                press(i < 12 ? Qt::Key_Tab : Qt::Key_Backtab);
                QAbstractSpinBox *now = focused_field();
                QVERIFY2(!computed.contains(now), now ? qPrintable(now->objectName()) : "");
            }
        }
        for (QAbstractSpinBox *spin : computed) {
            show_page_of(*window, spin);
            click_into(spin);
            QVERIFY2(spin->hasFocus(), qPrintable(spin->objectName()));
        }
        // A liquid whose properties the user enters makes them Tab stops again.
        window->combo_fluid->setCurrentIndex(window->combo_fluid->findData("custom"));
        show_page_of(*window, window->spin_rho);
        window->spin_nu->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Backtab);
        QCOMPARE(focused_field(), window->spin_rho);
    }

    // A point is the decimal separator as much as the comma, typed on the main keyboard or with the keypad's
    // decimal key, in a scalar field, a segment field and a curve cell: without Enter the field shows the
    // window's "1,5", the calculation takes 1.5 and Save writes it.
    void point_is_the_decimal_separator_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("field"); // object name, or "curve" for the flow of the first curve point
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        struct Case {
            const char *field, *typed;
            double value;
            const char *shown;
        };
        const Case cases[] = {
            {"spin_flow", "1.5", 1.5, "1,5"},           {"spin_flow", "1,5", 1.5, "1,5"},
            {"spin_length", "1.5", 1.5, "1,5"},         {"curve", "1.5", 1.5, "1,5"},
            {"spin_npsh_r", "2.5", 2.5, "2,5"},         {"spin_npsh_r", "0.75", 0.75, "0,75"},
            {"spin_altitude", "612.3", 612.3, "612,3"}, {"spin_rho", "991.2", 991.2, "991,2"},
        };
        for (const Case &c : cases)
            for (const char *lang : {"bs", "en"})
                for (const bool keypad : {false, true})
                    if (!keypad || QByteArray(c.typed).contains('.'))
                        QTest::addRow("%s %s, %s%s", c.field, c.typed, lang, keypad ? ", keypad" : "")
                            << QString(lang) << c.field << keypad << c.typed << c.value << c.shown;
    }
    void point_is_the_decimal_separator() {
        QFETCH(QString, lang);
        QFETCH(QString, field);
        QFETCH(bool, keypad);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, shown);
        use_language(lang);
        if (field == "curve")
            window->button_add_point->click();
        if (field == "spin_rho")
            window->combo_fluid->setCurrentIndex(window->combo_fluid->findData("custom"));
        show_active();
        QAbstractSpinBox *spin =
            field == "curve" ? curve_cell(*window, 0, 0) : window->findChild<QAbstractSpinBox *>(field);
        QVERIFY(spin);
        show_page_of(*window, spin);
        click_into(spin);
        press(Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : typed) {
            if (c == '.' && keypad)
                press(Qt::Key_Period, Qt::KeypadModifier);
            else
                type(c);
        }

        const auto value_of = [&](const core::CalculationInputs &in) {
            return field == "spin_flow"       ? in.flow
                   : field == "spin_length"   ? in.segments.at(0).length
                   : field == "curve"         ? in.npsh_r_curve.at(0)[0]
                   : field == "spin_npsh_r"   ? in.npsh_r
                   : field == "spin_altitude" ? in.altitude
                                              : in.rho;
        };
        QVERIFY2(spin->text().startsWith(shown), qPrintable(spin->text()));
        QCOMPARE(value_of(window->collect_inputs()), value);
        QVERIFY(window->last_result().has_value());
        if (field == "spin_flow")
            QCOMPARE(window->last_result()->flow_m3s, value / 3600.0);

        const QString path = save_as("tacka.npsh");
        QCOMPARE(value_of(core::load_project(path.toStdString()).inputs), value);
        QVERIFY2(spin->text().startsWith(shown), qPrintable(spin->text()));
    }

    // A number holds one separator, and it is the decimal one: a pasted "1.234,5" is refused like any
    // text the field cannot take, and the field keeps its value. A whole-number field takes neither.
    void no_group_separator_in_a_number() {
        window->button_add_point->click();
        show_active();
        QGuiApplication::clipboard()->setText("1.234,5");
        for (QAbstractSpinBox *spin : {static_cast<QAbstractSpinBox *>(window->spin_flow),
                                       static_cast<QAbstractSpinBox *>(window->spin_length),
                                       static_cast<QAbstractSpinBox *>(curve_cell(*window, 0, 0))}) {
            show_page_of(*window, spin);
            click_into(spin);
            const QString before = spin->text();
            const double value = spin_number(spin);
            press(Qt::Key_A, Qt::ControlModifier);
            press(Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(spin->text(), before);
            press(Qt::Key_Tab);
            QCOMPARE(spin_number(spin), value);
        }

        QSpinBox *count = fitting_count(*window, 0);
        show_page_of(*window, count);
        click_into(count);
        press(Qt::Key_A, Qt::ControlModifier);
        type("3.,");
        press(Qt::Key_Period, Qt::KeypadModifier);
        QCOMPARE(count->text(), QString("3"));
        QCOMPARE(count->value(), 3);
    }

    // A loaded value beyond its field's range takes the nearer bound, an infinite one too; one that is no
    // number takes the value of a new project, or a curve cell's minimum. The window shows it, calculates
    // with it, is marked modified and saves it. One information box lists the value as the file gave it
    // and the value used.
    void loaded_values_beyond_the_range_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<std::function<void(core::CalculationInputs &)>>("change");
        QTest::addColumn<std::function<double(const core::CalculationInputs &)>>("value");
        QTest::addColumn<double>("used");
        QTest::addColumn<QString>("line");
        using In = core::CalculationInputs;
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        constexpr double inf = std::numeric_limits<double>::infinity();
        struct Case {
            const char *name;
            std::function<void(In &)> change;
            std::function<double(const In &)> value;
            double used;
            const char *bs;
            const char *en;
        };
        const Case cases[] = {
            {"temperature", [](In &in) { in.temperature = 250.0; },
             [](const In &in) { return in.temperature; }, 120.0, "Temperatura T: 250,00 °C → 120,00 °C",
             "Temperature T: 250,00 °C → 120,00 °C"},
            {"altitude", [](In &in) { in.altitude = 1e9; }, [](const In &in) { return in.altitude; }, 11000.0,
             "Nadmorska visina lokacije: 1000000000,0 m → 11000,0 m",
             "Site altitude: 1000000000,0 m → 11000,0 m"},
            {"altitude beyond fixed notation", [](In &in) { in.altitude = -1e300; },
             [](const In &in) { return in.altitude; }, -500.0,
             "Nadmorska visina lokacije: −1e+300 m → -500,0 m", "Site altitude: −1e+300 m → -500,0 m"},
            {"altitude NaN", [](In &in) { in.altitude = nan; }, [](const In &in) { return in.altitude; },
             40.0, "Nadmorska visina lokacije: nije broj → 40,0 m (vrijednost novog projekta)",
             "Site altitude: not a number → 40,0 m (value of a new project)"},
            {"static height NaN", [](In &in) { in.h_s = nan; }, [](const In &in) { return in.h_s; }, 3.0,
             "Geodetska visina Hs: nije broj → 3,00 m (vrijednost novog projekta)",
             "Static height Hs: not a number → 3,00 m (value of a new project)"},
            {"static height infinite", [](In &in) { in.h_s = inf; }, [](const In &in) { return in.h_s; },
             1000.0, "Geodetska visina Hs: ∞ m → 1000,00 m", "Static height Hs: ∞ m → 1000,00 m"},
            {"static height minus infinite", [](In &in) { in.h_s = -inf; },
             [](const In &in) { return in.h_s; }, 0.0, "Geodetska visina Hs: -∞ m → 0,00 m",
             "Static height Hs: -∞ m → 0,00 m"},
            {"temperature infinite", [](In &in) { in.temperature = inf; },
             [](const In &in) { return in.temperature; }, 120.0, "Temperatura T: ∞ °C → 120,00 °C",
             "Temperature T: ∞ °C → 120,00 °C"},
            {"custom liquid temperature infinite",
             [](In &in) {
                 in.fluid_kind = "custom";
                 in.temperature = inf;
             },
             [](const In &in) { return in.temperature; }, 400.0, "Temperatura T: ∞ °C → 400,00 °C",
             "Temperature T: ∞ °C → 400,00 °C"},
            {"custom liquid density",
             [](In &in) {
                 in.fluid_kind = "custom";
                 in.rho = 30000.0;
             },
             [](const In &in) { return in.rho; }, 25000.0, "Gustina ρ: 30000,000 kg/m³ → 25000,000 kg/m³",
             "Density ρ: 30000,000 kg/m³ → 25000,000 kg/m³"},
            {"flow", [](In &in) { in.flow = 2e6; }, [](const In &in) { return in.flow; }, 1e6,
             "Protok Q: 2000000,000 m³/h → 1000000,000 m³/h",
             "Flow rate Q: 2000000,000 m³/h → 1000000,000 m³/h"},
            {"NPSHr", [](In &in) { in.npsh_r = 500.0; }, [](const In &in) { return in.npsh_r; }, 100.0,
             "NPSHr pumpe: 500,00 m → 100,00 m", "Pump NPSHr: 500,00 m → 100,00 m"},
            {"margin infinite", [](In &in) { in.margin = inf; }, [](const In &in) { return in.margin; },
             100.0, "Tražena rezerva: ∞ m → 100,00 m", "Required NPSH margin: ∞ m → 100,00 m"},
            {"segment diameter",
             [](In &in) {
                 in.segments.push_back(in.segments.at(0));
                 in.segments[1].diameter = 20000.0;
             },
             [](const In &in) { return in.segments.at(1).diameter; }, 10000.0,
             "Dionica 2: Prečnik d: 20000,0 mm → 10000,0 mm",
             "Section 2: Diameter d: 20000,0 mm → 10000,0 mm"},
            {"segment length NaN",
             [](In &in) {
                 in.segments.push_back(in.segments.at(0));
                 in.segments[1].length = nan;
             },
             [](const In &in) { return in.segments.at(1).length; }, 10.0,
             "Dionica 2: Dužina L: nije broj → 10,00 m (vrijednost novog projekta)",
             "Section 2: Length L: not a number → 10,00 m (value of a new project)"},
            {"segment length minus infinite", [](In &in) { in.segments.at(0).length = -inf; },
             [](const In &in) { return in.segments.at(0).length; }, 0.0, "Dionica 1: Dužina L: -∞ m → 0,00 m",
             "Section 1: Length L: -∞ m → 0,00 m"},
            {"fitting count", [](In &in) { in.segments.at(0).fittings["elbow_90_sharp"] = 150.0; },
             [](const In &in) { return in.segments.at(0).fittings.at("elbow_90_sharp"); }, 99.0,
             "Dionica 1: Koljeno 90° oštro: 150 → 99", "Section 1: 90° elbow, sharp: 150 → 99"},
            {"curve point",
             [](In &in) {
                 in.npsh_r_curve = {{10.0, 2.0}, {20.0, 500.0}};
             },
             [](const In &in) { return in.npsh_r_curve.at(1)[1]; }, 100.0,
             "Tačka krive 2: NPSHr: 500,00 m → 100,00 m", "Curve point 2: NPSHr: 500,00 m → 100,00 m"},
            {"curve NPSHr NaN",
             [](In &in) {
                 in.npsh_r_curve = {{10.0, 2.0}, {20.0, nan}};
             },
             [](const In &in) { return in.npsh_r_curve.at(1)[1]; }, 0.01,
             "Tačka krive 2: NPSHr: nije broj → 0,01 m (najmanja vrijednost polja)",
             "Curve point 2: NPSHr: not a number → 0,01 m (the field's minimum)"},
            {"curve flow infinite",
             [](In &in) {
                 in.npsh_r_curve = {{inf, 2.0}, {20.0, 3.0}};
             },
             [](const In &in) { return in.npsh_r_curve.at(0)[0]; }, 1e6,
             "Tačka krive 1: Q: ∞ m³/h → 1000000,000 m³/h", "Curve point 1: Q: ∞ m³/h → 1000000,000 m³/h"},
        };
        for (const Case &c : cases)
            for (const char *lang : {"bs", "en"})
                QTest::addRow("%s, %s", c.name, lang)
                    << QString(lang) << c.change << c.value << c.used
                    << QString::fromUtf8(QByteArray(lang) == "bs" ? c.bs : c.en);
    }
    void loaded_values_beyond_the_range() {
        QFETCH(QString, lang);
        QFETCH(std::function<void(core::CalculationInputs &)>, change);
        QFETCH(std::function<double(const core::CalculationInputs &)>, value);
        QFETCH(double, used);
        QFETCH(QString, line);
        use_language(lang);
        core::ProjectDocument doc = core::new_project();
        doc.inputs.segments = core::complete_inputs(doc.inputs).segments;
        change(doc.inputs);
        const QString path = open_document("izvan.npsh", doc);

        QCOMPARE(script.boxes.size(), qsizetype(1));
        const kavitar::gui::MessageRequest &box = script.boxes.front();
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.title, QString("Kavitar"));
        QCOMPARE(box.text, (lang == "bs" ? HEADING_BS : HEADING_EN) + "\n\n" + line);
        QCOMPARE(value(window->collect_inputs()), used);
        QVERIFY(window->last_result().has_value());
        QVERIFY(window->isWindowModified());
        QCOMPARE(window->path().value_or(QString()), path);

        window->action_save->trigger();
        QCOMPARE(value(core::load_project(path.toStdString()).inputs), used);
        QVERIFY(!window->isWindowModified());
    }

    // The temperature of 250 °C: the field shows 120,00 °C and the results are those of 120 °C, the
    // liquid's properties among them; a second value beyond its range shares the one box.
    void loaded_temperature_beyond_the_table() {
        window->spin_rho->setValue(500.0); // what a previous project left in the property fields
        core::ProjectDocument doc = core::new_project();
        doc.inputs.fluid_kind = "water";
        doc.inputs.temperature = 250.0;
        doc.inputs.margin = 300.0;
        const QString path = open_document("vrela.npsh", doc);
        QCOMPARE(script.boxes.size(), qsizetype(1));
        QCOMPARE(script.boxes.front().text, HEADING_BS + "\n\nTemperatura T: 250,00 °C → 120,00 °C\n" +
                                                QString::fromUtf8("Tražena rezerva: 300,00 m → 100,00 m"));
        QCOMPARE(window->spin_temperature->text(), QString::fromUtf8("120,00 °C"));
        QCOMPARE(window->last_result()->temperature, 120.0);
        QCOMPARE(window->spin_rho->value(), std::round(window->last_result()->rho * 1000.0) / 1000.0);
        QVERIFY(window->spin_rho->value() < 950.0);

        // Inside the range a loaded value stays exact, and no box is shown.
        doc.inputs.temperature = 20.123456;
        doc.inputs.margin = 0.5;
        open_document("vrela.npsh", doc);
        QCOMPARE(script.boxes.size(), qsizetype(1));
        QCOMPARE(window->collect_inputs().temperature, 20.123456);
        QVERIFY(!window->isWindowModified());
    }

    // A computed liquid's density, viscosity and vapour pressure in the file are never used: the window
    // shows and saves the computed ones, and lists none of them, however far out of range they are.
    void stored_properties_of_a_computed_liquid() {
        for (const char *kind : {"water", "water_iapws", "seawater"}) {
            core::ProjectDocument doc = core::new_project();
            doc.inputs.fluid_kind = kind;
            doc.inputs.rho = -5.0;
            doc.inputs.nu = 1e9;
            doc.inputs.p_v = std::numeric_limits<double>::quiet_NaN();
            script.boxes.clear();
            const QString path = open_document("voda.npsh", doc);
            QVERIFY2(script.boxes.isEmpty(), qPrintable(script.texts().join("; ")));
            const auto &result = window->last_result();
            QVERIFY(result.has_value());
            const core::CalculationInputs in = window->collect_inputs();
            QCOMPARE(in.rho, window->spin_rho->value());
            QCOMPARE(in.rho, std::round(result->rho * 1000.0) / 1000.0);
            QVERIFY2(in.rho > 990.0 && in.rho < 1030.0, kind);
            QVERIFY2(in.nu > 0.5 && in.nu < 1.5, kind);
            QVERIFY2(in.p_v > 2.0 && in.p_v < 3.0, kind);

            window->action_save->trigger();
            const core::CalculationInputs saved = core::load_project(path.toStdString()).inputs;
            QCOMPARE(saved.rho, in.rho);
            QCOMPARE(saved.nu, in.nu);
            QCOMPARE(saved.p_v, in.p_v);
        }
    }

    // A typed number beyond the range stays in the field as typed and the window shows the field's range;
    // Enter takes the nearer bound, which the field then shows and the calculation uses.
    void typed_number_beyond_the_range_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("field"); // object name, or "fitting" / "curve" for a cell
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("bound");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        struct Case {
            const char *name, *field, *typed;
            double bound;
            const char *shown, *bs, *en;
        };
        const Case cases[] = {
            {"temperature", "spin_temperature", "150", 120.0, "120,00 °C",
             "Temperatura vode mora biti između 0 i 120 °C (opseg tabele).",
             "The water temperature must be between 0 and 120 °C (range of the property table)."},
            {"altitude", "spin_altitude", "20000", 11000.0, "11000,0 m",
             "Nadmorska visina mora biti između -500 i 11000 m.",
             "The site altitude must be between -500 and 11000 m."},
            {"static height", "spin_h_s", "2000", 1000.0, "1000,00 m",
             "Geodetska visina Hs mora biti između 0 i 1000 m.",
             "Static height Hs must lie between 0 and 1000 m."},
            {"below the minimum", "spin_h_s", "-5", 0.0, "0,00 m",
             "Geodetska visina Hs mora biti između 0 i 1000 m.",
             "Static height Hs must lie between 0 and 1000 m."},
            {"fitting count", "fitting", "150", 99.0, "99",
             "Usisna korpa sa nepovratnim ventilom mora biti između 0 i 99.",
             "Foot valve with strainer must lie between 0 and 99."},
            {"curve cell", "curve", "500", 100.0, "100,00",
             "Tačka krive 1: NPSHr mora biti između 0,01 i 100 m.",
             "Curve point 1: NPSHr must lie between 0,01 and 100 m."},
        };
        for (const Case &c : cases)
            for (const char *lang : {"bs", "en"})
                QTest::addRow("%s, %s", c.name, lang)
                    << QString(lang) << c.field << c.typed << c.bound << QString::fromUtf8(c.shown)
                    << QString::fromUtf8(QByteArray(lang) == "bs" ? c.bs : c.en);
    }
    void typed_number_beyond_the_range() {
        QFETCH(QString, lang);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(double, bound);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        use_language(lang);
        if (field == "curve") {
            window->button_add_point->click();
            window->button_add_point->click();
        }
        show_active();
        QAbstractSpinBox *spin = field == "fitting"
                                     ? static_cast<QAbstractSpinBox *>(fitting_count(*window, 0))
                                 : field == "curve" ? curve_cell(*window, 0, 1)
                                                    : window->findChild<QAbstractSpinBox *>(field);
        QVERIFY(spin);
        show_page_of(*window, spin);
        click_into(spin);
        press(Qt::Key_A, Qt::ControlModifier);
        type(typed);

        // Nothing is cut off, and the range stands where the results were.
        QVERIFY2(spin->text().startsWith(typed), qPrintable(spin->text()));
        QVERIFY(!window->last_result().has_value());
        QCOMPARE(window->statusbar->currentMessage(), message);
        // The status line joins numbers to their units (no-break spaces, word joiners in the units).
        QVERIFY(QString(window->label_status->text())
                    .replace(QChar(0x00A0), u' ')
                    .remove(QChar(0x2060))
                    .contains(message.toHtmlEscaped()));

        // One key less is a number inside the range again: the results come back.
        press(Qt::Key_Backspace);
        QVERIFY(window->last_result().has_value());
        type(typed.right(1));
        QVERIFY(!window->last_result().has_value());

        press(Qt::Key_Return);
        QCOMPARE(spin_number(spin), bound);
        QCOMPARE(spin->text(), shown);
        QVERIFY(window->last_result().has_value());
        const core::CalculationInputs in = window->collect_inputs();
        if (field == "spin_temperature")
            QCOMPARE(window->last_result()->temperature, bound);
        if (field == "spin_altitude")
            QCOMPARE(in.altitude, bound);
        if (field == "curve")
            QCOMPARE(in.npsh_r_curve.at(0)[1], bound);
        if (field == "fitting")
            QCOMPARE(in.segments.at(0).fittings.at(std::string(core::FITTINGS[0].id)), bound);

        // Enter again on the bound changes nothing, and the window still shows its results.
        type(typed);
        QVERIFY(!window->last_result().has_value());
        press(Qt::Key_Return);
        QCOMPARE(spin_number(spin), bound);
        QVERIFY(window->last_result().has_value());
    }

    // Save commits a typed number beyond the range the same way, without Enter; a number typed with a point
    // is taken like one with a comma, the range shown while it stands in the field.
    void save_commits_a_typed_number_beyond_the_range_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("bound");
        QTest::addColumn<QString>("shown");
        QTest::newRow("temperature") << "temperature"
                                     << "150"
                                     << "Temperatura vode mora biti između 0 i 120 °C (opseg tabele)."
                                     << 120.0 << "120,00 °C";
        QTest::newRow("static height with a point")
            << "h_s"
            << "12345.6"
            << "Geodetska visina Hs mora biti između 0 i 1000 m." << 1000.0 << "1000,00 m";
    }
    void save_commits_a_typed_number_beyond_the_range() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(double, bound);
        QFETCH(QString, shown);
        auto *spin = window->findChild<QDoubleSpinBox *>("spin_" + field);
        QVERIFY(spin);
        show_active();
        show_page_of(*window, spin);
        click_into(spin);
        press(Qt::Key_A, Qt::ControlModifier);
        type(typed);
        QVERIFY2(spin->text().startsWith(QString(typed).replace('.', ',')), qPrintable(spin->text()));
        QCOMPARE(window->statusbar->currentMessage(), message);
        const QString path = save_as("vruce.npsh");
        const core::CalculationInputs saved = core::load_project(path.toStdString()).inputs;
        QCOMPARE(field == "h_s" ? saved.h_s : saved.temperature, bound);
        QCOMPARE(spin->text(), shown);
        if (field == "temperature")
            QCOMPARE(window->last_result()->temperature, 120.0);
        QVERIFY(!window->isWindowModified());
    }

    // A rich-text tooltip keeps its range on a line of its own; a plain one uses a line feed.
    void range_line_of_a_rich_tooltip() {
        QCOMPARE(window->spin_margin->toolTip(),
                 QString::fromUtf8(
                     "Rezerva koju NPSH<sub>a</sub> mora imati iznad NPSH<sub>r</sub>.<br>Dozvoljeno "
                     "od 0 do 100 m"));
        QVERIFY(window->spin_altitude->toolTip().endsWith("\nDozvoljeno od -500 do 11000 m"));
    }

    // The English refusals of a project the window does not open: too many pipe sections (it says
    // "sections", as the window does), too many curve points, a file one byte over the limit.
    void english_refusals_data() {
        QTest::addColumn<int>("segments");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("padding"); // blanks after the project, to make the file too large
        QTest::addColumn<QString>("refusal");
        const int sections = kavitar::gui::WINDOW_MAX_SEGMENTS + 1;
        const int points = kavitar::gui::WINDOW_MAX_CURVE_POINTS + 1;
        QTest::newRow("sections") << sections << 0 << 0
                                  << "The project has 101 sections; the window holds at most 100.";
        QTest::newRow("points") << 1 << points << 0
                                << "The NPSHr curve has 101 points; the window holds at most 100.";
        QTest::newRow("file") << 1 << 0 << 1
                              << "The project file is too large (524289 bytes; at most 524288 bytes).";
    }
    void english_refusals() {
        QFETCH(int, segments);
        QFETCH(int, points);
        QFETCH(int, padding);
        QFETCH(QString, refusal);
        use_language("en");
        core::ProjectDocument doc = core::new_project();
        doc.inputs.segments = std::vector<core::PipeSegment>(
            std::size_t(segments), core::complete_inputs(doc.inputs).segments.at(0));
        for (int i = 0; i < points; ++i)
            doc.inputs.npsh_r_curve.push_back({10.0 * i, 2.0});
        const QString path = file("duga.npsh");
        std::string text = core::project_file_text(doc);
        if (padding > 0)
            text.resize(core::MAX_PROJECT_BYTES + std::size_t(padding), ' ');
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text.data(), qint64(text.size()));
        out.close();
        window->open_file(path);
        QCOMPARE(script.boxes.size(), qsizetype(1));
        QVERIFY2(script.boxes.front().text.endsWith("\n\n" + refusal), qPrintable(script.boxes.front().text));
        QVERIFY(!window->path());
    }
};

QTEST_MAIN(TestFieldValues)
#include "test_field_values.moc"
