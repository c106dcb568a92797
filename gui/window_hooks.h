#pragma once
// What the main window asks of the person in front of it, and of the desktop: its modal message boxes, its
// file dialogs and the opening of a written report in the desktop's viewer. Each goes through one
// replaceable function of the window's `hooks`, so that the build self-test can record a box as a failure
// instead of waiting for a click, and the tests can answer in a script.
//
// A hook that is empty takes the default, which shows the real box or dialog.
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace kavitar::gui {

// One message box: the icon tells its kind (question, information, warning, critical).
struct MessageRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton default_button = QMessageBox::NoButton;
};

// One file dialog. `start` is the folder to start in, or a folder with the proposed file name.
struct FileRequest {
    enum class Mode { open, save };
    Mode mode = Mode::open;
    QString caption;
    QString start;
    QString filter;
};

// The defaults: the program's message box of the request's kind (gui/message_box.h), Qt's file dialogs
// (a save dialog does not ask before it names an existing file: the window asks, in a plain-text box), and
// QDesktopServices with the file's local URL (whether the desktop could open it is not looked at).
QMessageBox::StandardButton show_message(QWidget *parent, const MessageRequest &request);
QString show_file_dialog(QWidget *parent, const FileRequest &request);
void open_with_desktop(const QString &path);

struct WindowHooks {
    // Shows the box modally; returns the button that closed it (NoButton or the escape button when the
    // box was closed otherwise).
    std::function<QMessageBox::StandardButton(QWidget *parent, const MessageRequest &request)> message =
        show_message;
    // Returns the chosen path as the dialog gives it, or an empty text when the dialog was cancelled.
    std::function<QString(QWidget *parent, const FileRequest &request)> choose_file = show_file_dialog;
    // Opens a file that the window has just written (the PDF report) in the desktop's application.
    std::function<void(const QString &path)> open_externally = open_with_desktop;
};

} // namespace kavitar::gui
