/*
 * Shows start-up progress by elapsed time, not by the amount of work done. The constructor loads
 * the form, fills in the version and starts the injected clock; step() and finish() then both go
 * through tick(), which turns the clock's reading into a bar position and lets Qt repaint. No
 * timer drives the bar, so it stands still between those calls.
 */
#include "gui/splash.h"

#include "core/format.h"
#include "core/version.h"
#include "gui/paths.h"
#include "gui/ui_loader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

SplashClock system_splash_clock() {
    // Both lambdas hold the same timer, which lives as long as any copy of the clock; start() must
    // come before elapsed_ms() for a meaningful reading.
    auto timer = std::make_shared<QElapsedTimer>();
    return {[timer] { timer->start(); }, [timer] { return timer->elapsed(); },
            [](unsigned long ms) { QThread::msleep(ms); }};
}

SplashScreen::SplashScreen(SplashClock clock)
    : QDialog(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      clock_(std::move(clock)) {
    using namespace kavitar;
    const gui::Form form = gui::load_ui(QStringLiteral("splash"), this);
    label_version_ = form.get<QLabel>(QStringLiteral("label_version"));
    label_status_ = form.get<QLabel>(QStringLiteral("label_status"));
    progress_bar_ = form.get<QProgressBar>(QStringLiteral("progressBar"));

    // A missing picture leaves an empty pixmap: the window then shows its plain background.
    background_ =
        QPixmap::fromImage(gui::installed_image(gui::image_path(QStringLiteral("splash_screen_back.png"))));

    static constexpr const char *VERSION_SOURCE = QT_TRANSLATE_NOOP("SplashScreen", "Verzija {0}");
    const core::PositionalArgs version{std::string(core::version)};
    std::string version_text;
    try {
        version_text = core::format(QCoreApplication::translate("SplashScreen", VERSION_SOURCE).toStdString(),
                                    {}, version);
    } catch (const std::exception &) {
        // If formatting the translated pattern throws, the untranslated one is used, so a bad
        // translation does not stop the start.
        version_text = core::format(VERSION_SOURCE, {}, version);
    }
    label_version_->setText(QString::fromStdString(version_text));

    progress_bar_->setRange(0, PROGRESS_STEPS);
    clock_.start();

    // Without a screen (a session whose display went away) there is nothing to centre on; the window
    // keeps its position rather than the start-up failing.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashScreen::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), background_);
}

double SplashScreen::tick() {
    // At 1750 ms of 3500 the fraction is 0.5 and the bar stands at 500; the cap at 1.0 is what
    // ends the loop in finish().
    const double fraction = std::min(double(clock_.elapsed_ms()) / MIN_DURATION_MS, 1.0);
    progress_bar_->setValue(int(fraction * PROGRESS_STEPS));
    // Other pending events are delivered here too, so their handlers can run inside step() or
    // finish().
    QCoreApplication::processEvents();
    return fraction;
}

void SplashScreen::step(const QString &message) {
    label_status_->setText(message);
    tick();
}

void SplashScreen::finish(const std::optional<QString> &final_message) {
    const QString message =
        final_message ? *final_message : QCoreApplication::translate("SplashScreen", "Spremno.");
    double fraction = tick();
    // The message appears from 2975 ms on; if 3500 ms have already passed, the loop is skipped and
    // the window closes at once.
    while (fraction < 1.0) {
        if (fraction >= FINAL_MESSAGE_AT)
            label_status_->setText(message);
        clock_.sleep_ms(15);
        fraction = tick();
    }
    close();
}
