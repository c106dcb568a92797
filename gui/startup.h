#pragma once
// The decisions of the program's start-up that do not need a running program: the platform plugin, the style
// sheet, where the self-test writes, which command-line argument names a project to open, and where the
// window goes.
#include <QByteArray>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>
#include <string>

class QApplication;
class QWidget;

namespace kavitar::gui::startup {

// The platform plugin to ask Qt for before the application object exists, or empty to leave Qt's own
// choice; `env` reads one environment variable (empty when unset). A Wayland session (WAYLAND_DISPLAY set,
// or XDG_SESSION_TYPE "wayland") with an X server (DISPLAY set) gets "xcb": a native Wayland window cannot
// place itself, so the splash and the main window could not be centred, and Qt would first look for a
// "wayland" plugin, warning when it is not installed. A QT_QPA_PLATFORM of the user's is always kept.
QByteArray platform_choice(const std::function<QByteArray(const char *)> &env);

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
// this system), or of their lock files (the same names with ".lock" appended), that exists but is no
// regular file of at most core::MAX_SETTINGS_BYTES that this process can read, as "<path> (<reason>)"; no
// value when there is none.
std::optional<QString> settings_store_fault(const QStringList &config_dirs, const QString &org,
                                            const QStringList &apps);
// Qt's settings would wait for ever on a pipe in place of their file and replace whatever stands there when
// they write. When the user's or the system's settings files of `apps` (settings_store_fault) are not
// sound, the run keeps its settings in a throw-away folder of its own, starting from the defaults, and
// says so on standard error ("Upozorenje: podešavanja nisu učitana (…)"); false then. On Windows the
// settings live in the registry and nothing is checked.
bool guard_settings_store(const QStringList &apps);
// False once guard_settings_store() has put the settings into its throw-away folder: what is written to
// them then is lost when the program ends.
bool settings_kept();

// The position of the first "--self-test" (exact, case significant), or no value.
std::optional<qsizetype> self_test_position(const QStringList &args);
// The self-test's output folder: the argument right after the first "--self-test" when there is one,
// whatever its text, else "self_test" beside the resource folder; made absolute against `cwd` and cleaned.
QString self_test_folder(const QStringList &args, const QString &res_dir, const QString &cwd);
// The first argument after the program's path that ends in ".npsh" (any letter case) and names an existing
// regular file (relative to the working directory); no value when none qualifies.
std::optional<QString> project_argument(const QStringList &args);
// Writes `text` on standard error in the system's encoding, at once: the start-up's warnings and failures.
void write_stderr(const QString &text);
// The kind of an exception for the start-up failure and the self-test's report: its type's own name,
// without namespace or enclosing class, "DataError", "runtime_error". An error thrown with its cause
// (std::throw_with_nested) is of the kind of the error itself, not of the library's wrapper.
std::string kind_of(const std::exception &e);
// kind_of() from a type's full name as the compiler spells it, "std::_Nested_exception<a::b::DataError>"
// or "class a::b::DataError".
std::string short_kind(const std::string &full_name);
// The report of a start that failed, for standard error: "Kavitar se ne može pokrenuti." and, on the next
// line, "<kind_of(e)>: <message>"; "nepoznata greška" in place of the second line for an exception of
// another type. The message is the error's own text, in the source language of a keyed error: the report
// is never translated.
QString start_failure_text(const std::exception &e);
QString start_failure_text();
// The same report for the start-up failure box: the first line, then the message without its kind.
QString start_failure_box_text(const std::exception &e);
// Reports the exception being handled (call it only inside a catch block): writes its report, with a line
// end, on standard error; with `show_box` also shows the box's text in a critical message box titled with
// the program's name and waits for it to be closed (the application must exist).
void report_start_failure(bool show_box);
// Where the main window goes in the available area of a screen (the screen less its task bars): shown
// maximised when the window at WINDOW_SIZE with its frame (title bar and borders, `frame`) does not fit the
// area, else at WINDOW_SIZE. `normal` is the client area of the window's normal (restored) state, in
// screen coordinates: WINDOW_SIZE, or less where the area less the frame is smaller, with the framed window
// centred in the area.
struct Placement {
    bool maximised = false;
    QRect normal;
    bool operator==(const Placement &) const = default;
};
Placement placement(const QRect &available, const QMargins &frame);
// Places `window` by placement() on its screen and shows it. The frame is the window system's once it is
// known; before the window has been mapped some window systems do not tell it, and an estimate serves
// until the real frame is known, when the window is placed once more (unless the user moved it first).
void show_placed(QWidget &window, const QRect &available);

} // namespace kavitar::gui::startup
