// The language menu of the main window and its About command. The languages offered depend on the
// translation files beside the program, so those cases run this test program again from a program folder of
// their own, with the translation files each case needs.
#include "gui/main_window.h"

#include "gui/about_dialog.h"
#include "gui/i18n.h"
#include "gui/startup.h"
#include "support/english.h"
#include "support/fifo.h"
#include "support/window_script.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace i18n = kavitar::gui::i18n;

namespace {

const QString APP_DIR = QStringLiteral(KAVITAR_TEST_APP_DIR);
constexpr const char *CHILD_FLAG = "--language-menu";

// Each entry of the language menu as "name|checked|icon" (a "-" where a mark is absent).
QStringList menu_entries(const MainWindow &window) {
    QStringList out;
    for (const QAction *a : window.menu_language->actions())
        out << a->text() + (a->isChecked() ? "|checked" : "|-") + (a->icon().isNull() ? "|-" : "|icon");
    return out;
}

// The child run: builds the window in its own program folder, with the given language installed, and
// writes the language menu to standard output.
int print_language_menu(QApplication &app, const QString &lang) {
    use_test_settings("Kavitar language menu child");
    QLocale::setDefault(QLocale(QLocale::Bosnian, QLocale::BosniaAndHerzegowina));
    if (!lang.isEmpty())
        i18n::install_translators(app, lang);
    MainWindow window;
    QTextStream out(stdout);
    for (const QString &entry : menu_entries(window))
        out << entry << '\n';
    return 0;
}

bool link(const QString &target, const QString &name) {
    return QFile::link(target, name);
}

} // namespace

class TestLanguageMenu : public WindowTest {
    Q_OBJECT

