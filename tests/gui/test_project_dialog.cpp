// The project data dialog: what it shows of a record and what it reads back.
#include "core/project.h"
#include "gui/project_dialog.h"
#include "gui/startup.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using kavitar::core::ProjectMeta;

namespace {

// Written as yyyy-MM-dd, the same form as the date member of a record, so the two can be compared
// as plain text.
QString today() {
    return QDate::currentDate().toString(Qt::ISODate);
}

// Decodes the record's bytes as UTF-8, so letters such as đ and „ compare correctly with what the
// widgets hold, and a failed QCOMPARE prints both sides legibly.
QString q(const std::string &text) {
    return QString::fromStdString(text);
}

} // namespace

// Each test builds its own dialog from a record, drives the child widgets through their object
// names and reads the outcome from meta() or result(). The names are part of the contract:
// findChild gives null for a renamed widget, and most tests use the pointer at once.
class TestProjectDialog : public QObject {
    Q_OBJECT
private slots:
    void full_record_round_trip() {
        // The values go to the members by position, so a member added or moved in ProjectMeta
        // shifts them. The last one, extra, stays empty, because the dialog does not return it and
        // the comparison of whole records below would fail.
        ProjectMeta meta{
            "Crpna stanica „Zeta“",       "P-101 A", "Vodovod d.o.o.", "Ana Đurović", "2024-02-29",
            "Prvi red\nDrugi red — kraj", {}};
        ProjectDialog dialog(meta);
        QCOMPARE(dialog.findChild<QLineEdit *>("edit_name")->text(), q(meta.name));
        QCOMPARE(dialog.findChild<QLineEdit *>("edit_engineer")->text(), q(meta.engineer));
        QCOMPARE(dialog.findChild<QDateEdit *>("date_edit")->date(), QDate(2024, 2, 29));
        QCOMPARE(dialog.findChild<QPlainTextEdit *>("edit_note")->toPlainText(), q(meta.note));
        QCOMPARE(dialog.meta(), meta);
    }

    void every_iso_day_comes_back_unchanged() {
        // Qt's date fields start at 14 September 1752 by default. The first two days lie before
        // that and come back only if the dialog accepts earlier dates; the last is the upper end
        // of Qt's default range.
        const char *const dates[] = {"1700-01-01", "1752-09-13", "2024-02-29", "9999-12-31"};
        for (const char *text : dates) {
            ProjectMeta meta;
            meta.date = text;
            ProjectDialog dialog(meta);
            QVERIFY2(dialog.meta().date == text, text);
        }
    }

    void date_that_is_no_iso_day_becomes_today() {
        // Besides empty, day-first and wordy texts there are days that do not exist: 29 February
        // of a common year and month 13. The year 50 is well formed but still gives today, while
        // 1700 is kept in the test above.
        const char *const dates[] = {"", "29.02.2024", "2023-02-29", "2024-13-01", "danas", "0050-06-01"};
        for (const char *text : dates) {
            ProjectMeta meta;
            meta.date = text;
            ProjectDialog dialog(meta);
            QVERIFY2(q(dialog.meta().date) == today(), text);
        }
    }

    void empty_record_gives_empty_texts_and_today() {
        ProjectDialog dialog(ProjectMeta{});
        const ProjectMeta read = dialog.meta();
        QVERIFY(read.name.empty() && read.pump_tag.empty() && read.client.empty() && read.engineer.empty());
        QVERIFY(read.note.empty());
        QCOMPARE(q(read.date), today());
    }

    void texts_come_back_trimmed_at_both_ends_only() {
        ProjectDialog dialog(ProjectMeta{});
        dialog.findChild<QLineEdit *>("edit_name")->setText("  Pumpa   1 \t");
        dialog.findChild<QLineEdit *>("edit_client")->setText("\u00a0Investitor\u2003");
        // A no-break space in front and an em space behind: trimming has to know Unicode white
        // space, not only the ASCII kind.
        dialog.findChild<QPlainTextEdit *>("edit_note")->setPlainText("\n\n  red 1\n\nred 2  \n");
        const ProjectMeta read = dialog.meta();
        QCOMPARE(q(read.name), QStringLiteral("Pumpa   1"));
        QCOMPARE(q(read.client), QStringLiteral("Investitor"));
        QCOMPARE(q(read.note), QStringLiteral("red 1\n\nred 2"));
    }

