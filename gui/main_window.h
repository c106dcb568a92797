#pragma once
// The program's working window: binds every input of one pump-suction project to the calculation and shows,
// on every change, the results, status, warnings, limits, the case picture and the NPSH diagram; edits the
// suction pipeline and the pump curve; keeps project files, the recent-files list, the PDF export and the
// language menu.
//
// The class is spread over several source files by area:
//   main_window.cpp          construction, wiring, the binding of inputs to the widgets
//   main_window_results.cpp  recalculation and everything it shows
//   main_window_editors.cpp  the pump-curve editor and the pipeline-segment editor
//   main_window_files.cpp    project files, recent files, PDF export, language menu, About
//
// Every change the user makes ends in on_input_changed(): the project is marked modified and one
// synchronous recalculate() follows. The window writes its own widgets with their signals blocked, so no
// display starts a second recalculation.
#include "core/curves.h"
#include "core/npsh.h"
#include "core/project.h"
#include "core/text_table.h"
#include "gui/widgets/number_field.h"
#include "gui/window_hooks.h"

#include <QLocale>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAbstractSpinBox;
class QAction;
class QCloseEvent;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSettings;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTableWidget;

namespace kavitar::core {
struct LimitValues;
}

namespace kavitar::gui {

class NpshPlot;
class SvgView;

// Between a number (or "—") and its unit in the result labels; thousands separator of Reynolds numbers.
inline constexpr char16_t NBSP = u'\u00A0';
// Range of the temperature field (°C) for a liquid whose properties the user enters.
inline constexpr std::pair<double, double> CUSTOM_TEMPERATURE_RANGE{-50.0, 400.0};
inline constexpr const char *SETTINGS_LAST_DIR = "last_dir";
inline constexpr const char *SETTINGS_RECENT = "recent/files";
inline constexpr int MAX_RECENT = 8;
// Stored entries of the recent list that are looked at when it is read.
inline constexpr int RECENT_READ_LIMIT = 4 * MAX_RECENT;
// Adding stops at these counts; a project that brings more shows and edits them all, and can only shrink.
inline constexpr int MAX_SEGMENTS = 10;
inline constexpr int MAX_CURVE_POINTS = 15;
// The most segments and curve points a project may bring into the window. Any real pipeline or catalogue
// curve is far shorter; the bound keeps a file of many thousands of tiny entries from building a field per
// entry.
inline constexpr int WINDOW_MAX_SEGMENTS = 100;
inline constexpr int WINDOW_MAX_CURVE_POINTS = 100;
// Ranges of the pump-curve cells: flow in the project's flow unit, NPSHr in m.
inline constexpr std::pair<double, double> CURVE_FLOW_RANGE{0.0, 1000000.0};
inline constexpr std::pair<double, double> CURVE_NPSH_R_RANGE{0.01, 100.0};
inline constexpr int CURVE_FLOW_DECIMALS = 3;
inline constexpr int CURVE_NPSH_R_DECIMALS = 2;
// Columns of the segments table.
inline constexpr int SEG_COL_NUMBER = 0;
inline constexpr int SEG_COL_LENGTH = 1;
inline constexpr int SEG_COL_DIAMETER = 2;
inline constexpr int SEG_COL_ZETA = 3;
inline constexpr int SEG_COL_VELOCITY = 4;
inline constexpr int SEG_COL_RE = 5;
inline constexpr int SEG_COL_LAMBDA = 6;
inline constexpr int SEG_COL_LOSS = 7;

// A Reynolds number as the window writes it: rounded to a whole number (a half to the even neighbour),
// digit groups of three separated by NBSP, the same in every locale. 999.5 -> "1 000".
QString reynolds_text(double re);

// Makes the given cell fields of a table the stops of Tab inside it, in the given order: Tab enters the table
// at the first, goes on cell by cell, and leaves after the last. The table itself and its other cells are
// no Tab stops (the table still takes focus from a click).
void tab_through_cells(QTableWidget *table, const std::vector<QWidget *> &cells);
// Fixes the columns of a table to shares of its width, each in proportion to the room its usual text
// (`usual`, one per column) needs and at least as wide as its header, at every size of the table: a wide
// column is never cut while narrow ones have room to spare. A column with a text in `whole` is never
// narrower than that text, however narrow the table.
void share_columns(QTableWidget *table, const QStringList &usual, const QStringList &whole = {});

} // namespace kavitar::gui

