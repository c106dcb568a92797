// The interface language: the stored choice, the translators installed at start, and the languages whose
// translation file lies in the translation folder.
#include "gui/i18n.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <optional>

#include "support/fifo.h"

using namespace kavitar::gui;

namespace {

// Tests a small translation module through its public functions, using temporary folders filled
// with copies of the built .qm files and a freshly written checksum list. Each test stores or
// passes a language, installs the translators from a chosen folder, then checks the returned code,
// the list of installed translators and one translated text. The settings, the application object
// and its installed translators are shared by the tests, so the setup redirects the settings to a
// temporary folder before anything is stored, and the cleanup returns to the source language. The
// damage tests list the sums first and alter the folder afterwards, because the order decides
// which check fails.
const QString BUILT_I18N = QStringLiteral(KAVITAR_TEST_APP_DIR "/resources/i18n");

// A text that the English translation carries.
QString operating_point() {
    // The lookup happens at each call, so the result follows the translators installed at that
    // moment. With no matching entry Qt returns the source text itself, which is how the tests
    // recognise that English is not active.
    return QCoreApplication::translate("Labels", "radna tačka");
}

// An empty optional removes the key, which differs from storing an empty text; the case table
// below uses both.
void store(const std::optional<QVariant> &value) {
    auto s = i18n::settings();
    if (value)
        s->setValue(QStringLiteral("ui/language"), *value);
    else
        s->remove(QStringLiteral("ui/language"));
    // Writes the change out at once instead of leaving it to a later automatic sync.
    s->sync();
}

// Relies on the module setting each translator's object name to the path or name of its file.
QString file_of(const QTranslator *t) {
    return QFileInfo(t->objectName()).fileName();
}

// Lists the folder's .qm files with their sums, as the build does.
void list_sums(const QString &folder) {
    // One line per file: the sum in hex, two spaces, the name. Files are listed as they are now,
    // so a test that wants a mismatch must change the folder after this call.
    QByteArray list;
    for (const QString &name : QDir(folder).entryList({"*.qm"}, QDir::Files)) {
        QFile f(QDir(folder).filePath(name));
        // A failed QVERIFY in a helper records the failure but returns only from the helper; the
        // calling test goes on.
        QVERIFY(f.open(QIODevice::ReadOnly));
        list += QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex() + "  " +
                name.toUtf8() + "\n";
    }
    // The name is built from data and size together, so it does not depend on a terminating zero.
    QFile out(QDir(folder).filePath(QString::fromLatin1(i18n::SUM_LIST.data(), i18n::SUM_LIST.size())));
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(out.write(list) == list.size());
}

// Inverts the bits of one byte in the middle of a file.
void flip_middle_byte(const QString &path) {
    // The file must not be empty, since the middle index has to exist. Inverting all bits
    // guarantees a different byte, for instance 0x0F becomes 0xF0, while the size stays the same,
    // so only the sum can reveal the change.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    bytes[bytes.size() / 2] = char(~bytes[bytes.size() / 2]);
    // Reading left the position at the end; without going back, the bytes would be appended.
    QVERIFY(f.seek(0));
    QVERIFY(f.write(bytes) == bytes.size());
}

} // namespace

class TestI18n : public QObject {
    Q_OBJECT

    QTemporaryDir settings_dir_;
    QTemporaryDir with_english_;    // kavitar_en.qm and Qt's texts for both languages
    QTemporaryDir without_english_; // Qt's texts for both languages only

    static void copy(const QString &from, const QString &to) {
        // QFile::copy refuses to overwrite an existing target. Removing a file that is not there
        // merely returns false, which is ignored here.
        QFile::remove(to);
        QVERIFY2(QFile::copy(from, to), qPrintable(from));
    }

private slots:
    void initTestCase() {
        // Never the user's settings, and not those of other tests either.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_dir_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_dir_.path());
        // The Bosnian Qt file also stands in under the English name. That is enough because the
        // tests compare the names of the Qt files, not their texts.
        for (const QTemporaryDir *dir : {&with_english_, &without_english_}) {
            copy(BUILT_I18N + "/qtbase_bs.qm", dir->filePath("qtbase_bs.qm"));
            copy(BUILT_I18N + "/qtbase_bs.qm", dir->filePath("qtbase_en.qm"));
        }
        copy(BUILT_I18N + "/kavitar_en.qm", with_english_.filePath("kavitar_en.qm"));
        list_sums(with_english_.path());
        list_sums(without_english_.path());
    }

