// The PDF export of the main window: the check before any dialog, the suggested and the typed file names,
// the wait cursor on every way out, the error boxes, and what follows a written report.
#include "gui/main_window.h"

#include "core/project.h"
#include "support/english.h"
#include "support/fifo.h"
#include "support/window_script.h"

#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <system_error>

#ifndef Q_OS_WIN
#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace core = kavitar::core;

class TestPdfExport : public WindowTest {
    Q_OBJECT

    void open_project_file(const QString &name, const core::ProjectDocument &doc = core::new_project()) {
        const QString path = open_document(name, doc);
        QCOMPARE(window->path().value_or(QString()), path);
    }

    // Copies the program's folders (data, ui, primjeri, resources) from the program folder `from` into
    // `to`, each folder open to all and each file readable by all.
    static bool copy_program_files(const QString &from, const QString &to) {
        const auto folder = [](const QString &path) {
            return QDir().mkpath(path) &&
                   QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                   QFileDevice::ExeOther);
        };
        const auto file = [](const QString &source, const QString &target) {
            return QFile::copy(source, target) &&
                   QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadGroup | QFileDevice::ReadOther);
        };
        for (const QString sub : {"data", "ui", "primjeri", "resources"}) {
            if (!folder(to + "/" + sub))
                return false;
            QDirIterator it(from + "/" + sub, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString source = it.next();
                const QString target = to + "/" + QDir(from).relativeFilePath(source);
                if (!(it.fileInfo().isDir() ? folder(target) : file(source, target)))
                    return false;
            }
        }
        return true;
    }

    static bool is_pdf(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Bosnian, QLocale::BosniaAndHerzegowina));
        use_test_settings("Kavitar PDF test");
    }
    void init() { fresh_window(); }
    void cleanup() {
        QVERIFY(!QApplication::overrideCursor());
        close_window();
    }

    // Inputs the calculation rejects: a warning with the error's message, no dialog, no cursor change.
    void rejected_inputs() {
        core::ProjectDocument doc = core::new_project();
        doc.inputs.npsh_r_curve = {{5.0, 2.0}, {5.0, 3.0}};
        open_project_file("kriva.npsh", doc);
        window->export_pdf();
        QVERIFY(script.dialogs.isEmpty());
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(script.boxes[0].title, QString("Kavitar"));
        const QString prefix = "Ispravite ulazne podatke prije izrade izvještaja:\n\n";
        QVERIFY2(script.boxes[0].text.startsWith(prefix), qPrintable(script.boxes[0].text));
        QVERIFY(script.boxes[0].text.size() > prefix.size());
        QCOMPARE(script.box_cursors[0], std::nullopt);
    }

    // The report is proposed beside the project file under its name, else in the last folder.
    void suggested_path_data() {
        QTest::addColumn<QString>("project"); // "" for a project never saved
        QTest::addColumn<QString>("suggested");
        QTest::newRow("beside the project") << "pumpa.npsh"
                                            << "pumpa.pdf";
        QTest::newRow("dotted name") << "pumpa.v2.npsh"
                                     << "pumpa.v2.pdf";
        QTest::newRow("name of full stops only") << ".npsh"
                                                 << ".npsh.pdf";
        QTest::newRow("no extension") << "pumpa"
                                      << "pumpa.pdf";
        QTest::newRow("never saved") << ""
                                     << "NPSH proracun.pdf";
    }
    void suggested_path() {
        QFETCH(QString, project);
        QFETCH(QString, suggested);
        if (!project.isEmpty())
            open_project_file(project);
        script.files << QString();
        window->export_pdf();
        QCOMPARE(script.dialogs.size(), 1);
        const kavitar::gui::FileRequest &d = script.dialogs[0];
        QCOMPARE(d.mode, kavitar::gui::FileRequest::Mode::save);
        QCOMPARE(d.caption, QString("PDF izvještaj"));
        QCOMPARE(d.filter, QString("PDF dokument (*.pdf)"));
        const QString folder = project.isEmpty() ? QDir::homePath() : file("");
        QCOMPARE(QDir::cleanPath(d.start), QDir::cleanPath(folder + "/" + suggested));
        // Cancelled: nothing shown, nothing remembered.
        QVERIFY(script.boxes.isEmpty());
        QVERIFY(script.opened.isEmpty());
        QVERIFY(window->statusbar->currentMessage().isEmpty() ||
                window->statusbar->currentMessage().startsWith("Otvoren projekat"));
    }

    // A written report: the typed name with ".pdf" added unless it ends so, the status line with the
    // page count, the folder remembered, the viewer asked to open it, the modified mark left alone.
    void written_report_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("modified");
        QTest::newRow("suffix added") << "izvjestaj"
                                      << "izvjestaj.pdf" << false;
        QTest::newRow("suffix in capitals") << "Izvjestaj.PDF"
                                            << "Izvjestaj.PDF" << true;
        QTest::newRow("other suffix kept") << "a.pdf.txt"
                                           << "a.pdf.txt.pdf" << false;
        QTest::newRow("path folded") << "pod//./x/../izvjestaj.pdf"
                                     << "pod/izvjestaj.pdf" << true;
    }
    void written_report() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(bool, modified);
        QVERIFY(QDir(dir->path()).mkpath("pod/x"));
        open_project_file("pumpa.npsh");
        if (modified)
            window->spin_flow->setValue(12.5);
        const int runs = window->recalculation_count();
        script.files << dir->filePath(typed);

        window->export_pdf();

        QCOMPARE(script.unexpected, 0);
        QVERIFY2(script.boxes.isEmpty(), qPrintable(script.texts().join("; ")));
        const QString path = file(written);
        QVERIFY(is_pdf(path));
        QCOMPARE(script.opened, QStringList{path});
        const QRegularExpression status("^PDF izvještaj \\((\\d+) str\\.\\): (.*)$");
        const auto match = status.match(window->statusbar->currentMessage());
        QVERIFY2(match.hasMatch(), qPrintable(window->statusbar->currentMessage()));
        QVERIFY(match.captured(1).toInt() >= 2);
        QCOMPARE(match.captured(2), path);
        QCOMPARE(QSettings().value("last_dir").toString(), native_path(QFileInfo(path).absolutePath()));
        QCOMPARE(window->isWindowModified(), modified);
        QCOMPARE(window->path().value_or(QString()), file("pumpa.npsh"));
        QCOMPARE(window->recalculation_count(), runs);
    }

    // A report that could not be written: the box is shown under the wait cursor, the cursor is normal
    // afterwards, and nothing is remembered, shown or opened.
    void unwritten_report_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("prefix");
        // The kernel's own folder refuses new files to everyone. A user reads it as a folder that cannot be
        // written; the superuser, whom its permissions let write there, as a file held by another program.
        QTest::newRow("permission denied")
            << "/sys/kavitar-izvjestaj.pdf"
            << (::geteuid() == 0 ? "PDF nije moguće upisati — fajl je možda otvoren u drugom "
                                   "programu:\n/sys/kavitar-izvjestaj.pdf"
                                 : "PDF nije moguće upisati: u folder /sys se ne može pisati.");
        QTest::newRow("folder missing") << "nema/izvjestaj.pdf"
                                        << "PDF izvještaj nije napravljen:\n\n";
    }
    void unwritten_report() {
        QFETCH(QString, target);
        QFETCH(QString, prefix);
        open_project_file("pumpa.npsh");
        const QString last = QSettings().value("last_dir").toString();
        const QString status = window->statusbar->currentMessage();
        script.files << (QDir::isAbsolutePath(target) ? target : dir->filePath(target));

        window->export_pdf();

        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].icon, QMessageBox::Critical);
        QVERIFY2(script.boxes[0].text.startsWith(prefix), qPrintable(script.boxes[0].text));
        QCOMPARE(script.box_cursors[0], std::optional(Qt::WaitCursor));
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(script.opened.isEmpty());
        QCOMPARE(QSettings().value("last_dir").toString(), last);
        QCOMPARE(window->statusbar->currentMessage(), status);
    }

