// The splash screen: a bar driven by elapsed time, the final message from 85 % of the display time, and a
// window that closes only after the minimum display time. A test clock stands in for the real one.
#include "gui/splash.h"

#include "core/version.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Time that moves only when the splash sleeps (or when a test sets it); each sleep records what the
// splash showed at that moment.
struct TestTime {
    qint64 now = 0;
    // Starts at -1 so that a start at time 0 can be told from no start at all.
    qint64 started = -1;
    SplashScreen *splash = nullptr;
    struct Pass {
        qint64 elapsed;
        QString status;
        int bar;
    };
    QList<Pass> passes;

    // The three functions keep a pointer to this object, so it must stay at its address and
    // outlive the splash that calls them.
    SplashClock clock() {
        return {[this] { started = now; }, [this] { return now - started; },
                [this](unsigned long ms) {
                    passes.append({now - started, splash->findChild<QLabel *>("label_status")->text(),
                                   splash->findChild<QProgressBar *>("progressBar")->value()});
                    // Time advances after the record, so the first pass carries the moment
                    // finish() was called and the last one lies below the minimum time.
                    now += qint64(ms);
                }};
    }
};

// The time is declared before the splash and therefore destroyed after it, as the splash holds
// functions that point into it.
struct SplashUnderTest {
    TestTime time;
    std::unique_ptr<SplashScreen> splash;
    SplashUnderTest() {
        splash = std::make_unique<SplashScreen>(time.clock());
        // Known only once the constructor has returned; a sleep inside the constructor would meet
        // a null pointer.
        time.splash = splash.get();
    }
    QString status() const { return splash->findChild<QLabel *>("label_status")->text(); }
    int bar() const { return splash->findChild<QProgressBar *>("progressBar")->value(); }
    // Moves the clock only. The bar and the text follow at the next step() or finish().
    void at(qint64 elapsed) { time.now = time.started + elapsed; }
};

} // namespace

class TestSplash : public QObject {
    Q_OBJECT
private slots:
    void window_and_version() {
        SplashUnderTest t;
        const Qt::WindowFlags flags = t.splash->windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        // The type shares the flags value with the hints, so the mask strips those before the
        // comparison.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::SplashScreen);
        QCOMPARE(t.splash->findChild<QLabel *>("label_version")->text(),
                 "Verzija " +
                     QString::fromUtf8(kavitar::core::version.data(), kavitar::core::version.size()));
        QCOMPARE(t.splash->findChild<QProgressBar *>("progressBar")->maximum(), SplashScreen::PROGRESS_STEPS);
        // The constructor itself must start the clock: 0 instead of the initial -1.
        QCOMPARE(t.time.started, 0);
    }

    void step_shows_the_time_on_the_bar() {
        struct Case {
            qint64 elapsed;
            int bar;
        };
        // The fraction is cut off, not rounded: 3499 / 3500 * 1000 = 999.7 gives 999. Past 3500 ms
        // the bar stays at 1000.
        const Case cases[] = {{0, 0}, {1750, 500}, {3499, 999}, {3500, 1000}, {9000, 1000}};
        for (const Case &c : cases) {
            SplashUnderTest t;
            t.at(c.elapsed);
            t.splash->step("Učitavanje baze svojstava vode...");
            QCOMPARE(t.status(), QStringLiteral("Učitavanje baze svojstava vode..."));
            QCOMPARE(t.bar(), c.bar);
        }
    }

    void finish_waits_for_the_minimum_time() {
        struct Case {
            const char *name;
            qint64 called_at;
            // No value asks for the default text, while an empty string is a message of its own
            // that clears the label.
            std::optional<QString> message;
            QString shown; // the final message as it appears
            int passes;    // sleeps of 15 ms before the window closes
        };
        // The passes are the remaining time divided by 15, rounded up: from 1750 ms, 1750 / 15 =
        // 116.7 gives 117. From 2974 ms the first pass still shows the old text, and the second,
        // at 2989 ms, the final one.
        const Case cases[] = {
            {"early finish runs the bar to the end", 1750, {}, "Spremno.", 117},
            {"exactly at 85 % shows the message at once", 2975, QString("Gotovo"), "Gotovo", 35},
            {"just before 85 % waits one pass", 2974, QString("Gotovo"), "Gotovo", 36},
            {"empty message clears the status", 2000, QString(""), "", 100},
            {"late finish closes at once", 4000, {}, "", 0},
        };
        for (const Case &c : cases) {
            SplashUnderTest t;
            t.splash->show();
            // Runs at 0 ms and leaves the bar at 0, so the full bar checked below is the work of
            // finish(), even when it closes without a pass.
            t.splash->step("Priprema glavnog prozora...");
            t.at(c.called_at);
            t.splash->finish(c.message);

            QVERIFY2(!t.splash->isVisible(), c.name);
            QCOMPARE(t.bar(), 1000);
            QVERIFY2(t.time.passes.size() == c.passes, c.name);
            int last_bar = -1;
            for (const TestTime::Pass &pass : t.time.passes) {
                // The comparison is at or above 85 %: 2975 ms of 3500.
                const QString expected =
                    pass.elapsed >= 2975 ? c.shown : QString("Priprema glavnog prozora...");
                QVERIFY2(pass.status == expected, c.name);
                QCOMPARE(pass.bar, int(double(pass.elapsed) / 3500 * 1000));
                QVERIFY(pass.bar >= last_bar);
                last_bar = pass.bar;
            }
            // With the minimum time already over there is no pass to show a final message in, so
            // the last step's text remains and the case's own text is not used.
            if (c.called_at >= 3500)
                QCOMPARE(t.status(), QStringLiteral("Priprema glavnog prozora..."));
            else
                QCOMPARE(t.status(), c.shown);
        }
    }

    void session_without_a_screen() {
        // The child process finds no primary screen and skips this block, which ends the
        // recursion.
        if (QGuiApplication::primaryScreen() != nullptr) {
            // Run this function again in a session whose display has no screen at all.
            QTemporaryDir dir;
            QFile config(dir.filePath("no_screens.json"));
            QVERIFY(config.open(QIODevice::WriteOnly));
            config.write(R"({"screens": []})");
            // Closing flushes the text to disk before the child reads it.
            config.close();
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
            child.setProcessEnvironment(env);
            // The argument limits the child to this one test function.
            child.start(QCoreApplication::applicationFilePath(), {"session_without_a_screen"});
            QVERIFY(child.waitForFinished(60000));
            // The exit code means something only after a normal exit, so a crash is ruled out
            // first.
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                     child.readAllStandardOutput().constData());
            return;
        }
        SplashUnderTest t;
        // Beyond the 3500 ms minimum, so finish() has nothing left to wait for.
        t.at(5000);
        t.splash->finish();
        QVERIFY(!t.splash->isVisible());
    }
};

QTEST_MAIN(TestSplash)
#include "test_splash.moc"