// Outside the program's namespace: its class name is the translation context of its form and texts.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the complete window, hidden, with a new project and its first calculation. Failures (form file
    // missing or broken, an object of the form missing) throw to the caller.
    MainWindow();
    ~MainWindow() override;

    // A text of the window's translation context, translated and filled by gui::fill (gui/text.h): `source`
    // is marked where it is written (QT_TR_NOOP in the window's members, else QT_TRANSLATE_NOOP).
    static QString filled(const char *source, const QStringList &positional,
                          const std::vector<std::pair<std::string, QString>> &named = {});

    // ---- inputs (main_window.cpp) -------------------------------------------------------------------------
    // The inputs of the window as a new record; segments and curve are independent copies.
    kavitar::core::CalculationInputs collect_inputs() const;
    // Writes a record into the window with the signals of the input widgets blocked; neither marks the
    // project modified nor recalculates (callers recalculate once afterwards). A value outside its field's
    // range is replaced by the nearer bound (a value that is not finite by the field's minimum); the result
    // has one line "field: given → used" per replaced value.
    QStringList apply_inputs(const kavitar::core::CalculationInputs &data);
    kavitar::core::ProjectDocument current_project() const;
    QString current_case() const;
    // The window's number formatter: decimal comma of the default locale, no group separator.
    QString num(double value, int decimals) const;
    // "+" or "−" (U+2212) by the unrounded value, then num() of the absolute value.
    QString signed_num(double value, int decimals) const;
    kavitar::core::NumberFormatter formatter() const;
    static void repolish(QWidget *widget);
    // Makes a field one that only shows values (read-only, and no stop for Tab: a click still focuses it,
    // so its text can be copied), or one that takes input again.
    static void set_shown_only(QAbstractSpinBox *spin, bool shown_only);

    // ---- recalculation and results (main_window_results.cpp) ----------------------------------------------
    // Collects the inputs, runs the NPSHa, limit and curve calculations and shows everything, or the error
    // state when the inputs are rejected. Never throws.
    void recalculate();

    // ---- project files (main_window_files.cpp) ------------------------------------------------------------
    // Opens a project without asking about unsaved changes (command line, self-test); a file that cannot be
    // read is reported in a message box and the window keeps its project.
    void open_file(const QString &path);
    void new_project();
    void open_project();
    bool save_project();
    bool save_project_as();
    void edit_project_data();
    void export_pdf();
    void show_about();

    // ---- state, read by start-up, the self-test and the tests ---------------------------------------------
    const std::optional<QString> &path() const { return path_; }
    const kavitar::core::ProjectMeta &meta() const { return meta_; }
    const std::vector<kavitar::core::PipeSegment> &segments() const { return segments_; }
    int segment_index() const { return segment_index_; }
    const std::vector<std::pair<double, double>> &curve() const { return curve_; }
    double manual_npsh_r() const { return manual_npsh_r_; }
    const std::optional<kavitar::core::CalculationResult> &last_result() const { return last_result_; }
    const std::optional<kavitar::core::NpshCurves> &last_curves() const { return curves_; }
    bool diagram_dirty() const { return diagram_dirty_; }
    // Counts of the calculations run and of input changes handled, for the tests of the wiring.
    int recalculation_count() const { return recalculation_count_; }
    int input_change_count() const { return input_change_count_; }
    int segment_change_count() const { return segment_change_count_; }
    int npsh_r_edit_count() const { return npsh_r_edit_count_; }

    // Every message box, file dialog and opening of a written file in the desktop's viewer goes through
    // these replaceable functions (gui/window_hooks.h): the self-test records boxes, the tests answer them.
    kavitar::gui::WindowHooks hooks;

    // ---- widgets of the form "main_window" (object names are the contract with ui/main_window.ui)
    // ---------- suction case, scalar inputs, choices
    QRadioButton *radio_case_a, *radio_case_b, *radio_case_c, *radio_case_d;
    kavitar::gui::DoubleField *spin_altitude, *spin_h_s, *spin_p_e, *spin_flow, *spin_temperature;
    kavitar::gui::DoubleField *spin_salinity, *spin_rho, *spin_nu, *spin_p_v, *spin_npsh_r, *spin_margin;
    QComboBox *combo_flow_unit, *combo_fluid;
    QLabel *label_case_title, *label_formula, *label_p_e, *label_salinity, *label_npsh_r;
    // pipeline segments and fittings
    kavitar::gui::DoubleField *spin_length, *spin_diameter, *spin_roughness, *spin_zeta_extra;
    QTableWidget *table_fittings, *table_segments;
    QLabel *label_segment_selected;
    QPushButton *button_add_segment, *button_remove_segment;
    // pump curve
    QTableWidget *table_curve;
    QPushButton *button_add_point, *button_remove_point;
    // results, status, limits
    QLabel *label_npsh_value, *label_status, *label_warnings;
    QLabel *label_p_atm, *label_p_surface, *label_p_v_value, *label_pressure_head, *label_static_head;
    QLabel *label_h_loss, *label_p_inlet, *label_velocity, *label_velocity_head, *label_reynolds;
    QLabel *label_regime, *label_lambda, *label_h_friction, *label_h_local, *label_reserve, *label_zeta_total;
    QLabel *caption_limit_h_s, *caption_limit_t, *caption_limit_p_e;
    QLabel *label_limit_h_s, *label_limit_t, *label_limit_p_e, *label_limits_note;
    QLabel *label_curve_result, *label_diagram_note;
    // views, frame, menus
    QTabWidget *tabWidget_view, *tabWidget_inputs;
    QWidget *tab_diagram, *tab_scheme;
    kavitar::gui::NpshPlot *plot_npsh;
    kavitar::gui::SvgView *svg_scheme;
    QSplitter *splitter;
    QStatusBar *statusbar;
    QMenu *menu_recent, *menu_language;
    QAction *action_new, *action_open, *action_save, *action_save_as, *action_project_data, *action_pdf;
    QAction *action_exit, *action_about;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // ---- construction and wiring (main_window.cpp)
    // ---------------------------------------------------------
    void bind_form();
    void setup_cases();
    void setup_combos();
    void setup_fittings_table();
    void setup_segments_table();
    void setup_curve_table();
    // Scroll areas, eliding and wrapping values, room for the diagram (main_window_layout.cpp).
    void fit_small_screens();
    void connect_signals();
    // Runs a slot's work; whatever it throws ends here: the error state for the calculation, an error
    // box for everything else. No exception leaves a slot.
    void guarded(const std::function<void()> &work);
    void report_failure(const QString &what);
    // Shows a message box through hooks.message (the default box when the hook is empty).
    QMessageBox::StandardButton show_box(const kavitar::gui::MessageRequest &request);

    // ---- input binding (main_window.cpp) ------------------------------------------------------------------
    void on_input_changed();
    void on_case_toggled(bool checked);
    QString scheme_file(std::string_view image) const;
    void update_case_view();
    void on_flow_unit_changed();
    void update_range_tips();
    void on_npsh_r_edited(double value);
    // Connects a field to the window: `changed` runs on every change of its value (and on the commit of typed
    // text), and a typed number outside its range shows the field's range in the result area at once.
    template <class Spin>
    void watch_field(kavitar::gui::NumberField<Spin> *field, const std::function<void()> &changed);
    void on_field_text_edited(QAbstractSpinBox *spin);
    // The field's caption as plain text, its unit as the window shows it, and the error text of its range.
    QString field_label(const QAbstractSpinBox *spin) const;
    // "Tačka krive 2: Q" for the flow cell (else the NPSHr cell) of the curve's row 2 (index 1).
    QString curve_cell_label(std::size_t row, bool flow) const;
    QString field_unit(const QAbstractSpinBox *spin) const;
    QString range_error_text(const QAbstractSpinBox *spin) const;
    // The table cell that holds a focused cell field comes into view.
    void scroll_to_cell(QWidget *focused);
    void on_fluid_changed();
    void update_fluid_mode();

    // ---- recalculation and results (main_window_results.cpp) ----------------------------------------------
    void show_results(const kavitar::core::CalculationResult &r);
    void show_limits(const kavitar::core::CalculationInputs &inputs, const kavitar::core::LimitValues &lim);
    // The NPSH curves: the diagram, and the sentences on the cavitation-free range.
    void show_diagram(const kavitar::core::NpshCurves &c);
    void show_curve_texts(const kavitar::core::NpshCurves &c);
    void show_error(const QString &message);
    // The labels whose places the error state holds (main_window_results.cpp).
    std::vector<QLabel *> held_labels() const;
    void set_status(const char *status);
    void draw_diagram();
    void on_view_tab_changed();

    // ---- pump-curve editor (main_window_editors.cpp) ------------------------------------------------------
    void fill_curve_table();
    void update_curve_headers();
    void on_curve_changed();
    void add_curve_point();
    void remove_curve_point();

    // ---- pipeline-segment editor (main_window_editors.cpp) ------------------------------------------------
    void on_segment_changed();
    void on_segment_selected(int row);
    void show_segment_form();
    void add_segment();
    void remove_segment();
    void fill_segment_table(const kavitar::core::CalculationResult *result);

    // ---- project files, recent files, language (main_window_files.cpp) ------------------------------------
    void open_recent(const QString &path);
    void open_path(const QString &path);
    bool write_project(const QString &path);
    bool may_write_over(const QString &path);
    // Returns the lines of the values replaced by their fields' bounds (apply_inputs).
    QStringList load_into_window(const kavitar::core::ProjectDocument &data,
                                 const std::optional<QString> &path);
    bool confirm_discard();
    void set_modified(bool modified);
    void update_title();
    QString project_filter() const;
    QString file_stem() const;
    QStringList recent_files() const;
    void add_recent(const QString &path);
    void clear_recent();
    void update_recent_menu();
    QString last_dir() const;
    void remember_dir(const QString &path);
    void setup_language_menu();
    void change_language(const QString &code);

    // ---- state of the open project ------------------------------------------------------------------------
    QLocale loc_;
    QSettings *settings_ = nullptr;
    kavitar::core::ProjectMeta meta_;
    std::optional<QString> path_;
    // The modification time and size of a file; a size of -1 when the file could not be looked at.
    struct FileStamp {
        std::int64_t time = 0; // in the file system clock's units
        std::int64_t size = -1;
    };
    static FileStamp file_stamp(const QString &path);
    std::vector<std::pair<QString, QRadioButton *>> case_buttons_;                // "A" to "D"
    std::vector<std::pair<std::string, kavitar::gui::IntField *>> fitting_spins_; // in the order of FITTINGS
    std::vector<kavitar::gui::DoubleField *> input_spins_;                        // the eleven scalar inputs
    std::vector<std::pair<std::string, kavitar::gui::DoubleField *>> segment_spins_;
    std::vector<kavitar::core::PipeSegment> segments_;
    int segment_index_ = 0;
    std::optional<kavitar::core::CalculationResult> last_result_;
    std::vector<std::pair<double, double>> curve_;
    std::vector<std::pair<kavitar::gui::DoubleField *, kavitar::gui::DoubleField *>> curve_spins_;
    double manual_npsh_r_ = 0.0;
    kavitar::core::json::Object
        input_extra_; // keys of the inputs this program does not know, kept for saving
    std::optional<kavitar::core::NpshCurves> curves_;
    bool diagram_dirty_ = true;
    QString npsh_r_caption_;
    std::vector<std::pair<const QAbstractSpinBox *, QLabel *>> captions_; // field to its caption
    bool range_error_shown_ = false; // the result area shows the range of a field with a typed number
    std::vector<QLabel *> inlet_labels_;
    std::vector<QLabel *> detail_labels_;

    int recalculation_count_ = 0;
    int input_change_count_ = 0;
    int segment_change_count_ = 0;
    int npsh_r_edit_count_ = 0;
    FileStamp stamp_; // of the file at path_ when this window last read or wrote it
};