    // Runs after each test, also a failed one. The language is passed explicitly and the folder
    // has no English program file, so no English translator stays installed for the next test.
    void cleanup() {
        store(std::nullopt);
        i18n::install_translators(*QCoreApplication::instance(), QStringLiteral("bs"),
                                  without_english_.path());
    }

    void language_tables() {
        // The two tables are paired by index, so a language added to one needs its entry at the
        // same position in the other.
        QCOMPARE(i18n::LANGUAGES.size(), i18n::LANGUAGE_ICONS.size());
        for (std::size_t i = 0; i < i18n::LANGUAGES.size(); ++i)
            QCOMPARE(i18n::LANGUAGES[i].code, i18n::LANGUAGE_ICONS[i].code);
        // The source language has to stay the first entry.
        QCOMPARE(i18n::LANGUAGES[0].code, i18n::SOURCE_LANGUAGE);
    }

    // The stored language against the presence of the English translation file.
    void stored_language_and_translation_file() {
        // The saved and the installed language are separate columns because they may differ: with
        // English stored and its file missing, the saved one stays "en" while "bs" is installed.
        struct Case {
            const char *name;
            std::optional<QVariant> stored;
            bool english_file;
            QString saved;     // saved_language()
            QString installed; // install_translators() and current_language()
        };
        const Case cases[] = {
            {"nothing stored", std::nullopt, true, "bs", "bs"},
            {"source language stored", QVariant("bs"), true, "bs", "bs"},
            {"English stored, file present", QVariant("en"), true, "en", "en"},
            {"English stored, file missing", QVariant("en"), false, "en", "bs"},
            {"unknown language stored", QVariant("de"), true, "bs", "bs"},
            {"empty text stored", QVariant(""), true, "bs", "bs"},
            {"not a text stored", QVariant(QStringList{"en", "bs"}), true, "bs", "bs"},
            {"nothing stored, file missing", std::nullopt, false, "bs", "bs"},
        };
        for (const Case &c : cases) {
            store(c.stored);
            // Checked before a folder is chosen: the saved language depends on the stored value
            // alone, not on the files.
            QCOMPARE(i18n::saved_language(), c.saved);
            const QString folder = c.english_file ? with_english_.path() : without_english_.path();
            // An empty language means that the stored choice decides.
            const QString installed = i18n::install_translators(*QCoreApplication::instance(), {}, folder);
            QVERIFY2(installed == c.installed, c.name);
            QCOMPARE(i18n::current_language(), c.installed);

            // The program's translation first (only for English), then Qt's for the language installed.
            const std::vector<QTranslator *> &list = i18n::installed_translators();
            QStringList files;
            for (const QTranslator *t : list)
                files << file_of(t);
            // The comparison includes the order. Qt searches the translator installed last first,
            // so the order of installation matters when two files carry the same text.
            const QStringList expected = c.installed == "en" ? QStringList{"kavitar_en.qm", "qtbase_en.qm"}
                                                             : QStringList{"qtbase_bs.qm"};
            QVERIFY2(files == expected, c.name);
            QCOMPARE(operating_point(),
                     c.installed == "en" ? QStringLiteral("operating point") : QStringLiteral("radna tačka"));
        }
    }

    void explicit_language_wins_over_the_stored_one() {
        store(QVariant("bs"));
        QCOMPARE(i18n::install_translators(*QCoreApplication::instance(), "en", with_english_.path()),
                 QStringLiteral("en"));
        QCOMPARE(operating_point(), QStringLiteral("operating point"));
        // An explicit language that is not known falls back to the source language, even though
        // the folder is complete.
        QCOMPARE(i18n::install_translators(*QCoreApplication::instance(), "de", with_english_.path()),
                 QStringLiteral("bs"));
    }

