// Main window: construction, wiring of the signals, and the two-way binding between the calculation inputs
// and the widgets (apply_inputs writes a record into the window, collect_inputs reads it back).
#include "gui/main_window.h"

#include "core/cases.h"
#include "core/errors.h"
#include "core/fittings.h"
#include "core/fluid.h"
#include "core/format.h"
#include "core/hydraulics.h"
#include "core/version.h"
#include "gui/i18n.h"
#include "gui/labels.h"
#include "gui/message_box.h"
#include "gui/paths.h"
#include "gui/range_tip.h"
#include "gui/text.h"
#include "gui/ui_loader.h"
#include "gui/wheel_guard.h"
#include "gui/widgets/choice_box.h"
#include "gui/widgets/npsh_plot.h"
#include "gui/widgets/number_field.h"
#include "gui/widgets/svg_view.h"
#include "gui/widgets/text_label.h"
#include "render/diagram.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace kavitar::gui {

QString reynolds_text(double re) {
    if (!std::isfinite(re))
        return QStringLiteral("—");
    const double rounded = std::nearbyint(re); // the default rounding mode sends a half to the even neighbour
    // The sign is taken from the rounded value and the digits from its magnitude, which keeps the
    // minus out of the grouping below. -0.4 rounds to negative zero, which is not below 0.0, so it
    // reads "0" without a minus.
    const bool negative = rounded < 0.0;
    QString digits = QString::number(std::fabs(rounded), 'f', 0);
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes in wherever the number of digits still to come is a multiple of three.
        // With seven digits that is before index 1 (six left) and index 4 (three left); the test
        // on i keeps one from leading a six-digit number.
        if (i > 0 && (n - i) % 3 == 0)
            out += QChar(NBSP);
        out += digits[i];
    }
    return negative ? QStringLiteral("-") + out : out;
}

// Makes Tab step through the given widgets in the order of the vector, starting from the table's
// place in the focus chain. The widgets must already sit in the table's window, because Qt chains
// tab order only within one window. An empty vector changes just the table's own focus behaviour.
void tab_through_cells(QTableWidget *table, const std::vector<QWidget *> &cells) {
    // The view's own Tab walks every cell, and gives a cell field focus without selecting its text.
    table->setTabKeyNavigation(false);
    // Click focus takes the table itself out of the Tab sequence, so Tab goes straight to the
    // first cell widget, while a click can still focus the table.
    table->setFocusPolicy(Qt::ClickFocus);
    QWidget *previous = table;
    for (QWidget *cell : cells) {
        QWidget::setTabOrder(previous, cell);
        previous = cell;
    }
}

} // namespace kavitar::gui

using namespace kavitar;
using namespace kavitar::gui;

namespace {

// A field's range as loading checks a value against it, with the decimals and unit the field shows.
struct FieldRange {
    double low = 0.0;
    double high = 0.0;
    int decimals = 0;
    QString unit;

    // A number as the field would show it, before any clamping. A number too large for fixed notation is
    // written as the report's diagram writes its ticks; an infinite one as "∞" with the window's minus.
    QString text(const QLocale &loc, double value) const {
        // Infinity is tested first because it would otherwise fall through to the branch for very
        // large numbers. A value that is no number is not expected here: apply_inputs describes it
        // in words and passes only its replacement to this method.
        QString number;
        if (std::isinf(value))
            number = value > 0 ? QStringLiteral("∞") : QStringLiteral("-∞");
        else if (std::fabs(value) < 1e15)
            number = loc.toString(value, 'f', decimals);
        else
            number = QString::fromStdString(render::diagram::_decimal_comma(value));
        return with_unit(number, unit);
    }
};

// Pairs the limits and decimals of a spin box with a unit given by the caller, since the unit of a
// flow field comes from the unit box and not from the field. Without known bounds the result is
// the default range from 0 to 0 with no unit, so callers should pass fields for which bounds_of()
// has an answer.
FieldRange range_of(const QAbstractSpinBox *spin, const QString &unit) {
    if (const std::optional<Bounds> b = bounds_of(spin))
        return {b->low, b->high, b->decimals, unit};
    return {};
}

} // namespace

// Looks the source text up in the translation context "MainWindow" and fills its placeholders.
// Callers wrap the literal in QT_TR_NOOP so that the translation tools collect it under this
// class; a text marked in another context would not be found here.
QString MainWindow::filled(const char *source, const QStringList &positional,
                           const std::vector<std::pair<std::string, QString>> &named) {
    return fill("MainWindow", source, positional, named);
}