    QAction *entry(const QString &name) const {
        for (QAction *a : window->menu_language->actions())
            if (a->text() == name)
                return a;
        return nullptr;
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Bosnian, QLocale::BosniaAndHerzegowina));
        use_test_settings("Kavitar language menu test");
    }
    void init() {
        clear_test_settings();
        i18n::settings()->remove("ui/language");
        make_window();
    }
    void cleanup() {
        close_window();
        i18n::settings()->remove("ui/language");
    }

    // What the menu offers follows the translation files present; the language running is checked.
    void offered_languages_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("flags");
        QTest::addColumn<QString>("running");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("no translation")
            << QStringList{} << true << QString() << QStringList{"Crnogorski|checked|icon"};
        QTest::newRow("English present") << QStringList{"kavitar_en.qm"} << true << QString()
                                         << QStringList{"Crnogorski|checked|icon", "English|-|icon"};
        QTest::newRow("English running") << QStringList{"kavitar_en.qm"} << true << "en"
                                         << QStringList{"Crnogorski|-|icon", "English|checked|icon"};
        QTest::newRow("translation of an unknown language")
            << QStringList{"kavitar_en.qm", "kavitar_de.qm"} << true << QString()
            << QStringList{"Crnogorski|checked|icon", "English|-|icon"};
        QTest::newRow("flags missing") << QStringList{"kavitar_en.qm"} << false << QString()
                                       << QStringList{"Crnogorski|checked|-", "English|-|-"};
    }
    void offered_languages() {
        QFETCH(QStringList, files);
        QFETCH(bool, flags);
        QFETCH(QString, running);
        QFETCH(QStringList, entries);
        QTemporaryDir program;
        QVERIFY(program.isValid());
        const QString exe = program.filePath("kavitar_child");
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), exe));
        QVERIFY(QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner));
        QVERIFY(link(APP_DIR + "/data", program.filePath("data")));
        QVERIFY(link(APP_DIR + "/ui", program.filePath("ui")));
        QDir root(program.path());
        QVERIFY(root.mkpath("resources/i18n"));
        for (const char *d : {"images", "fonts"})
            QVERIFY(link(APP_DIR + "/resources/" + d, program.filePath(QString("resources/") + d)));
        if (flags)
            QVERIFY(link(APP_DIR + "/resources/icons", program.filePath("resources/icons")));
        else
            QVERIFY(root.mkpath("resources/icons"));
        const QString english = APP_DIR + "/resources/i18n/kavitar_en.qm";
        QVERIFY2(QFileInfo::exists(english), qPrintable(english));
        for (const QString &name : files)
            QVERIFY(QFile::copy(english, program.filePath("resources/i18n/" + name)));
        // The build's list of sums, which names the English file: only a listed file is loaded.
        QVERIFY(
            QFile::copy(APP_DIR + "/resources/i18n/qm.sha256", program.filePath("resources/i18n/qm.sha256")));

        QProcess child;
        child.start(exe, running.isEmpty() ? QStringList{CHILD_FLAG} : QStringList{CHILD_FLAG, running});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 child.readAllStandardError().constData());
        const QStringList got =
            QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(got, entries);
    }

    // The entries form one exclusive group.
    void entries_exclude_each_other() {
        QAction *bs = entry("Crnogorski");
        QAction *en = entry("English");
        QVERIFY(bs && en);
        QVERIFY(bs->actionGroup() && bs->actionGroup() == en->actionGroup());
        QVERIFY(bs->actionGroup()->isExclusive());
    }

    // A choice is stored for the next start and told once; the stored value, not the running language,
    // decides whether there is anything to store.
    void choosing_a_language() {
        QAction *bs = entry("Crnogorski");
        QAction *en = entry("English");
        QVERIFY(bs && en);
        const QString new_text = window->action_new->text();

        bs->trigger();
        QVERIFY(script.boxes.isEmpty());
        QVERIFY(!i18n::settings()->contains("ui/language"));

        en->trigger();
        QCOMPARE(i18n::saved_language(), QString("en"));
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].icon, QMessageBox::Information);
        QCOMPARE(script.boxes[0].title, QString("Jezik"));
        QCOMPARE(script.boxes[0].text,
                 QString("Jezik će biti promijenjen nakon ponovnog pokretanja programa."));
        QVERIFY(en->isChecked() && !bs->isChecked());
        QCOMPARE(i18n::current_language(), QString("bs"));
        QCOMPARE(window->action_new->text(), new_text);

        en->trigger();
        QCOMPARE(script.boxes.size(), 1);

        bs->trigger();
        QCOMPARE(i18n::saved_language(), QString("bs"));
        QCOMPARE(script.boxes.size(), 2);
    }

    // A choice the settings store cannot take is not confirmed: the user is warned that it was not saved.
    void choice_that_cannot_be_stored() {
        const QString store = i18n::settings()->fileName();
        QVERIFY(QFileInfo(store).isAbsolute());
        QFile::remove(store);
        // A folder in the store's place cannot be written, whoever runs the test.
        QVERIFY(QDir().mkpath(store));
        entry("English")->trigger();
        QVERIFY(QDir(store).removeRecursively());
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(script.boxes[0].title, QString("Jezik"));
        QCOMPARE(script.boxes[0].text, QString("Izbor jezika nije sačuvan: podešavanja se ne mogu upisati."));
        QCOMPARE(i18n::saved_language(), QString("bs"));
    }

    // A stored code of no known language counts as the source language.
    void unknown_stored_code() {
        i18n::settings()->setValue("ui/language", "xx");
        entry("Crnogorski")->trigger();
        QVERIFY(script.boxes.isEmpty());
        QCOMPARE(i18n::settings()->value("ui/language").toString(), QString("xx"));
    }

    // About opens modally over the window, a new dialog each time, and returns when it is closed.
    void about() {
        for (int i = 0; i < 2; ++i) {
            bool seen = false;
            QTimer::singleShot(0, [&] {
                auto *dialog = qobject_cast<AboutDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                QCOMPARE(dialog->parentWidget(), window.get());
                seen = true;
                dialog->close();
            });
            window->action_about->trigger();
            QVERIFY(seen);
            QVERIFY(window->findChildren<AboutDialog *>().isEmpty());
        }
    }

    // With unsound settings the run keeps them in a throw-away store, which loses a choice when the program
    // ends: the choice is reported as not stored, in both languages. Last of all: the store stays
    // thrown away for the rest of the process.
    void choice_into_a_throw_away_store() {
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Dravenko";
        QVERIFY(QDir().mkpath(folder));
        const QString lock = folder + "/Kavitar.conf.lock";
        QFile::remove(lock);
        QVERIFY(make_fifo(lock));
        QVERIFY(!kavitar::gui::startup::guard_settings_store({"Kavitar"}));
        QVERIFY(!kavitar::gui::startup::settings_kept());

        entry("English")->trigger();
        {
            const English english;
            QVERIFY(english.loaded());
            entry("English")->trigger(); // still not stored: asked again
        }
        QVERIFY(QFile::remove(lock));
        QCOMPARE(script.boxes.size(), 2);
        for (const auto &box : script.boxes)
            QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(script.boxes[0].text, QString("Izbor jezika nije sačuvan: podešavanja se ne mogu upisati."));
        QCOMPARE(script.boxes[1].text,
                 QString("The language choice was not saved: the settings cannot be written."));
    }
};

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc >= 2 && qstrcmp(argv[1], CHILD_FLAG) == 0)
        return print_language_menu(app, argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString());
    TestLanguageMenu test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_language_menu.moc"
