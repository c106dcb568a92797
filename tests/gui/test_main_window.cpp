// The main window's form, its state after construction, the wiring of its inputs and the two-way binding
// between the calculation inputs and the widgets.
#include "gui/main_window.h"

#include "core/fittings.h"
#include "core/fluid.h"
#include "core/npsh.h"
#include "core/project.h"
#include "core/version.h"
#include "gui/widgets/npsh_plot.h"
#include "gui/widgets/svg_view.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <cmath>
#include <memory>

using kavitar::core::CalculationInputs;
using kavitar::core::PipeSegment;

namespace {

// A translation of the first case title that lost the separator between tank and situation.
class TitleWithoutSeparator : public QTranslator {
public:
    // Returning a null string for every other text makes Qt fall back to the source text, so just
    // this one title is replaced and the rest of the window stays in Bosnian.
    QString translate(const char *context, const char *source, const char *, int) const override {
        if (QByteArray(context) == "Labels" &&
            QString::fromUtf8(source) == "Otvoren rezervoar — usisna visina")
            return "Open tank suction lift";
        return {};
    }
    // QTranslator reports itself empty until translation data is loaded, and Qt treats installing
    // an empty translator as failed. This one answers from code, so it has to say it is not empty.
    bool isEmpty() const override { return false; }
};

// A project as a file may hold it: values finer than the fields show, further keys.
CalculationInputs loaded_project() {
    // The values are picked to expose losses on the way through the widgets: more decimals than
    // the fields show, a fractional fitting count, curve points out of flow order and unknown keys
    // at both the project and the segment level.
    CalculationInputs in;
    // Case D has a closed tank, so the surface pressure p_e is an active input here.
    in.case_ = "D";
    in.altitude = 123.456;
    in.h_s = 2.34567;
    in.p_e = -12.34567;
    in.flow = 3.14159265;
    in.flow_unit = "l/s";
    // With a custom liquid, rho, nu and p_v are inputs. For a computed liquid the window writes
    // its own results into these fields, and they could not be compared with the record.
    in.fluid_kind = "custom";
    in.temperature = 21.123456;
    in.salinity = 35.5555;
    in.rho = 1012.34567;
    in.nu = 1.23456789;
    in.p_v = 20500.12345;
    PipeSegment tank;
    tank.length = 12.3456;
    tank.diameter = 99.876;
    tank.roughness = 0.00015;
    // A count of 1.5 cannot be shown by the integer spin box of the fittings table, which displays
    // 2. The stored 1.5 still has to survive.
    tank.fittings = {{"elbow_90_sharp", 1.5}, {"gate_valve", 12.0}};
    tank.zeta_extra = 0.123;
    tank.extra.set("label", kavitar::core::json::Value("usis"));
    PipeSegment pump;
    pump.diameter = 80.0;
    in.segments = {tank, pump};
    in.npsh_r = 15.678;
    // The flows run 12.3456, 5, 20 on purpose: sorting the points while binding them would make
    // the comparison with this record fail.
    in.npsh_r_curve = {{12.3456, 2.345}, {5.0, 1.5}, {20.0, 4.0}};
    in.margin = 0.75;
    in.extra.set("future_key", kavitar::core::json::Value(42));
    return in;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test slot, so every test starts from a
// newly constructed window and none depends on the inputs, counters or selection left by another.
// initTestCase() runs once before them all.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

private slots:
    // The locale has to be in place before the first window is built, because the expected texts
    // use its decimal comma, as in "3,00" and "1234,50".
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Bosnian, QLocale::BosniaAndHerzegowina));
        QStandardPaths::setTestModeEnabled(true); // settings go to a store of the tests, never the user's
        // A QSettings object created without arguments files its values under these two names, so
        // they are set before any window exists.
        QCoreApplication::setOrganizationName("Dravenko");
        QCoreApplication::setApplicationName("Kavitar window test");
    }
    void init() { window = std::make_unique<MainWindow>(); }
    void cleanup() {
        // Many tests end with unsaved edits. The flag is cleared first so that the window is
        // destroyed as unmodified, and reset() destroys it here, since assigning the next window
        // in init() would build the new one before deleting the old.
        window->setWindowModified(false);
        window.reset();
    }

    // Looks up each object by its objectName and checks its class, so renaming or retyping an
    // element in the form fails here with the element's name as the message.
    void form_contract() {
        struct Case {
            const char *name;
            const char *class_name;
        };
        // Class names are matched with inherits(), which accepts subclasses: "QAbstractButton"
        // leaves open which kind of button is used. Classes in a namespace need their qualified
        // name, as for the plot and the scheme view.
        const Case cases[] = {
            {"radio_case_a", "QRadioButton"},
            {"radio_case_b", "QRadioButton"},
            {"radio_case_c", "QRadioButton"},
            {"radio_case_d", "QRadioButton"},
            {"spin_altitude", "QDoubleSpinBox"},
            {"spin_h_s", "QDoubleSpinBox"},
            {"spin_p_e", "QDoubleSpinBox"},
            {"spin_flow", "QDoubleSpinBox"},
            {"spin_temperature", "QDoubleSpinBox"},
            {"spin_salinity", "QDoubleSpinBox"},
            {"spin_rho", "QDoubleSpinBox"},
            {"spin_nu", "QDoubleSpinBox"},
            {"spin_p_v", "QDoubleSpinBox"},
            {"spin_margin", "QDoubleSpinBox"},
            {"spin_npsh_r", "QDoubleSpinBox"},
            {"combo_flow_unit", "QComboBox"},
            {"combo_fluid", "QComboBox"},
            {"spin_length", "QDoubleSpinBox"},
            {"spin_diameter", "QDoubleSpinBox"},
            {"spin_roughness", "QDoubleSpinBox"},
            {"spin_zeta_extra", "QDoubleSpinBox"},
            {"table_fittings", "QTableWidget"},
            {"table_segments", "QTableWidget"},
            {"label_segment_selected", "QLabel"},
            {"button_add_segment", "QAbstractButton"},
            {"button_remove_segment", "QAbstractButton"},
            {"table_curve", "QTableWidget"},
            {"button_add_point", "QAbstractButton"},
            {"button_remove_point", "QAbstractButton"},
            {"label_case_title", "QLabel"},
            {"label_formula", "QLabel"},
            {"label_p_e", "QLabel"},
            {"label_salinity", "QLabel"},
            {"svg_scheme", "kavitar::gui::SvgView"},
            {"label_npsh_r", "QLabel"},
            {"label_npsh_value", "QLabel"},
            {"label_status", "QLabel"},
            {"label_warnings", "QLabel"},
            {"label_p_atm", "QLabel"},
            {"label_p_surface", "QLabel"},
            {"label_p_v_value", "QLabel"},
            {"label_pressure_head", "QLabel"},
            {"label_static_head", "QLabel"},
            {"label_h_loss", "QLabel"},
            {"label_p_inlet", "QLabel"},
            {"label_velocity", "QLabel"},
            {"label_velocity_head", "QLabel"},
            {"label_reynolds", "QLabel"},
            {"label_regime", "QLabel"},
            {"label_lambda", "QLabel"},
            {"label_h_friction", "QLabel"},
            {"label_h_local", "QLabel"},
            {"label_reserve", "QLabel"},
            {"label_zeta_total", "QLabel"},
            {"caption_limit_h_s", "QLabel"},
            {"caption_limit_t", "QLabel"},
            {"caption_limit_p_e", "QLabel"},
            {"label_limit_h_s", "QLabel"},
            {"label_limit_t", "QLabel"},
            {"label_limit_p_e", "QLabel"},
            {"label_limits_note", "QLabel"},
            {"label_curve_result", "QLabel"},
            {"label_diagram_note", "QLabel"},
            {"tabWidget_view", "QTabWidget"},
            {"tab_diagram", "QWidget"},
            {"tab_scheme", "QWidget"},
            {"plot_npsh", "kavitar::gui::NpshPlot"},
            {"tabWidget_inputs", "QTabWidget"},
            {"splitter", "QSplitter"},
            {"statusbar", "QStatusBar"},
            {"menu_recent", "QMenu"},
            {"menu_language", "QMenu"},
            {"action_new", "QAction"},
            {"action_open", "QAction"},
            {"action_save", "QAction"},
            {"action_save_as", "QAction"},
            {"action_project_data", "QAction"},
            {"action_pdf", "QAction"},
            {"action_exit", "QAction"},
            {"action_about", "QAction"},
        };
        for (const Case &c : cases) {
            // Searching for plain QObject also finds actions, which are not widgets. The null
            // check must stay ahead of inherits(), and it ends the test at the first missing name.
            QObject *object = window->findChild<QObject *>(c.name);
            QVERIFY2(object != nullptr, c.name);
            QVERIFY2(object->inherits(c.class_name), c.name);
        }
        // Other tests address these columns by index: the piece count sits in column 2 of the
        // fittings table, and the curve table holds flow in column 0 and NPSHr in column 1.
        QCOMPARE(window->table_fittings->columnCount(), 3);
        QCOMPARE(window->table_segments->columnCount(), 8);
        QCOMPARE(window->table_curve->columnCount(), 2);
        // indexOf() gives -1 for a widget that is not a page of the tab widget, so this proves
        // that both tabs are real pages of the view.
        QCOMPARE(window->tabWidget_view->indexOf(window->tab_diagram) >= 0, true);
        QCOMPARE(window->tabWidget_view->indexOf(window->tab_scheme) >= 0, true);
        QVERIFY(window->tab_diagram->isAncestorOf(window->plot_npsh));
        QVERIFY(window->tab_scheme->isAncestorOf(window->svg_scheme));
        QCOMPARE(window->splitter->count(), 2);
        // QSplitter::setStretchFactor() stores its factor in the size policy of the child, which
        // is why the 5 to 7 ratio of inputs to view is read from there.
        QCOMPARE(window->splitter->widget(0)->sizePolicy().horizontalStretch(), 5);
        QCOMPARE(window->splitter->widget(1)->sizePolicy().horizontalStretch(), 7);
        // QMainWindow::statusBar() creates a new bar when none is set, so the comparison confirms
        // that the bar of the form is the one installed.
        QCOMPARE(window->statusBar(), window->statusbar);
    }

    // The window still fits a 1280 × 720 screen with its task bar and window frame.
    void fits_small_screens() {
        // The height limit of 660 leaves 60 of the 720 pixels for task bar and frame. The hint
        // grows with the content of the layouts, so longer captions or extra rows can break this
        // limit; the message prints the size reached.
        const QSize least = window->minimumSizeHint();
        QVERIFY2(least.width() <= 1280 && least.height() <= 660,
                 qPrintable(QString("%1 x %2").arg(least.width()).arg(least.height())));
    }

    // Pins down what a user finds before touching anything: no file, no unsaved changes, case A,
    // an empty curve and a result already calculated from the defaults.
    void initial_state() {
        QVERIFY(!window->path().has_value());
        QVERIFY(!window->isWindowModified());
        QVERIFY(!window->isVisible());
        QCOMPARE(window->segment_index(), 0);
        QVERIFY(window->curve().empty());
        QCOMPARE(window->manual_npsh_r(), 0.0);
        QCOMPARE(QString::fromStdString(window->meta().date), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(window->windowTitle(), QString("Novi projekat[*] — Kavitar 1.0.0"));
        QCOMPARE(window->recalculation_count(), 1); // construction calculates once, with no slot involved
        QCOMPARE(window->input_change_count(), 0);
        QVERIFY(window->radio_case_a->isChecked());
        // The defaults, with the computed properties of water written back into their fields.
        CalculationInputs collected = window->collect_inputs();
        const CalculationInputs defaults = kavitar::core::default_inputs();
        // The collected density equals what the field shows, so it carries the field's rounding.
        // It and the two other computed properties are replaced by the defaults before the whole
        // record is compared.
        QCOMPARE(collected.rho, window->spin_rho->value());
        collected.rho = defaults.rho;
        collected.nu = defaults.nu;
        collected.p_v = defaults.p_v;
        QCOMPARE(collected, defaults);
        QVERIFY(window->last_result().has_value());
        // The unit is joined with a no-break space so that number and "m" cannot be split over two
        // lines.
        QVERIFY(window->label_npsh_value->text().endsWith(QString(QChar(0x00A0)) + "m"));

        const QStringList units = {"m³/h", "l/s", "l/min", "m³/s"};
        QCOMPARE(window->combo_flow_unit->count(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(window->combo_flow_unit->itemText(i), units[i]);
        // The unit text is also the item data, and code selects a unit through findData(). The
        // order of the entries is therefore what the user sees, while lookups go by the data.
        QCOMPARE(window->combo_flow_unit->findData("l/min"), 2);
        QCOMPARE(window->combo_fluid->count(), 4);
        QCOMPARE(window->combo_fluid->itemData(3).toString(), QString("custom"));

        QCOMPARE(window->table_fittings->rowCount(), int(kavitar::core::FITTINGS.size()));
        // Flags equal to ItemIsEnabled alone mean that the cell can be neither edited nor
        // selected; the spin box in column 2 is the input of the row.
        QCOMPARE(window->table_fittings->item(0, 0)->flags(), Qt::ItemFlags(Qt::ItemIsEnabled));
        QCOMPARE(window->table_fittings->item(0, 1)->flags(), Qt::ItemFlags(Qt::ItemIsEnabled));
        QCOMPARE(window->table_fittings->item(0, 1)->text(), QString("3,00"));
        // The cast gives null if the cell holds no widget or another kind of widget, so it is
        // checked before the limits are read.
        auto *count = qobject_cast<QSpinBox *>(window->table_fittings->cellWidget(12, 2));
        QVERIFY(count != nullptr);
        QCOMPARE(count->minimum(), 0);
        QCOMPARE(count->maximum(), 99);
        QCOMPARE(count->buttonSymbols(), QAbstractSpinBox::NoButtons);

        // The title "Otvoren rezervoar — usisna visina" is split at its separator: the case
        // letter, two spaces and the first part make the upper line, the rest the lower one.
        const QStringList lines = window->radio_case_a->text().split('\n');
        QCOMPARE(lines, QStringList({"A  Otvoren rezervoar", "usisna visina"}));
        QCOMPARE(window->radio_case_a->toolTip(), QString("Nivo tečnosti ispod ose pumpe"));
    }

    // A translated case title without the separator shows whole on the first line of its button.
    void case_title_without_separator() {
        // init() has already built a window with the original texts. It is dropped so that the
        // next one is constructed while the translator is installed.
        window.reset();
        TitleWithoutSeparator translator;
        QCoreApplication::installTranslator(&translator);
        window = std::make_unique<MainWindow>();
        // The translator is needed just while the constructor sets the texts. It is removed ahead
        // of the checks, since a failing check returns from the test at once.
        QCoreApplication::removeTranslator(&translator);
        // The line break stays although nothing follows it: the whole title becomes the first part
        // and the second part is empty.
        QCOMPARE(window->radio_case_a->text(), QString("A  Open tank suction lift\n"));
        // Case B is not covered by the translator and still splits into two lines, which shows
        // that the fallback applies per title.
        QCOMPARE(window->radio_case_b->text(), QString("B  Otvoren rezervoar\ndotok"));
    }

    // Covers the three number formats of the window: plain numbers, numbers that carry a sign, and
    // Reynolds numbers.
    void number_format() {
        // Plain numbers take the decimal comma but no thousands separator: 1234.5 gives "1234,50",
        // not "1.234,50".
        QCOMPARE(window->num(1234.5, 2), QString("1234,50"));
        QCOMPARE(window->num(0.125, 1), QLocale().toString(0.125, 'f', 1));
        struct Signed {
            double value;
            const char *expected;
        };
        // Zero gets a plus, and negatives use the true minus sign U+2212 in place of a hyphen. The
        // sign comes from the value and not from the rounded digits: -0.004 shows as 0,00 but
        // keeps its minus.
        const Signed signed_cases[] = {
            {0.0, "+0,00"}, {2.5, "+2,50"}, {-1.5, "\u22121,50"}, {-0.004, "\u22120,00"}};
        for (const Signed &c : signed_cases)
            QCOMPARE(window->signed_num(c.value, 2), QString::fromUtf8(c.expected));
        struct Re {
            double value;
            const char *expected;
        };
        // Reynolds numbers are rounded to integers with ties going to the even neighbour: 12.5
        // gives 12, while 13.5 gives 14. Rounding comes before grouping, so 999.5 becomes 1000 and
        // gets a separator, a no-break space.
        const Re re_cases[] = {{850.4, "850"},
                               {12.5, "12"},
                               {13.5, "14"},
                               {999.5, "1\u00A0000"},
                               {123456.7, "123\u00A0457"},
                               {1234567.5, "1\u00A0234\u00A0568"}};
        for (const Re &c : re_cases)
            QCOMPARE(kavitar::gui::reynolds_text(c.value), QString::fromUtf8(c.expected));
    }

    // Records go into the widgets and come back unchanged, also where a field rounds what it shows.
    void binding_round_trip() {
        // Both records go through the same window, so the second one must also replace everything
        // the first one left in the widgets.
        const CalculationInputs cases[] = {kavitar::core::default_inputs(), loaded_project()};
        for (const CalculationInputs &in : cases) {
            const int recalculations = window->recalculation_count();
            // Applying a record fills many widgets, yet it must neither trigger a calculation nor
            // mark the window as modified. The previous result is discarded, as it belongs to
            // other inputs, and the first segment is selected.
            window->apply_inputs(in);
            QCOMPARE(window->recalculation_count(), recalculations);
            QVERIFY(!window->isWindowModified());
            QVERIFY(!window->last_result().has_value());
            QCOMPARE(window->segment_index(), 0);
            const CalculationInputs back = window->collect_inputs();
            // The comparison is exact. Since the fields round what they show, this holds only if
            // the given values are kept beside the widgets and returned for fields nobody edited.
            QCOMPARE(back, in);
        }
        // A saved project lists the inputs in the file's order, the unknown keys after them.
        const std::string text = kavitar::core::project_file_text(window->current_project());
        // Each search starts where the previous key was found, so a key written out of order is
        // not found and fails by name. The leading quote and the closing quote with colon keep a
        // short key from matching inside a longer one.
        std::size_t at = text.find("\"inputs\"");
        QVERIFY(at != std::string::npos);
        for (const std::string_view key : kavitar::core::INPUT_KEYS) {
            const std::size_t pos = text.find("\"" + std::string(key) + "\":", at);
            QVERIFY2(pos != std::string::npos, key.data());
            at = pos;
        }
        // The position now stands at the last known key, so finding the unknown key from here
        // proves that it was written after all of them.
        QVERIFY(text.find("\"future_key\": 42", at) != std::string::npos);

        // The fields show what they can: NPSHr to two decimals, the flow to three.
        QCOMPARE(window->spin_npsh_r->value(), 15.68);
        QCOMPARE(window->spin_flow->value(), 3.142);
        // The field shows 15.68, but the manual value behind it is still the 15.678 that was
        // loaded.
        QCOMPARE(window->manual_npsh_r(), 15.678);
        QCOMPARE(window->curve().size(), std::size_t(3));
        QCOMPARE(window->table_curve->rowCount(), 3);
        QCOMPARE(window->current_case(), QString("D"));
        QVERIFY(window->spin_p_e->isEnabled());
    }

    // A project opened from its file is shown as it is and collected back unaltered.
    void opening_a_project_alters_nothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath("stanica.npsh");
        kavitar::core::ProjectDocument document{kavitar::core::default_meta(), loaded_project()};
        document.meta.name = "Stanica";
        kavitar::core::save_project(document, path.toStdString());
        // The third input page and a different flow are set beforehand, so that opening the file
        // has something to replace: the page must return to the first and the flow to the one in
        // the file.
        window->tabWidget_inputs->setCurrentIndex(2);
        window->spin_flow->setValue(20.0);
        window->open_file(path);
        // The window keeps its path with the separators of the platform, so the expected path is
        // converted before comparing.
        QCOMPARE(window->path().value_or(QString()), QDir::toNativeSeparators(path));
        QVERIFY(!window->isWindowModified());
        // The title carries the bare file name, and [*] is Qt's placeholder for the mark of a
        // modified window.
        QCOMPARE(window->windowTitle(), QString("stanica.npsh[*] — Kavitar 1.0.0"));
        QCOMPARE(window->tabWidget_inputs->currentIndex(), 0);
        QCOMPARE(window->meta().name, std::string("Stanica"));
        const kavitar::core::ProjectDocument back = window->current_project();
        const kavitar::core::ProjectDocument read = kavitar::core::load_project(path.toStdString());
        // The expected record is read again from the same file, so the check isolates what the
        // window does to the data from what saving and loading do.
        QCOMPARE(back.inputs, read.inputs);
        QCOMPARE(back.inputs.p_v, 20500.12345);
        QCOMPARE(back.inputs.npsh_r, 15.678);
    }

    // A field the user edits gives its own value; every other loaded value stays exactly as loaded.
    void edits_replace_only_the_edited_value() {
        const CalculationInputs in = loaded_project();
        window->apply_inputs(in);
        // The edited fields held 123.456 and 12.3456. Only these two may change in the collected
        // record, one on project level and one in the selected segment.
        window->spin_altitude->setValue(200.0);
        window->spin_length->setValue(15.0);
        auto *elbows = qobject_cast<QSpinBox *>(window->table_fittings->cellWidget(4, 2));
        QCOMPARE(elbows->value(), 2); // 1.5 pieces shown rounded
        const CalculationInputs back = window->collect_inputs();
        QCOMPARE(back.altitude, 200.0);
        QCOMPARE(back.h_s, in.h_s);
        QCOMPARE(back.segments[0].length, 15.0);
        QCOMPARE(back.segments[0].diameter, in.segments[0].diameter);
        QCOMPARE(back.segments[0].roughness, in.segments[0].roughness);
        // The box shows 2 elbows for the stored 1.5. Editing the length of the same segment must
        // not write that rounded 2 back.
        QCOMPARE(back.segments[0].fittings, in.segments[0].fittings);
        QCOMPARE(back.segments[0].extra, in.segments[0].extra);
        QCOMPARE(back.npsh_r_curve, in.npsh_r_curve);
        QVERIFY(window->isWindowModified());

        // Editing one curve cell keeps the other cells' values as they were given.
        auto *first_flow = qobject_cast<QDoubleSpinBox *>(window->table_curve->cellWidget(0, 0));
        // The first point was (12.3456, 2.345) and becomes (10, 2.345). It stays at index 0
        // although the next point has the smaller flow of 5, so collecting keeps the order of the
        // rows.
        first_flow->setValue(10.0);
        const auto curve = window->collect_inputs().npsh_r_curve;
        QCOMPARE(curve[0][0], 10.0);
        QCOMPARE(curve[0][1], 2.345);
        QCOMPARE(curve[1], in.npsh_r_curve[1]);
    }

    // Records handed out are independent of the window's later changes.
    void collected_records_are_copies() {
        const CalculationInputs before = window->collect_inputs();
        window->button_add_segment->click();
        window->button_add_point->click();
        // The record taken before the clicks still has one segment and no points, while a newly
        // collected one has two segments.
        QCOMPARE(before.segments.size(), std::size_t(1));
        QVERIFY(before.npsh_r_curve.empty());
        QCOMPARE(window->collect_inputs().segments.size(), std::size_t(2));
    }

    void case_view() {
        struct Case {
            // A member pointer and not a widget pointer, so the table names a button without tying
            // itself to one window object.
            QRadioButton *MainWindow::*button;
            const char *title;
            const char *subtitle;
            const char *formula_part;
            bool closed;
        };
        // The window starts in case A, and checking a button that is already checked emits
        // nothing. The list therefore begins with C and ends with A, which makes every entry a
        // real change.
        const Case cases[] = {
            {&MainWindow::radio_case_c, "Slučaj C: Zatvoren rezervoar — usisna visina",
             "Rezervoar pod pritiskom/vakuumom, nivo ispod ose pumpe", "+ p<sub>e</sub>", true},
            {&MainWindow::radio_case_b, "Slučaj B: Otvoren rezervoar — dotok",
             "Nivo tečnosti iznad ose pumpe", "+ H<sub>s</sub>", false},
            {&MainWindow::radio_case_d, "Slučaj D: Zatvoren rezervoar — dotok",
             "Rezervoar pod pritiskom/vakuumom, nivo iznad ose pumpe", "+ H<sub>s</sub>", true},
            {&MainWindow::radio_case_a, "Slučaj A: Otvoren rezervoar — usisna visina",
             "Nivo tečnosti ispod ose pumpe", "− H<sub>s</sub>", false},
        };
        window->spin_p_e->setValue(-20.0);
        for (const Case &c : cases) {
            const int recalculations = window->recalculation_count();
            (window.get()->*c.button)->setChecked(true);
            // Switching turns one radio button off and another on, yet this must count as a single
            // recalculation.
            QCOMPARE(window->recalculation_count(), recalculations + 1);
            QCOMPARE(window->label_case_title->text(), QString::fromUtf8(c.title));
            QCOMPARE(window->label_case_title->toolTip(), QString::fromUtf8(c.subtitle));
            // The formula part shows the sign of the static head: minus in case A, where the
            // liquid lies below the pump axis, plus in B and D, where it lies above. For C the
            // added surface pressure is checked.
            QVERIFY(window->label_formula->text().contains(QString::fromUtf8(c.formula_part)));
            QCOMPARE(window->spin_p_e->isEnabled(), c.closed);
            QCOMPARE(window->label_p_e->isEnabled(), c.closed);
            QCOMPARE(window->collect_inputs().p_e, -20.0); // kept also while disabled
        }
    }

    void liquid_modes() {
        const auto water = kavitar::core::water_range();
        struct Case {
            const char *kind;
            bool computed;
            bool salinity;
            double low, high;
        };
        // Plain water takes its limits from the core and comes last, after another liquid, so that
        // selecting it changes the index and triggers the calculation counted below.
        const Case cases[] = {
            {"water_iapws", true, false, 0.1, 370.0},
            {"seawater", true, true, 0.1, 120.0},
            {"custom", false, false, -50.0, 400.0},
            {"water", true, false, water.first, water.second},
        };
        for (const Case &c : cases) {
            const int recalculations = window->recalculation_count();
            window->combo_fluid->setCurrentIndex(window->combo_fluid->findData(c.kind));
            QCOMPARE(window->recalculation_count(), recalculations + 1);
            // Computed properties are read-only and not disabled, while salinity, which applies to
            // seawater alone, is disabled for the other liquids.
            for (QDoubleSpinBox *spin : {window->spin_rho, window->spin_nu, window->spin_p_v})
                QCOMPARE(spin->isReadOnly(), c.computed);
            QCOMPARE(window->spin_salinity->isEnabled(), c.salinity);
            QCOMPARE(window->label_salinity->isEnabled(), c.salinity);
            QCOMPARE(window->spin_temperature->minimum(), c.low);
            QCOMPARE(window->spin_temperature->maximum(), c.high);
            QVERIFY(window->spin_temperature->toolTip().contains("Dozvoljeno od"));
        }
    }

    void temperature_follows_the_liquid() {
        window->combo_fluid->setCurrentIndex(window->combo_fluid->findData("water_iapws"));
        window->spin_temperature->setValue(150.0);
        const int recalculations = window->recalculation_count();
        // The range of plain water ends below 150, so the field is pulled down to its upper limit.
        // That adjustment must not cause a second calculation beside the one for the new liquid.
        window->combo_fluid->setCurrentIndex(window->combo_fluid->findData("water"));
        QCOMPARE(window->recalculation_count(), recalculations + 1);
        const double top = kavitar::core::water_range().second;
        QCOMPARE(window->spin_temperature->value(), top);
        // The result has to use the adjusted temperature, so the range must be narrowed before the
        // calculation runs.
        QCOMPARE(window->last_result()->temperature, top);
        window->combo_fluid->setCurrentIndex(window->combo_fluid->findData("water_iapws"));
        // Returning to the wider range does not bring back 150: the clamped value has become the
        // input.
        QCOMPARE(window->spin_temperature->value(), top);
    }

    // The property fields hold what the model computes up to near the critical point, unclamped.
    void computed_properties_fit_their_fields() {
        window->combo_fluid->setCurrentIndex(window->combo_fluid->findData("water_iapws"));
        window->spin_temperature->setValue(370.0);
        // Either outcome is accepted at this temperature, a result or a reported error. The
        // property fields are checked in both cases.
        QVERIFY(window->last_result().has_value() || window->label_status->text().contains("✖"));
        const auto r = kavitar::core::calculate([&] {
            auto in = window->collect_inputs();
            return in;
        }());
        // Near the critical point the vapour pressure passes 20000, so the field needs a range far
        // above that of cold water.
        QVERIFY(r.p_v > 20000.0);
        // The field keeps three decimals, so the computed value is rounded the same way before
        // comparing. A maximum set too low would show up here as a clamped value.
        QCOMPARE(window->spin_p_v->value(), std::round(r.p_v * 1000.0) / 1000.0);
        QCOMPARE(window->spin_rho->value(), std::round(r.rho * 1000.0) / 1000.0);
        // Switching to a liquid entered by hand starts from those values.
        window->combo_fluid->setCurrentIndex(window->combo_fluid->findData("custom"));
        QVERIFY(!window->spin_p_v->isReadOnly());
        // After the switch the vapour pressure is an input, and it is the rounded value in the
        // field that counts, not the finer one computed before.
        QCOMPARE(window->collect_inputs().p_v, window->spin_p_v->value());
    }

    void wiring() {
        for (QDoubleSpinBox *spin : {window->spin_altitude, window->spin_h_s, window->spin_p_e,
                                     window->spin_flow, window->spin_temperature, window->spin_margin}) {
            const int changes = window->input_change_count();
            const int recalculations = window->recalculation_count();
            // Moving by one step of the field gives a value it can represent and that differs from
            // the old one, which is needed for the change signal to be emitted.
            spin->setValue(spin->value() + spin->singleStep());
            QCOMPARE(window->input_change_count(), changes + 1);
            QCOMPARE(window->recalculation_count(), recalculations + 1);
        }
        // Editing the manual NPSHr has a counter of its own and must also count as one input
        // change.
        const int edits = window->npsh_r_edit_count();
        const int changes = window->input_change_count();
        window->spin_npsh_r->setValue(2.5);
        QCOMPARE(window->npsh_r_edit_count(), edits + 1);
        QCOMPARE(window->input_change_count(), changes + 1);
        QCOMPARE(window->manual_npsh_r(), 2.5);

        int segment_changes = window->segment_change_count();
        for (QDoubleSpinBox *spin :
             {window->spin_length, window->spin_diameter, window->spin_roughness, window->spin_zeta_extra}) {
            spin->setValue(spin->value() + spin->singleStep());
            // The expected count is raised with every edit, so a field wired twice or not at all
            // fails at its own turn.
            QCOMPARE(window->segment_change_count(), ++segment_changes);
        }
        auto *count = qobject_cast<QSpinBox *>(window->table_fittings->cellWidget(0, 2));
        count->setValue(2);
        QCOMPARE(window->segment_change_count(), ++segment_changes);
        // Row 0 of the table belongs to the foot valve with strainer. The fitting is stored under
        // its key and not its row, and at() throws if the key was never entered.
        QCOMPARE(window->segments()[0].fittings.at("foot_valve_strainer"), 2.0);

        // Selecting a segment or a view page calculates nothing.
        window->button_add_segment->click();
        // The count is taken after the segment was added, so that whatever adding it calculates
        // stays out of the comparison.
        const int recalculations = window->recalculation_count();
        window->table_segments->setCurrentCell(0, 1);
        QCOMPARE(window->segment_index(), 0);
        // Both pages are selected in turn, so at least one of the calls really changes the page,
        // whichever was in front.
        window->tabWidget_view->setCurrentWidget(window->tab_scheme);
        window->tabWidget_view->setCurrentWidget(window->tab_diagram);
        QCOMPARE(window->recalculation_count(), recalculations);
    }

    void flow_unit_change_converts_nothing() {
        window->spin_flow->setValue(10.0);
        window->button_add_point->click();
        const auto curve = window->curve();
        const int recalculations = window->recalculation_count();
        // The number is kept and takes on the new unit: 10 stays 10 and now means 10 l/s, which is
        // 36 m³/h. The flows of the curve are reinterpreted in the same way, so no point may
        // change.
        window->combo_flow_unit->setCurrentIndex(window->combo_flow_unit->findData("l/s"));
        QCOMPARE(window->recalculation_count(), recalculations + 1);
        QCOMPARE(window->collect_inputs().flow, 10.0);
        QCOMPARE(window->curve(), curve);
        QVERIFY(window->spin_flow->toolTip().endsWith(" l/s"));
        QCOMPARE(window->table_curve->horizontalHeaderItem(0)->text(), QString("Q [l/s]"));
    }

    void error_state_and_recovery() {
        window->tabWidget_view->setCurrentWidget(window->tab_diagram);
        // A roughness as large as the pipe diameter is rejected as invalid input, which makes it a
        // simple way into the error state.
        window->spin_roughness->setValue(window->spin_diameter->value());
        QCOMPARE(window->label_npsh_value->text(), QString("—\u00A0m"));
        QCOMPARE(window->label_npsh_value->property("status").toString(), QString("fail"));
        QVERIFY(window->label_status->text().startsWith("✖ Neispravan unos: "));
        // isHidden() tells whether the label itself was hidden. The window is never shown in these
        // tests, so isVisible() would be false for every widget and prove nothing.
        QVERIFY(window->label_warnings->isHidden());
        QVERIFY(!window->statusbar->currentMessage().isEmpty());
        QCOMPARE(window->label_p_atm->text(), QString("—"));
        // The old curve must leave the plot as well, so that no diagram remains beside an invalid
        // input.
        QCOMPARE(window->plot_npsh->plot_area_count(), 0);
        QVERIFY(!window->last_result().has_value());

        // One valid value is enough to recover: the message, the result and the plot return
        // without any further action.
        window->spin_roughness->setValue(0.05);
        QVERIFY(window->statusbar->currentMessage().isEmpty());
        QVERIFY(window->last_result().has_value());
        QCOMPARE(window->plot_npsh->plot_area_count(), 1);
    }

    void curve_supplies_npsh_r() {
        const QString caption = window->label_npsh_r->text();
        window->spin_npsh_r->setValue(1.25);
        window->spin_flow->setValue(10.0);
        window->button_add_point->click(); // (10, 1.25)
        window->button_add_point->click(); // (12.5, 1.25)
        // From two points on, the curve supplies the NPSHr: the manual field becomes read-only and
        // its caption names the curve as the source.
        QVERIFY(window->spin_npsh_r->isReadOnly());
        QCOMPARE(window->label_npsh_r->text(), QString("NPSH<sub>r</sub> sa krive pumpe"));
        QCOMPARE(window->collect_inputs().npsh_r, 1.25);
        // With no current cell, the remove button still has to take away a point. The single point
        // left is not enough for a curve, so the manual field becomes editable again with its
        // caption and its value of 1.25.
        window->table_curve->setCurrentCell(-1, -1);
        window->button_remove_point->click();
        QVERIFY(!window->spin_npsh_r->isReadOnly());
        QCOMPARE(window->label_npsh_r->text(), caption);
        QCOMPARE(window->spin_npsh_r->value(), 1.25);
    }
};

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