// The order of the steps matters. The form is bound first because everything after it uses the
// widget pointers. The tables and combo boxes are filled before apply_inputs, which looks up their
// entries and count fields. The signals are connected after that, so filling the window with a new
// project's values triggers no handler.
MainWindow::MainWindow() : QMainWindow(nullptr) {
    bind_form();

    loc_ = QLocale();
    // Numbers written through loc_ carry no thousands separators, so 1234.5 with one decimal reads
    // "1234,5" in a locale with a decimal comma. reynolds_text does its own grouping and does not
    // depend on this.
    loc_.setNumberOptions(QLocale::OmitGroupSeparator);
    settings_ = new QSettings(this);
    meta_ = core::default_meta();
    path_.reset();

    // The letters are the case codes under which the core and the label tables know the cases.
    // current_case returns one of them and apply_inputs matches a record's case against them.
    case_buttons_ = {{"A", radio_case_a}, {"B", radio_case_b}, {"C", radio_case_c}, {"D", radio_case_d}};
    // apply_inputs walks this list by index, side by side with its own arrays of record values and
    // new-project values. A field added, removed or moved here needs the same change in both
    // arrays, otherwise a value lands in the wrong field without any error.
    input_spins_ = {spin_altitude, spin_h_s, spin_p_e, spin_flow,   spin_temperature, spin_salinity,
                    spin_rho,      spin_nu,  spin_p_v, spin_npsh_r, spin_margin};
    // The order has to match the arrays of segment values in apply_inputs, which are read by index
    // and not by these keys.
    segment_spins_ = {{"length", spin_length},
                      {"diameter", spin_diameter},
                      {"roughness", spin_roughness},
                      {"zeta_extra", spin_zeta_extra}};

    segments_ = core::default_inputs().segments;
    segment_index_ = 0;
    last_result_.reset();
    curve_.clear();
    curve_spins_.clear();
    manual_npsh_r_ = 0.0;
    curves_.reset();
    diagram_dirty_ = true;

    // The caption is stored as the form gives it, before anything can change the label.
    // field_label uses this copy for spin_npsh_r, whatever the label shows at that moment.
    npsh_r_caption_ = label_npsh_r->text();
    const std::pair<QAbstractSpinBox *, const char *> captions[] = {
        {spin_altitude, "cap_1"},      {spin_h_s, "cap_2"},         {spin_p_e, "label_p_e"},
        {spin_flow, "cap_3"},          {spin_temperature, "cap_5"}, {spin_salinity, "label_salinity"},
        {spin_rho, "cap_6"},           {spin_nu, "cap_7"},          {spin_p_v, "cap_8"},
        {spin_npsh_r, "label_npsh_r"}, {spin_margin, "cap_14"},     {spin_length, "cap_9"},
        {spin_diameter, "cap_10"},     {spin_roughness, "cap_11"},  {spin_zeta_extra, "cap_12"}};
    // Ties each input field to the label that names it, so field_label can quote the caption in
    // messages. The labels are found by object name at run time, so renaming one in the form stops
    // the window from being built, with the missing name in the exception.
    for (const auto &[spin, name] : captions) {
        auto *caption = findChild<QLabel *>(QLatin1String(name));
        if (caption == nullptr)
            throw std::runtime_error(std::string("main_window: no caption ") + name);
        captions_.emplace_back(spin, caption);
    }
    inlet_labels_ = {label_velocity, label_velocity_head, label_reynolds, label_regime, label_lambda};
    detail_labels_ = {label_p_atm,         label_p_surface, label_p_v_value, label_pressure_head,
                      label_static_head,   label_h_loss,    label_p_inlet,   label_velocity,
                      label_velocity_head, label_reynolds,  label_regime,    label_lambda,
                      label_h_friction,    label_h_local,   label_reserve,   label_zeta_total};

    setup_cases();
    setup_combos();
    setup_fittings_table();
    setup_segments_table();
    setup_curve_table();
    setup_language_menu();
    update_recent_menu();

    // The wheel changes only a field the user has clicked or tabbed into (the wheel guard): no field may
    // take the focus from the wheel itself.
    strong_focus(this);

    fit_small_screens();
    splitter->setStretchFactor(0, 5);
    splitter->setStretchFactor(1, 7);

    // apply_inputs neither recalculates nor touches the modified mark, so both follow here by
    // hand. Any other caller has to do the same to get results that fit the new inputs.
    apply_inputs(core::default_inputs());
    connect_signals();
    recalculate();
    // Comes last so that a window that has just opened counts as unchanged, whatever the steps
    // before it did to the mark.
    set_modified(false);
}

MainWindow::~MainWindow() {
    // Closing the window takes the focus from a field, which then commits what was typed into it: no
    // notification may reach the window while it is destroyed.
    for (QAbstractSpinBox *spin : findChildren<QAbstractSpinBox *>())
        spin->blockSignals(true);
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->blockSignals(true);
    // The focus handler connected in connect_signals belongs to the application object, which
    // outlives the window. Qt would drop that connection only in the base class destructor, when
    // the members that scroll_to_cell uses are already gone.
    disconnect(qApp, nullptr, this, nullptr);
}

// ---------------------------------------------------------------------------------------------------------
// Construction