    void second_call_replaces_the_translators() {
        auto &app = *QCoreApplication::instance();
        i18n::install_translators(app, "en", with_english_.path());
        // A copy, not a reference, because the next call changes the module's list and the old
        // pointers are needed below.
        const std::vector<QTranslator *> first = i18n::installed_translators();
        QCOMPARE(first.size(), std::size_t(2));
        QCOMPARE(i18n::install_translators(app, "bs", with_english_.path()), QStringLiteral("bs"));
        QCOMPARE(operating_point(), QStringLiteral("radna tačka"));
        // Only Qt's Bosnian file remains: the source language needs no program translation.
        QCOMPARE(i18n::installed_translators().size(), std::size_t(1));
        for (QTranslator *t : first) {
            // Reading the parent is valid only because replaced translators are not deleted.
            QCOMPARE(t->parent(), &app); // removed, but still owned by the application
            QVERIFY(std::find(i18n::installed_translators().begin(), i18n::installed_translators().end(),
                              t) == i18n::installed_translators().end());
        }
    }

    void qt_translation_from_qts_own_folder() {
        // Without Qt's file in the translation folder, Qt's installed translations are searched.
        QTemporaryDir english_only;
        copy(BUILT_I18N + "/kavitar_en.qm", english_only.filePath("kavitar_en.qm"));
        // The list is needed even for a single file, since an unlisted translation is refused.
        list_sums(english_only.path());
        const QString qt_folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // Whether Qt's own English file exists depends on the machine, so the expected count is 2
        // or 1 accordingly.
        const bool qt_has_english = QFile::exists(qt_folder + "/qtbase_en.qm");
        i18n::install_translators(*QCoreApplication::instance(), "en", english_only.path());
        const std::vector<QTranslator *> &list = i18n::installed_translators();
        QCOMPARE(list.size(), std::size_t(qt_has_english ? 2 : 1));
        QCOMPARE(file_of(list.front()), QStringLiteral("kavitar_en.qm"));
        if (qt_has_english)
            QCOMPARE(QFileInfo(list.back()->filePath()).absolutePath(), QDir(qt_folder).absolutePath());

        // Nothing for the source language anywhere: no translator at all, no message.
        if (QFile::exists(qt_folder + "/qtbase_bs.qm"))
            QSKIP("Qt's installed translations cover the source language here");
        QTemporaryDir empty;
        // The source language is reported as installed even when no file was found for it.
        QCOMPARE(i18n::install_translators(*QCoreApplication::instance(), "bs", empty.path()),
                 QStringLiteral("bs"));
        QVERIFY(i18n::installed_translators().empty());
    }

    // A translation file that is not the one the build listed never reaches Qt's translator, which trusts
    // its file and can crash on a damaged one: the run speaks the source language, and the self-test's
    // check names the file.
    void damaged_translation_folders() {
        struct Case {
            const char *name;
            std::function<void(const QString &folder)> damage;
            QString fault; // the start of the self-test's text
        };
        const Case cases[] = {
            {"one byte changed", [](const QString &d) { flip_middle_byte(d + "/kavitar_en.qm"); },
             "kavitar_en.qm: SHA-256"},
            {"not on the list",
             [](const QString &d) {
                 // The name without the .qm ending hides the file from the listing. Afterwards its
                 // contents are intact but the list names only qtbase_bs.qm.
                 QVERIFY(QFile::rename(d + "/kavitar_en.qm", d + "/later"));
                 list_sums(d);
                 QVERIFY(QFile::rename(d + "/later", d + "/kavitar_en.qm"));
             },
             "kavitar_en.qm: nije na spisku qm.sha256"},
            {"list missing", [](const QString &d) { QVERIFY(QFile::remove(d + "/qm.sha256")); },
             "qm.sha256: "},
            {"list line of another form",
             [](const QString &d) {
                 // Appending keeps the correct lines in place, so this case shows that one
                 // malformed line is enough to refuse the English file.
                 QFile f(d + "/qm.sha256");
                 QVERIFY(f.open(QIODevice::Append));
                 f.write("not a sum  kavitar_de.qm\n");
             },
             "qm.sha256: neispravan red"},
#ifndef Q_OS_WIN
            {"a pipe in its place",
             [](const QString &d) {
                 // An ordinary blocking open of a pipe for reading waits for a writer, and none
                 // exists here, so the module must reject it without waiting.
                 QVERIFY(QFile::remove(d + "/kavitar_en.qm"));
                 QVERIFY(make_fifo(d + "/kavitar_en.qm"));
             },
             "kavitar_en.qm: "},
#endif
        };
        for (const Case &c : cases) {
            // A new folder for each case keeps one damage from carrying over into the next.
            QTemporaryDir dir;
            copy(BUILT_I18N + "/kavitar_en.qm", dir.filePath("kavitar_en.qm"));
            copy(BUILT_I18N + "/qtbase_bs.qm", dir.filePath("qtbase_bs.qm"));
            list_sums(dir.path());
            // The folder is sound before the damage, so the fault found later comes from the
            // damage alone. It also shows that a missing qtbase_en.qm is not a fault.
            QVERIFY2(i18n::translation_faults(dir.path()).isEmpty(), c.name);
            c.damage(dir.path());

            QVERIFY2(i18n::install_translators(*QCoreApplication::instance(), "en", dir.path()) == "bs",
                     c.name);
            QCOMPARE(operating_point(), QStringLiteral("radna tačka"));
            const QStringList faults = i18n::translation_faults(dir.path());
            // Exactly one fault is expected. A missing list, for instance, gives one message about
            // the list, not one for every file.
            QVERIFY2(faults.size() == 1 && faults.front().startsWith(c.fault), qPrintable(faults.join('|')));
        }
    }

