// Project files in the main window: the question about unsaved changes before New, Open, a recent file and
// closing; opening, saving and saving under a typed name; the suggested file name; the window title; the
// project data; and that a failed open or save leaves the window as it was.
#include "gui/main_window.h"

#include "core/project.h"
#include "gui/labels.h"
#include "support/english.h"
#include "support/fifo.h"
#include "support/window_script.h"

#include <QAction>
#include <QDateTime>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace core = kavitar::core;
using kavitar::gui::MAX_CURVE_POINTS;
using kavitar::gui::MAX_SEGMENTS;
using kavitar::gui::WINDOW_MAX_CURVE_POINTS;
using kavitar::gui::WINDOW_MAX_SEGMENTS;

namespace {

double flow_in(const QString &path) {
    return core::load_project(path.toStdString()).inputs.flow;
}

void write_bytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

enum class Op { new_project, open, recent, close };
enum class Answer { clean, save, discard, cancel, save_fails, save_cancelled };

} // namespace

class TestFiles : public WindowTest {
    Q_OBJECT

    int questions() const {
        int n = 0;
        for (const auto &box : script.boxes)
            n += box.icon == QMessageBox::Question;
        return n;
    }

    QStringList stored_recent() const { return QSettings().value("recent/files").toStringList(); }
    QString stored_last_dir() const { return QSettings().value("last_dir").toString(); }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Bosnian, QLocale::BosniaAndHerzegowina));
        use_test_settings("Kavitar files test");
    }
    void init() { fresh_window(); }
    void cleanup() { close_window(); }

    // New, Open, a recent file and closing replace the project only when it is unchanged, saved, or
    // discarded by the user; Cancel, a failed save and a cancelled save dialog keep it, still modified.
    void unsaved_changes_question_data() {
        QTest::addColumn<int>("op_code");
        QTest::addColumn<int>("answer_code");
        const std::pair<const char *, Op> ops[] = {
            {"new", Op::new_project}, {"open", Op::open}, {"recent", Op::recent}, {"close", Op::close}};
        const std::pair<const char *, Answer> answers[] = {
            {"clean", Answer::clean},           {"save", Answer::save},
            {"discard", Answer::discard},       {"cancel", Answer::cancel},
            {"save fails", Answer::save_fails}, {"save dialog cancelled", Answer::save_cancelled}};
        for (const auto &[op_name, op] : ops)
            for (const auto &[answer_name, answer] : answers)
                QTest::addRow("%s, %s", op_name, answer_name) << int(op) << int(answer);
    }
    void unsaved_changes_question() {
        QFETCH(int, op_code);
        QFETCH(int, answer_code);
        const auto op = Op(op_code);
        const auto answer = Answer(answer_code);
        const QString own = file("vlastiti.npsh");
        const QString other = file("drugi.npsh");
        write_project_file(own, 20.0);
        write_project_file(other, 33.0);
        write_bytes(dir->filePath("fajl.txt"), "tekst");
        if (op == Op::recent) {
            QSettings().setValue("recent/files", QStringList{other});
            make_window();
        }
        // A project without a file asks for a name when it is saved; that save is the one that fails or
        // whose dialog is cancelled.
        const bool without_file = answer == Answer::save_fails || answer == Answer::save_cancelled;
        if (!without_file)
            window->open_file(own);
        if (op == Op::close) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        }
        if (answer != Answer::clean) {
            window->spin_flow->setValue(12.5);
            QVERIFY(window->isWindowModified());
            script.answers << (answer == Answer::discard  ? QMessageBox::Discard
                               : answer == Answer::cancel ? QMessageBox::Cancel
                                                          : QMessageBox::Save);
        }
        if (answer == Answer::save_fails)
            script.files << dir->filePath("fajl.txt/novi.npsh");
        if (answer == Answer::save_cancelled)
            script.files << QString();
        if (op == Op::open)
            script.files << other;
        const std::optional<QString> path_before = window->path();

        bool closed = false;
        switch (op) {
        case Op::new_project:
            window->new_project();
            break;
        case Op::open:
            window->open_project();
            break;
        case Op::recent: {
            QAction *entry = nullptr;
            for (QAction *a : window->menu_recent->actions())
                if (a->toolTip() == other)
                    entry = a;
            QVERIFY(entry != nullptr);
            entry->trigger();
            break;
        }
        case Op::close:
            closed = window->close();
            break;
        }

        QCOMPARE(script.unexpected, 0);
        QCOMPARE(questions(), answer == Answer::clean ? 0 : 1);
        if (answer != Answer::clean) {
            const kavitar::gui::MessageRequest &q = script.boxes.first();
            QCOMPARE(q.title, QString("Kavitar"));
            QCOMPARE(q.text, QString("Projekat ima nesnimljene izmjene. Snimiti ih?"));
            QCOMPARE(q.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            QCOMPARE(q.default_button, QMessageBox::Save);
        }
        const bool proceeds = answer == Answer::clean || answer == Answer::save || answer == Answer::discard;
        if (proceeds) {
            switch (op) {
            case Op::new_project:
                QVERIFY(!window->path());
                QCOMPARE(window->spin_flow->value(), 10.0);
                break;
            case Op::open:
            case Op::recent:
                QCOMPARE(window->path().value_or(QString()), other);
                QCOMPARE(window->spin_flow->value(), 33.0);
                break;
            case Op::close:
                QVERIFY(closed);
                QVERIFY(!window->isVisible());
                break;
            }
            if (op != Op::close)
                QVERIFY(!window->isWindowModified());
        } else {
            QVERIFY(window->isWindowModified());
            QCOMPARE(window->spin_flow->value(), 12.5);
            QCOMPARE(window->path(), path_before);
            if (op == Op::close) {
                QVERIFY(!closed);
                QVERIFY(window->isVisible());
            }
            // Only save dialogs were shown: the open dialog never comes after an abandoned save.
            for (const auto &d : script.dialogs)
                QCOMPARE(d.mode, kavitar::gui::FileRequest::Mode::save);
        }
        if (!without_file)
            QCOMPARE(flow_in(own), answer == Answer::save ? 12.5 : 20.0);
        const bool error_box = std::any_of(script.boxes.begin(), script.boxes.end(), [](const auto &b) {
            return b.icon == QMessageBox::Critical && b.text.startsWith("Projekat nije snimljen:\n");
        });
        QCOMPARE(error_box, answer == Answer::save_fails);
    }

    // Discarding the changes and then cancelling the open dialog leaves the changed project in the window.
    void discard_then_cancel_the_open_dialog() {
        window->spin_flow->setValue(12.5);
        script.answers << QMessageBox::Discard;
        script.files << QString();
        window->open_project();
        QCOMPARE(script.dialogs.size(), 1);
        QVERIFY(window->isWindowModified());
        QCOMPARE(window->spin_flow->value(), 12.5);
    }

    void new_project_on_a_clean_window() {
        window->tabWidget_inputs->setCurrentIndex(2);
        window->new_project();
        QVERIFY(script.boxes.isEmpty());
        QCOMPARE(window->windowTitle(), QString("Novi projekat[*] — Kavitar 1.0.0"));
        QVERIFY(!window->isWindowModified());
        QCOMPARE(window->tabWidget_inputs->currentIndex(), 0);
        QCOMPARE(window->statusbar->currentMessage(), QString("Novi projekat."));
        QCOMPARE(window->meta().date, core::default_meta().date);
    }

    // The file's name wins over the project name; a project without file shows its name.
    void window_title() {
        const QString path = file("pumpa.npsh");
        write_project_file(path, 20.0, "Stanica");
        window->open_file(path);
        QCOMPARE(window->windowTitle(), QString("pumpa.npsh[*] — Kavitar 1.0.0"));
        QCOMPARE(window->statusbar->currentMessage(), "Otvoren projekat: " + path);
        window->spin_flow->setValue(12.0);
        QCOMPARE(window->windowTitle(), QString("pumpa.npsh[*] — Kavitar 1.0.0"));
        QVERIFY(window->isWindowModified());

        make_window();
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<QLineEdit *>("edit_name")->setText("Crpna stanica 2");
            dialog->accept();
        });
        window->edit_project_data();
        QCOMPARE(window->windowTitle(), QString("Crpna stanica 2[*] — Kavitar 1.0.0"));
        QVERIFY(window->isWindowModified());
    }

    // The project data mark the project modified only when the dialog's record differs from the stored one.
    void project_data_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("modified");
        QTest::newRow("confirmed unchanged") << "Pumpa"
                                             << "2024-03-01" << QString() << true << false;
        QTest::newRow("cancelled with a new name") << "Pumpa"
                                                   << "2024-03-01"
                                                   << "Drugo" << false << false;
        QTest::newRow("new name") << "Pumpa"
                                  << "2024-03-01"
                                  << "Drugo" << true << true;
        QTest::newRow("empty date becomes today's") << "Pumpa"
                                                    << "" << QString() << true << true;
        QTest::newRow("invalid date becomes today's") << "Pumpa"
                                                      << "1. mart" << QString() << true << true;
        QTest::newRow("name with surrounding blanks") << "  Pumpa "
                                                      << "2024-03-01" << QString() << true << true;
    }
    void project_data() {
        QFETCH(QString, name);
        QFETCH(QString, date);
        QFETCH(QString, typed);
        QFETCH(bool, accept);
        QFETCH(bool, modified);
        const QString path = file("podaci.npsh");
        write_project_file(path, 20.0, name.toStdString(), date.toStdString());
        window->open_file(path);
        QVERIFY(!window->isWindowModified());
        const int runs = window->recalculation_count();
        QTimer::singleShot(0, [typed, accept] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            if (!typed.isEmpty())
                dialog->findChild<QLineEdit *>("edit_name")->setText(typed);
            accept ? dialog->accept() : dialog->reject();
        });
        window->edit_project_data();
        QCOMPARE(window->isWindowModified(), modified);
        QCOMPARE(window->recalculation_count(), runs);
        if (accept && !typed.isEmpty())
            QCOMPARE(QString::fromStdString(window->meta().name), typed);
    }

    // The save dialog proposes the last folder and a file name made of the project name.
    void suggested_file_name_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stem");
        QTest::newRow("no name") << ""
                                 << "NPSH proracun";
        QTest::newRow("colon and slash") << "P-101: ulaz/izlaz"
                                         << "P-101_ ulaz_izlaz";
        QTest::newRow("blanks and full stops at both ends") << ". Pumpa 1 ."
                                                            << "Pumpa 1";
        QTest::newRow("only blanks and full stops") << " . .. "
                                                    << "NPSH proracun";
        QTest::newRow("tab inside") << "a\tb"
                                    << "a_b";
        QTest::newRow("every forbidden character") << "x<>:\"/\\|?*y"
                                                   << "x_________y";
        QTest::newRow("letters kept") << "Čvor Đ"
                                      << "Čvor Đ";
    }
    void suggested_file_name() {
        QFETCH(QString, name);
        QFETCH(QString, stem);
        const QString path = file("projekat.npsh");
        write_project_file(path, 20.0, name.toStdString());
        window->open_file(path);
        script.files << QString();
        QVERIFY(!window->save_project_as());
        QCOMPARE(script.dialogs.size(), 1);
        const kavitar::gui::FileRequest &d = script.dialogs.first();
        QCOMPARE(d.mode, kavitar::gui::FileRequest::Mode::save);
        QCOMPARE(d.caption, QString("Snimi projekat"));
        QCOMPARE(d.filter, QString("Kavitar projekat (*.npsh);;Svi fajlovi (*)"));
        QCOMPARE(d.start, QDir(native_path(dir->path())).filePath(stem + ".npsh"));
    }

    // A typed name receives ".npsh" unless it ends so in any case; a file that only the added suffix
    // names is replaced only when the user agrees.
    void save_under_a_typed_name_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<int>("answer"); // to the window's own question, NoButton when none may come
        QTest::addColumn<QString>("written");
        QTest::newRow("suffix added") << "pumpa"
                                      << "" << int(QMessageBox::NoButton) << "pumpa.npsh";
        QTest::newRow("suffix in capitals") << "Pumpa.NPSH"
                                            << "" << int(QMessageBox::NoButton) << "Pumpa.NPSH";
        QTest::newRow("other suffix kept") << "x.npsh.bak"
                                           << "" << int(QMessageBox::NoButton) << "x.npsh.bak.npsh";
        QTest::newRow("path folded") << "pod//./a/../pumpa"
                                     << "" << int(QMessageBox::NoButton) << "pod/pumpa.npsh";
        QTest::newRow("existing file named by the suffix, replace")
            << "stari"
            << "stari.npsh" << int(QMessageBox::Yes) << "stari.npsh";
        QTest::newRow("existing file named by the suffix, keep")
            << "stari"
            << "stari.npsh" << int(QMessageBox::No) << "";
        // The dialog leaves the question to the window, whose box shows the name as plain text.
        QTest::newRow("existing file chosen in the dialog, replace")
            << "stari.npsh"
            << "stari.npsh" << int(QMessageBox::Yes) << "stari.npsh";
        QTest::newRow("existing file chosen in the dialog, keep")
            << "stari.npsh"
            << "stari.npsh" << int(QMessageBox::No) << "";
    }
    void save_under_a_typed_name() {
        QFETCH(QString, typed);
        QFETCH(QString, existing);
        QFETCH(int, answer);
        QFETCH(QString, written);
        QVERIFY(QDir(dir->path()).mkpath("pod/a"));
        if (!existing.isEmpty())
            write_project_file(file(existing), 99.0);
        window->spin_flow->setValue(12.5);
        const bool asked = answer != QMessageBox::NoButton;
        if (asked)
            script.answers << QMessageBox::StandardButton(answer);
        script.files << dir->filePath(typed);

        const bool saved = window->save_project_as();

        QCOMPARE(script.unexpected, 0);
        QCOMPARE(questions(), asked ? 1 : 0);
        if (asked) {
            const kavitar::gui::MessageRequest &q = script.boxes.first();
            QVERIFY2(q.text.contains(file(existing)), qPrintable(q.text));
            QCOMPARE(q.default_button, QMessageBox::No);
        }
        QCOMPARE(saved, !written.isEmpty());
        if (written.isEmpty()) {
            QVERIFY(!window->path());
            QVERIFY(window->isWindowModified());
            QCOMPARE(flow_in(file(existing)), 99.0);
            QVERIFY(stored_recent().isEmpty());
            return;
        }
        const QString path = file(written);
        QCOMPARE(window->path().value_or(QString()), path);
        QCOMPARE(flow_in(path), 12.5);
        QVERIFY(!window->isWindowModified());
        QCOMPARE(window->windowTitle(), QFileInfo(path).fileName() + "[*] — Kavitar 1.0.0");
        QCOMPARE(window->statusbar->currentMessage(), "Snimljeno: " + path);
        QCOMPARE(stored_recent(), QStringList{path});
        QCOMPARE(stored_last_dir(), native_path(QFileInfo(path).absolutePath()));
    }

    // Save of a project with a file writes it without a dialog.
    void save_to_the_open_file() {
        const QString path = file("pumpa.npsh");
        write_project_file(path, 20.0);
        window->open_file(path);
        window->spin_flow->setValue(21.5);
        QVERIFY(window->save_project());
        QVERIFY(script.dialogs.isEmpty());
        QCOMPARE(flow_in(path), 21.5);
        QVERIFY(!window->isWindowModified());
        QCOMPARE(window->statusbar->currentMessage(), "Snimljeno: " + path);
    }

    // A write that fails is reported with the path and the system's words; the window keeps its file, its
    // modified mark, the recent list and the last folder.
    void failed_save_changes_nothing() {
        const QString path = file("pumpa.npsh");
        write_project_file(path, 20.0);
        window->open_file(path);
        window->spin_flow->setValue(21.5);
        write_bytes(dir->filePath("fajl.txt"), "tekst");
        const QStringList recent = stored_recent();
        const QString last = stored_last_dir();
        const QString bad = file("fajl.txt/drugi.npsh");
        script.files << bad;

        QVERIFY(!window->save_project_as());

        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(script.boxes[0].title, QString("Kavitar"));
        const QString prefix = "Projekat nije snimljen:\n" + bad + "\n\n";
        QVERIFY2(script.boxes[0].text.startsWith(prefix), qPrintable(script.boxes[0].text));
        QVERIFY(script.boxes[0].text.size() > prefix.size());
        QCOMPARE(window->path().value_or(QString()), path);
        QVERIFY(window->isWindowModified());
        QCOMPARE(window->windowTitle(), QString("pumpa.npsh[*] — Kavitar 1.0.0"));
        QCOMPARE(stored_recent(), recent);
        QCOMPARE(stored_last_dir(), last);
        QCOMPARE(flow_in(path), 20.0);
    }

    // A file that cannot be opened is reported, in the interface's own words; the project in the window,
    // its file, its mark, the input page, the recent list and the last folder stay as they were.
    void failed_open_changes_nothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "nema.npsh" << QByteArray() << false << "fajl ili folder ne postoji";
        QTest::newRow("not JSON") << "los.npsh" << QByteArray("{ nije json") << false
                                  << "Fajl nije ispravan JSON projekat (nedostaje ime člana objekta, red 1).";
        QTest::newRow("empty") << "prazan.npsh" << QByteArray("") << false
                               << "Fajl nije ispravan JSON projekat (fajl je prazan, red 1).";
        QTest::newRow("JSON of another program")
            << "tudji.npsh" << QByteArray("{\"a\": 1}\n") << false
            << "Fajl nije projekat programa Kavitar (nema ispravne oznake verzije).";
        QTest::newRow("not UTF-8") << "kodiranje.npsh" << QByteArray("{\"meta\": \"\xff\xfe\"}") << false
                                   << "Fajl nije ispravan projekat (nije tekstualni UTF-8 fajl).";
        QTest::newRow("a folder") << "fascikla.npsh" << QByteArray() << true << "nije običan fajl";
    }
    void failed_open_changes_nothing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, folder);
        QFETCH(QString, reason);
        const QString own = file("vlastiti.npsh");
        write_project_file(own, 20.0);
        window->open_file(own);
        window->spin_flow->setValue(12.5);
        window->tabWidget_inputs->setCurrentIndex(2);
        const QString bad = file(name);
        if (folder)
            QVERIFY(QDir(dir->path()).mkdir(name));
        else if (!content.isNull())
            write_bytes(bad, content);
        const QString title = window->windowTitle();
        const QStringList recent = stored_recent();
        const QString last = stored_last_dir();

        window->open_file(bad);

        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].icon, QMessageBox::Critical);
        // The box shows the path once, above the reason.
        QCOMPARE(script.boxes[0].text, "Projekat nije moguće otvoriti:\n" + bad + "\n\n" + reason);
        QCOMPARE(window->path().value_or(QString()), own);
        QCOMPARE(window->windowTitle(), title);
        QVERIFY(window->isWindowModified());
        QCOMPARE(window->spin_flow->value(), 12.5);
        QCOMPARE(window->tabWidget_inputs->currentIndex(), 2);
        QCOMPARE(stored_recent(), recent);
        QCOMPARE(stored_last_dir(), last);
    }

    // A file the user may not read: the box gives the reason in the interface language. The superuser
    // reads every file, so this needs another user.
    void denied_open_in_both_languages() {
#ifdef Q_OS_WIN
        QSKIP("file permissions of this kind are POSIX");
#else
        if (::geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        const QString denied = file("zabranjen.npsh");
        write_project_file(denied);
        QVERIFY(QFile::setPermissions(denied, QFileDevice::WriteOwner));
        window->open_file(denied);
        {
            const English english;
            QVERIFY(english.loaded());
            window->open_file(denied);
        }
        QCOMPARE(script.texts(),
                 QStringList({"Projekat nije moguće otvoriti:\n" + denied + "\n\npristup nije dozvoljen",
                              "The project cannot be opened:\n" + denied + "\n\npermission denied"}));
#endif
    }

    // A project its owner made read-only is not replaced by Save: the box gives the permission error in
    // the interface language, the file keeps its content and protection, the window its changes.
    void write_protected_project_is_not_saved() {
        const QString path = file("zasticen.npsh");
        write_project_file(path, 20.0);
        window->open_file(path);
        const QFile::Permissions read_only =
            QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(path, read_only));
        window->spin_altitude->setValue(512.0);

        QVERIFY(!window->save_project());
        {
            const English english;
            QVERIFY(english.loaded());
            QVERIFY(!window->save_project());
        }

        QCOMPARE(script.texts(),
                 QStringList({"Projekat nije snimljen:\n" + path + "\n\npristup nije dozvoljen",
                              "The project was not saved:\n" + path + "\n\npermission denied"}));
        QVERIFY(window->isWindowModified());
        QCOMPARE(core::load_project(path.toStdString()).inputs.altitude, core::new_project().inputs.altitude);
        QCOMPARE(QFile::permissions(path) & QFileDevice::Permissions(0x7077), read_only);
    }

    // Save As onto an existing project in a folder the user cannot write: the window asks nothing it could
    // not carry out and gives the save's error at once, in the interface language; the old file stays.
    void save_as_into_an_unwritable_folder() {
#ifdef Q_OS_WIN
        QSKIP("folder permissions of this kind are POSIX");
#else
        if (::geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        QVERIFY(QDir(dir->path()).mkdir("zakljucan"));
        const QString folder = file("zakljucan");
        const QString old = file("zakljucan/stari.npsh");
        write_project_file(old, 99.0);
        const QByteArray before = [&] {
            QFile f(old);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        window->spin_flow->setValue(12.5);
        // Once as chosen in the dialog, once named by the added suffix.
        script.files << old << file("zakljucan/stari") << old;

        QVERIFY(!window->save_project_as());
        QVERIFY(!window->save_project_as());
        {
            const English english;
            QVERIFY(english.loaded());
            QVERIFY(!window->save_project_as());
        }
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner));

        QCOMPARE(script.unexpected, 0);
        QCOMPARE(questions(), 0);
        const QString text = "Projekat nije snimljen:\n" + old + "\n\npristup nije dozvoljen";
        QCOMPARE(script.texts(),
                 QStringList({text, text, "The project was not saved:\n" + old + "\n\npermission denied"}));
        QFile f(old);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"stari.npsh"});
        QVERIFY(!window->path());
        QVERIFY(window->isWindowModified());