void MainWindow::bind_form() {
    // Loads the form into this window and replaces class names in it with the program's own
    // widgets: a QDoubleSpinBox in the form becomes a DoubleField, for example. The members below
    // have those derived types, so a class name dropped from this list would no longer match the
    // member bound to it.
    const Form form = load_ui(QStringLiteral("main_window"), this,
                              {{QStringLiteral("SvgView"), widget_factory<SvgView>()},
                               {QStringLiteral("NpshPlot"), widget_factory<NpshPlot>()},
                               {QStringLiteral("QDoubleSpinBox"), widget_factory<DoubleField>()},
                               {QStringLiteral("QLabel"), widget_factory<TextLabel>()},
                               {QStringLiteral("QComboBox"), widget_factory<ChoiceBox>()}});
    // Every object the code uses is bound here, so a form that lacks one fails at once, naming it.
    const auto get = [&form]<class T>(T *&member, const char *name) {
        member = form.get<T>(QLatin1String(name));
    };
    get(radio_case_a, "radio_case_a");
    get(radio_case_b, "radio_case_b");
    get(radio_case_c, "radio_case_c");
    get(radio_case_d, "radio_case_d");
    get(spin_altitude, "spin_altitude");
    get(spin_h_s, "spin_h_s");
    get(spin_p_e, "spin_p_e");
    get(spin_flow, "spin_flow");
    get(spin_temperature, "spin_temperature");
    get(spin_salinity, "spin_salinity");
    get(spin_rho, "spin_rho");
    get(spin_nu, "spin_nu");
    get(spin_p_v, "spin_p_v");
    get(spin_npsh_r, "spin_npsh_r");
    get(spin_margin, "spin_margin");
    get(combo_flow_unit, "combo_flow_unit");
    get(combo_fluid, "combo_fluid");
    get(label_case_title, "label_case_title");
    get(label_formula, "label_formula");
    get(label_p_e, "label_p_e");
    get(label_salinity, "label_salinity");
    get(label_npsh_r, "label_npsh_r");
    get(spin_length, "spin_length");
    get(spin_diameter, "spin_diameter");
    get(spin_roughness, "spin_roughness");
    get(spin_zeta_extra, "spin_zeta_extra");
    get(table_fittings, "table_fittings");
    get(table_segments, "table_segments");
    get(label_segment_selected, "label_segment_selected");
    get(button_add_segment, "button_add_segment");
    get(button_remove_segment, "button_remove_segment");
    get(table_curve, "table_curve");
    get(button_add_point, "button_add_point");
    get(button_remove_point, "button_remove_point");
    get(label_npsh_value, "label_npsh_value");
    get(label_status, "label_status");
    get(label_warnings, "label_warnings");
    get(label_p_atm, "label_p_atm");
    get(label_p_surface, "label_p_surface");
    get(label_p_v_value, "label_p_v_value");
    get(label_pressure_head, "label_pressure_head");
    get(label_static_head, "label_static_head");
    get(label_h_loss, "label_h_loss");
    get(label_p_inlet, "label_p_inlet");
    get(label_velocity, "label_velocity");
    get(label_velocity_head, "label_velocity_head");
    get(label_reynolds, "label_reynolds");
    get(label_regime, "label_regime");
    get(label_lambda, "label_lambda");
    get(label_h_friction, "label_h_friction");
    get(label_h_local, "label_h_local");
    get(label_reserve, "label_reserve");
    get(label_zeta_total, "label_zeta_total");
    get(caption_limit_h_s, "caption_limit_h_s");
    get(caption_limit_t, "caption_limit_t");
    get(caption_limit_p_e, "caption_limit_p_e");
    get(label_limit_h_s, "label_limit_h_s");
    get(label_limit_t, "label_limit_t");
    get(label_limit_p_e, "label_limit_p_e");
    get(label_limits_note, "label_limits_note");
    get(label_curve_result, "label_curve_result");
    get(label_diagram_note, "label_diagram_note");
    get(tabWidget_view, "tabWidget_view");
    get(tabWidget_inputs, "tabWidget_inputs");
    get(tab_diagram, "tab_diagram");
    get(tab_scheme, "tab_scheme");
    get(plot_npsh, "plot_npsh");
    get(svg_scheme, "svg_scheme");
    get(splitter, "splitter");
    get(statusbar, "statusbar");
    get(menu_recent, "menu_recent");
    get(menu_language, "menu_language");
    get(action_new, "action_new");
    get(action_open, "action_open");
    get(action_save, "action_save");
    get(action_save_as, "action_save_as");
    get(action_project_data, "action_project_data");
    get(action_pdf, "action_pdf");
    get(action_exit, "action_exit");
    get(action_about, "action_about");
}

// Puts the code and the part of the title before the dash on a button's first line, and the rest
// on its second. A title "X — Y" for case A gives "A  X" above "Y". The split is at the first
// separator, so a second one stays in the lower line.
void MainWindow::setup_cases() {
    const labels::LabelTable titles = labels::case_titles();
    const labels::LabelTable subtitles = labels::case_subtitles();
    const QString separator = QStringLiteral(" — ");
    for (const auto &[code, button] : case_buttons_) {
        const std::string key = code.toStdString();
        const QString &title = titles.at(key);
        // A translation that lost the separator shows its whole title on the first line.
        const qsizetype at = title.indexOf(separator);
        const QString tank = at < 0 ? title : title.left(at);
        const QString situation = at < 0 ? QString() : title.mid(at + separator.size());
        button->setText(code + QStringLiteral("  ") + tank + QLatin1Char('\n') + situation);
        button->setToolTip(subtitles.at(key));
    }
}

// Each entry shows a text and carries its key as item data. collect_inputs reads that data back
// and apply_inputs searches by it, so neither the wording nor the position of an entry matters to
// a stored project.
void MainWindow::setup_combos() {
    for (const std::string_view key : core::FLOW_UNIT_ORDER) {
        // The result is used without a null check, so each key in FLOW_UNIT_ORDER must also have
        // an entry in the table that find_flow_unit searches.
        const core::FlowUnit *unit = core::find_flow_unit(key);
        combo_flow_unit->addItem(qs(unit->label), qs(key));
    }
    const labels::LabelTable names = labels::fluid_kinds();
    for (const std::string_view kind : core::FLUID_KINDS)
        combo_fluid->addItem(names.at(kind), qs(kind));
}

// Builds one row per fitting with its name, its coefficient and a count field. fitting_spins_
// records each field under the fitting's identifier, and that list, not the table, is what the
// other methods go through to read labels, check ranges and connect signals.
void MainWindow::setup_fittings_table() {
    const labels::LabelTable names = labels::fittings();
    table_fittings->setRowCount(int(core::FITTINGS.size()));
    int row = 0;
    for (const core::Fitting &f : core::FITTINGS) {
        auto *name = new QTableWidgetItem(names.at(f.id));
        // With the enabled flag alone, a cell can be neither edited nor selected, yet it is not
        // drawn greyed out. The count in the third column is the part of the row meant for input.
        name->setFlags(Qt::ItemIsEnabled);
        table_fittings->setItem(row, 0, name);
        auto *zeta = new QTableWidgetItem(num(f.zeta, 2));
        zeta->setFlags(Qt::ItemIsEnabled);
        zeta->setTextAlignment(Qt::AlignCenter);
        table_fittings->setItem(row, 1, zeta);
        auto *count = new IntField(table_fittings);
        count->setRange(0, 99);
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        count->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // The table takes ownership of the field here. fitting_spins_ keeps a plain pointer to it,
        // which stays valid as long as the row and its cell widget are left in place.
        table_fittings->setCellWidget(row, 2, count);
        fitting_spins_.emplace_back(std::string(f.id), count);
        ++row;
    }
    QHeaderView *h = table_fittings->horizontalHeader();
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    h->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    h->setSectionResizeMode(2, QHeaderView::Fixed);
    table_fittings->setColumnWidth(2, 72);
    // The tab order can be set only now, when all the count fields exist and have been placed in
    // the table.
    std::vector<QWidget *> counts;
    for (const auto &[id, count] : fitting_spins_)
        counts.push_back(count);
    tab_through_cells(table_fittings, counts);
    table_fittings->verticalHeader()->setDefaultSectionSize(26);
}

