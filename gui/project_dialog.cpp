#include "gui/project_dialog.h"
#include "core/errors.h"
#include "core/project.h"
#include "gui/labels.h"
#include "gui/paths.h"
#include "gui/text.h"
#include "gui/ui_loader.h"
#include "gui/wheel_guard.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

using kavitar::core::ProjectMeta;
using kavitar::gui::qs;

// Object names of the caption labels of the project data fields, in META_FIELDS order; their texts come
// from the label table of the project data in the current language, whatever the form holds.
constexpr std::string_view CAPTION_LABELS[] = {"label_name",     "label_pump_tag", "label_client",
                                               "label_engineer", "label_date",     "label_note"};
static_assert(std::size(CAPTION_LABELS) == kavitar::core::META_FIELDS.size());

std::string trimmed(const QString &text) {
    return text.trimmed().toStdString();
}

// The calendar of a date field shows its heading row and all six weeks of a month. Its popup takes the
// calendar's own size, which leaves out what the style sheet adds to the rows: when shown, it grows by what
// its table of days lacks.
class WholeMonth : public QObject {
public:
    WholeMonth(QWidget *popup, QTableView *days) : QObject(popup), days_(days) {
        popup->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show) {
            int need = 2 * days_->frameWidth();
            // A row is at least as tall as the style sheet lets a header section be.
            const int least = days_->verticalHeader()->minimumSectionSize();
            for (int row = 0; row < days_->model()->rowCount(); ++row)
                need += std::max(static_cast<QAbstractItemView *>(days_)->sizeHintForRow(row), least);
            auto *popup = static_cast<QWidget *>(watched);
            if (const int missing = need - days_->height(); missing > 0)
                popup->resize(popup->width(), popup->height() + missing);
        }
        return false;
    }

private:
    QTableView *days_;
};

bool has_long_word(const QString &text) {
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > ProjectDialog::LONGEST_WRAPPED_WORD)
            return true;
    }
    return false;
}

// Wrapping is one mode for the whole editor: decided for the text it is given, and again at every change.
void wrap_unless_long_word(QPlainTextEdit *edit, const QString &text) {
    edit->setLineWrapMode(has_long_word(text) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

void show_whole_month(QDateEdit *field) {
    QCalendarWidget *calendar = field->calendarWidget();
    QTableView *days = calendar ? calendar->findChild<QTableView *>() : nullptr;
    if (days && calendar->parentWidget())
        new WholeMonth(calendar->parentWidget(), days);
}

} // namespace

ProjectDialog::ProjectDialog(const ProjectMeta &meta, QWidget *parent) : QDialog(parent) {
    using namespace kavitar;
    const gui::Form form = gui::load_ui(QStringLiteral("project_dialog"), this);
    gui::strong_focus(this); // the wheel changes the date only once the user is in the field

    auto *buttons = form.get<QDialogButtonBox>(QStringLiteral("buttonBox"));
    buttons->button(QDialogButtonBox::Ok)
        ->setIcon(gui::installed_icon(gui::icon_path(QStringLiteral("icon_ok.png"))));
    buttons->button(QDialogButtonBox::Cancel)
        ->setIcon(gui::installed_icon(gui::icon_path(QStringLiteral("icon_cancel.png"))));

    edits_ = {
        {"name", &ProjectMeta::name, form.get<QLineEdit>(QStringLiteral("edit_name"))},
        {"pump_tag", &ProjectMeta::pump_tag, form.get<QLineEdit>(QStringLiteral("edit_pump_tag"))},
        {"client", &ProjectMeta::client, form.get<QLineEdit>(QStringLiteral("edit_client"))},
        {"engineer", &ProjectMeta::engineer, form.get<QLineEdit>(QStringLiteral("edit_engineer"))},
    };
    date_edit_ = form.get<QDateEdit>(QStringLiteral("date_edit"));
    edit_note_ = form.get<QPlainTextEdit>(QStringLiteral("edit_note"));
    show_whole_month(date_edit_);

    const gui::labels::LabelTable captions = gui::labels::meta_labels();
    for (std::size_t i = 0; i < core::META_FIELDS.size(); ++i)
        form.get<QLabel>(QString::fromLatin1(CAPTION_LABELS[i].data(), qsizetype(CAPTION_LABELS[i].size())))
            ->setText(captions.at(core::META_FIELDS[i]));

    for (const TextField &field : edits_)
        field.edit->setText(qs(meta.*field.member));

    // A project from a file may carry any text as its date; the field always holds a real day. A day the
    // field cannot hold would be moved silently to the end of its range, so it counts as no date at all.
    const QDate date = QDate::fromString(qs(meta.date), Qt::ISODate);
    const bool holdable =
        date.isValid() && date >= date_edit_->minimumDate() && date <= date_edit_->maximumDate();
    date_edit_->setDate(holdable ? date : QDate::currentDate());

    const QString note = qs(meta.note);
    wrap_unless_long_word(edit_note_, note); // before the text goes in: a change of mode lays it out anew
    edit_note_->setPlainText(note);
    connect(edit_note_, &QPlainTextEdit::textChanged, this,
            [this] { wrap_unless_long_word(edit_note_, edit_note_->toPlainText()); });

    // Shown only while a record is refused, right above the buttons.
    label_too_large_ = new QLabel(this);
    label_too_large_->setObjectName(QStringLiteral("label_too_large"));
    label_too_large_->setWordWrap(true);
    label_too_large_->hide();
    auto *layout = form.get<QVBoxLayout>(QStringLiteral("layout_main"));
    layout->insertWidget(layout->indexOf(buttons), label_too_large_);
}

void ProjectDialog::set_file_size(std::function<std::size_t(const ProjectMeta &)> file_size) {
    file_size_ = std::move(file_size);
}

void ProjectDialog::accept() {
    if (file_size_) {
        try {
            kavitar::core::check_project_size(file_size_(meta()));
        } catch (const kavitar::core::InputError &e) {
            label_too_large_->setText(kavitar::gui::labels::error_text(e));
            label_too_large_->show();
            return;
        }
    }
    QDialog::accept();
}

ProjectMeta ProjectDialog::meta() const {
    ProjectMeta meta;
    for (const TextField &field : edits_)
        meta.*field.member = trimmed(field.edit->text());
    meta.date = date_edit_->date().toString(Qt::ISODate).toStdString();
    meta.note = trimmed(edit_note_->toPlainText());
    return meta;
}
