#pragma once
// The program's modal message boxes: Qt's four static message boxes with the same parameters and result,
// but with the program's pictures on the OK, Save, Discard and Cancel buttons. Title and text come
// translated from the caller.
#include <QMessageBox>

namespace kavitar::gui::message_box {

QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Yes |
                                                                            QMessageBox::No,
                                     QMessageBox::StandardButton default_button = QMessageBox::NoButton);
QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton default_button = QMessageBox::NoButton);
QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    QMessageBox::StandardButton default_button = QMessageBox::NoButton);
QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                     QMessageBox::StandardButton default_button = QMessageBox::NoButton);

struct ButtonIcon {
    QMessageBox::StandardButton button;
    const char *file; // in the icon folder
};

// The buttons that carry a picture of the program; every other button keeps Qt's look.
inline constexpr ButtonIcon BUTTON_ICONS[] = {
    {QMessageBox::Ok, "icon_ok.png"},
    {QMessageBox::Save, "icon_save_circle.png"},
    {QMessageBox::Discard, "icon_discard.png"},
    {QMessageBox::Cancel, "icon_cancel.png"},
};

} // namespace kavitar::gui::message_box
