// The project data dialog: what it shows of a record and what it reads back.
// The project record first: its JSON header declares a function named like Qt's "emit" keyword macro.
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
#include <QTableView>
#include <QtTest>

using kavitar::core::ProjectMeta;

namespace {

QString today() {
    return QDate::currentDate().toString(Qt::ISODate);
}

QString q(const std::string &text) {
    return QString::fromStdString(text);
}

} // namespace

class TestProjectDialog : public QObject {
    Q_OBJECT
private slots:
    void full_record_round_trip() {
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
        const char *const dates[] = {"1700-01-01", "1752-09-13", "2024-02-29", "9999-12-31"};
        for (const char *text : dates) {
            ProjectMeta meta;
            meta.date = text;
            ProjectDialog dialog(meta);
            QVERIFY2(dialog.meta().date == text, text);
        }
    }

    void date_that_is_no_iso_day_becomes_today() {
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
        dialog.findChild<QPlainTextEdit *>("edit_note")->setPlainText("\n\n  red 1\n\nred 2  \n");
        const ProjectMeta read = dialog.meta();
        QCOMPARE(q(read.name), QStringLiteral("Pumpa   1"));
        QCOMPARE(q(read.client), QStringLiteral("Investitor"));
        QCOMPARE(q(read.note), QStringLiteral("red 1\n\nred 2"));
    }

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
        dialog.set_file_size([rest](const ProjectMeta &m) { return rest + m.note.size(); });
        dialog.show();
        auto *note = dialog.findChild<QPlainTextEdit *>("edit_note");
        auto *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        auto *message = dialog.findChild<QLabel *>("label_too_large");
        QVERIFY(message != nullptr && !message->isVisible());

        note->setPlainText("jedanaest z");
        ok->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(message->isVisible());
        QVERIFY2(message->text().startsWith("Fajl projekta je prevelik (" +
                                            QString::number(kavitar::core::MAX_PROJECT_BYTES + 1) + " bajta"),
                 qPrintable(message->text()));

        note->setPlainText("deset znak");
        ok->click();
        QVERIFY(!dialog.isVisible());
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
        buttons->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Under the program's style sheet the date field's calendar shows its heading row and all six weeks.
    void calendar_shows_the_whole_month() {
        QVERIFY(kavitar::gui::startup::load_stylesheet(*qApp));
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        ProjectDialog dialog(ProjectMeta{});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCalendarWidget *calendar = dialog.findChild<QDateEdit *>("date_edit")->calendarWidget();
        QVERIFY(calendar && calendar->parentWidget());
        calendar->parentWidget()->show(); // the popup, as the field's button opens it
        QCoreApplication::processEvents();
        auto *days = calendar->findChild<QTableView *>();
        QCOMPARE(days->model()->rowCount(), 7);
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
