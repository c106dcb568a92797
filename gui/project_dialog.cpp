// The project record first: its JSON header declares a function named like Qt's "emit" keyword macro.
#include "core/project.h"

#include "gui/paths.h"
#include "gui/project_dialog.h"
#include "gui/ui_loader.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using kavitar::core::ProjectMeta;

struct Caption {
    std::string_view key; // of META_FIELDS
    const char *label;    // object name of the caption label
    const char *text;     // caption, context "Labels"
};

// The captions of the project data fields, in META_FIELDS order; the current language replaces whatever
// the form holds.
constexpr Caption CAPTIONS[] = {
    {"name", "label_name", QT_TRANSLATE_NOOP("Labels", "Naziv projekta")},
    {"pump_tag", "label_pump_tag", QT_TRANSLATE_NOOP("Labels", "Oznaka pumpe / pozicija")},
    {"client", "label_client", QT_TRANSLATE_NOOP("Labels", "Investitor")},
    {"engineer", "label_engineer", QT_TRANSLATE_NOOP("Labels", "Obradio")},
    {"date", "label_date", QT_TRANSLATE_NOOP("Labels", "Datum")},
    {"note", "label_note", QT_TRANSLATE_NOOP("Labels", "Napomena")},
};
static_assert(std::size(CAPTIONS) == kavitar::core::META_FIELDS.size());

QString text_of(const std::string &text) {
    return QString::fromStdString(text);
}

std::string trimmed(const QString &text) {
    return text.trimmed().toStdString();
}

} // namespace

ProjectDialog::ProjectDialog(const ProjectMeta &meta, QWidget *parent) : QDialog(parent) {
    using namespace kavitar;
    const gui::Form form = gui::load_ui(QStringLiteral("project_dialog"), this);

    auto *buttons = form.get<QDialogButtonBox>(QStringLiteral("buttonBox"));
    buttons->button(QDialogButtonBox::Ok)->setIcon(QIcon(gui::icon_path(QStringLiteral("icon_ok.png"))));
    buttons->button(QDialogButtonBox::Cancel)
        ->setIcon(QIcon(gui::icon_path(QStringLiteral("icon_cancel.png"))));

    edits_ = {
        {"name", &ProjectMeta::name, form.get<QLineEdit>(QStringLiteral("edit_name"))},
        {"pump_tag", &ProjectMeta::pump_tag, form.get<QLineEdit>(QStringLiteral("edit_pump_tag"))},
        {"client", &ProjectMeta::client, form.get<QLineEdit>(QStringLiteral("edit_client"))},
        {"engineer", &ProjectMeta::engineer, form.get<QLineEdit>(QStringLiteral("edit_engineer"))},
    };
    date_edit_ = form.get<QDateEdit>(QStringLiteral("date_edit"));
    edit_note_ = form.get<QPlainTextEdit>(QStringLiteral("edit_note"));

    for (const std::string_view key : core::META_FIELDS) {
        for (const Caption &caption : CAPTIONS) {
            if (caption.key == key)
                form.get<QLabel>(QString::fromLatin1(caption.label))
                    ->setText(QCoreApplication::translate("Labels", caption.text));
        }
    }

    for (const TextField &field : edits_)
        field.edit->setText(text_of(meta.*field.member));

    // A project from a file may carry any text as its date; the field always holds a real day. A day the
    // field cannot hold would be moved silently to the end of its range, so it counts as no date at all.
    const QDate date = QDate::fromString(text_of(meta.date), Qt::ISODate);
    const bool holdable =
        date.isValid() && date >= date_edit_->minimumDate() && date <= date_edit_->maximumDate();
    date_edit_->setDate(holdable ? date : QDate::currentDate());

    edit_note_->setPlainText(text_of(meta.note));
}

ProjectMeta ProjectDialog::meta() const {
    ProjectMeta meta;
    for (const TextField &field : edits_)
        meta.*field.member = trimmed(field.edit->text());
    meta.date = date_edit_->date().toString(Qt::ISODate).toStdString();
    meta.note = trimmed(edit_note_->toPlainText());
    return meta;
}
