// The program's entry: makes the process into the desktop application and takes one of two roads — the
// interactive start (splash screen, water-table warm-up, main window, a project named on the command line,
// the event loop) or the unattended build self-test on a freshly built main window ("--self-test").
//
// A failure that escapes the start-up ends the program with exit code 1 and a report on standard error;
// once the application exists, an interactive start shows the report in a message box as well.
#include "core/fluid.h"
#include "core/paths.h"
#include "core/version.h"
#include "gui/i18n.h"
#include "gui/labels.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/paths.h"
#include "gui/self_test.h"
#include "gui/splash.h"
#include "gui/startup.h"
#include "gui/text.h"
#include "gui/wheel_guard.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QStringDecoder>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using namespace kavitar;

using gui::qs;

// The taskbar groups the program's windows under its own identity and icon (Windows only; its absence is
// harmless).
void set_taskbar_identity() {
#ifdef _WIN32
    using SetId = HRESULT(WINAPI *)(PCWSTR);
    if (HMODULE shell = LoadLibraryW(L"shell32.dll")) {
        if (auto fn =
                reinterpret_cast<SetId>(GetProcAddress(shell, "SetCurrentProcessExplicitAppUserModelID"))) {
            const std::wstring id =
                (qs(core::APP_NAME) + QLatin1Char('.') + qs(core::version)).toStdWString();
            (void)fn(id.c_str());
        }
    }
#endif
}

// The application object. An exception that reaches the event loop from an event handler is caught here:
// it is reported, and the program keeps running so that the open project can still be saved.
class Application : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &e) {
            report(gui::labels::error_text(e));
        } catch (...) {
            report(QStringLiteral("?"));
        }
        return false;
    }

private:
    void report(const QString &what) {
        gui::startup::write_stderr(QStringLiteral("Greška: ") + what + QLatin1Char('\n'));
        if (reporting_)
            return;
        reporting_ = true;
        // Shown once control is back in the loop, never from inside the failed handler.
        QTimer::singleShot(0, this, [this, what] {
            gui::message_box::critical(
                activeWindow(), qs(core::APP_NAME),
                MainWindow::filled(QT_TRANSLATE_NOOP("MainWindow", "Radnja nije izvršena:\n\n{0}"), {what}));
            reporting_ = false;
        });
    }

    bool reporting_ = false;
};

} // namespace

namespace {

// Everything of the start once the application exists.
int start(Application &app, const QStringList &args, bool self_test) {
    QApplication::setApplicationName(qs(core::APP_NAME));
    QApplication::setApplicationVersion(qs(core::version));
    QApplication::setOrganizationName(qs(core::AUTHOR));
    // The self-test has a store of its own for the window's last folder and recent files; the language
    // stays the user's.
    const QString self_test_store = qs(core::APP_NAME) + QStringLiteral(" self-test");
    gui::startup::guard_settings_store(self_test ? QStringList{qs(core::APP_NAME), self_test_store}
                                                 : QStringList{qs(core::APP_NAME)});
    QApplication::setWindowIcon(gui::installed_icon(gui::icon_path(QStringLiteral("app_icon.png"))));
    QLocale::setDefault(QLocale(QLocale::Bosnian, QLocale::BosniaAndHerzegowina));
    gui::startup::load_stylesheet(app);
    gui::i18n::install_translators(app);
    gui::install_wheel_guard(&app);

    if (self_test) {
        QApplication::setApplicationName(self_test_store);
        MainWindow window;
        window.resize(gui::startup::WINDOW_SIZE);
        window.show();
        const QString folder = gui::startup::self_test_folder(args, gui::res_dir(), QDir::currentPath());
        return gui::self_test::run(app, window, folder);
    }

    SplashScreen splash;
    splash.show();
    splash.step(QCoreApplication::translate("SplashScreen", "Učitavanje baze svojstava vode..."));
    (void)core::water_range(); // read once now, so the window's first calculation finds it loaded
    splash.step(QCoreApplication::translate("SplashScreen", "Priprema glavnog prozora..."));
    MainWindow window;
    splash.finish();

    // Without a screen (a headless session) there is nothing to fit the window to: just show it.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(gui::startup::WINDOW_SIZE);
        window.show();
    } else {
        gui::startup::show_placed(window, screen->availableGeometry());
    }
    if (const auto project = gui::startup::project_argument(args))
        window.open_file(*project);
    return QApplication::exec();
}

// A failure of the start is reported on standard error and, to a user who started the program from the
// desktop, in a message box; the unattended self-test shows no box that would wait for a click.
int run_program(int &argc, char **argv) {
    Application app(argc, argv);
    const QStringList args = QApplication::arguments();
    const bool self_test = gui::startup::self_test_position(args).has_value();
    try {
        return start(app, args, self_test);
    } catch (...) {
        gui::startup::report_start_failure(!self_test);
    }
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    set_taskbar_identity();
    // Qt reads the platform when the application object is created.
    if (const QByteArray platform = gui::startup::platform_choice(qgetenv); !platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    try {
        return run_program(argc, argv);
    } catch (...) {
        gui::startup::report_start_failure(false);
    }
    return 1;
}
