// The window's label answers every size question exactly as Qt's own label does, also after its text,
// font, margins or style changed (a height remembered for the old text must never be given for the new).
#include "gui/widgets/text_label.h"

#include <QFont>
#include <QtTest>

#include <functional>

using kavitar::gui::TextLabel;

namespace {

const QString LONG_TEXT = QStringLiteral("Najveća visina usisa pri kojoj je rezerva još pozitivna: "
                                         "4,37\u00a0m pri protoku 60\u00a0m³/h; iznad nje "
                                         "pumpa kavitira.");
const QString RICH_TEXT = QStringLiteral("NPSH<sub>a</sub> je veći od NPSH<sub>r</sub> + rezerva za "
                                         "1,25\u00a0m u cijelom opsegu protoka od 0 do 112,5\u00a0m³/h.");

void set_up(QLabel &label, bool wrap, bool selectable) {
    label.setWordWrap(wrap);
    label.setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}

// The heights of both labels at a few widths, each asked twice, as nested layouts do.
void compare_heights(const TextLabel &ours, const QLabel &qt) {
    for (int pass = 0; pass < 2; ++pass)
        for (int width : {40, 150, 900})
            QCOMPARE(ours.heightForWidth(width), qt.heightForWidth(width));
    QCOMPARE(ours.sizeHint(), qt.sizeHint());
    QCOMPARE(ours.minimumSizeHint(), qt.minimumSizeHint());
}

} // namespace

class TestTextLabel : public QObject {
    Q_OBJECT

private slots:
    void same_sizes_as_qt_after_every_change_data() {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("selectable");
        QTest::newRow("wrapping, selectable") << true << true;
        QTest::newRow("wrapping") << true << false;
        QTest::newRow("one line, selectable") << false << true;
    }

    void same_sizes_as_qt_after_every_change() {
        QFETCH(bool, wrap);
        QFETCH(bool, selectable);
        TextLabel ours;
        QLabel qt;
        set_up(ours, wrap, selectable);
        set_up(qt, wrap, selectable);

        using Change = std::function<void(QLabel &)>;
        QFont big = ours.font();
        big.setPointSizeF(big.pointSizeF() * 1.6);
        const std::pair<const char *, Change> changes[] = {
            {"plain text", [](QLabel &l) { l.setText(QStringLiteral("3,142\u00a0m")); }},
            {"longer text", [](QLabel &l) { l.setText(LONG_TEXT); }},
            {"rich text", [](QLabel &l) { l.setText(RICH_TEXT); }},
            {"font", [big](QLabel &l) { l.setFont(big); }},
            {"margin", [](QLabel &l) { l.setMargin(5); }},
            {"indent", [](QLabel &l) { l.setIndent(12); }},
            {"contents margins", [](QLabel &l) { l.setContentsMargins(3, 2, 7, 1); }},
            {"frame", [](QLabel &l) { l.setFrameStyle(QFrame::Box | QFrame::Plain); }},
            {"style sheet",
             [](QLabel &l) { l.setStyleSheet(QStringLiteral("QLabel { font-size: 15pt; }")); }},
            {"short text again", [](QLabel &l) { l.setText(QStringLiteral("—")); }},
        };
        for (const auto &[what, change] : changes) {
            change(ours);
            change(qt);
            ours.ensurePolished();
            qt.ensurePolished();
            qDebug("after the change of the %s", what);
            compare_heights(ours, qt);
        }
    }
};

QTEST_MAIN(TestTextLabel)
#include "test_text_label.moc"
