#pragma once
// The decisions of the program's start-up that do not need a running program: the style sheet, where the
// self-test writes, which command-line argument names a project to open, and where the window goes.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <string>

class QApplication;

namespace kavitar::gui::startup {

// Width and height of the main window.
inline constexpr QSize WINDOW_SIZE{1400, 900};

// Reads style.qss from the resource folder (UTF-8), writes the icon folder with forward slashes in place of
// every "@ICONS@" and applies the sheet to the application. A file that cannot be read gives the warning
// "Upozorenje: stil nije učitan (…)" on standard error and false; text that is not UTF-8 throws
// std::runtime_error. `res_dir` and `icons_dir` default to the program's own folders.
bool load_stylesheet(QApplication &app, const QString &res_dir = {}, const QString &icons_dir = {});
// The style sheet's text with the icon folder in place of "@ICONS@" (backslashes turned into slashes).
QString prepare_stylesheet(QString text, QString icons_dir);

// The first file of the settings stores of the applications `apps` of the organisation `org` in the
// folders `config_dirs` ("<dir>/<org>/<app>.conf" and "<dir>/<org>.conf", the files Qt's settings read on
// this system) that exists but is no regular file of at most core::MAX_SETTINGS_BYTES, as
// "<path> (<reason>)"; no value when there is none.
std::optional<QString> settings_store_fault(const QStringList &config_dirs, const QString &org,
                                            const QStringList &apps);
// Qt's settings would wait for ever on a pipe in place of their file and replace whatever stands there when
// they write. When the user's or the system's settings files of `apps` (settings_store_fault) are not
// sound, the run keeps its settings in a throw-away folder of its own, starting from the defaults, and
// says so on standard error ("Upozorenje: podešavanja nisu učitana (…)"); false then. On Windows the
// settings live in the registry and nothing is checked.
bool guard_settings_store(const QStringList &apps);

// The position of the first "--self-test" (exact, case significant), or no value.
std::optional<qsizetype> self_test_position(const QStringList &args);
// The self-test's output folder: the argument right after the first "--self-test" when there is one,
// whatever its text, else "self_test" beside the resource folder; made absolute against `cwd` and cleaned.
QString self_test_folder(const QStringList &args, const QString &res_dir, const QString &cwd);
// The first argument after the program's path that ends in ".npsh" (any letter case) and names an existing
// regular file (relative to the working directory); no value when none qualifies.
std::optional<QString> project_argument(const QStringList &args);
// The readable type name of an exception, for the start-up failure and the self-test's report.
std::string kind_of(const std::exception &e);
// The report of a start that failed: "Kavitar se ne može pokrenuti." and, on the next line,
// "<kind_of(e)>: <what>"; "nepoznata greška" in place of the second line for an exception of another type.
QString start_failure_text(const std::exception &e);
QString start_failure_text();
// Reports the exception being handled (call it only inside a catch block): writes its report, with a line
// end, on standard error; with `show_box` also shows it in a critical message box titled with the
// program's name and waits for it to be closed (the application must exist).
void report_start_failure(bool show_box);
// A screen area smaller than the window in either direction shows the window maximised.
bool maximise_on(const QRect &available);
// The top-left corner that centres a window of `size` in the area, as Qt computes centres.
QPoint centred_position(const QRect &available, const QSize &size);

} // namespace kavitar::gui::startup
