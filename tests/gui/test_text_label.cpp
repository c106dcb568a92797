// The window's label answers every size question exactly as Qt's own label does, also after its text,
// font, margins or style changed (a height remembered for the old text must never be given for the new),
// and paints exactly the same pixels under the program's style sheet.
#include "gui/startup.h"
#include "gui/widgets/text_label.h"

#include <QFont>
#include <QMainWindow>
#include <QStyle>
#include <QVBoxLayout>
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

// Two labels of one name in one styled window, side by side: Qt's and ours.
struct Pair {
    QMainWindow window;
    QLabel *qt = nullptr;
    kavitar::gui::TextLabel *ours = nullptr;

    explicit Pair(const QString &name) {
        auto *centre = new QWidget;
        auto *column = new QVBoxLayout(centre);
        qt = new QLabel;
        ours = new kavitar::gui::TextLabel;
        for (QLabel *l : {qt, static_cast<QLabel *>(ours)}) {
            l->setObjectName(name);
            column->addWidget(l);
        }
        window.setCentralWidget(centre);
    }
    template <typename F> void both(F change) {
        change(*qt);
        change(*ours);
    }
};

QImage picture(QLabel &label) {
    return label.grab().toImage();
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

    // The labels of the result area as the window sets them up, in the program's own style.
    void paints_as_qt_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("align");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("texts");
        const int right = Qt::AlignRight | Qt::AlignVCenter, top = Qt::AlignLeft | Qt::AlignTop;
        QTest::newRow("value") << "label_h_loss" << false << right << QString() << QSize(110, 24)
                               << QStringList{"3,142\u00a0m", "12,5\u00a0m"};
        QTest::newRow("NPSHa with its status")
            << "label_npsh_value" << false << right << "ok" << QSize(160, 48)
            << QStringList{"5,23\u00a0m", "−0,41\u00a0m"};
        QTest::newRow("status sentence") << "label_status" << true << top << "fail" << QSize(280, 70)
                                         << QStringList{RICH_TEXT, "✔ Uslov je ispunjen."};
        QTest::newRow("limit note") << "label_limits_note" << true << top << QString() << QSize(230, 90)
                                    << QStringList{LONG_TEXT, RICH_TEXT};
        QTest::newRow("limit value, set in") << "label_limit_h_s" << true << top << QString()
                                             << QSize(150, 40) << QStringList{"≤ 4,37\u00a0m", "—"};
        QTest::newRow("warnings") << "label_warnings" << true << top << QString() << QSize(260, 80)
                                  << QStringList{"⚠ Prva napomena.<br>⚠ Druga, duža napomena o protoku.",
                                                 "⚠ Jedna."};
    }

    void paints_as_qt() {
        QFETCH(QString, name);
        QFETCH(bool, wrap);
        QFETCH(int, align);
        QFETCH(QString, status);
        QFETCH(QSize, size);
        QFETCH(QStringList, texts);
        QVERIFY(
            kavitar::gui::startup::load_stylesheet(*qApp, QStringLiteral(KAVITAR_TEST_APP_DIR "/resources")));
        Pair pair(name);
        pair.both([&](QLabel &l) {
            l.setWordWrap(wrap);
            l.setAlignment(Qt::Alignment(align));
            l.setTextInteractionFlags(Qt::TextSelectableByMouse);
            l.setFixedSize(size);
        });
        pair.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
        for (const QString &text : texts) {
            pair.both([&](QLabel &l) { l.setText(text); });
            QCOMPARE(picture(*pair.ours), picture(*pair.qt));
            if (!status.isEmpty()) {
                // A changed status property takes effect when the style is applied again.
                pair.both([&](QLabel &l) {
                    l.setProperty("status", status);
                    l.style()->unpolish(&l);
                    l.style()->polish(&l);
                });
                QCOMPARE(picture(*pair.ours), picture(*pair.qt));
            }
        }
        // With a selection Qt's label paints itself.
        pair.both([](QLabel &l) { l.setSelection(0, 2); });
        QCOMPARE(picture(*pair.ours), picture(*pair.qt));
        qApp->setStyleSheet({});
    }

    // A value too long for its column shows elided, with the whole text before the label's own tooltip;
    // a long number in a wrapping text breaks at the label's width. Neither asks for the width of the
    // whole text, and texts that fit are measured as Qt's label measures them.
    void long_texts_fit_their_column() {
        const QString digits(300, u'9');
        const QString usual = QStringLiteral("−00000,000 kPa");
        TextLabel value;
        QLabel qt_value;
        for (QLabel *l : {static_cast<QLabel *>(&value), &qt_value}) {
            set_up(*l, false, true);
            l->setToolTip(QStringLiteral("Vrijednost u posljednjoj dionici."));
        }
        value.set_elide(usual);
        value.setText(digits + QStringLiteral("\u00a0m"));
        const int room = value.fontMetrics().horizontalAdvance(usual);
        QVERIFY(value.minimumSizeHint().width() < room + 10);
        QVERIFY(value.sizeHint().width() < room + 10);
        value.resize(value.sizeHint());
        QVERIFY(value.elided());
        QCOMPARE(value.tooltip_text(), value.text() + QStringLiteral("\nVrijednost u posljednjoj dionici."));
        for (QLabel *l : {static_cast<QLabel *>(&value), &qt_value})
            l->setText(QStringLiteral("97,539\u00a0kPa"));
        compare_heights(value, qt_value);
        value.resize(value.sizeHint());
        QVERIFY(!value.elided());
        QCOMPARE(value.tooltip_text(), value.toolTip());
        // A value exactly as long as the usual one has the room it asks for and shows whole.
        value.set_elide(QStringLiteral("100,000 kPa"));
        value.setText(QStringLiteral("100,845\u00a0kPa"));
        value.resize(value.sizeHint());
        QVERIFY(!value.elided());

        TextLabel text;
        QLabel qt_text;
        for (QLabel *l : {static_cast<QLabel *>(&text), &qt_text}) {
            set_up(*l, true, true);
            l->setTextFormat(Qt::RichText);
        }
        text.set_wrap_anywhere();
        text.setText(QStringLiteral("nivo bar ") + digits + QStringLiteral("&nbsp;m iznad ose pumpe"));
        QVERIFY(text.minimumSizeHint().width() < 300);
        QVERIFY(text.heightForWidth(200) > 5 * text.fontMetrics().height());
        // Where every word fits, the lines break where Qt's label breaks them.
        for (QLabel *l : {static_cast<QLabel *>(&text), &qt_text})
            l->setText(RICH_TEXT);
        for (int width : {150, 900})
            QCOMPARE(text.heightForWidth(width), qt_text.heightForWidth(width));
        QCOMPARE(text.sizeHint(), qt_text.sizeHint());
    }
};

QTEST_MAIN(TestTextLabel)
#include "test_text_label.moc"