    void self_test_names_a_missing_translation() {
        QTemporaryDir dir;
        copy(BUILT_I18N + "/qtbase_bs.qm", dir.filePath("qtbase_bs.qm"));
        // The list matches the folder, so the absence of the English file is the only thing left
        // to report.
        list_sums(dir.path());
        QCOMPARE(i18n::translation_faults(dir.path()), QStringList{"kavitar_en.qm: nedostaje"});
        // The program's own folder, as the build assembles it, is sound.
        QCOMPARE(i18n::translation_faults(BUILT_I18N), QStringList{});
    }

    void set_language_applies_at_next_start() {
        i18n::install_translators(*QCoreApplication::instance(), "bs", with_english_.path());
        i18n::set_language("en");
        QCOMPARE(i18n::saved_language(), QStringLiteral("en"));
        // Storing a choice leaves the running translators alone; the saved and the current
        // language differ until the next installation.
        QCOMPARE(i18n::current_language(), QStringLiteral("bs"));
        QCOMPARE(operating_point(), QStringLiteral("radna tačka"));
        // Stored unchecked; read back only as a known language.
        i18n::set_language("xx");
        QCOMPARE(i18n::settings()->value("ui/language").toString(), QStringLiteral("xx"));
        QCOMPARE(i18n::saved_language(), QStringLiteral("bs"));
    }

    void available_languages() {
        QTemporaryDir dir;
        // The files stay empty because only their names count here. The prefix and the ending are
        // matched by case, so Kavitar_fr.qm and kavitar_es.QM are left out, while kavitar_.qm
        // yields an empty code.
        const char *files[] = {"kavitar_en.qm", "kavitar_bs.qm", "kavitar_de.qm",
                               "kavitar_.qm",   "Kavitar_fr.qm", "kavitar_es.QM",
                               "qtbase_bs.qm",  "kavitar_en.ts", "readme.txt"};
        for (const char *name : files) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(dir.path()).mkdir("kavitar_it.qm")); // a folder counts like a file

        const QStringList codes = i18n::available_languages(dir.path());
        QCOMPARE(codes.front(), QStringLiteral("bs"));
        // The source language always leads the list, and kavitar_bs.qm adds a second "bs" after
        // it. The rest is sorted because its order is not part of the contract. Codes outside the
        // language table, such as "it", are kept.
        QStringList found = codes.mid(1);
        found.sort();
        QCOMPARE(found, (QStringList{"", "bs", "de", "en", "it"}));

        // A folder that does not exist, or a path that is a file, leaves just the source language.
        QCOMPARE(i18n::available_languages(dir.filePath("missing")), QStringList{"bs"});
        QCOMPARE(i18n::available_languages(dir.filePath("readme.txt")), QStringList{"bs"});
        // The program's own folder, as the build assembles it.
        QVERIFY(i18n::available_languages().contains("en"));
    }
};

// Creates the application object before the slots run, so the instance that the tests dereference
// exists. The moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestI18n)
#include "test_i18n.moc"