#ifndef Q_OS_WIN
    // A report named through a symbolic link replaces the file the link points to; the link stays.
    void report_through_a_link() {
        open_project_file("pumpa.npsh");
        QVERIFY(QDir(dir->path()).mkdir("izvjestaji"));
        const QString real = file("izvjestaji/r.pdf");
        QFile old(real);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("staro");
        old.close();
        const QString link = file("veza.pdf");
        QVERIFY(QFile::link("izvjestaji/r.pdf", link));
        script.files << link;
        script.answers << QMessageBox::Yes; // to replace the report the link names

        window->export_pdf();

        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].icon, QMessageBox::Question);
        QCOMPARE(script.unexpected, 0);
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(is_pdf(real));
        QCOMPARE(QDir(dir->filePath("izvjestaji")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"r.pdf"});
        QCOMPARE(script.opened, QStringList{link});
    }
#endif

    // A report that cannot be written names the path and the system's reason, in the window's one
    // readable form.
    void unwritten_report_reads_plainly() {
        open_project_file("pumpa.npsh");
        const QString folder = file("fascikla.pdf");
        QVERIFY(QDir(dir->path()).mkdir("fascikla.pdf"));
        script.files << folder;
        window->export_pdf();
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].text,
                 "PDF izvještaj nije napravljen:\n\n" + folder + "\nto je folder, a ne fajl");
    }

    // What the write refuses is not the subject of a question whose Yes cannot be carried out: a report its
    // owner made read-only (which binds the superuser too), a FIFO or a link to one. The error comes at
    // once in the interface language (for a read-only report the permission error, not the text of an
    // open viewer or of an unwritable folder), and what stood there stays as it was.
    void report_onto_what_cannot_be_replaced_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("reason_en");
        QTest::newRow("write-protected report") << "read_only"
                                                << "pristup nije dozvoljen"
                                                << "permission denied";
        QTest::newRow("FIFO") << "fifo"
                              << "nije običan fajl"
                              << "is not a regular file";
        QTest::newRow("link to a FIFO") << "link"
                                        << "nije običan fajl"
                                        << "is not a regular file";
    }
    void report_onto_what_cannot_be_replaced() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(QString, reason_en);
        open_project_file("pumpa.npsh");
        const QString pdf = file("zasticen.pdf");
        const bool made = make_unreplaceable(kind, pdf, "staro");
        if (!made && kind != "read_only")
            QSKIP("no FIFOs on this system");
        QVERIFY(made);
        const QStringList present = entries();
        script.files << pdf << pdf;

        window->export_pdf();
        {
            const English english;
            QVERIFY(english.loaded());
            window->export_pdf();
        }

        QCOMPARE(script.unexpected, 0);
        QCOMPARE(script.texts(),
                 QStringList({"PDF izvještaj nije napravljen:\n\n" + pdf + "\n" + reason,
                              "The PDF report was not created:\n\n" + pdf + "\n" + reason_en}));
        QVERIFY(unreplaced(kind, pdf, "staro"));
        QCOMPARE(entries(), present);
        QVERIFY(script.opened.isEmpty());
    }

    // A report into a folder the user cannot write names the folder, whether a report of that name is
    // there or not: no program holds a file against its replacement here. An existing report is not the
    // subject of a question whose Yes could not be carried out: the error comes at once, the report stays.
    void report_into_an_unwritable_folder() {
#ifdef Q_OS_WIN
        QSKIP("folder permissions of this kind are POSIX");
#else
        if (::geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        QVERIFY(QDir(dir->path()).mkdir("zakljucan"));
        core::save_project(core::new_project(), file("zakljucan/pumpa.npsh").toStdString());
        QFile old(file("zakljucan/staro.pdf"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("staro");
        old.close();
        window->open_file(file("zakljucan/pumpa.npsh"));
        const QString folder = file("zakljucan");
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        script.files << file("zakljucan/pumpa.pdf") << file("zakljucan/staro.pdf")
                     << file("zakljucan/pumpa.pdf");

        window->export_pdf();
        window->export_pdf();
        {
            const English english;
            QVERIFY(english.loaded());
            window->export_pdf();
        }
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner));

        QCOMPARE(script.unexpected, 0);
        const QString text = "PDF nije moguće upisati: u folder " + folder + " se ne može pisati.";
        QCOMPARE(script.texts(),
                 QStringList(
                     {text, text, "The PDF cannot be written: the folder " + folder + " is not writable."}));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("staro"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"pumpa.npsh", "staro.pdf"}));
        QVERIFY(script.opened.isEmpty());
