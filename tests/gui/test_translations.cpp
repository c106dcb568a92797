// The translation files: every message of the sources is in the English file and translated, every
// translation keeps what the program fills in or renders (placeholders, rich-text tags, leading and trailing
// blanks), and the compiled files answer each lookup the program makes, in the context it makes it.
#include "gui/labels.h"
#include "gui/report_strings.h"
#include "render/report.h"
#include "render/report_format.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <vector>

using namespace kavitar;

namespace {

// The .ts files are read from the source tree, while the compiled .qm files come from the
// application's build directory.
const QString SOURCE_DIR = QStringLiteral(KAVITAR_TEST_SOURCE_DIR);
const QString BUILT_I18N = QStringLiteral(KAVITAR_TEST_APP_DIR "/resources/i18n");

// One message element of a .ts file. A plain message has one entry in translations, a plural one
// has an entry for each numerusform, and an unfinished one may hold empty text.
struct Message {
    QString context;
    QString source;
    QString type; // of the translation: empty when finished
    QStringList translations;
};

struct TsFile {
    QString language;
    QString source_language;
    std::vector<Message> messages;
};

// Reads the file in one forward pass: context and message remember where the reader is, so later
// elements are filed under the last ones seen. An unreadable or malformed file ends the whole test
// program through qFatal, so callers never get a partial list.
TsFile read_ts(const QString &path) {
    TsFile ts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(path));
    QXmlStreamReader xml(&file);
    QString context;
    // Points into ts.messages, whose push_back may move the elements. It stays valid because it is
    // set again right after every push_back.
    Message *message = nullptr;
    bool numerus = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("TS")) {
            ts.language = xml.attributes().value("language").toString();
            ts.source_language = xml.attributes().value("sourcelanguage").toString();
        } else if (name == QLatin1String("name")) {
            // Holds for all messages that follow until the next name element.
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            ts.messages.push_back({context, {}, {}, {}});
            message = &ts.messages.back();
            numerus = xml.attributes().value("numerus") == QLatin1String("yes");
        } else if (name == QLatin1String("source") && message) {
            message->source = xml.readElementText();
        } else if (name == QLatin1String("translation") && message) {
            // The attributes belong to the current start element, so the type must be read before
            // readElementText moves the reader on to the end element.
            message->type = xml.attributes().value("type").toString();
            // A plural's translation has numerusform children, on which readElementText would
            // raise an error. It is left alone here, and the loop meets the children as start
            // elements of their own.
            if (!numerus)
                message->translations << xml.readElementText();
        } else if (name == QLatin1String("numerusform") && message) {
            message->translations << xml.readElementText();
        }
    }
    // A parse error also makes atEnd() true, so without this check a broken file would look like a
    // shorter, valid one.
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return ts;
}

// Everything the program fills in: format fields ("{0}", "{low:.0f}"; "{{" and "}}" are literal braces)
// and Qt's "%1", "%n".
QStringList placeholders(const QString &text) {
    // The doubled braces come first in the alternation so that they are consumed as a pair:
    // "{{x}}" gives "{{" and "}}", not a field "{x}". A field is captured with its format, so
    // "{low:.0f}" and "{low:.1f}" count as different.
    static const QRegularExpression field(QStringLiteral(R"(\{\{|\}\}|\{[^{}]*\}|%L?\d+|%n)"));
    QStringList found;
    for (const auto &m : field.globalMatch(text)) {
        const QString f = m.captured();
        if (f != "{{" && f != "}}")
            found << f;
    }
    // Sorted so that a translation may reorder its fields: "{0} {1}" equals "{1} {0}". Repeats are
    // kept, so "{0} {0}" does not equal "{0}".
    found.sort();
    return found;
}

// Rich-text tags in sorted order, attributes included, so an altered attribute counts as a
// difference and so does "<br/>" for "<br>". A letter must follow the bracket, which keeps a
// comparison such as "a < 5" out.
QStringList tags(const QString &text) {
    static const QRegularExpression tag(QStringLiteral(R"(</?[A-Za-z][A-Za-z0-9]*(\s[^<>]*)?/?>)"));
    QStringList found;
    for (const auto &m : tag.globalMatch(text))
        found << m.captured();
    found.sort();
    return found;
}

// Returns the blanks themselves, not their number, so a no-break space in place of an ordinary one
// is a difference too.
QString leading_blanks(const QString &text) {
    qsizetype n = 0;
    while (n < text.size() && text[n].isSpace())
        ++n;
    return text.left(n);
}

// For a text of nothing but blanks this returns the whole text, as leading_blanks does; the size
// check stops the index before it goes below zero.
QString trailing_blanks(const QString &text) {
    qsizetype n = 0;
    while (n < text.size() && text[text.size() - 1 - n].isSpace())
        ++n;
    return text.right(n);
}