void MainWindow::setup_segments_table() {
    QHeaderView *h = table_segments->horizontalHeader();
    table_segments->verticalHeader()->setDefaultSectionSize(24);
    // The list grows until every segment that adding can make shows without scrolling (a project that brings
    // more scrolls); the height beyond that goes to the fittings table below it.
    table_segments->ensurePolished();
    // The style decides the frame width and the header height, so they are read after the table
    // has been polished. The 24 in the height below is the row height set above: ten rows take 240
    // pixels plus header and frame. Changing one without the other would cut off a row or leave a
    // gap.
    const int frame = table_segments->frameWidth() * 2;
    table_segments->setMaximumHeight(h->sizeHint().height() + MAX_SEGMENTS * 24 + frame);
    // Every column shares the table's width in proportion to the room of its (bold) header and of values
    // of the usual size, up to Reynolds numbers of 10 000 000 and losses of 1000 m, so that at the usual
    // width of the window no segment's result is elided. A narrower window keeps room for the headers
    // and elides values, whose tooltips then give them whole; the segment numbers, up to the most a project
    // may bring, are never elided.
    share_columns(table_segments,
                  {QStringLiteral("10"), QStringLiteral("1000,00"), QStringLiteral("1000,0"),
                   QStringLiteral("100,00"), QStringLiteral("10,000"), QStringLiteral("10 000 000"),
                   QStringLiteral("0,0000"), QStringLiteral("1000,000")},
                  {QString::number(WINDOW_MAX_SEGMENTS)});
}

void MainWindow::setup_curve_table() {
    table_curve->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_curve->verticalHeader()->setDefaultSectionSize(26);
}

// Nearly every handler runs inside guarded(), because an exception must not travel through Qt's
// signal delivery. Keep to this when adding a connection. Closing the window is connected
// directly.
void MainWindow::connect_signals() {
    for (const auto &[code, button] : case_buttons_)
        connect(button, &QRadioButton::toggled, this,
                [this](bool checked) { guarded([&] { on_case_toggled(checked); }); });
    for (DoubleField *spin : input_spins_) {
        // The NPSHr field gets its own handler below, since its value must first be stored in
        // manual_npsh_r_; the general handler would recalculate with the old number.
        if (spin == spin_npsh_r)
            continue;
        watch_field(spin, [this] { guarded([&] { on_input_changed(); }); });
    }
    watch_field(spin_npsh_r, [this] { guarded([&] { on_npsh_r_edited(spin_npsh_r->value()); }); });
    connect(button_add_point, &QPushButton::clicked, this, [this] { guarded([&] { add_curve_point(); }); });
    connect(button_remove_point, &QPushButton::clicked, this,
            [this] { guarded([&] { remove_curve_point(); }); });
    connect(tabWidget_view, &QTabWidget::currentChanged, this,
            [this] { guarded([&] { on_view_tab_changed(); }); });
    for (const auto &[key, spin] : segment_spins_)
        watch_field(spin, [this] { guarded([&] { on_segment_changed(); }); });
    for (const auto &[id, spin] : fitting_spins_)
        watch_field(spin, [this] { guarded([&] { on_segment_changed(); }); });
    // The signal comes from the application, so it reports focus changes in every window of the
    // program. The new widget is null when the program loses the focus, which scroll_to_cell
    // accepts.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { guarded([&] { scroll_to_cell(now); }); });
    // The signal also carries the column and the previous cell. The lambda takes just the new row,
    // which is -1 when the table has no current cell.
    connect(table_segments, &QTableWidget::currentCellChanged, this,
            [this](int row) { guarded([&] { on_segment_selected(row); }); });
    connect(button_add_segment, &QPushButton::clicked, this, [this] { guarded([&] { add_segment(); }); });
    connect(button_remove_segment, &QPushButton::clicked, this,
            [this] { guarded([&] { remove_segment(); }); });
    connect(combo_flow_unit, &QComboBox::currentIndexChanged, this,
            [this] { guarded([&] { on_flow_unit_changed(); }); });
    connect(combo_fluid, &QComboBox::currentIndexChanged, this,
            [this] { guarded([&] { on_fluid_changed(); }); });
    connect(action_new, &QAction::triggered, this, [this] { guarded([&] { new_project(); }); });
    connect(action_open, &QAction::triggered, this, [this] { guarded([&] { open_project(); }); });
    connect(action_save, &QAction::triggered, this, [this] { guarded([&] { save_project(); }); });
    connect(action_save_as, &QAction::triggered, this, [this] { guarded([&] { save_project_as(); }); });
    connect(action_project_data, &QAction::triggered, this,
            [this] { guarded([&] { edit_project_data(); }); });
    connect(action_pdf, &QAction::triggered, this, [this] { guarded([&] { export_pdf(); }); });
    connect(action_exit, &QAction::triggered, this, &QWidget::close);
    connect(action_about, &QAction::triggered, this, [this] { guarded([&] { show_about(); }); });
}

// Runs a handler's work at once and turns whatever it throws into something the user can read.
// What the work had changed before it threw is not rolled back, so a handler should do the steps
// that can fail before it changes any state.
void MainWindow::guarded(const std::function<void()> &work) {
    try {
        work();
    } catch (const std::exception &e) {
        // A keyed error is about the inputs or the program's data: it belongs in the result area, like
        // every error of the recalculation. Anything else is reported in a box.
        if (dynamic_cast<const core::KeyedError *>(&e) != nullptr)
            show_error(labels::error_text(e));
        else
            report_failure(labels::error_text(e));
    } catch (...) {
        report_failure(tr("Nepoznata greška."));
    }
}