#endif
    }

#ifndef Q_OS_WIN
    // A file of the program's own that cannot be read (a report font, the case picture) is named as such,
    // with its path and the system's reason, in both languages; it is no report file held by another
    // program, and nothing is written. The fonts stay registered once read and the case picture is kept,
    // so the export runs in a fresh process: this test program copied into a program folder of its own, in
    // which the file is not readable, run as a user whom permissions bind (the superuser runs it as
    // "nobody"). In that process KAVITAR_UNREADABLE names the file and the test does the export itself.
    void unreadable_program_file() {
        const QByteArray unreadable = qgetenv("KAVITAR_UNREADABLE");
        if (!unreadable.isEmpty()) {
            const QString program_file =
                native_path(QCoreApplication::applicationDirPath() + "/" + QString::fromUtf8(unreadable));
            const core::ProjectDocument doc = core::new_project();
            QCOMPARE(doc.inputs.case_, std::string("A")); // its picture is case_a.png
            open_project_file("pumpa.npsh", doc);
            script.files << file("izvjestaj.pdf") << file("izvjestaj.pdf");
            window->export_pdf();
            {
                const English english(QCoreApplication::applicationDirPath());
                QVERIFY(english.loaded());
                window->export_pdf();
            }
            QCOMPARE(script.texts(),
                     QStringList({"PDF izvještaj nije napravljen:\n\nProgramski fajl " + program_file +
                                      " se ne može pročitati: pristup nije dozvoljen.",
                                  "The PDF report was not created:\n\nThe program file " + program_file +
                                      " cannot be read: permission denied."}));
            QVERIFY(!QFileInfo::exists(file("izvjestaj.pdf")));
            QVERIFY(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden) == QStringList{"pumpa.npsh"});
            QVERIFY(script.opened.isEmpty());
            return;
        }

        uid_t uid = ::geteuid();
        gid_t gid = ::getegid();
        if (uid == 0) {
            const passwd *nobody = ::getpwnam("nobody");
            if (nobody == nullptr || nobody->pw_uid == 0)
                QSKIP("no user whom permissions bind");
            uid = nobody->pw_uid;
            gid = nobody->pw_gid;
        }
        const QFileDevice::Permissions open_to_all =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        for (const QString relative : {"resources/fonts/DejaVuSans.ttf", "resources/images/case_a.png"}) {
            QTemporaryDir root;
            QVERIFY(root.isValid());
            QVERIFY(QFile::setPermissions(root.path(), open_to_all));
            const QString program = root.filePath("test_pdf_export");
            QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
            QVERIFY(QFile::setPermissions(program, open_to_all));
            // Copies, not links: the user may be unable to enter the build tree (below a home folder of
            // mode 0700, say), and the child reads nothing of it.
            QVERIFY(copy_program_files(QStringLiteral(KAVITAR_TEST_APP_DIR), root.path()));
            QVERIFY(QFile::setPermissions(root.filePath(relative), QFileDevice::Permissions()));
            QVERIFY(QDir(root.path()).mkpath("home/tmp"));
            for (const char *sub : {"home", "home/tmp"})
                QVERIFY(QFile::setPermissions(root.filePath(sub), open_to_all));

            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("KAVITAR_UNREADABLE", relative);
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("HOME", root.filePath("home"));
            env.insert("XDG_CONFIG_HOME", root.filePath("home/config"));
            env.insert("XDG_DATA_HOME", root.filePath("home/data"));
            env.insert("XDG_CACHE_HOME", root.filePath("home/cache"));
            env.remove("XDG_RUNTIME_DIR");
            env.insert("TMPDIR", root.filePath("home/tmp"));
            QProcess child;
            child.setProcessEnvironment(env);
            child.setWorkingDirectory(root.filePath("home"));
            child.setProcessChannelMode(QProcess::MergedChannels);
            if (uid != ::geteuid())
                child.setChildProcessModifier([uid, gid] {
                    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                        ::_exit(3);
                });
            child.start(program, {"unreadable_program_file"});
            QVERIFY(child.waitForFinished(120000));
            const QString output = QString::fromLocal8Bit(child.readAll());
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                     qPrintable(relative + ":\n" + output));
            QVERIFY2(output.contains("PASS   : TestPdfExport::unreadable_program_file"), qPrintable(output));
        }
    }
#endif

    // A report name that only the added ".pdf" makes equal to an existing file is not replaced unasked.
    void existing_report_named_by_the_suffix() {
        open_project_file("pumpa.npsh");
        QFile old(file("izvjestaj.pdf"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("staro");
        old.close();
        script.files << dir->filePath("izvjestaj") << dir->filePath("izvjestaj");
        script.answers << QMessageBox::No << QMessageBox::Yes;

        window->export_pdf();
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].icon, QMessageBox::Question);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!is_pdf(file("izvjestaj.pdf")));
        QVERIFY(script.opened.isEmpty());

        window->export_pdf();
        QCOMPARE(script.boxes.size(), 2);
        QVERIFY(is_pdf(file("izvjestaj.pdf")));
        QCOMPARE(script.opened, QStringList{file("izvjestaj.pdf")});
    }
};

QTEST_MAIN(TestPdfExport)
#include "test_pdf_export.moc"
