// The start-up: the command line, the window's placement, the style sheet, and the program itself started
// in a program folder that lacks its water table or its style sheet.
#include "gui/startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kavitar::gui::startup;

namespace {

const QString APP_DIR = QStringLiteral(KAVITAR_TEST_APP_DIR);

void write(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A program folder of its own: a copy of the executable (the program finds its files beside the file it
// runs from) with links to the assembled folders, leaving out what a case wants missing.
bool make_program_folder(const QString &root, bool with_database, bool with_style) {
    if (!QFile::copy(APP_DIR + "/kavitar", root + "/kavitar"))
        return false;
    QFile::setPermissions(root + "/kavitar", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::link(APP_DIR + "/ui", root + "/ui");
    QFile::link(APP_DIR + "/primjeri", root + "/primjeri");
    if (with_database)
        QFile::link(APP_DIR + "/data", root + "/data");
    QDir(root).mkdir("resources");
    const QDir resources(APP_DIR + "/resources");
    for (const QString &entry : resources.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry == "style.qss" && !with_style)
            continue;
        QFile::link(resources.filePath(entry), root + "/resources/" + entry);
    }
    return true;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void self_test_folder_from_the_command_line() {
        const QString res = "/opt/kavitar/resources";
        const QString cwd = "/home/inzenjer/rad";
        struct Case {
            const char *name;
            QStringList args;
            bool self_test;
            QString folder;
        };
        const Case cases[] = {
            {"alone: beside the program", {"kavitar", "--self-test"}, true, "/opt/kavitar/self_test"},
            {"relative folder", {"kavitar", "--self-test", "izlaz"}, true, "/home/inzenjer/rad/izlaz"},
            {"empty argument: the working folder",
             {"kavitar", "--self-test", ""},
             true,
             "/home/inzenjer/rad"},
            {"absolute folder", {"kavitar", "--self-test", "/tmp/st/../out"}, true, "/tmp/out"},
            {"twice: the first one counts",
             {"kavitar", "--self-test", "a", "--self-test", "b"},
             true,
             "/home/inzenjer/rad/a"},
            {"whatever follows is the folder",
             {"kavitar", "--self-test", "p.npsh"},
             true,
             "/home/inzenjer/rad/p.npsh"},
            {"other capitals are no option", {"kavitar", "--Self-Test"}, false, "/opt/kavitar/self_test"},
        };
        for (const Case &c : cases) {
            QCOMPARE(self_test_position(c.args).has_value(), c.self_test);
            QCOMPARE(self_test_folder(c.args, res, cwd), c.folder);
        }
    }

    void project_from_the_command_line() {
        QTemporaryDir dir;
        const QString text = dir.filePath("opis.txt");
        const QString missing = dir.filePath("nema.npsh");
        const QString upper = dir.filePath("PUMPA.NPSH");
        const QString other = dir.filePath("druga.npsh");
        const QString folder = dir.filePath("fascikla.npsh");
        const QString backup = dir.filePath("pumpa.npsh.bak");
        write(text, "x");
        write(upper, "{}");
        write(other, "{}");
        write(backup, "{}");
        QDir().mkpath(folder);
        struct Case {
            const char *name;
            QStringList args;
            std::optional<QString> expected;
        };
        const Case cases[] = {
            {"first qualifying file", {"kavitar", text, missing, upper, other}, upper},
            {"folder and further extension skipped", {"kavitar", folder, backup, other}, other},
            {"program path itself is not looked at", {other}, std::nullopt},
            {"nothing qualifies", {"kavitar", text, missing}, std::nullopt},
        };
        for (const Case &c : cases)
            QCOMPARE(project_argument(c.args), c.expected);
    }

    // The window at 1400 × 900 with its frame fits the available area, or it is shown maximised; its
    // restored geometry is 1400 × 900 or what the area less the frame leaves, with the frame centred.
    void window_placement() {
        const QMargins title_bar(0, 30, 0, 0);
        const QMargins framed(8, 31, 8, 8);
        struct Case {
            const char *name;
            QRect area;
            QMargins frame;
            Placement expected;
        };
        const Case cases[] = {
            {"exactly the window: the title bar does not fit",
             {0, 0, 1400, 900},
             title_bar,
             {true, {0, 30, 1400, 870}}},
            {"room for window and title bar", {0, 0, 1440, 960}, title_bar, {false, {20, 45, 1400, 900}}},
            {"laptop less its task bar", {0, 0, 1366, 728}, title_bar, {true, {0, 30, 1366, 698}}},
            {"area below a top panel", {0, 40, 1920, 1040}, title_bar, {false, {260, 125, 1400, 900}}},
            {"borders all round", {0, 0, 1416, 939}, framed, {false, {8, 31, 1400, 900}}},
            {"one pixel short", {0, 0, 1415, 939}, framed, {true, {8, 31, 1399, 900}}},
            {"scaled screen", {0, 0, 960, 510}, title_bar, {true, {0, 30, 960, 480}}},
            {"second screen to the left",
             {-1920, 0, 1920, 1080},
             QMargins(),
             {false, {-1659, 90, 1400, 900}}},
            {"no frame, exactly the window", {0, 0, 1400, 900}, QMargins(), {false, {0, 0, 1400, 900}}},
            {"no frame, one pixel short", {0, 0, 1400, 899}, QMargins(), {true, {0, 0, 1400, 899}}},
        };
        for (const Case &c : cases) {
            const Placement p = kavitar::gui::startup::placement(c.area, c.frame);
            QVERIFY2(p == c.expected, qPrintable(QStringLiteral("%1: %2 %3,%4 %5×%6")
                                                     .arg(c.name)
                                                     .arg(p.maximised ? "maximised" : "normal")
                                                     .arg(p.normal.x())
                                                     .arg(p.normal.y())
                                                     .arg(p.normal.width())
                                                     .arg(p.normal.height())));
            // The framed window lies inside the area.
            QVERIFY(c.area.contains(p.normal.marginsAdded(c.frame)));
        }
    }

    void platform_choice_of_the_session() {
        using Env = QHash<QByteArray, QByteArray>;
        struct Case {
            const char *name;
            Env env;
            QByteArray expected;
        };
        const Case cases[] = {
            {"Wayland with an X server", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, "xcb"},
            {"Wayland session type with an X server",
             {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}},
             "xcb"},
            {"the user's choice is kept",
             {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
             {}},
            {"Wayland without an X server", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}},
            {"X11 session", {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, {}},
            {"no session", {}, {}},
        };
        for (const Case &c : cases)
            QVERIFY2(platform_choice([&](const char *name) { return c.env.value(name); }) == c.expected,
                     c.name);
    }

    void style_sheet() {
        QCOMPARE(prepare_stylesheet("a { image: url(\"@ICONS@/x.png\"); } b { image: url(@ICONS@/y.png); }",
                                    "C:\\Program Files\\Kavitar\\resources\\icons"),
                 QString("a { image: url(\"C:/Program Files/Kavitar/resources/icons/x.png\"); } "
                         "b { image: url(C:/Program Files/Kavitar/resources/icons/y.png); }"));

        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        QTemporaryDir dir;
        QVERIFY(!load_stylesheet(*app, dir.path(), "/icons")); // missing: warning, Qt's own look
        write(dir.filePath("style.qss"), "QLabel { image: url(@ICONS@/a.png); }");
        QVERIFY(load_stylesheet(*app, dir.path(), "/icons"));
        QCOMPARE(app->styleSheet(), QString("QLabel { image: url(/icons/a.png); }"));
        write(dir.filePath("style.qss"), "QLabel { color: \xff\xfe; }");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, load_stylesheet(*app, dir.path(), "/icons"));
        app->setStyleSheet({});
    }

    // The real program in program folders of its own, all started at once: how each argument list and
    // each missing file ends (exit code and standard error) or whether the program runs on.
    void the_program_itself() {
        struct Case {
            const char *name;
            bool database, style;
            QStringList args;
            std::optional<int> exit_code; // no value: still running after the splash and the window
            const char *stderr_start;
        };
        const Case cases[] = {
            {"missing water table ends the start", false, true, {}, 1, "Kavitar se ne može pokrenuti."},
            {"missing water table ends the self-test too",
             false,
             true,
             {"--self-test", "izlaz"},
             1,
             "Kavitar se ne može pokrenuti."},
            {"missing style sheet only warns",
             true,
             false,
             {},
             std::nullopt,
             "Upozorenje: stil nije učitan ("},
            {"self-test needs no event loop",
             true,
             true,
             {"--self-test", "izlaz", "projekat.npsh"},
             std::nullopt,
             ""},
            {"other capitals start normally", true, true, {"--Self-Test"}, std::nullopt, ""},
            {"arguments that name no project are ignored",
             true,
             true,
             {"nema.npsh", "opis.txt"},
             std::nullopt,
             ""},
        };
        std::vector<std::unique_ptr<QTemporaryDir>> roots;
        std::vector<std::unique_ptr<QProcess>> programs;
        for (const Case &c : cases) {
            roots.push_back(std::make_unique<QTemporaryDir>());
            QVERIFY(make_program_folder(roots.back()->path(), c.database, c.style));
            programs.push_back(std::make_unique<QProcess>());
            programs.back()->setWorkingDirectory(roots.back()->path());
            programs.back()->start(roots.back()->filePath("kavitar"), c.args);
            QVERIFY(programs.back()->waitForStarted());
        }
        QTest::qWait(6000); // longer than the splash's 3.5 s
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case &c = cases[i];
            QProcess &program = *programs[i];
            const bool self_test = c.args.contains("--self-test") && c.database;
            if (self_test) {
                // Ends on its own, without splash or event loop, with the self-test's verdict.
                QVERIFY2(program.state() == QProcess::NotRunning, c.name);
                QVERIFY2(program.exitCode() == 0 || program.exitCode() == 1, c.name);
            } else if (c.exit_code) {
                QVERIFY2(program.state() == QProcess::NotRunning, c.name);
                QCOMPARE(program.exitStatus(), QProcess::NormalExit);
                QCOMPARE(program.exitCode(), *c.exit_code);
            } else {
                QVERIFY2(program.state() == QProcess::Running, c.name);
                program.kill();
                program.waitForFinished();
            }
            const QString err = QString::fromLocal8Bit(program.readAllStandardError());
            QVERIFY2(err.contains(QString::fromUtf8(c.stderr_start)),
                     qPrintable(QString(c.name) + ": " + err));
            if (!c.database) {
                QVERIFY2(err.contains("fluid_data.db"), qPrintable(err));
                QVERIFY2(err.contains("DataError"), qPrintable(err));
            }
            if (!c.style)
                QCOMPARE(err.count("Upozorenje"), 1);
        }
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