// Shows the failure both in the status bar and in a box. The status bar message has no timeout, so
// it stays readable after the box is closed, until another message replaces it.
void MainWindow::report_failure(const QString &what) {
    // The project in the window stays as it is; the user can save it after closing the box.
    statusbar->showMessage(what);
    show_box({QMessageBox::Critical, qs(core::APP_NAME),
              filled(QT_TR_NOOP("Radnja nije izvršena:\n\n{0}"), {what})});
}

// ---------------------------------------------------------------------------------------------------------
// Inputs

core::CalculationInputs MainWindow::collect_inputs() const {
    // Builds a complete record from the present state of the window. Scalars come from the
    // widgets, while segments, curve points, the manual NPSHr and the extra data come from
    // members, so handlers must update those members before they ask for a recalculation.
    core::CalculationInputs in;
    in.case_ = current_case().toStdString();
    in.altitude = spin_altitude->exact_value();
    in.h_s = spin_h_s->exact_value();
    in.p_e = spin_p_e->exact_value();
    in.flow = spin_flow->exact_value();
    // A combo box has no current entry after apply_inputs has looked for a key it does not hold.
    // The record then gets an empty key.
    in.flow_unit = combo_flow_unit->currentIndex() < 0
                       ? std::string()
                       : combo_flow_unit->currentData().toString().toStdString();
    in.fluid_kind =
        combo_fluid->currentIndex() < 0 ? std::string() : combo_fluid->currentData().toString().toStdString();
    in.temperature = spin_temperature->exact_value();
    in.salinity = spin_salinity->exact_value();
    in.rho = spin_rho->exact_value();
    in.nu = spin_nu->exact_value();
    in.p_v = spin_p_v->exact_value();
    in.segments = segments_; // copies: a record once handed out never changes with the window
    // The number is taken from the member and not from spin_npsh_r, so whatever the field
    // displays, the record holds what the user last entered or a project brought.
    in.npsh_r = manual_npsh_r_;
    in.npsh_r_curve.clear();
    for (const auto &[q, r] : curve_)
        in.npsh_r_curve.push_back({q, r});
    in.margin = spin_margin->exact_value();
    // Data that apply_inputs received with the record and that has no field in the window is
    // handed back as it came, so it survives a round trip through the window.
    in.extra = input_extra_;
    return in;
}

core::ProjectDocument MainWindow::current_project() const {
    return {meta_, collect_inputs()};
}

