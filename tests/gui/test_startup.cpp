// The start-up: the command line, the window's placement, the style sheet, the settings file, the failure
// box, and the program itself started in a program folder that lacks a file or has a FIFO in its place.
#include "gui/startup.h"

#include "core/errors.h"
#include "core/paths.h"
#include "gui/paths.h"
#include "gui/ui_loader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "support/english.h"
#include "support/fifo.h"

using namespace kavitar::gui::startup;

namespace {

const QString APP_DIR = QStringLiteral(KAVITAR_TEST_APP_DIR);

void write(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A program folder of its own: a copy of the executable (the program finds its files beside the file it
// runs from) with links to the assembled files, leaving out what a case wants missing and putting a FIFO
// (that no one ever writes into) in place of each file of `fifos` (paths inside the folder).
bool make_program_folder(const QString &root, bool with_database, bool with_style,
                         const QStringList &fifos = {}, bool junk_database = false,
                         const QStringList &missing = {}) {
    if (!QFile::copy(APP_DIR + "/kavitar", root + "/kavitar"))
        return false;
    QFile::setPermissions(root + "/kavitar", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::link(APP_DIR + "/primjeri", root + "/primjeri");
    if (junk_database) {
        QDir(root).mkpath("data");
        write(root + "/data/fluid_data.db", "junk\n");
    } else if (with_database) {
        QFile::link(APP_DIR + "/data", root + "/data");
    }
    // Folders that hold a FIFO are made file by file; the others are links to the assembled ones.
    const auto mirror = [&](const auto &self, const QString &sub) -> void {
        QDir(root).mkpath(sub);
        const QDir from(APP_DIR + "/" + sub);
        for (const QString &entry : from.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            const QString path = sub + "/" + entry;
            if ((path == "resources/style.qss" && !with_style) || missing.contains(path))
                continue;
            if (fifos.contains(path))
                make_fifo(root + "/" + path);
            else if (std::any_of(fifos.begin(), fifos.end(),
                                 [&](const QString &f) { return f.startsWith(path + "/"); }))
                self(self, path);
            else
                QFile::link(from.filePath(entry), root + "/" + path);
        }
    };
    mirror(mirror, "ui");
    mirror(mirror, "resources");
    return true;
}

// English as the chosen language, in a settings folder of the test's own.
QProcessEnvironment english_settings(const QString &config) {
    QDir(config).mkpath("Dravenko");
    write(config + "/Dravenko/Kavitar.conf", "[ui]\nlanguage=en\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config);
    return env;
}

// A FIFO in place of the settings file of the program in a settings folder of the test's own.
QProcessEnvironment settings_fifo(const QString &config) {
    QDir(config).mkpath("Dravenko");
    make_fifo(config + "/Dravenko/Kavitar.conf");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config);
    return env;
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
        // Larger than any style sheet (one of 54 MB once took minutes and gigabytes): refused unread.
        {
            QFile f(dir.filePath("style.qss"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(qint64(kavitar::core::MAX_STYLE_BYTES) + 1));
        }
        QVERIFY(!load_stylesheet(*app, dir.path(), "/icons"));
        write(dir.filePath("style.qss"), "QLabel { image: url(@ICONS@/a.png); }");
        QVERIFY(load_stylesheet(*app, dir.path(), "/icons"));
        QCOMPARE(app->styleSheet(), QString("QLabel { image: url(/icons/a.png); }"));
        write(dir.filePath("style.qss"), "QLabel { color: \xff\xfe; }");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, load_stylesheet(*app, dir.path(), "/icons"));
        app->setStyleSheet({});
    }

    // The real program in program folders of its own, all started at once: how each argument list and
    // each missing or unreadable file ends (exit code and standard error) or whether the program runs on.
    // No FIFO may hold the start; a failed interactive start waits with its message box.
    void the_program_itself() {
        struct Case {
            const char *name;
            bool database, style;
            QStringList args;
            std::optional<int> exit_code; // no value: still running after the splash and the window
            const char *stderr_start;
            QStringList fifos = {};
            bool settings_fifo = false;
        };
        const QStringList self_test{"--self-test", "izlaz"};
        const Case cases[] = {
            {"missing water table ends the start after its box",
             false,
             true,
             {},
             std::nullopt,
             "Kavitar se ne može pokrenuti."},
            {"missing water table ends the self-test too", false, true, self_test, 1,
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
            {"FIFO main form",
             true,
             true,
             self_test,
             1,
             "Kavitar se ne može pokrenuti.",
             {"ui/main_window.ui"}},
            {"FIFO style sheet",
             true,
             true,
             self_test,
             1,
             "Upozorenje: stil nije učitan (",
             {"resources/style.qss"}},
            {"FIFO case picture", true, true, self_test, 1, "", {"resources/images/case_a.svg"}},
            // The report reads the logo itself and fails; the About form shows none.
            {"FIFO picture of a form", true, true, self_test, 1, "", {"resources/icons/logo_about.png"}},
            // The start goes on without the picture; the self-test names it.
            {"FIFO picture of the style sheet",
             true,
             true,
             self_test,
             1,
             "Upozorenje: slika stila nije učitana (",
             {"resources/icons/arrow_up.png"}},
            {"FIFO program icon", true, true, self_test, 1, "", {"resources/icons/app_icon.png"}},
            // The report's case picture: the check of the pictures and the report fail, neither waits.
            {"FIFO report picture", true, true, self_test, 1, "", {"resources/images/case_a.png"}},
            {"FIFO translation",
             true,
             true,
             self_test,
             1,
             "Upozorenje: prevod nije učitan (",
             {"resources/i18n/qtbase_bs.qm"}},
            {"FIFO settings file",
             true,
             true,
             self_test,
             0,
             "Upozorenje: podešavanja nisu učitana (",
             {},
             true},
        };
        std::vector<std::unique_ptr<QTemporaryDir>> roots;
        std::vector<std::unique_ptr<QProcess>> programs;
        for (const Case &c : cases) {
            roots.push_back(std::make_unique<QTemporaryDir>());
            QVERIFY(make_program_folder(roots.back()->path(), c.database, c.style, c.fifos));
            programs.push_back(std::make_unique<QProcess>());
            programs.back()->setWorkingDirectory(roots.back()->path());
            if (c.settings_fifo)
                programs.back()->setProcessEnvironment(settings_fifo(roots.back()->filePath("config")));
            programs.back()->start(roots.back()->filePath("kavitar"), c.args);
            QVERIFY(programs.back()->waitForStarted());
        }
        QTest::qWait(6000); // longer than the splash's 3.5 s
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case &c = cases[i];
            QProcess &program = *programs[i];
            // A run that ends on its own may take longer on a busy machine; a hang still fails.
            if (c.exit_code || c.args.contains("--self-test"))
                program.waitForFinished(60000);
            if (c.exit_code) {
                QVERIFY2(program.state() == QProcess::NotRunning, c.name);
                QCOMPARE(program.exitStatus(), QProcess::NormalExit);
                QVERIFY2(program.exitCode() == *c.exit_code, c.name);
            } else if (c.args.contains("--self-test")) {
                // Ends on its own, without splash or event loop, with the self-test's verdict.
                QVERIFY2(program.state() == QProcess::NotRunning, c.name);
                QVERIFY2(program.exitCode() == 0 || program.exitCode() == 1, c.name);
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
            // What stands in place of the settings file is left as it is.
            if (c.settings_fifo)
                QVERIFY(is_fifo(roots[i]->filePath("config/Dravenko/Kavitar.conf")));
        }
    }

    // The report of a failed start on standard error ends with the error's kind, the type's own name (never
    // the library's wrapper of an error thrown with its cause, nor a namespace), and its message: the real
    // program with a water table that is no database and without its main form. The report is never
    // translated: English as the chosen language gives the same text.
    void start_failure_reports() {
        struct Case {
            QString name;
            bool junk_database;
            QStringList missing;
            bool english;
            QString ending; // "%1": the program folder
        };
        std::vector<Case> cases;
        for (const bool english : {false, true}) {
            const QString language = english ? QStringLiteral(", English") : QString();
            cases.push_back(
                {"junk water table" + language,
                 true,
                 {},
                 english,
                 "Kavitar se ne može pokrenuti.\nDataError: Greška pri čitanju baze fluida: file is "
                 "not a database\n"});
            cases.push_back({"missing main form" + language,
                             false,
                             {"ui/main_window.ui"},
                             english,
                             "Kavitar se ne može pokrenuti.\nFormFileError: Ne mogu otvoriti UI fajl: "
                             "%1/ui/main_window.ui\n"});
        }
        std::vector<std::unique_ptr<QTemporaryDir>> roots;
        std::vector<std::unique_ptr<QProcess>> programs;
        for (const Case &c : cases) {
            roots.push_back(std::make_unique<QTemporaryDir>());
            QVERIFY(make_program_folder(roots.back()->path(), true, true, {}, c.junk_database, c.missing));
            programs.push_back(std::make_unique<QProcess>());
            programs.back()->setWorkingDirectory(roots.back()->path());
            if (c.english)
                programs.back()->setProcessEnvironment(english_settings(roots.back()->filePath("config")));
            // The self-test road: the same report, and no box that waits.
            programs.back()->start(roots.back()->filePath("kavitar"), {"--self-test", "izlaz"});
            QVERIFY(programs.back()->waitForStarted());
        }
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            QProcess &program = *programs[i];
            QVERIFY2(program.waitForFinished(60000), qPrintable(cases[i].name));
            QCOMPARE(program.exitCode(), 1);
            const QString err = QString::fromLocal8Bit(program.readAllStandardError());
            const QString ending = cases[i].ending.arg(roots[i]->path());
            QVERIFY2(err.endsWith(ending), qPrintable(QString(cases[i].name) + ": " + err));
        }
    }

    void kinds_of_errors() {
        struct Case {
            std::string full;
            std::string kind;
        };
        const Case cases[] = {
            {"std::_Nested_exception<kavitar::core::DataError>", "DataError"},
            {"kavitar::core::DataError", "DataError"},
            {"std::filesystem::__cxx11::filesystem_error", "filesystem_error"},
            {"class kavitar::gui::FormFileError", "FormFileError"},
            {"std::runtime_error", "runtime_error"},
            {"UnnamedError", "UnnamedError"},
            {"a::Outer<b::Inner>::Error", "Error"},
            {"a::Box<b::Inner>", "Box<b::Inner>"},
        };
        for (const Case &c : cases)
            QCOMPARE(short_kind(c.full), c.kind);
        // The kinds of errors as they are thrown.
        try {
            try {
                throw std::runtime_error("file is not a database");
            } catch (...) {
                std::throw_with_nested(kavitar::core::DataError("fluid_db_error", {{"detail", "x"}}));
            }
        } catch (const std::exception &e) {
            QCOMPARE(kind_of(e), std::string("DataError"));
        }
        QCOMPARE(kind_of(std::filesystem::filesystem_error("x", std::error_code())), "filesystem_error");
    }

    // A start that fails once the application exists shows its report in a box as well: its first line and
    // the error's message, without the error's kind, in every language the same. The box is closed here as
    // a user would.
    void start_failure_box() {
        struct Case {
            const char *name;
            std::function<void()> fail;
            QString report, box;
        };
        const QString form = kavitar::gui::ui_path("nema_je");
        const Case cases[] = {
            {"plain error", [] { throw std::runtime_error("ui/main_window.ui: nema ga"); },
             "Kavitar se ne može pokrenuti.\nruntime_error: ui/main_window.ui: nema ga",
             "Kavitar se ne može pokrenuti.\nui/main_window.ui: nema ga"},
            {"keyed error thrown with its cause",
             [] {
                 try {
                     throw std::runtime_error("file is not a database");
                 } catch (...) {
                     std::throw_with_nested(
                         kavitar::core::DataError("fluid_db_error", {{"detail", "file is not a database"}}));
                 }
             },
             "Kavitar se ne može pokrenuti.\nDataError: Greška pri čitanju baze fluida: file is not a "
             "database",
             "Kavitar se ne može pokrenuti.\nGreška pri čitanju baze fluida: file is not a database"},
            {"missing form",
             [] {
                 QWidget bare;
                 kavitar::gui::load_ui("nema_je", &bare);
             },
             "Kavitar se ne može pokrenuti.\nFormFileError: Ne mogu otvoriti UI fajl: " + form,
             "Kavitar se ne može pokrenuti.\nNe mogu otvoriti UI fajl: " + form},
        };
        const auto shown_box = [](const std::function<void()> &fail) {
            QString shown;
            QTimer::singleShot(0, [&] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    shown = box->text();
                    box->accept();
                }
            });
            try {
                fail();
            } catch (...) {
                report_start_failure(true);
            }
            return shown;
        };
        const auto report = [](const std::function<void()> &fail) {
            try {
                fail();
            } catch (const std::exception &e) {
                return start_failure_text(e);
            }
            return QString();
        };
        // The same texts whatever the language: the report is never translated.
        for (const bool english : {false, true}) {
            const std::optional<English> translation = english_if(english);
            QVERIFY(!translation || translation->loaded());
            for (const Case &c : cases) {
                QCOMPARE(report(c.fail), c.report);
                QCOMPARE(shown_box(c.fail), c.box);
            }
            QCOMPARE(start_failure_text(), QStringLiteral("Kavitar se ne može pokrenuti.\nnepoznata greška"));
        }
        // Without the box nothing waits.
        try {
            throw 7;
        } catch (...) {
            report_start_failure(false);
        }
    }

    void settings_store_faults() {
        QTemporaryDir dir;
        const QStringList dirs{dir.filePath("user"), dir.filePath("system")};
        const QStringList apps{"Kavitar", "Kavitar self-test"};
        QDir(dir.path()).mkpath("user/Dravenko");
        QDir(dir.path()).mkpath("system");
        QCOMPARE(settings_store_fault(dirs, "Dravenko", apps), std::nullopt); // nothing there yet
        write(dir.filePath("user/Dravenko/Kavitar.conf"), "[ui]\nlanguage=en\n");
        QCOMPARE(settings_store_fault(dirs, "Dravenko", apps), std::nullopt);

        struct Case {
            const char *name;
            QString file;
            std::function<void(const QString &)> make;
            const char *reason;
        };
        const Case cases[] = {
            {"FIFO", "user/Dravenko/Kavitar self-test.conf", [](const QString &p) { QVERIFY(make_fifo(p)); },
             "(nije običan fajl)"},
            {"folder", "system/Dravenko.conf", [](const QString &p) { QDir().mkpath(p); },
             "(nije običan fajl)"},
            {"too large", "user/Dravenko/Kavitar.conf",
             [](const QString &p) {
                 QFile f(p);
                 QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                 QVERIFY(f.resize(qint64(kavitar::core::MAX_SETTINGS_BYTES) + 1));
             },
             "bajta; najviše"},
            // Qt's lock files beside the settings: a FIFO would be waited on, a folder tried for ever.
            {"FIFO lock", "user/Dravenko/Kavitar self-test.conf.lock",
             [](const QString &p) { QVERIFY(make_fifo(p)); }, "(nije običan fajl)"},
            {"folder lock", "user/Dravenko/Kavitar.conf.lock",
             [](const QString &p) {
                 QVERIFY(QDir().mkpath(p));
                 // Dated years back, as a stale lock that Qt would try to remove.
                 std::filesystem::last_write_time(p.toStdString(),
                                                  std::filesystem::file_time_type::clock::now() -
                                                      std::chrono::hours(24 * 365 * 10));
             },
             "(nije običan fajl)"},
        };
        for (const Case &c : cases) {
            const QString path = dir.filePath(c.file);
            c.make(path);
            const std::optional<QString> fault = settings_store_fault(dirs, "Dravenko", apps);
            QVERIFY2(fault && fault->startsWith(path) && fault->contains(QString::fromUtf8(c.reason)),
                     qPrintable(fault.value_or("none")));
            QFile::remove(path);
            QDir(path).removeRecursively();
        }

        // A file that cannot be read.
#ifndef Q_OS_WIN
        if (::geteuid() == 0)
            QSKIP("the superuser reads every file");
#endif
        const QString unreadable = dir.filePath("user/Dravenko/Kavitar.conf");
        write(unreadable, "[ui]\nlanguage=en\n");
        QVERIFY(QFile::setPermissions(unreadable, QFileDevice::Permissions()));
        const std::optional<QString> fault = settings_store_fault(dirs, "Dravenko", apps);
        QVERIFY(QFile::setPermissions(unreadable, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY2(fault && fault->startsWith(unreadable), qPrintable(fault.value_or("none")));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
