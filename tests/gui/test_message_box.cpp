// Message boxes: which button a key or a click reports, and which buttons carry the program's pictures.
#include "gui/message_box.h"
#include "gui/paths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace mb = kavitar::gui::message_box;

namespace {

using Entry = QMessageBox::StandardButton (*)(QWidget *, const QString &, const QString &,
                                              QMessageBox::StandardButtons, QMessageBox::StandardButton);

// Filled by the timer callback while the box is open and read by the test after the box has
// returned. opened stays false when no message box was found, so a test can tell that from a wrong
// answer. A button lands in exactly one of the two lists, so their sum is the full button set.
struct Seen {
    bool opened = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QList<QMessageBox::StandardButton> with_icon;
    QList<QMessageBox::StandardButton> without_icon;
};

// Once the box runs, records what it shows and then lets `act` answer it.
void answer_when_open(Seen &seen, std::function<void(QMessageBox *)> act) {
    // A zero timer fires once an event loop runs, and here that is the box's own loop, so this has
    // to be called before the blocking call that opens the box. seen is held by reference and must
    // outlive that call; act is copied because the parameter is gone by the time the timer fires.
    QTimer::singleShot(0, [&seen, act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Without a message box there is nothing to record or answer, and opened keeps its false.
        if (box == nullptr)
            return;
        seen.opened = true;
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        seen.text = box->text();
        for (QAbstractButton *button : box->buttons()) {
            const auto standard = box->standardButton(button);
            (button->icon().isNull() ? seen.without_icon : seen.with_icon).append(standard);
        }
        // Comes last because answering closes the box; everything above has to be read while it is
        // still showing.
        act(box);
    });
}

void press(QMessageBox *box, Qt::Key key) {
    QTest::keyClick(box, key);
}

// Ties the expected picture to what is on disk, so the same check holds whether or not the picture
// files are installed.
bool picture_installed(const char *file) {
    return QFileInfo::exists(kavitar::gui::icon_path(file));
}

} // namespace