// Writes a record into the window and returns one line for each value it had to replace, for the
// caller to show. It works on copies, so the caller's record keeps its values. Values are
// corrected first, and the members for segments and curve are replaced only after all checks are
// done.
QStringList MainWindow::apply_inputs(const core::CalculationInputs &given) {
    core::CalculationInputs data = given;
    QStringList replaced;
    // A value outside its field's range takes the nearer bound (an infinite one too). A value that is no
    // number has no nearer bound: it takes the value of a new project where there is one, else the field's
    // minimum, and its line says which. `listed` false replaces it without a line.
    const auto keep_in_range = [&](const FieldRange &range, const QString &label, double &value,
                                   std::optional<double> new_project_value, bool listed = true) {
        // Both bounds count as inside. Comparisons with a value that is no number are false, so
        // such a value does not return here and is handled below.
        if (value >= range.low && value <= range.high)
            return;
        const bool nan = std::isnan(value);
        // In a field from 0 to 99, a value of 120 becomes 99 and negative infinity becomes 0. A
        // value that is no number takes the new project's value or 0. The clamp also covers that
        // substitute, in case the field's present range excludes it.
        const double used =
            std::clamp(nan ? new_project_value.value_or(range.low) : value, range.low, range.high);
        if (listed) {
            QString line = label + QStringLiteral(": ") + (nan ? tr("nije broj") : range.text(loc_, value)) +
                           QStringLiteral(" → ") + range.text(loc_, used);
            if (nan)
                line += QLatin1Char(' ') + (new_project_value ? tr("(vrijednost novog projekta)")
                                                              : tr("(najmanja vrijednost polja)"));
            replaced << line;
        }
        value = used;
    };
    const core::CalculationInputs new_inputs = core::default_inputs();
    const core::PipeSegment new_segment = core::default_segment();
    // The calculation gives a computed liquid's properties to their fields itself: what the file holds
    // for them is never used, and so never listed.
    const bool computed = std::find(core::COMPUTED_KINDS.begin(), core::COMPUTED_KINDS.end(),
                                    data.fluid_kind) != core::COMPUTED_KINDS.end();
    {
        // With the signals blocked, no handler runs while some widgets hold the new record and
        // others still the old one. The blockers are released at the closing brace, so the code
        // after it must not change these widgets expecting silence.
        std::vector<std::unique_ptr<QSignalBlocker>> blockers;
        for (QDoubleSpinBox *spin : input_spins_)
            blockers.push_back(std::make_unique<QSignalBlocker>(spin));
        for (const auto &[code, button] : case_buttons_)
            blockers.push_back(std::make_unique<QSignalBlocker>(button));
        blockers.push_back(std::make_unique<QSignalBlocker>(combo_flow_unit));
        blockers.push_back(std::make_unique<QSignalBlocker>(combo_fluid));

        QRadioButton *button = nullptr;
        for (const auto &[code, b] : case_buttons_)
            if (code.toStdString() == data.case_)
                button = b;
        // An unknown case is refused before the first widget is changed, so the window still shows
        // the previous project when this exception leaves the method.
        if (button == nullptr)
            throw std::out_of_range("no suction case '" + data.case_ + "'");
        button->setChecked(true);
        combo_flow_unit->setCurrentIndex(combo_flow_unit->findData(qs(data.flow_unit)));
        combo_fluid->setCurrentIndex(combo_fluid->findData(qs(data.fluid_kind)));
        // Has to be called by hand because the signal of combo_fluid is blocked. It must follow
        // the choice of the liquid, which it reads from the box, and precede the range checks,
        // since it sets the temperature range they use.
        update_fluid_mode();

        // The window calculates with what its fields show: a value beyond a field's range takes the
        // field's bound (the temperature range is already the new liquid's).
        double *values[] = {&data.altitude,    &data.h_s,      &data.p_e,   &data.flow,
                            &data.temperature, &data.salinity, &data.rho,   &data.nu,
                            &data.p_v,         &data.npsh_r,   &data.margin};
        // This array, the pointers above it and input_spins_ share one order. The pointers lead
        // into the local copy, so a corrected value is in the record as well as in the field.
        const double new_values[] = {new_inputs.altitude, new_inputs.h_s,         new_inputs.p_e,
                                     new_inputs.flow,     new_inputs.temperature, new_inputs.salinity,
                                     new_inputs.rho,      new_inputs.nu,          new_inputs.p_v,
                                     new_inputs.npsh_r,   new_inputs.margin};
        for (std::size_t i = 0; i < input_spins_.size(); ++i) {
            DoubleField *spin = input_spins_[i];
            // These are the three fields that update_fluid_mode makes read-only for a computed
            // liquid. Their values are still brought into range in that case, but without a line
            // in the returned list.
            const bool property = spin == spin_rho || spin == spin_nu || spin == spin_p_v;
            keep_in_range(range_of(spin, field_unit(spin)), field_label(spin), *values[i], new_values[i],
                          !(computed && property));
            spin->set_exact_value(*values[i]);
        }
    }

    // Runs after the loop above so that it receives the corrected scalars. Segments and curve
    // points are checked on its result, because that is the record the window keeps.
    core::CalculationInputs completed = core::complete_inputs(data);
    for (std::size_t n = 0; n < completed.segments.size(); ++n) {
        core::PipeSegment &seg = completed.segments[n];
        const auto label = [&](const QAbstractSpinBox *spin) {
            return filled(QT_TR_NOOP("Dionica {0}: {1}"), {QString::number(n + 1), field_label(spin)});
        };
        double *fields[] = {&seg.length, &seg.diameter, &seg.roughness, &seg.zeta_extra};
        const double new_fields[] = {new_segment.length, new_segment.diameter, new_segment.roughness,
                                     new_segment.zeta_extra};
        for (std::size_t i = 0; i < segment_spins_.size(); ++i) {
            QDoubleSpinBox *spin = segment_spins_[i].second;
            keep_in_range(range_of(spin, field_unit(spin)), label(spin), *fields[i], new_fields[i]);
        }
        // Loading refuses a count that is not finite.
        for (const auto &[id, spin] : fitting_spins_) {
            // A fitting that the segment does not mention is left out instead of being added with
            // a zero count.
            const auto it = seg.fittings.find(id);
            if (it != seg.fittings.end())
                keep_in_range(range_of(spin, QString()), label(spin), it->second, std::nullopt);
        }
    }
    // Curve points are checked against fixed ranges and not against spin boxes, because the
    // table's fields are filled from these points only further down, by fill_curve_table.
    for (std::size_t n = 0; n < completed.npsh_r_curve.size(); ++n) {
        auto &point = completed.npsh_r_curve[n];
        keep_in_range({CURVE_FLOW_RANGE.first, CURVE_FLOW_RANGE.second, CURVE_FLOW_DECIMALS,
                       combo_flow_unit->currentText()},
                      curve_cell_label(n, true), point[0], std::nullopt);
        keep_in_range(
            {CURVE_NPSH_R_RANGE.first, CURVE_NPSH_R_RANGE.second, CURVE_NPSH_R_DECIMALS, QStringLiteral("m")},
            curve_cell_label(n, false), point[1], std::nullopt);
    }

    segments_ = completed.segments;
    segment_index_ = 0;
    // The last result belongs to the previous inputs. It is dropped before the segment table is
    // filled, which is therefore given a null result.
    last_result_.reset();
    input_extra_ = completed.extra;
    fill_segment_table(nullptr);
    show_segment_form();
    manual_npsh_r_ = data.npsh_r;
    curve_.clear();
    for (const auto &point : completed.npsh_r_curve)
        curve_.emplace_back(point[0], point[1]);
    fill_curve_table();
    // With the signals blocked above, neither the case handler nor the flow unit handler has run,
    // so their updates of the view, the tooltips and the curve headers are done here.
    update_case_view();
    update_range_tips();
    return replaced;
}

// Gives the code of the checked button, or an empty string when none is checked. update_case_view
// passes the result straight to lookups by code, so it should run only once a case has been
// chosen.
QString MainWindow::current_case() const {
    for (const auto &[code, button] : case_buttons_)
        if (button->isChecked())
            return code;
    return {};
}

// The common end of the input handlers in this group. The project is marked as modified before the
// calculation starts, so an input that makes the calculation throw still counts as a change to be
// saved.
void MainWindow::on_input_changed() {
    ++input_change_count_;
    set_modified(true);
    recalculate();
}

// Switching cases makes two buttons report a toggle, the one released and the one pressed. Only
// the pressed one is acted on, so one switch causes one recalculation, and current_case already
// gives the new code.
void MainWindow::on_case_toggled(bool checked) {
    if (!checked)
        return;
    update_case_view();
    on_input_changed();
}

