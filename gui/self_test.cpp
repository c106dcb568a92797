#include "gui/self_test.h"

#include <cstdio>

namespace kavitar::gui::self_test {

int run(QApplication &, MainWindow &, const QString &folder) {
    // Not built yet: no check has run, so the build cannot be called sound.
    std::fprintf(stderr, "Samotest još nije ugrađen (izlazna fascikla: %s)\n", folder.toLocal8Bit().constData());
    return 1;
}

} // namespace kavitar::gui::self_test
