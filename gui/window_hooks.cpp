/*
 * Plain functions that put a request on screen or pass a path to the desktop; they serve as the
 * initial values of the `WindowHooks` members, share no state and block, in the two dialog cases,
 * until the user answers.
 */
#include "gui/window_hooks.h"

#include "gui/message_box.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace kavitar::gui {

QMessageBox::StandardButton show_message(QWidget *parent, const MessageRequest &request) {
    switch (request.icon) {
    case QMessageBox::Question:
        return message_box::question(parent, request.title, request.text, request.buttons,
                                     request.default_button);
    case QMessageBox::Warning:
        return message_box::warning(parent, request.title, request.text, request.buttons,
                                    request.default_button);
    case QMessageBox::Critical:
        return message_box::critical(parent, request.title, request.text, request.buttons,
                                     request.default_button);
    // These two kinds leave the switch for the information box below, so a request whose icon was
    // never set (`NoIcon`) still shows a box and returns an answer.
    case QMessageBox::Information:
    case QMessageBox::NoIcon:
        break;
    }
    return message_box::information(parent, request.title, request.text, request.buttons,
                                    request.default_button);
}

QString show_file_dialog(QWidget *parent, const FileRequest &request) {
    // The null argument is Qt's slot for the filter picked, so the caller gets the path alone.
    if (request.mode == FileRequest::Mode::save)
        return QFileDialog::getSaveFileName(parent, request.caption, request.start, request.filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    return QFileDialog::getOpenFileName(parent, request.caption, request.start, request.filter);
}

void open_with_desktop(const QString &path) {
    // `fromLocalFile` keeps a `#` or `%` in a file name as part of the path; parsed as URL text,
    // "a#1.pdf" would lose "#1.pdf" to the fragment.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace kavitar::gui
