#pragma once
// The unattended build self-test: drives the main window that start-up built, outside the event loop, and
// writes its report into an output folder. Returns the process exit code: 0 when every check passed.
//
// The run checks the translation files against the build's list of their sums and the water table against
// the IAPWS-95 model it was computed from, opens every example project of primjeri/ in the window, shows
// the diagram and the case picture, probes the liquid property model, writes the PDF report of the first
// example, opens the About dialog and saves pictures of what it showed. Output folder: "self_test.txt" (one
// line per check, then the verdict "REZULTAT: …"), "self_test.pdf", "window_diagram.png", "window_scheme.png"
// and "about.png".
//
// No one has to watch it: every modal dialog that the window opens while the test runs (an example that
// cannot be opened, a failure reported by the application) is closed at once, and its text is recorded as
// a failure in the report.
#include <QString>

#include <filesystem>

class MainWindow;
class QApplication;

namespace kavitar::gui::self_test {

// The folder of the example projects: primjeri/ beside the program.
const std::filesystem::path &examples_dir();

// Runs every check and writes the report. Failing to create `out_dir` throws (std::filesystem::
// filesystem_error); a report file that cannot be written is said on standard error and returns 1; every
// other failure, a picture that cannot be saved too, is a line of the report. Every file is written whole
// or not at all, and never into something that is no regular file (a pipe, a folder, a loop of links).
int run(QApplication &app, MainWindow &window, const QString &out_dir);

} // namespace kavitar::gui::self_test