class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void buttons_and_results() {
        using SB = QMessageBox;
        struct Case {
            const char *name;
            // A function pointer carries no default arguments, so each row spells out its buttons
            // and its default button. The defaults themselves are checked in
            // defaults_of_the_entry_points.
            Entry entry;
            QMessageBox::Icon icon;
            QMessageBox::StandardButtons buttons;
            QMessageBox::StandardButton default_button;
            std::function<void(QMessageBox *)> act;
            QMessageBox::StandardButton expected;
        };
        // Returns an action for answer_when_open. which is captured by value because the action
        // runs later, when the box is open and this call has long returned.
        const auto click = [](QMessageBox::StandardButton which) {
            return [which](QMessageBox *box) { box->button(which)->click(); };
        };
        // Escape has to give the answer that does nothing: No beside Yes, and Cancel beside Save
        // and Discard. A box with Ok alone reports Ok even when it is dismissed by Escape or by
        // closing the window. NoButton names no default; the Save rows name one, which is what
        // Enter takes.
        const Case cases[] = {
            {"question escape is No", mb::question, SB::Question, SB::Yes | SB::No, SB::NoButton,
             [](QMessageBox *b) { press(b, Qt::Key_Escape); }, SB::No},
            {"question Yes clicked", mb::question, SB::Question, SB::Yes | SB::No, SB::NoButton,
             click(SB::Yes), SB::Yes},
            {"information escape is Ok", mb::information, SB::Information, SB::Ok, SB::NoButton,
             [](QMessageBox *b) { press(b, Qt::Key_Escape); }, SB::Ok},
            {"warning closed by the window button is Ok", mb::warning, SB::Warning, SB::Ok, SB::NoButton,
             [](QMessageBox *b) { b->close(); }, SB::Ok},
            {"critical Ok clicked", mb::critical, SB::Critical, SB::Ok, SB::NoButton, click(SB::Ok), SB::Ok},
            {"unsaved changes: Enter takes Save", mb::question, SB::Question,
             SB::Save | SB::Discard | SB::Cancel, SB::Save, [](QMessageBox *b) { press(b, Qt::Key_Return); },
             SB::Save},
            {"unsaved changes: Escape is Cancel", mb::question, SB::Question,
             SB::Save | SB::Discard | SB::Cancel, SB::Save, [](QMessageBox *b) { press(b, Qt::Key_Escape); },
             SB::Cancel},
            {"unsaved changes: Discard clicked", mb::question, SB::Question,
             SB::Save | SB::Discard | SB::Cancel, SB::Save, click(SB::Discard), SB::Discard},
        };
        for (const Case &c : cases) {
            // A fresh record for each row, so that opened and the button lists carry nothing over
            // from the row before.
            Seen seen;
            answer_when_open(seen, c.act);
            const auto result = c.entry(nullptr, "Kavitar", "Poruka „proba“", c.buttons, c.default_button);
            // Checked first, since the other fields mean nothing if the callback found no box.
            QVERIFY2(seen.opened, c.name);
            QVERIFY2(result == c.expected, c.name);
            QVERIFY2(seen.icon == c.icon, c.name);
            QCOMPARE(seen.title, QStringLiteral("Kavitar"));
            QCOMPARE(seen.text, QStringLiteral("Poruka „proba“"));
        }
    }

    void defaults_of_the_entry_points() {
        struct Case {
            const char *name;
            // Wraps a direct call by name, so the default buttons of the entry point apply; a
            // pointer of type Entry would demand all five arguments.
            std::function<QMessageBox::StandardButton()> call;
            QList<QMessageBox::StandardButton> shown;
        };
        const Case cases[] = {
            {"question", [] { return mb::question(nullptr, "t", "x"); }, {QMessageBox::Yes, QMessageBox::No}},
            {"information", [] { return mb::information(nullptr, "t", "x"); }, {QMessageBox::Ok}},
            {"warning", [] { return mb::warning(nullptr, "t", "x"); }, {QMessageBox::Ok}},
            {"critical", [] { return mb::critical(nullptr, "t", "x"); }, {QMessageBox::Ok}},
        };
        for (const Case &c : cases) {
            Seen seen;
            answer_when_open(seen, [](QMessageBox *b) { press(b, Qt::Key_Escape); });
            c.call();
            // Whether a button has a picture does not matter here, so both lists are joined. Both
            // sides are then sorted because the order of buttons in a box depends on the
            // platform's layout.
            QList<QMessageBox::StandardButton> shown = seen.with_icon + seen.without_icon;
            std::sort(shown.begin(), shown.end());
            QList<QMessageBox::StandardButton> expected = c.shown;
            std::sort(expected.begin(), expected.end());
            QVERIFY2(shown == expected, c.name);
        }
    }

    void pictures_only_on_ok_save_discard_cancel() {
        Seen seen;
        answer_when_open(seen, [](QMessageBox *b) { press(b, Qt::Key_Escape); });
        mb::question(nullptr, "t", "x",
                     QMessageBox::Ok | QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel |
                         QMessageBox::Yes | QMessageBox::No);
        QVERIFY(seen.without_icon.contains(QMessageBox::Yes));
        QVERIFY(seen.without_icon.contains(QMessageBox::No));
        // Pictures show where the program's files are installed; a missing file leaves a plain button.
        for (const auto &row : mb::BUTTON_ICONS) {
            const bool pictured = seen.with_icon.contains(row.button);
            QVERIFY2(pictured == picture_installed(row.file), row.file);
        }
    }

    // Markup in a text is shown as it stands, and a text of any length leaves the box within the screen's
    // available area, its button in reach: a word too wide loses its middle, a text too tall its end.
    void texts_are_plain_and_fit_the_screen() {
        // The 300 letters offer no space to wrap at, which makes the line too wide, and the
        // tag-like folder name would vanish if the label read the text as markup.
        const QString path =
            "/projekti/<img src=/tmp/nema/slike>/" + QString(300, QChar('d')) + "/pumpa.npsh";
        QString list;
        // Builds "[[0], [0], [0]" and so on with 7000 entries, closed by the "]" added below. That
        // is 35,000 characters with a space after each comma, so this part can wrap and becomes
        // too tall instead of too wide.
        for (int i = 0; i < 7000; ++i)
            list += i ? ", [0]" : "[[0]";
        const QString text =
            "Projekat nije moguće otvoriti:\n" + path + "\n\nNeispravna vrijednost: " + list + "]";
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();

        QString shown;
        // Starts at a value other than the expected PlainText, so the first comparison below fails
        // if the callback never reached a box.
        Qt::TextFormat format = Qt::AutoText;
        QRect frame;
        QRect button;
        // A callback of its own, because answer_when_open records neither the label's format nor
        // any geometry. Capturing the locals by reference works because critical() blocks until
        // the box is answered.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            shown = label->text();
            format = label->textFormat();
            // The frame includes the window's title bar and borders, which have to fit the screen
            // too.
            frame = box->frameGeometry();
            QAbstractButton *ok = box->button(QMessageBox::Ok);
            // The button's position is relative to its parent, so it is mapped to global
            // coordinates before being compared with the screen area.
            button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            box->accept();
        });
        mb::critical(nullptr, "Kavitar", text);

        QCOMPARE(format, Qt::PlainText);
        QVERIFY2(area.contains(frame), qPrintable(QString("%1×%2").arg(frame.width()).arg(frame.height())));
        QVERIFY(area.contains(button));
        const QStringList lines = shown.split('\n');
        QCOMPARE(lines[0], "Projekat nije moguće otvoriti:");
        QVERIFY(lines[1].startsWith("/projekti/<img src=/tmp/nema/slike>/ddd"));
        QVERIFY(lines[1].endsWith("ddd/pumpa.npsh"));
        QVERIFY(lines[1].contains(QChar(0x2026)));
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(shown.size() < text.size());

        // What fits stays as it is.
        const QString small = "Projekat nije snimljen:\n/tmp/<b>x</b>.npsh\n\nnije običan fajl";
        // Called directly, without a box: a short text comes back unchanged, with its tags, line
        // breaks and blank line.
        QCOMPARE(mb::fitted_text(small, QApplication::font(), area), small);
    }
};

// Supplies main() with the application object that widgets need and runs the private slots as
// tests. The moc include after it is needed because the Q_OBJECT class is defined in this source
// file.
QTEST_MAIN(TestMessageBox)
#include "test_message_box.moc"
