// Filling translated templates: the translation's fields filled by the core's formatter, and the source text
// whenever a translation's fields do not fit the values, so a damaged translation never costs a message.
#include "gui/text.h"
#include "support/map_translator.h"

#include <QtTest>

using kavitar::gui::fill;

namespace {

constexpr const char *CONTEXT = "Test";
constexpr const char *SOURCE = "Fajl {path} ({0} B)";

} // namespace

class TestText : public QObject {
    Q_OBJECT
private slots:
    void translation_filled_or_source_data() {
        QTest::addColumn<QString>("translation"); // empty: none installed
        QTest::addColumn<QString>("shown");
        QTest::newRow("no translation") << ""
                                        << "Fajl /tmp/{1}.npsh (12 B)";
        QTest::newRow("translation") << "File {path} ({0} bytes)"
                                     << "File /tmp/{1}.npsh (12 bytes)";
        QTest::newRow("fields in another order") << "{0} bytes: {path}"
                                                 << "12 bytes: /tmp/{1}.npsh";
        QTest::newRow("unknown field") << "File {name}"
                                       << "Fajl /tmp/{1}.npsh (12 B)";
        QTest::newRow("field beyond the values") << "File {path} {1}"
                                                 << "Fajl /tmp/{1}.npsh (12 B)";
        QTest::newRow("unclosed brace") << "File {path"
                                        << "Fajl /tmp/{1}.npsh (12 B)";
    }
    // A value holding braces (a path) is put in as it is, never read as a field.
    void translation_filled_or_source() {
        QFETCH(QString, translation);
        QFETCH(QString, shown);
        const MapTranslator translator(translation.isEmpty()
                                           ? MapTranslator::Entries{}
                                           : MapTranslator::Entries{{{CONTEXT, SOURCE}, translation}});
        QCOMPARE(fill(CONTEXT, SOURCE, {"12"}, {{"path", "/tmp/{1}.npsh"}}), shown);
    }
};

QTEST_MAIN(TestText)
#include "test_text.moc"
