// The wheel guard: the wheel changes only a field the user is in; elsewhere it scrolls the enclosing area.
#include "gui/wheel_guard.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

using kavitar::gui::WheelGuard;

namespace {

// The angle is in eighths of a degree, so 120 is one notch of a usual wheel, and negative y
// scrolls down. Down is the default because a fresh area stands at its top and could not move up.
// The fixed position does not matter: the tests send the event straight to a chosen object.
QWheelEvent wheel(QPoint angle = {0, -120}) {
    return QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
}

// Counts the wheel events that reach one object.
class WheelCounter : public QObject {
public:
    int count = 0;
    // Returning false lets the event continue, so counting does not change what the watched object
    // does.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Wheel)
            ++count;
        return false;
    }
};

// A scroll area that can scroll, with a spin box, an editable combo box and a label near its top.
struct ScrollPanel {
    // The members are initialised in this order, and the three fields need content to exist as
    // their parent. The area takes ownership of content in setWidget(), so nothing is deleted by
    // hand.
    QScrollArea area;
    QWidget *content = new QWidget;
    QSpinBox *spin = new QSpinBox(content);
    QComboBox *combo = new QComboBox(content);
    QLabel *label = new QLabel("tekst", content);

    ScrollPanel() {
        auto *layout = new QVBoxLayout(content);
        layout->addWidget(spin);
        layout->addWidget(combo);
        layout->addWidget(label);
        // Far taller than the 200 pixels of the area, so the vertical bar has room to move.
        layout->addSpacing(3000);
        spin->setRange(0, 100);
        // Well inside the range, so a step in either direction would show instead of being
        // clamped.
        spin->setValue(50);
        spin->setFocusPolicy(Qt::WheelFocus);
        combo->setEditable(true);
        combo->addItems({"a", "b", "c"});
        // Comes after the layout is filled, because the area sizes its widget from the size hint
        // it has at this moment.
        area.setWidget(content);
        area.resize(300, 200);
        area.show();
    }
};

} // namespace

class TestWheelGuard : public QObject {
    Q_OBJECT
private slots:
    // Installed once on the application, so it is active for the events that the tests below
    // deliver with sendEvent().
    void initTestCase() { kavitar::gui::install_wheel_guard(qApp); }

    void unfocused_field_scrolls_the_area() {
        struct Case {
            const char *name;
            QWidget *(*target)(ScrollPanel &);
        };
        const Case cases[] = {
            {"spin box", [](ScrollPanel &p) -> QWidget * { return p.spin; }},
            {"line edit of the spin box",
             [](ScrollPanel &p) -> QWidget * { return p.spin->findChild<QLineEdit *>(); }},
            {"line edit of the editable combo box",
             [](ScrollPanel &p) -> QWidget * { return p.combo->lineEdit(); }},
        };
        // A new panel per case, since a bar already moved by the case before would satisfy the
        // last check.
        for (const Case &c : cases) {
            ScrollPanel panel;
            auto event = wheel();
            QCoreApplication::sendEvent(c.target(panel), &event);
            // Unguarded, one notch down would turn 50 into 49, or move the combo box from index 0
            // to 1.
            QVERIFY2(panel.spin->value() == 50, c.name);
            QVERIFY2(panel.combo->currentIndex() == 0, c.name);
            QVERIFY2(panel.area.verticalScrollBar()->value() > 0, c.name);
        }
    }

    void caught_field_no_longer_takes_focus_from_the_wheel() {
        ScrollPanel panel;
        QCOMPARE(panel.spin->focusPolicy(), Qt::WheelFocus);
        auto event = wheel();
        QCoreApplication::sendEvent(panel.spin, &event);
        // StrongFocus still accepts Tab and click; only focus by wheel is gone.
        QCOMPARE(panel.spin->focusPolicy(), Qt::StrongFocus);
    }

    void focused_field_takes_the_wheel() {
        ScrollPanel panel;
        // A widget has keyboard focus only in the active window, so the test waits for activation
        // before it calls setFocus().
        QApplication::setActiveWindow(&panel.area);
        QVERIFY(QTest::qWaitForWindowActive(&panel.area));
        panel.spin->setFocus();
        QVERIFY(panel.spin->hasFocus());
        auto event = wheel({0, 120});
        QCoreApplication::sendEvent(panel.spin, &event);
        QCOMPARE(panel.spin->value(), 51);
        QCOMPARE(panel.area.verticalScrollBar()->value(), 0);
    }

    void field_outside_any_scroll_area_keeps_its_value() {
        QWidget window;
        auto *spin = new QSpinBox(&window);
        spin->setValue(7);
        window.show();
        auto event = wheel({0, 120});
        QCoreApplication::sendEvent(spin, &event);
        // With nothing to scroll, the event must still not reach the field, where one notch up
        // would give 8.
        QCOMPARE(spin->value(), 7);
    }

    void spin_box_in_a_table_cell_scrolls_the_table() {
        // A table is a QAbstractScrollArea but not a QScrollArea, so the enclosing area must be
        // recognised by the wider type. Its 200 rows do not fit in 200 pixels of height.
        QTableWidget table(200, 2);
        auto *spin = new QSpinBox;
        spin->setValue(3);
        table.setCellWidget(0, 1, spin);
        table.resize(300, 200);
        table.show();
        auto event = wheel();
        QCoreApplication::sendEvent(spin, &event);
        QCOMPARE(spin->value(), 3);
        QVERIFY(table.verticalScrollBar()->value() > 0);
    }

    void sideways_wheel_goes_to_the_vertical_bar() {
        ScrollPanel panel;
        WheelCounter counter;
        panel.area.verticalScrollBar()->installEventFilter(&counter);
        auto event = wheel({-120, 0});
        QCoreApplication::sendEvent(panel.spin, &event);
        // Exactly one: the event is passed on to the bar, and not twice.
        QCOMPARE(counter.count, 1);
        QCOMPARE(panel.spin->value(), 50);
    }

    void other_events_and_widgets_pass() {
        ScrollPanel panel;
        // Not installed anywhere: its filter is called directly, and false means that the event
        // passes.
        WheelGuard guard;
        // A child of the spin box's line edit, one level deeper than the line edits the guard does
        // catch.
        auto *grandchild = new QWidget(panel.spin->findChild<QLineEdit *>());
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        auto event = wheel();
        struct Case {
            const char *name;
            QObject *obj;
            QEvent *event;
        };
        // The scroll bar is where redirected wheel events end up, so holding them back there would
        // stop the scrolling itself.
        const Case cases[] = {
            {"key press over an unfocused spin box", panel.spin, &key},
            {"wheel over a label", panel.label, &event},
            {"wheel two levels below a spin box", grandchild, &event},
            {"wheel over the scroll bar itself", panel.area.verticalScrollBar(), &event},
        };
        for (const Case &c : cases)
            QVERIFY2(!guard.eventFilter(c.obj, c.event), c.name);
    }
};

QTEST_MAIN(TestWheelGuard)
#include "test_wheel_guard.moc"
