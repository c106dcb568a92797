// The recent-files list and the last folder of the main window: what the store keeps, what the submenu
// offers, and where the file dialogs start.
#include "gui/main_window.h"

#include "core/project.h"
#include "support/window_script.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace core = kavitar::core;
using kavitar::gui::MAX_RECENT;
using kavitar::gui::RECENT_READ_LIMIT;

class TestRecent : public WindowTest {
    Q_OBJECT

    QStringList stored() const { return QSettings().value("recent/files").toStringList(); }

    // Texts of the submenu's entries, "|" for a separator.
    QStringList menu_texts() const {
        QStringList out;
        for (const QAction *a : window->menu_recent->actions())
            out << (a->isSeparator() ? QString("|") : a->text());
        return out;
    }

    QAction *entry_for(const QString &path) const {
        for (QAction *a : window->menu_recent->actions())
            if (a->toolTip() == path)
                return a;
        return nullptr;
    }

    QString dialog_start() {
        script.files << QString();
        window->open_project();
        return script.dialogs.isEmpty() ? QString() : script.dialogs.last().start;
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Bosnian, QLocale::BosniaAndHerzegowina));
        use_test_settings("Kavitar recent test");
    }
    void init() { fresh_window(); }
    void cleanup() { close_window(); }

    void empty_list() {
        QVERIFY(!window->menu_recent->isEnabled());
        QVERIFY(window->menu_recent->actions().isEmpty());
    }

    // Nine saves keep the eight most recent, newest first, numbered as mnemonics.
    void nine_saves_keep_eight() {
        QStringList paths;
        for (int i = 1; i <= 9; ++i) {
            paths.prepend(file(QString("p%1.npsh").arg(i)));
            script.files << dir->filePath(QString("p%1").arg(i));
            QVERIFY(window->save_project_as());
        }
        paths.removeLast();
        QCOMPARE(stored(), paths);
        QStringList expected;
        for (int i = 0; i < 8; ++i)
            expected << QString("&%1  p%2.npsh").arg(i + 1).arg(9 - i);
        expected << "|"
                 << "Očisti listu";
        QCOMPARE(menu_texts(), expected);
        QVERIFY(window->menu_recent->isEnabled());
        const QAction *first = window->menu_recent->actions().first();
        QCOMPARE(first->toolTip(), file("p9.npsh"));
        QCOMPARE(first->statusTip(), file("p9.npsh"));

        // A fresh window shows the same list.
        make_window();
        QCOMPARE(menu_texts(), expected);
    }

    // Opening a listed file again moves it to the front once.
    void reopening_moves_to_the_front() {
        for (const char *name : {"a.npsh", "b.npsh", "c.npsh"}) {
            write_project_file(file(name));
            window->open_file(file(name));
        }
        QCOMPARE(stored(), (QStringList{file("c.npsh"), file("b.npsh"), file("a.npsh")}));
        window->open_file(dir->filePath("./a.npsh"));
        QCOMPARE(stored(), (QStringList{file("a.npsh"), file("c.npsh"), file("b.npsh")}));
    }

    // Whether two names differing in letter case name one file follows the platform.
    void letter_case_follows_the_platform() {
        write_project_file(file("pumpa.npsh"));
        window->open_file(file("pumpa.npsh"));
#ifdef Q_OS_WIN
        window->open_file(file("PUMPA.npsh"));
        QCOMPARE(stored(), QStringList{file("PUMPA.npsh")});
#else
        write_project_file(file("PUMPA.npsh"));
        window->open_file(file("PUMPA.npsh"));
        QCOMPARE(stored(), (QStringList{file("PUMPA.npsh"), file("pumpa.npsh")}));
#endif
    }

    // Entries whose file is gone, or that name a folder, are not offered; the store drops them at the
    // next addition.
    void vanished_files_are_skipped() {
        write_project_file(file("a.npsh"));
        write_project_file(file("b.npsh"));
        write_project_file(file("c.npsh"));
        QVERIFY(QDir(dir->path()).mkdir("fascikla.npsh"));
        const QStringList list{file("a.npsh"), file("nema.npsh"), file("fascikla.npsh"), QString(),
                               file("b.npsh")};
        QSettings().setValue("recent/files", list);
        make_window();
        QCOMPARE(menu_texts(), (QStringList{"&1  a.npsh", "&2  b.npsh", "|", "Očisti listu"}));
        QCOMPARE(stored(), list);
        window->open_file(file("c.npsh"));
        QCOMPARE(stored(), (QStringList{file("c.npsh"), file("a.npsh"), file("b.npsh")}));
    }

    // A listed file deleted after the menu was built: the question comes first, then the error box; after
    // a Discard the changed project stays in the window.
    void choosing_a_deleted_file() {
        write_project_file(file("a.npsh"));
        window->open_file(file("a.npsh"));
        window->new_project();
        window->spin_flow->setValue(12.5);
        QVERIFY(QFile::remove(file("a.npsh")));
        QAction *entry = entry_for(file("a.npsh"));
        QVERIFY(entry);
        script.answers << QMessageBox::Discard;
        entry->trigger();
        QCOMPARE(script.boxes.size(), 2);
        QCOMPARE(script.boxes[0].icon, QMessageBox::Question);
        QCOMPARE(script.boxes[1].icon, QMessageBox::Critical);
        QVERIFY(
            script.boxes[1].text.startsWith("Projekat nije moguće otvoriti:\n" + file("a.npsh") + "\n\n"));
        QVERIFY(window->isWindowModified());
        QCOMPARE(window->spin_flow->value(), 12.5);
        QVERIFY(!window->path());
    }

    // A store that holds more than the window ever writes (edited by hand or by another program) is read
    // only as far as four lists' worth of entries; the menu shows at most MAX_RECENT of them.
    void overlong_store_is_read_only_in_part() {
        QStringList names;
        for (int i = 0; i < 40; ++i) {
            names << file(QString("p%1.npsh").arg(i));
            write_project_file(names.last());
        }
        struct Case {
            const char *name;
            QStringList stored;
            QStringList menu;
        };
        QStringList many;
        for (int i = 0; i < 5000; ++i)
            many << names[i % names.size()];
        QStringList late(30, file("nema.npsh"));
        late << names[0] << names[1] << names[2] << names[3];
        QStringList first_eight;
        for (int i = 0; i < 8; ++i)
            first_eight << QString("&%1  p%2.npsh").arg(i + 1).arg(i);
        const Case cases[] = {
            {"5000 entries", many, first_eight + QStringList{"|", "Očisti listu"}},
            {"entries after the first 32 are not looked at",
             late,
             {"&1  p0.npsh", "&2  p1.npsh", "|", "Očisti listu"}},
        };
        for (const Case &c : cases) {
            QSettings().setValue("recent/files", c.stored);
            make_window();
            QVERIFY2(menu_texts() == c.menu, c.name);
        }
        QCOMPARE(RECENT_READ_LIMIT, 4 * MAX_RECENT);
    }

    void single_text_value_is_one_entry() {
        write_project_file(file("a.npsh"));
        QSettings().setValue("recent/files", file("a.npsh"));
        make_window();
        QCOMPARE(menu_texts(), (QStringList{"&1  a.npsh", "|", "Očisti listu"}));
    }

    // An ampersand in a file name is part of the name, not a second mnemonic.
    void ampersand_in_a_name() {
        write_project_file(file("R&D pumpa.npsh"));
        window->open_file(file("R&D pumpa.npsh"));
        QVERIFY(!window->menu_recent->actions().isEmpty());
        QCOMPARE(window->menu_recent->actions().first()->text(), QString("&1  R&&D pumpa.npsh"));
        QCOMPARE(window->menu_recent->actions().first()->toolTip(), file("R&D pumpa.npsh"));
    }

    void clearing_empties_store_and_menu() {
        write_project_file(file("a.npsh"));
        window->open_file(file("a.npsh"));
        QAction *clear = window->menu_recent->actions().last();
        QCOMPARE(clear->text(), QString("Očisti listu"));
        clear->trigger();
        QVERIFY(stored().isEmpty());
        QVERIFY(window->menu_recent->actions().isEmpty());
        QVERIFY(!window->menu_recent->isEnabled());
    }

    // The dialogs start in the remembered folder while it exists, else in the home folder.
    void last_folder() {
        QCOMPARE(dialog_start(), QDir::homePath());
        QVERIFY(QDir(dir->path()).mkdir("projekti"));
        write_project_file(file("projekti/a.npsh"));
        window->open_file(dir->filePath("projekti//a.npsh"));
        QCOMPARE(QSettings().value("last_dir").toString(), file("projekti"));
        QCOMPARE(dialog_start(), file("projekti"));

        QSettings().setValue("last_dir", file("projekti/a.npsh")); // a file, not a folder
        QCOMPARE(dialog_start(), QDir::homePath());
        QSettings().setValue("last_dir", file("obrisana"));
        QCOMPARE(dialog_start(), QDir::homePath());
    }
};

QTEST_MAIN(TestRecent)
#include "test_recent.moc"
