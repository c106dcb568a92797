#include "gui/message_box.h"

#include "gui/paths.h"

#include <QAbstractButton>
#include <QIcon>

namespace kavitar::gui::message_box {

namespace {

QMessageBox::StandardButton show_box(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                     const QString &text, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton default_button) {
    // No escape button is set: Qt's own choice (Cancel, No, or a lone OK) answers Escape and the close
    // button, which is what the callers expect.
    QMessageBox box(icon, title, text, buttons, parent);
    if (default_button != QMessageBox::NoButton)
        box.setDefaultButton(default_button);
    // Read at every call, so pictures installed while the program runs show up; a missing file gives a
    // plain button.
    for (const ButtonIcon &row : BUTTON_ICONS) {
        if (QAbstractButton *button = box.button(row.button))
            button->setIcon(installed_icon(icon_path(QString::fromLatin1(row.file))));
    }
    box.exec();
    return box.standardButton(box.clickedButton());
}

} // namespace

QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton default_button) {
    return show_box(QMessageBox::Question, parent, title, text, buttons, default_button);
}

QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton default_button) {
    return show_box(QMessageBox::Information, parent, title, text, buttons, default_button);
}

QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton default_button) {
    return show_box(QMessageBox::Warning, parent, title, text, buttons, default_button);
}

QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton default_button) {
    return show_box(QMessageBox::Critical, parent, title, text, buttons, default_button);
}

} // namespace kavitar::gui::message_box