#endif
    }

    // Save As onto what the save refuses (a FIFO, a link to one, a write-protected project, which binds the
    // superuser too): no question whose Yes cannot be carried out, the save's error at once, and what
    // stood there stays as it was.
    void save_as_onto_what_cannot_be_replaced_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << "fifo"
                              << "nije običan fajl";
        QTest::newRow("link to a FIFO") << "link"
                                        << "nije običan fajl";
        QTest::newRow("write-protected project") << "read_only"
                                                 << "pristup nije dozvoljen";
    }
    void save_as_onto_what_cannot_be_replaced() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = file("cilj.npsh");
        const QByteArray before = "staro";
        const bool made = make_unreplaceable(kind, path, before);
        if (!made && kind != "read_only")
            QSKIP("no FIFOs on this system");
        QVERIFY(made);
        const QStringList present = entries();
        window->spin_flow->setValue(12.5);
        script.files << path;

        QVERIFY(!window->save_project_as());

        QCOMPARE(script.unexpected, 0);
        QCOMPARE(questions(), 0);
        QCOMPARE(script.texts(), QStringList{"Projekat nije snimljen:\n" + path + "\n\n" + reason});
        QVERIFY(unreplaced(kind, path, before));
        QCOMPARE(entries(), present);
        QVERIFY(!window->path());
        QVERIFY(window->isWindowModified());
    }

    // Two windows on one project: a save over a file that changed since this window read or wrote it asks
    // first, with Cancel as the default; Save As to another name does not ask.
    void file_changed_outside_the_window() {
        const QString path = file("zajednicki.npsh");
        write_project_file(path, 20.0);
        window->open_file(path);
        MainWindow other;
        WindowScript other_script;
        other_script.attach(other);
        other.open_file(path);
        window->spin_altitude->setValue(512.0);
        QVERIFY(window->save_project());
        QVERIFY(window->save_project()); // its own save changes nothing to ask about
        QVERIFY(script.boxes.isEmpty());

        other.spin_flow->setValue(33.0);
        other_script.answers << QMessageBox::Cancel;
        QVERIFY(!other.save_project());
        QCOMPARE(other_script.boxes.size(), 1);
        const auto &box = other_script.boxes[0];
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.text,
                 "Fajl " + path +
                     " je izmijenjen izvan ovog prozora otkako je otvoren ili posljednji put snimljen ovdje. "
                     "Snimiti preko njega?");
        QCOMPARE(box.buttons, QMessageBox::Save | QMessageBox::Cancel);
        QCOMPARE(box.default_button, QMessageBox::Cancel);
        QCOMPARE(core::load_project(path.toStdString()).inputs.altitude, 512.0);
        QVERIFY(other.isWindowModified());

        // In English.
        {
            const English english;
            QVERIFY(english.loaded());
            other_script.answers << QMessageBox::Cancel;
            QVERIFY(!other.save_project());
        }
        QCOMPARE(
            other_script.boxes.last().text,
            "The file " + path +
                " was changed outside this window since it was opened or last saved here. Save over it?");

        // Save As to another name writes without asking; the file it left stays as the first window saved it.
        const QString copy = file("kopija.npsh");
        other_script.files << copy;
        QVERIFY(other.save_project_as());
        QCOMPARE(other_script.boxes.size(), 2);
        QCOMPARE(core::load_project(copy.toStdString()).inputs.flow, 33.0);
        QCOMPARE(core::load_project(path.toStdString()).inputs.altitude, 512.0);

        // The user's word to save over it.
        window->spin_flow->setValue(44.0);
        QVERIFY(window->save_project()); // the first window's file was not changed by anyone else
        other.open_file(path);
        window->spin_flow->setValue(155.25); // another size: two saves may fall in one tick of the clock
        QVERIFY(window->save_project());
        other.spin_altitude->setValue(100.0);
        other_script.answers << QMessageBox::Save;
        QVERIFY(other.save_project());
        QCOMPARE(other_script.boxes.size(), 3);
        QCOMPARE(core::load_project(path.toStdString()).inputs.altitude, 100.0);
        QVERIFY(!other.isWindowModified());
        QCOMPARE(other_script.unexpected, 0);
        other.setWindowModified(false);
    }

    // The command line and the self-test open without asking, a relative path against the current folder.
    void open_file_without_question() {
        write_project_file(file("rel.npsh"), 33.0);
        window->spin_flow->setValue(12.5);
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir->path());
        window->open_file("./pod/../rel.npsh");
        QDir::setCurrent(before);
        QVERIFY(script.boxes.isEmpty());
        QCOMPARE(window->path().value_or(QString()), file("rel.npsh"));
        QCOMPARE(window->spin_flow->value(), 33.0);
        QVERIFY(!window->isWindowModified());
    }

    // A project whose inputs do not calculate still opens: the result area shows the error, no box opens.
    void project_that_does_not_calculate_opens() {
        core::ProjectDocument doc = core::new_project();
        doc.inputs.npsh_r_curve = {{5.0, 2.0}, {5.0, 3.0}}; // two points with the same flow
        const QString path = open_document("kriva.npsh", doc);
        QVERIFY(script.boxes.isEmpty());
        QCOMPARE(window->path().value_or(QString()), path);
        QVERIFY(!window->last_result());
    }

    // A project with more segments or curve points than the window shows is refused with a box; the
    // window keeps its project. As many as it shows open whole, also beyond what adding reaches.
    void project_larger_than_the_editors_data() {
        QTest::addColumn<int>("segments");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("refusal"); // empty: the project opens
        QTest::newRow("segments where adding stops") << MAX_SEGMENTS << 0 << QString();
        QTest::newRow("points where adding stops") << 1 << MAX_CURVE_POINTS << QString();
        QTest::newRow("one segment more than adding reaches") << MAX_SEGMENTS + 1 << 0 << QString();
        QTest::newRow("one point more than adding reaches") << 1 << MAX_CURVE_POINTS + 1 << QString();
        QTest::newRow("segments at the window's limit") << WINDOW_MAX_SEGMENTS << 0 << QString();
        QTest::newRow("points at the window's limit") << 1 << WINDOW_MAX_CURVE_POINTS << QString();
        QTest::newRow("one segment more")
            << WINDOW_MAX_SEGMENTS + 1 << 0 << "Projekat ima 101 dionica; prozor prima najviše 100.";
        QTest::newRow("one point more")
            << 1 << WINDOW_MAX_CURVE_POINTS + 1 << "Kriva NPSHr ima 101 tačaka; prozor prima najviše 100.";
        // Far more, as a small file holds.
        QTest::newRow("many segments") << 2000 << 0 << "Projekat ima 2000 dionica; prozor prima najviše 100.";
    }
    void project_larger_than_the_editors() {
        QFETCH(int, segments);
        QFETCH(int, points);
        QFETCH(QString, refusal);
        const QString own = file("vlastiti.npsh");
        write_project_file(own, 20.0);
        window->open_file(own);
        window->spin_flow->setValue(12.5);
        core::ProjectDocument doc = core::new_project();
        doc.inputs.segments.assign(std::size_t(segments), doc.inputs.segments.front());
        doc.inputs.npsh_r_curve.clear();
        for (int i = 0; i < points; ++i)
            doc.inputs.npsh_r_curve.push_back({10.0 * i, 2.0 + 0.1 * i});
        const QString big = open_document("veliki.npsh", doc);

        if (refusal.isEmpty()) {
            QVERIFY(script.boxes.isEmpty());
            QCOMPARE(window->path().value_or(QString()), big);
            QCOMPARE(int(window->segments().size()), segments);
            QCOMPARE(window->table_segments->rowCount(), segments);
            QCOMPARE(int(window->curve().size()), points);
            QCOMPARE(window->table_curve->rowCount(), points);
            return;
        }
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(script.boxes[0].text, "Projekat nije moguće otvoriti:\n" + big + "\n\n" + refusal);
        QCOMPARE(window->path().value_or(QString()), own);
        QVERIFY(window->isWindowModified());
        QCOMPARE(window->spin_flow->value(), 12.5);
        QCOMPARE(int(window->segments().size()), 1);
        QCOMPARE(stored_recent(), QStringList{own});
    }

    // A project with more segments and curve points than adding reaches shows and edits them all: adding
    // stays off, removing works, and the save writes what the window shows.
    void project_beyond_what_adding_reaches_is_edited_whole() {
        core::ProjectDocument doc = core::new_project();
        doc.inputs.segments.clear();
        for (int i = 0; i < 12; ++i) {
            core::PipeSegment s = core::default_segment();
            s.length = 1.0 + i;
            s.diameter = 80.0 + 5.0 * i;
            doc.inputs.segments.push_back(s);
        }
        for (int i = 0; i < 18; ++i)
            doc.inputs.npsh_r_curve.push_back({5.0 * (i + 1), 1.0 + 0.25 * i});
        const QString path = open_document("dugi.npsh", doc);
        QVERIFY(script.boxes.isEmpty());

        QCOMPARE(window->table_segments->rowCount(), 12);
        QCOMPARE(window->table_curve->rowCount(), 18);
        QCOMPARE(window->table_segments->item(11, 1)->text(), QStringLiteral("12,00"));
        const auto cell = [&](int row, int column) {
            return qobject_cast<QDoubleSpinBox *>(window->table_curve->cellWidget(row, column));
        };
        QCOMPARE(cell(17, 0)->value(), 90.0);
        QCOMPARE(cell(17, 1)->value(), 5.25);
        QVERIFY(!window->button_add_segment->isEnabled());
        QVERIFY(!window->button_add_point->isEnabled());
        QVERIFY(window->button_remove_segment->isEnabled());
        QVERIFY(window->button_remove_point->isEnabled());
        window->button_add_segment->click();
        window->button_add_point->click();
        QCOMPARE(int(window->segments().size()), 12);
        QCOMPARE(int(window->curve().size()), 18);

        // The last segment is edited, the fourth removed; the last point is edited, the second removed.
        window->table_segments->setCurrentCell(11, 1);
        window->spin_length->setValue(40.0);
        window->table_segments->setCurrentCell(3, 1);
        window->button_remove_segment->click();
        cell(17, 1)->setValue(6.5);
        window->table_curve->setCurrentCell(1, 0);
        window->button_remove_point->click();
        QCOMPARE(window->table_segments->rowCount(), 11);
        QCOMPARE(window->table_curve->rowCount(), 17);
        QVERIFY(!window->button_add_segment->isEnabled());
        QVERIFY(!window->button_add_point->isEnabled());

        QVERIFY(window->save_project());
        const core::CalculationInputs saved = core::load_project(path.toStdString()).inputs;
        std::vector<core::PipeSegment> segments = doc.inputs.segments;
        segments.back().length = 40.0;
        segments.erase(segments.begin() + 3);
        core::RawCurve curve = doc.inputs.npsh_r_curve;
        curve.back()[1] = 6.5;
        curve.erase(curve.begin() + 1);
        QCOMPARE(saved.segments.size(), segments.size());
        for (std::size_t i = 0; i < segments.size(); ++i) {
            QCOMPARE(saved.segments[i].length, segments[i].length);
            QCOMPARE(saved.segments[i].diameter, segments[i].diameter);
        }
        QVERIFY(saved.npsh_r_curve == curve);
        QVERIFY(saved.segments == window->segments());
        QCOMPARE(saved.npsh_r_curve.size(), window->curve().size());
        for (std::size_t i = 0; i < curve.size(); ++i) {
            QCOMPARE(saved.npsh_r_curve[i][0], window->curve()[i].first);
            QCOMPARE(saved.npsh_r_curve[i][1], window->curve()[i].second);
        }
    }

    // A file larger than the loader reads is refused with its message, before it is parsed.
    void too_large_file() {
        const QString big = file("ogroman.npsh");
        write_bytes(big, QByteArray(int(core::MAX_PROJECT_BYTES) + 1, ' '));
        window->open_file(big);
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].text, "Projekat nije moguće otvoriti:\n" + big +
                                           "\n\nFajl projekta je prevelik (524289 bajta; najviše "
                                           "524288 bajta).");
        QVERIFY(!window->path());
    }

