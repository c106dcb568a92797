// The window's choice box paints as Qt's own box does, with its current text elided where the box is too
// narrow for it, and its tooltip then gives the whole text before the box's own tooltip; under the program's
// style sheet and without it.
#include "gui/startup.h"
#include "gui/widgets/choice_box.h"
#include "support/tooltip.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <QtMath>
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
    return shown_tooltip(box, box->rect().center());
}

// The room Qt's box gives its current text, as Qt 6.4 paints it: its own style keeps a pixel free on either
// side of the field, or paints after the icon and 5 px; the style sheet's paints across the whole field, or
// after the icon and 6 px.
int label_room(const QComboBox *box, bool styled) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_All;
    const int field =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
    if (box->itemIcon(box->currentIndex()).isNull())
        return styled ? field : field - 2;
    return field - box->iconSize().width() - (styled ? 6 : 5);
}

// Makes both boxes of a pair as wide as gives their text `room` pixels; false where no width does.
bool give_room(Pair &pair, int room, bool styled) {
    const int width = pair.qt->width() + room - label_room(pair.qt, styled);
    pair.qt->setFixedWidth(width);
    pair.ours->setFixedWidth(width);
    return label_room(pair.qt, styled) == room;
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

    // A text exactly as wide as the room Qt's box gives it shows whole, pixel for pixel as in Qt's box; one
    // pixel less and it is elided, painted as Qt's box paints the elided text, and whole in the tooltip. With
    // the room measured to the pixel the text really needs (its advance is fractional), in a flow unit's box
    // and a liquid's, with an icon and without.
    void elided_only_beyond_the_room_data() {
        QTest::addColumn<bool>("styled");
        QTest::addColumn<bool>("icon");
        QTest::newRow("plain") << false << false;
        QTest::newRow("style sheet") << true << false;
        QTest::newRow("plain, icon") << false << true;
        QTest::newRow("style sheet, icon") << true << true;
    }
    void elided_only_beyond_the_room() {
        QFETCH(bool, styled);
        QFETCH(bool, icon);
        if (styled)
            QVERIFY(kavitar::gui::startup::load_stylesheet(*qApp));
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        QPixmap picture(16, 16);
        picture.fill(Qt::darkCyan);

        for (const QString &text : {QStringLiteral("l/min"), QStringLiteral("m³/h"), LONG_NAME}) {
            Pair pair({text}, {text}, 300);
            if (icon) {
                pair.qt->setItemIcon(0, QIcon(picture));
                pair.ours->setItemIcon(0, QIcon(picture));
            }
            QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
            const int need = qCeil(QFontMetricsF(pair.ours->font()).horizontalAdvance(text));

            QVERIFY(give_room(pair, need, styled));
            QVERIFY2(!pair.ours->elided(), qPrintable(text));
            QCOMPARE(pair.ours->shown_text(), text);
            QCOMPARE(pair.ours->grab().toImage(), pair.qt->grab().toImage());
            QCOMPARE(tooltip(pair.ours), QString());

            QVERIFY(give_room(pair, need - 1, styled));
            const QString shown = pair.ours->shown_text();
            QVERIFY2(pair.ours->elided(), qPrintable(text));
            QVERIFY2(shown.endsWith(QChar(0x2026)) && text.startsWith(shown.chopped(1)), qPrintable(shown));
            QVERIFY(QFontMetricsF(pair.ours->font()).horizontalAdvance(shown) <= need - 1);
            pair.qt->setItemText(0, shown);
            QCOMPARE(pair.ours->grab().toImage(), pair.qt->grab().toImage());
            QCOMPARE(tooltip(pair.ours), text);
        }
    }
};

QTEST_MAIN(TestChoiceBox)
#include "test_choice_box.moc"
