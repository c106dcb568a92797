#pragma once
// The frameless start-up window: background picture, version, one status message and a progress bar that
// runs evenly from empty to full over MIN_DURATION_MS counted from construction. finish() keeps the window
// up until that time is over, so the splash shows for at least that long however fast the start is.
#include <QDialog>
#include <QPixmap>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;

// Where the splash takes its time from. The program uses the monotonic clock and a real sleep; tests hand
// in a clock of their own so that they need not wait.
struct SplashClock {
    std::function<void()> start;                 // the display time counts from here
    std::function<qint64()> elapsed_ms;          // milliseconds since start
    std::function<void(unsigned long)> sleep_ms; // blocks the calling thread
};

// A monotonic QElapsedTimer and QThread::msleep.
SplashClock system_splash_clock();

// Outside the program's namespace: its class name is the translation context of its form and texts.
class SplashScreen : public QDialog {
    Q_OBJECT
public:
    static constexpr int MIN_DURATION_MS = 3500;
    static constexpr int PROGRESS_STEPS = 1000; // the bar's maximum
    static constexpr double FINAL_MESSAGE_AT =
        0.85; // share of the display time from which finish() shows its message

    explicit SplashScreen(SplashClock clock = system_splash_clock());

    // Shows the message and sets the bar to the elapsed time, repainted at once.
    void step(const QString &message);
    // Waits until MIN_DURATION_MS after construction, showing the final message (by default "Spremno.")
    // from FINAL_MESSAGE_AT of that time on, then closes the window.
    void finish(const std::optional<QString> &final_message = std::nullopt);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double tick();

    SplashClock clock_;
    QPixmap background_;
    QLabel *label_version_ = nullptr;
    QLabel *label_status_ = nullptr;
    QProgressBar *progress_bar_ = nullptr;
};