// Lists the faults one per line (a failure message would be cut short) and fails when there are any.
void expect_none(const QStringList &faults, const QString &what) {
    for (const QString &f : faults)
        qWarning().noquote() << what << f;
    // QVERIFY2 returns from this helper alone. A caller with more to do must ask
    // QTest::currentTestFailed().
    QVERIFY2(faults.isEmpty(),
             qPrintable(what + " " + QString::number(faults.size()) + " faults, listed above"));
}

// Every fault of a translation file, one line each.
QStringList faults_of(const TsFile &ts) {
    QStringList faults;
    for (const Message &m : ts.messages) {
        const QString where = m.context + " | " + m.source;
        // Any type, such as "unfinished", is a fault in itself. The remaining checks are skipped
        // so that such a message gives one line, not several.
        if (!m.type.isEmpty()) {
            faults << m.type + ": " + where;
            continue;
        }
        // Without this, a message with no translation would pass, as the loop below would have
        // nothing to check.
        if (m.translations.isEmpty())
            faults << "no translation: " + where;
        // Plural forms are checked one by one, so each must keep the source's "%n". One
        // translation may give several faults.
        for (const QString &t : m.translations) {
            if (t.isEmpty())
                faults << "empty translation: " + where;
            if (placeholders(t) != placeholders(m.source))
                faults << "placeholders differ: " + where;
            if (tags(t) != tags(m.source))
                faults << "rich-text tags differ: " + where;
            if (leading_blanks(t) != leading_blanks(m.source) ||
                trailing_blanks(t) != trailing_blanks(m.source))
                faults << "leading or trailing blanks differ: " + where;
        }
    }
    return faults;
}

using Key = std::pair<QString, QString>; // (context, source)