// Chooses the drawing for the interface language. For an image "x" and the language "en" it tries
// "x_en.svg" and falls back to "x.svg" when that file does not exist. The source language goes
// straight to the plain name, and the plain file is returned without a check that it exists.
QString MainWindow::scheme_file(std::string_view image) const {
    const QString lang = i18n::current_language();
    if (lang != qs(i18n::SOURCE_LANGUAGE)) {
        const QString candidate = image_path(qs(image) + QLatin1Char('_') + lang + QStringLiteral(".svg"));
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return image_path(qs(image) + QStringLiteral(".svg"));
}

// Shows the picture, title and formula of the checked case. The pressure field is merely disabled
// when the tank is not closed: its number stays in place and collect_inputs still reads it, so it
// is there again when the user returns to a closed tank.
void MainWindow::update_case_view() {
    const QString code = current_case();
    const core::SuctionCase &c = core::get_case(code.toStdString());
    svg_scheme->set_svg(scheme_file(c.image));
    const std::string key = code.toStdString();
    label_case_title->setText(filled(QT_TR_NOOP("Slučaj {0}: {1}"), {code, labels::case_titles().at(key)}));
    label_case_title->setToolTip(labels::case_subtitles().at(key));
    label_formula->setText(labels::case_formulas().at(key));
    label_p_e->setEnabled(c.closed);
    spin_p_e->setEnabled(c.closed);
}

// Nothing is converted in this handler: a flow of 50 is still 50 and is read in the new unit by
// the recalculation. The tooltip and the headers are renewed first, since they name the unit.
void MainWindow::on_flow_unit_changed() {
    range_tip(spin_flow, combo_flow_unit->currentText());
    update_curve_headers();
    on_input_changed();
}

void MainWindow::update_range_tips() {
    for (QDoubleSpinBox *spin : input_spins_)
        range_tip(spin);
    for (const auto &[key, spin] : segment_spins_)
        range_tip(spin);
    for (const auto &[id, spin] : fitting_spins_)
        range_tip(spin);
    // The loop above has already given this field a tooltip without a unit, so this call must come
    // after it to put the flow unit in.
    range_tip(spin_flow, combo_flow_unit->currentText());
    update_curve_headers();
}

// The value has to be stored before on_input_changed runs, because collect_inputs takes the NPSHr
// from this member and the recalculation would otherwise use the previous one.
void MainWindow::on_npsh_r_edited(double value) {
    ++npsh_r_edit_count_;
    manual_npsh_r_ = value;
    on_input_changed();
}

// Connects a number field to its handlers for a changed value, for edited text and for a finished
// edit. The two handlers built here are guarded, but `changed` is passed on as it is, so the
// caller has to wrap it in guarded() as connect_signals does.
template <class Spin>
void MainWindow::watch_field(NumberField<Spin> *field, const std::function<void()> &changed) {
    no_wheel_focus(field);
    field->watch({.changed = changed,
                  .edited = [this, field] { guarded([&] { on_field_text_edited(field); }); },
                  // A commit that leaves the value as it was still ends the range shown for the typed number.
                  .finished =
                      [this] {
                          if (range_error_shown_)
                              guarded([&] { recalculate(); });
                      }});
}
// The template is defined in this source file, so other source files can link only to the versions
// instantiated here. A further kind of number field needs its own line.
template void MainWindow::watch_field(DoubleField *field, const std::function<void()> &changed);
template void MainWindow::watch_field(IntField *field, const std::function<void()> &changed);

void MainWindow::on_field_text_edited(QAbstractSpinBox *spin) {
    // A number outside the range changes no value, so nothing recalculates: the field's range stands in
    // the result area until the text is a value again or is committed.
    if (number_outside_range(spin, spin->text())) {
        show_error(range_error_text(spin));
        range_error_shown_ = true;
    } else if (range_error_shown_) {
        // The text can become valid again without any change of value. With 50 in a field that
        // ends at 99, typing another 0 gives 500 and shows the range; deleting it gives 50, the
        // value the field had all along. No change is reported then, so the range text has to be
        // cleared from here.
        recalculate();
    }
}

// Finds the name of a field for messages: the stored caption for NPSHr, the form's label for other
// inputs, the fitting's name for a count, or the point's number for a curve cell. A field found in
// none of these lists gives an empty text.
QString MainWindow::field_label(const QAbstractSpinBox *spin) const {
    QString caption;
    if (spin == spin_npsh_r) {
        caption = npsh_r_caption_; // the caption of the value the user enters, not of the curve's
    } else {
        for (const auto &[field, label] : captions_)
            if (field == spin)
                caption = label->text();
        for (const auto &[id, count] : fitting_spins_)
            if (count == spin)
                caption = labels::fittings().at(id);
        for (std::size_t row = 0; row < curve_spins_.size(); ++row) {
            const auto &[q, r] = curve_spins_[row];
            if (q == spin || r == spin)
                caption = curve_cell_label(row, q == spin);
        }
    }
    // Captions may contain markup, while messages and replacement lines need plain text:
    // "p<sub>v</sub>" becomes "pv". The final step also joins a caption broken over several lines
    // into one.
    if (Qt::mightBeRichText(caption))
        caption = QTextDocumentFragment::fromHtml(caption).toPlainText();
    return caption.simplified();
}

// Rows count from zero and points from one, so row 0 is named point 1. The text is built from the
// row number alone, which lets apply_inputs use it for points that have no cell yet.
QString MainWindow::curve_cell_label(std::size_t row, bool flow) const {
    return filled(QT_TR_NOOP("Tačka krive {0}: {1}"),
                  {QString::number(row + 1), flow ? QStringLiteral("Q") : QStringLiteral("NPSHr")});
}

// The flow field and the flow cells of the curve share the unit chosen in the unit box, so they
// are handled before the general rule. Other fields use their own suffix without the space around
// it, so " mm" gives "mm".
QString MainWindow::field_unit(const QAbstractSpinBox *spin) const {
    if (spin == spin_flow)
        return combo_flow_unit->currentText();
    for (const auto &[q, r] : curve_spins_) {
        if (spin == q)
            return combo_flow_unit->currentText();
        if (spin == r)
            return QStringLiteral("m");
    }
    if (const std::optional<Bounds> b = bounds_of(spin))
        return b->suffix.trimmed();
    return {};
}

QString MainWindow::range_error_text(const QAbstractSpinBox *spin) const {
    const FieldRange range = range_of(spin, field_unit(spin));
    // Where the calculation has its own words for the range of a quantity, the field uses them.
    std::string key;
    if (spin == spin_altitude) {
        key = "altitude_range";
    } else if (spin == spin_salinity) {
        key = "salinity_range";
    } else if (spin == spin_temperature) {
        // Water has its own message key, and the two other named liquids share one. For any other
        // liquid the key stays empty and the general text with the field's caption is used.
        const QString kind = combo_fluid->currentData().toString();
        if (kind == QLatin1String("water"))
            key = "water_temperature_range";
        else if (kind == QLatin1String("water_iapws") || kind == QLatin1String("seawater"))
            key = "fluid_temperature_range";
    }
    // The error object is built only to reuse its translated template and is not thrown. The
    // bounds come from the field itself, so for the temperature they are those that
    // update_fluid_mode set for the present liquid.
    if (!key.empty())
        return labels::error_text(core::InputError(key, {{"low", range.low}, {"high", range.high}}));
    return labels::field_out_of_range(field_label(spin), range_tip_number(range.low, range.decimals),
                                      range_tip_number(range.high, range.decimals), range.unit);
}

// Brings the cell that has just received the focus into view, which matters when Tab moves to a
// row outside the visible part. A null widget or one outside both tables scrolls nothing.
void MainWindow::scroll_to_cell(QWidget *focused) {
    for (QTableWidget *table : {table_curve, table_fittings}) {
        if (focused == nullptr || !table->viewport()->isAncestorOf(focused))
            continue;
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column) {
                QWidget *cell = table->cellWidget(row, column);
                // The focus may be on a widget inside the cell's field, such as its line edit, so
                // a descendant counts as a match too.
                if (cell != nullptr && (cell == focused || cell->isAncestorOf(focused)))
                    table->scrollTo(table->model()->index(row, column));
            }
    }
}