#ifndef Q_OS_WIN
    // A pipe named like a project does not block the window: it is refused at once, as what is no
    // regular file.
    void pipe_is_refused_at_once() {
        const QString pipe = file("x.npsh");
        QVERIFY(make_fifo(pipe));
        window->open_file(pipe);
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].text, "Projekat nije moguće otvoriti:\n" + pipe + "\n\nnije običan fajl");
        QVERIFY(!window->path());
    }

    // A path whose folders read as a picture element, <img src=FIFO>, shows in every box as the text it
    // is: the real box, laid out and closed by a timer, never opens the FIFO. Saves and the report refuse a
    // FIFO in the target's place, and it stays.
    void paths_read_as_text_in_boxes() {
        const QString fifo = file("f");
        QVERIFY(make_fifo(fifo));
        const QString folder = dir->path() + "/<img src=" + fifo + ">";
        QVERIFY(QDir().mkpath(folder));
        const LateFifoWriter writer(fifo);
        window->hooks.message = nullptr; // the program's own boxes

        struct Seen {
            Qt::TextFormat format = Qt::AutoText;
            QString text;
        };
        QList<Seen> seen;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&seen] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            seen.push_back({label ? label->textFormat() : Qt::AutoText, label ? label->text() : QString()});
            box->reject(); // Cancel where there is one: nothing is saved
        });
        closer.start(20);

        const QString bad = native_path(folder + "/ostecen.npsh");
        write_bytes(bad, "{ nije json");
        const QString project = native_path(folder + "/p.npsh");
        write_project_file(project, 20.0);
        const QString other = native_path(folder + "/q.npsh");
        write_project_file(other, 30.0);
        const QString pipe = native_path(folder + "/cijev.npsh");
        QVERIFY(make_fifo(pipe));
        const QString pdf_pipe = native_path(folder + "/izvjestaj.pdf");
        QVERIFY(make_fifo(pdf_pipe));

        struct Case {
            const char *name;
            std::function<void()> act;
            QString path; // shown in the box
        };
        const Case cases[] = {
            {"failed open", [&] { window->open_file(bad); }, bad},
            {"changed outside the window",
             [&] {
                 window->open_file(project);
                 window->spin_flow->setValue(25.0);
                 QFile f(project);
                 QVERIFY(f.open(QIODevice::ReadWrite));
                 QVERIFY(f.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)),
                                       QFileDevice::FileModificationTime));
                 QVERIFY(!window->save_project());
             },
             project},
            {"Save As onto a file the dialog did not ask about",
             [&] {
                 script.files << native_path(folder + "/q");
                 QVERIFY(!window->save_project_as());
             },
             other},
            {"Save As onto a FIFO",
             [&] {
                 script.files << pipe;
                 QVERIFY(!window->save_project_as());
             },
             pipe},
            {"report onto a FIFO",
             [&] {
                 script.files << pdf_pipe;
                 window->export_pdf();
             },
             pdf_pipe},
        };
        for (const Case &c : cases) {
            seen.clear();
            c.act();
            QVERIFY2(seen.size() == 1, c.name);
            QVERIFY2(seen[0].format == Qt::PlainText, c.name);
            QVERIFY2(seen[0].text.contains(c.path), qPrintable(seen[0].text));
        }
        QVERIFY(!writer.wrote());
        QVERIFY(is_fifo(pipe));
        QVERIFY(is_fifo(pdf_pipe));
        QVERIFY(script.opened.isEmpty());
        window->setWindowModified(false);
    }

    // Saving a project opened through a symbolic link writes the file the link points to and keeps the
    // link; the window goes on using the link's name.
    void save_through_a_link() {
        QVERIFY(QDir(dir->path()).mkdir("stvarni"));
        const QString real = file("stvarni/p.npsh");
        const QString link = file("veza.npsh");
        write_project_file(real, 20.0);
        QVERIFY(QFile::link("stvarni/p.npsh", link));
        window->open_file(link);
        window->spin_flow->setValue(12.5);

        QVERIFY(window->save_project());

        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFile::symLinkTarget(link), real);
        QCOMPARE(flow_in(real), 12.5);
        QCOMPARE(window->path().value_or(QString()), link);
        QVERIFY(!window->isWindowModified());
        QCOMPARE(QFileInfo(real).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QCOMPARE(QDir(dir->filePath("stvarni")).entryList(QDir::Files | QDir::Hidden), QStringList{"p.npsh"});
    }
