#pragma once
// The unattended build self-test: drives the main window that start-up built, outside the event loop, and
// writes its report into an output folder. Returns the process exit code: 0 when every check passed.
#include <QString>

class MainWindow;
class QApplication;

namespace kavitar::gui::self_test {

int run(QApplication &app, MainWindow &window, const QString &folder);

} // namespace kavitar::gui::self_test
