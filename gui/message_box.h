#pragma once
// The program's modal message boxes: Qt's four static message boxes with the same parameters and result,
// but with the program's pictures on the OK, Save, Discard and Cancel buttons, and the text always shown as
// plain text, fitted to the screen. Title and text come translated from the caller.
#include <QFont>
#include <QMessageBox>
#include <QRect>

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

// The text as a box shows it in the available area of a screen: a word too wide for the box (a path, a long
// value) loses its middle to "…", and a text too tall for it ends with "…" where the area ends. Qt's box
// could not be wider or taller than the screen otherwise, its buttons out of reach. The boxes write the
// whole text on standard error when it was shortened.
QString fitted_text(const QString &text, const QFont &font, const QRect &area);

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