// Messages with the same context and source collapse into one key, also where they differ just in
// a comment, which read_ts does not keep.
std::set<Key> keys_of(const TsFile &ts) {
    std::set<Key> keys;
    for (const Message &m : ts.messages)
        keys.insert({m.context, m.source});
    return keys;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

    QTranslator english_;

private slots:
    // When loading fails here, Qt Test skips the test functions, so none of them runs with an
    // empty translator.
    void initTestCase() { QVERIFY(english_.load(BUILT_I18N + "/kavitar_en.qm")); }

    void files_complete_and_faithful() {
        struct Case {
            const char *file;
            const char *language;
            const char *source_language;
        };
        // The directions are opposite: the program's own texts are written in Bosnian and
        // translated to English, Qt's the other way round.
        const Case cases[] = {{"kavitar_en.ts", "en", "bs"}, {"qtbase_bs.ts", "bs", "en"}};
        for (const Case &c : cases) {
            const TsFile ts = read_ts(SOURCE_DIR + "/i18n/" + c.file);
            QCOMPARE(ts.language, QString(c.language));
            QCOMPARE(ts.source_language, QString(c.source_language));
            QVERIFY(!ts.messages.empty());
            expect_none(faults_of(ts), c.file);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The English file holds exactly the messages of the sources as they are now.
    void english_file_matches_the_sources() {
        QTemporaryDir dir;
        const QString fresh = dir.filePath("fresh.ts");
        QProcess lupdate;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Added to a copy of the system environment, so the script still finds PATH and the rest.
        env.insert("LUPDATE", KAVITAR_LUPDATE);
        lupdate.setProcessEnvironment(env);
        lupdate.start("/bin/sh", {SOURCE_DIR + "/scripts/update_translations.sh", fresh});
        // Also false when the process could not be started; the limit is two minutes.
        QVERIFY(lupdate.waitForFinished(120000));
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());

        // Just the keys are compared: the fresh file serves as the list of messages, and its
        // translations are not looked at.
        const std::set<Key> wanted = keys_of(read_ts(fresh));
        const std::set<Key> present = keys_of(read_ts(SOURCE_DIR + "/i18n/kavitar_en.ts"));
        QStringList faults;
        for (const Key &k : wanted)
            if (!present.contains(k))
                faults << "missing: " + k.first + " | " + k.second;
        for (const Key &k : present)
            if (!wanted.contains(k))
                faults << "vanished: " + k.first + " | " + k.second;
        expect_none(faults, "kavitar_en.ts against the sources (run scripts/update_translations.sh):");
    }

    // Each lookup of the label tables, the error templates and the report finds an English text in the
    // context where the program looks.
    void english_covers_every_lookup() {
        namespace L = gui::labels;
        // Each table is paired with the context its texts are looked up in. The functions are
        // called further down, while english_ is not installed, so that the tables hold the source
        // texts which serve as lookup keys.
        const std::pair<const char *, std::function<L::LabelTable()>> tables[] = {
            {"Labels", L::case_titles}, {"Labels", L::case_subtitles},  {"Labels", L::case_formulas},
            {"Labels", L::symbols},     {"Labels", L::fluid_kinds},     {"Labels", L::regimes},
            {"Labels", L::fittings},    {"Labels", L::statuses},        {"Labels", L::warnings},
            {"Labels", L::limit_texts}, {"Labels", L::diagram_texts},   {"Labels", L::curve_texts},
            {"Labels", L::meta_labels}, {"Errors", L::error_templates},
        };
        QStringList faults;
        std::set<std::string> label_texts;
        for (const auto &[context, table] : tables)
            for (const L::Label &l : table()) {
                // Asks the translator directly: it returns an empty string for an unknown message,
                // where QCoreApplication::translate would fall back to the source text and hide
                // the gap.
                if (english_.translate(context, l.text.toUtf8().constData()).isEmpty())
                    faults << QString(context) + " | " + l.text;
                // Remembered for the report check below, which skips default texts already looked
                // up as labels. Kept as std::string to match the report's strings.
                label_texts.insert(l.text.toStdString());
            }
        if (english_.translate("Labels", L::app_description().toUtf8().constData()).isEmpty())
            faults << "Labels | " + L::app_description();
        // The report's own wording: every default text that no label table supplies.
        for (const auto &[key, text] : render::report::default_strings())
            if (!label_texts.contains(text) && english_.translate("Report", text.c_str()).isEmpty())
                faults << QString::fromStdString("Report | " + key + " | " + text);
        expect_none(faults, "no English text where the program looks:");
    }

    void english_case_titles_keep_their_separator() {
        QCoreApplication::installTranslator(&english_);
        const gui::labels::LabelTable titles = gui::labels::case_titles();
        // Removed before the checks, because a failing QVERIFY leaves the function at once and
        // english_ would stay installed for the tests after it. It also lets the second
        // case_titles() call below give the source titles.
        QCoreApplication::removeTranslator(&english_);
        for (const auto &title : titles) {
            QVERIFY2(title.text.count(QStringLiteral(" — ")) == 1, qPrintable(title.text));
            // Equal texts would mean that the title was not translated at all.
            QVERIFY(title.text != gui::labels::case_titles().at(title.key));
        }
    }

    // Day and month in the English report must not depend on the reader's country: the ISO order.
    void english_report_date_is_iso() {
        QCoreApplication::installTranslator(&english_);
        // The table must be built while the translator is installed, since the date format is
        // itself one of the translated texts.
        const gui::ReportStrings table = gui::report_strings();
        QCoreApplication::removeTranslator(&english_);
        // Both dates have a day and a month of at most 12, and the second swaps those of the
        // first, so an exchanged order would show as a wrong but plausible date.
        QCOMPARE(render::report::fmt_date("2026-03-12", table.at("date_fmt")), std::string("2026-03-12"));
        QCOMPARE(render::report::fmt_date("2026-12-03", table.at("date_fmt")), std::string("2026-12-03"));
    }

    void qt_buttons_in_the_source_language() {
        QTranslator qt;
        QVERIFY(qt.load(BUILT_I18N + "/qtbase_bs.qm"));
        // Stays installed to the end of the test: the lookups through QCoreApplication and the
        // dialog's buttons below all depend on it.
        QCoreApplication::installTranslator(&qt);
        const std::pair<const char *, const char *> buttons[] = {
            {"OK", "U redu"},     {"Save", "Snimi"}, {"Discard", "Odbaci"},
            {"Cancel", "Otkaži"}, {"&Yes", "&Da"},   {"&No", "&Ne"},
        };
        for (const auto &[source, expected] : buttons)
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", source), QString::fromUtf8(expected));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Traži u:"));
        // Saving has one verb in the program's menus and in Qt's own buttons and file dialog.
        for (const auto &[context, source] : {std::pair{"QPlatformTheme", "Save All"},
                                              {"QGnomeTheme", "&Save"},
                                              {"QFileDialog", "&Save"},
                                              {"QFileDialog", "Save As"},
                                              {"QGnomeTheme", "Close without Saving"}}) {
            // A missing entry comes back as the English source, which contains neither word and so
            // fails. The second word is the noun form, needed where the phrase says "without
            // saving"; the match is case-sensitive.
            const QString text = QCoreApplication::translate(context, source);
            QVERIFY2(text.contains(QStringLiteral("Snimi")) || text.contains(QStringLiteral("snimanja")),
                     qPrintable(text));
        }
        // As the user sees them on a dialog's buttons.
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("U redu"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Otkaži"));
        QCoreApplication::removeTranslator(&qt);
    }
};

// Provides the application object that the translators are installed on and the dialog's buttons
// need.
QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
