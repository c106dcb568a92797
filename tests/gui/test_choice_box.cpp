// The window's choice box paints as Qt's own box does, with its current text elided where the box is too
// narrow for it, and its tooltip then gives the whole text before the box's own tooltip; under the program's
// style sheet and without it.
#include "gui/startup.h"
#include "gui/widgets/choice_box.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QWidget>
#include <QtTest>

using kavitar::gui::ChoiceBox;

namespace {

const QString LONG_NAME = QStringLiteral("Morska voda (MIT model, 0,1–120 °C)");
const QString OWN_TIP = QStringLiteral("Voda i morska voda: program računa svojstva.");

// Qt's box and ours, side by side in one shown window, each of the given width.
struct Pair {
    QWidget window;
    QComboBox *qt = new QComboBox;
    ChoiceBox *ours = new ChoiceBox;

    Pair(const QStringList &qt_items, const QStringList &our_items, int width) {
        auto *row = new QHBoxLayout(&window);
        qt->addItems(qt_items);
        ours->addItems(our_items);
        for (QComboBox *box : {qt, static_cast<QComboBox *>(ours)}) {
            box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            box->setMinimumContentsLength(4);
            box->setFixedWidth(width);
            box->setFocusPolicy(Qt::NoFocus); // both look unfocused
            row->addWidget(box);
        }
        row->addStretch();
        window.resize(2 * width + 100, 80);
        window.show();
    }
};

// The tooltip a box shows when the mouse rests on it; empty when it shows none.
QString tooltip(QComboBox *box) {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, box->rect().center(), box->mapToGlobal(box->rect().center()));
    QApplication::sendEvent(box, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

class TestChoiceBox : public QObject {
    Q_OBJECT

private slots:
    void painting_and_tooltip_data() {
        QTest::addColumn<bool>("styled");
        QTest::newRow("plain") << false;
        QTest::newRow("style sheet") << true;
    }
    void painting_and_tooltip() {
        QFETCH(bool, styled);
        if (styled)
            QVERIFY(kavitar::gui::startup::load_stylesheet(*qApp));
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });

        // Wide enough: the whole name, painted as Qt paints it, and only the box's own tooltip.
        {
            Pair wide({LONG_NAME}, {LONG_NAME}, 600);
            QVERIFY(QTest::qWaitForWindowExposed(&wide.window));
            QVERIFY(!wide.ours->elided());
            QCOMPARE(wide.ours->shown_text(), LONG_NAME);
            QCOMPARE(wide.ours->grab().toImage(), wide.qt->grab().toImage());
            QCOMPARE(tooltip(wide.ours), QString());
            wide.ours->setToolTip(OWN_TIP);
            QCOMPARE(tooltip(wide.ours), OWN_TIP);
        }

        // Too narrow: the name elided with "…", painted as Qt paints that elided text, and whole in the
        // tooltip, before the box's own tooltip.
        Pair probe({}, {LONG_NAME}, 150);
        QVERIFY(QTest::qWaitForWindowExposed(&probe.window));
        const QString shown = probe.ours->shown_text();
        QVERIFY(probe.ours->elided());
        QVERIFY2(shown.endsWith(QChar(0x2026)) && LONG_NAME.startsWith(shown.chopped(1)), qPrintable(shown));
        Pair narrow({shown}, {LONG_NAME}, 150);
        QVERIFY(QTest::qWaitForWindowExposed(&narrow.window));
        QCOMPARE(narrow.ours->shown_text(), shown);
        QCOMPARE(narrow.ours->grab().toImage(), narrow.qt->grab().toImage());
        QCOMPARE(tooltip(narrow.ours), LONG_NAME);
        narrow.ours->setToolTip(OWN_TIP);
        QCOMPARE(tooltip(narrow.ours), LONG_NAME + QLatin1Char('\n') + OWN_TIP);
        QCOMPARE(narrow.ours->tooltip_text(), LONG_NAME + QLatin1Char('\n') + OWN_TIP);

        // Made wide again, the box shows the name whole and drops it from its tooltip.
        narrow.ours->setFixedWidth(600);
        QVERIFY(!narrow.ours->elided());
        QCOMPARE(tooltip(narrow.ours), OWN_TIP);
    }
};

QTEST_MAIN(TestChoiceBox)
#include "test_choice_box.moc"