    // The result holds only what the dialog edits. A caller that puts it in place of a whole
    // record must carry extra over itself, or those members are lost.
    void other_members_are_not_returned() {
        ProjectMeta meta;
        meta.name = "X";
        meta.extra.set("revision", kavitar::core::json::Value(std::string("B")));
        ProjectDialog dialog(meta);
        QVERIFY(dialog.meta().extra.empty());
    }

    // A note that would make the project's file larger than the program opens keeps the dialog open and
    // says so in it; a shorter one is taken.
    void note_that_makes_the_file_too_large() {
        ProjectDialog dialog(ProjectMeta{});
        const std::size_t rest = kavitar::core::MAX_PROJECT_BYTES - 10; // the file without its note
        // The dialog learns the file size through this function. It counts bytes, not characters;
        // the notes below are plain ASCII, where the two are equal.
        dialog.set_file_size([rest](const ProjectMeta &m) { return rest + m.note.size(); });
        dialog.show();
        auto *note = dialog.findChild<QPlainTextEdit *>("edit_note");
        auto *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        auto *message = dialog.findChild<QLabel *>("label_too_large");
        QVERIFY(message != nullptr && !message->isVisible());

        // Eleven bytes: MAX - 10 + 11 is one byte over the limit, the size the message must name.
        note->setPlainText("jedanaest z");
        ok->click();
        QVERIFY(dialog.isVisible());
        // Rejected is also the result of a dialog that has not finished, so this shows only that
        // OK was not accepted; the visibility check above shows that it is still open.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(message->isVisible());
        QVERIFY2(message->text().startsWith("Fajl projekta je prevelik (" +
                                            QString::number(kavitar::core::MAX_PROJECT_BYTES + 1) + " bajta"),
                 qPrintable(message->text()));

        // Ten bytes bring the size to exactly MAX_PROJECT_BYTES, which is still accepted: the
        // limit is inclusive.
        note->setPlainText("deset znak");
        ok->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // A note with a word longer than the editor breaks quickly is shown unbroken, with a horizontal scroll
    // bar; other notes wrap. The mode follows the note as it changes.
    void long_word_is_shown_unbroken_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("wraps");
        const qsizetype longest = ProjectDialog::LONGEST_WRAPPED_WORD;
        // Thousands of characters but only short words: the length of a word decides, not that of
        // the note.
        QTest::newRow("words") << QString("Usisni cjevovod DN 150, dužina 12,5 m. ").repeated(200) << true;
        QTest::newRow("the longest word that wraps") << "a " + QString(longest, 'x') + " b" << true;
        QTest::newRow("one character longer") << "a " + QString(longest + 1, 'x') + " b" << false;
        QTest::newRow("after a line break") << "red 1\n" + QString(longest + 1, 'x') << false;
        // Twice the limit in all, but the line break ends the first word, so neither run exceeds
        // it.
        QTest::newRow("cut by a line break") << QString(longest, 'x') + "\n" + QString(longest, 'x') << true;
    }
    void long_word_is_shown_unbroken() {
        QFETCH(QString, note);
        QFETCH(bool, wraps);
        const auto mode = [](bool wrapping) {
            return wrapping ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
        };
        ProjectDialog dialog(ProjectMeta{});
        auto *edit = dialog.findChild<QPlainTextEdit *>("edit_note");
        dialog.show();
        // An empty note wraps, so the rows that expect no wrapping prove a real change of mode.
        QCOMPARE(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        edit->setPlainText(note);
        QCOMPARE(edit->lineWrapMode(), mode(wraps));

        // Shown so from the start, and back to wrapping once the long word is gone.
        ProjectMeta meta;
        meta.note = note.toStdString();
        ProjectDialog shown(meta);
        auto *shown_edit = shown.findChild<QPlainTextEdit *>("edit_note");
        QCOMPARE(shown_edit->lineWrapMode(), mode(wraps));
        QTextCursor cursor(shown_edit->document());
        cursor.movePosition(QTextCursor::End);
        // Inserted through the document, not through the editor's own setters, so the mode must
        // follow the content however it changes. The leading space keeps the z's from joining the
        // note's last word.
        cursor.insertText(" " + QString(ProjectDialog::LONGEST_WRAPPED_WORD + 1, 'z'));
        QCOMPARE(shown_edit->lineWrapMode(), QPlainTextEdit::NoWrap);
        cursor.select(QTextCursor::WordUnderCursor);
        cursor.removeSelectedText();
        // Only the z's were removed. A note with a long word of its own therefore stays unbroken,
        // and the others wrap again.
        QCOMPARE(shown_edit->lineWrapMode(), mode(wraps));
    }

    // The longest note a project file holds, one word, is shown whole on one line and read back unchanged.
    void note_at_the_limit_that_is_one_word() {
        ProjectMeta meta = kavitar::core::new_project().meta;
        const std::size_t rest = kavitar::core::project_file_text(kavitar::core::new_project()).size();
        // Each x adds one byte to the file, so the note fills exactly what the new project's text
        // leaves below the limit.
        meta.note.assign(kavitar::core::MAX_PROJECT_BYTES - rest, 'x');
        ProjectDialog dialog(meta);
        dialog.set_file_size([](const ProjectMeta &m) {
            kavitar::core::ProjectDocument project = kavitar::core::new_project();
            project.meta = m;
            return kavitar::core::project_file_text(project).size();
        });
        dialog.show();
        auto *edit = dialog.findChild<QPlainTextEdit *>("edit_note");
        // The scroll range depends on the laid-out size of the editor, so it is read only once the
        // window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(edit->horizontalScrollBar()->maximum() > 0);
        // One block means that the word was not split into lines to make it fit.
        QCOMPARE(edit->document()->blockCount(), 1);
        QCOMPARE(dialog.meta().note, meta.note);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void captions_and_buttons() {
        ProjectDialog dialog(ProjectMeta{});
        struct Case {
            const char *label;
            QString caption;
        };
        const Case cases[] = {
            {"label_name", "Naziv projekta"}, {"label_pump_tag", "Oznaka pumpe / pozicija"},
            {"label_client", "Investitor"},   {"label_engineer", "Obradio"},
            {"label_date", "Datum"},          {"label_note", "Napomena"},
        };
        for (const Case &c : cases)
            QCOMPARE(dialog.findChild<QLabel *>(c.label)->text(), c.caption);

        auto *buttons = dialog.findChild<QDialogButtonBox *>("buttonBox");
        buttons->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The accepted dialog object still exists, so Cancel can be clicked on it as well and
        // replaces the result.
        buttons->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Under the program's style sheet the date field's calendar shows its heading row and all six weeks.
    void calendar_shows_the_whole_month() {
        QVERIFY(kavitar::gui::startup::load_stylesheet(*qApp));
        // A failed check returns from the test at once; the guard clears the application-wide
        // style sheet then too, so later tests do not run under it.
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        ProjectDialog dialog(ProjectMeta{});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCalendarWidget *calendar = dialog.findChild<QDateEdit *>("date_edit")->calendarWidget();
        QVERIFY(calendar && calendar->parentWidget());
        calendar->parentWidget()->show(); // the popup, as the field's button opens it
        // Lets the popup finish its layout before the rows are measured.
        QCoreApplication::processEvents();
        auto *days = calendar->findChild<QTableView *>();
        QCOMPARE(days->model()->rowCount(), 7);
        // A row's top plus its height must not pass the bottom of the viewport, otherwise the last
        // weeks would be cut off.
        for (int row = 0; row < 7; ++row)
            QVERIFY2(days->rowViewportPosition(row) + days->rowHeight(row) <= days->viewport()->height(),
                     qPrintable(QStringLiteral("row %1 ends at %2, the calendar shows %3")
                                    .arg(row)
                                    .arg(days->rowViewportPosition(row) + days->rowHeight(row))
                                    .arg(days->viewport()->height())));
        calendar->parentWidget()->hide();
    }
};

QTEST_MAIN(TestProjectDialog)
#include "test_project_dialog.moc"