// The mode is updated first, so the recalculation already sees the new liquid's temperature range
// and a temperature brought into it.
void MainWindow::on_fluid_changed() {
    update_fluid_mode();
    on_input_changed();
}

// Adapts the fields to the chosen liquid: the density, viscosity and vapour pressure fields become
// read-only for a computed liquid, and salinity is enabled for seawater. It also sets the
// temperature range, using the general one when the core names none for the liquid.
void MainWindow::update_fluid_mode() {
    const std::string kind = combo_fluid->currentData().toString().toStdString();
    const bool computed = std::find(core::COMPUTED_KINDS.begin(), core::COMPUTED_KINDS.end(), kind) !=
                          core::COMPUTED_KINDS.end();
    for (QDoubleSpinBox *spin : {spin_rho, spin_nu, spin_p_v})
        set_shown_only(spin, computed);
    label_salinity->setEnabled(kind == "seawater");
    spin_salinity->setEnabled(kind == "seawater");

    const auto range = core::temperature_range(kind);
    const auto [low, high] = range ? *range : CUSTOM_TEMPERATURE_RANGE;
    {
        // Narrowing the range can move the current value: 60 in a field that now ends at 40
        // becomes 40. The blocked signal keeps that from starting a recalculation of its own, so
        // the caller has to start one afterwards, as on_fluid_changed does.
        const QSignalBlocker block(spin_temperature);
        spin_temperature->setRange(low, high);
    }
    range_tip(spin_temperature);
}

QString MainWindow::num(double value, int decimals) const {
    // A value the calculation could not give a number for is shown as missing, never as "nan" or "inf".
    if (!std::isfinite(value))
        return QStringLiteral("—");
    return loc_.toString(value, 'f', decimals);
}

// Writes the sign itself and formats the magnitude, so a negative number carries the typographic
// minus instead of the locale's sign. Zero gets a plus, and a value that is not finite becomes a
// dash without a sign.
QString MainWindow::signed_num(double value, int decimals) const {
    if (!std::isfinite(value))
        return num(value, decimals);
    return (value >= 0.0 ? QStringLiteral("+") : QStringLiteral("\u2212")) + num(std::fabs(value), decimals);
}

// The returned function holds its own copy of the locale and no pointer to the window, so it can
// be used after the window has changed or is gone. It repeats the rule of num() for values that
// are not finite and gives UTF-8 text.
core::NumberFormatter MainWindow::formatter() const {
    const QLocale loc = loc_;
    return [loc](double value, int decimals) {
        return std::isfinite(value) ? loc.toString(value, 'f', decimals).toStdString() : std::string("—");
    };
}

// Makes the style look at the widget afresh. Qt does not apply style sheet rules that depend on a
// property again by itself when the property changes, so this has to be called after such a
// change.
void MainWindow::repolish(QWidget *widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    // A new rule may change paddings and sub-controls (a read-only field has no spin buttons): the widget
    // lays out its parts again, so that the buttons never cover the end of a field's text.
    QEvent changed(QEvent::StyleChange);
    // sendEvent delivers the event before it returns, so an event on the stack is enough here; a
    // posted one would have to be allocated on the heap.
    QCoreApplication::sendEvent(widget, &changed);
    widget->updateGeometry();
    widget->update();
}

// Switches a field between input and display. A display field drops out of the Tab order but can
// still be clicked, so its number can be selected and copied. Strong focus for the other state
// leaves out the wheel, in line with the window's wheel guard. The repolish comes last so that the
// style sees the new read-only state.
void MainWindow::set_shown_only(QAbstractSpinBox *spin, bool shown_only) {
    spin->setReadOnly(shown_only);
    spin->setFocusPolicy(shown_only ? Qt::ClickFocus : Qt::StrongFocus);
    repolish(spin);
}