#endif

    // Qt's save dialog would ask about an existing file in a box that takes a name such as
    // "<img src=f>.npsh" for markup and loads the picture it names: it leaves the question to the window.
    void save_dialog_leaves_the_question_to_the_window() {
        std::optional<QFileDialog::Options> options;
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QFileDialog *>(w); dialog && dialog->isVisible()) {
                    options = dialog->options();
                    dialog->reject();
                }
        });
        const QString chosen = kavitar::gui::show_file_dialog(
            window.get(), {kavitar::gui::FileRequest::Mode::save, "Snimi", dir->path(), "*.npsh"});
        QVERIFY(chosen.isEmpty());
        QVERIFY(options.has_value());
        QVERIFY(options->testFlag(QFileDialog::DontConfirmOverwrite));
    }

    // Operating-system errors read the same everywhere: the path once, then the reason in the interface's
    // words; no library prefix.
    void system_error_reads_plainly() {
        const QString folder = file("fascikla.npsh");
        QVERIFY(QDir(dir->path()).mkdir("fascikla.npsh"));
        script.files << folder;
        QVERIFY(!window->save_project_as());
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].text, "Projekat nije snimljen:\n" + folder + "\n\nto je folder, a ne fajl");
    }
};

QTEST_MAIN(TestFiles)
#include "test_files.moc"
