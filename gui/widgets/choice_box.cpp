#include "gui/widgets/choice_box.h"

#include <QEvent>
#include <QHelpEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>

namespace kavitar::gui {

namespace {

// The room the style gives the current text of a closed box: its field, less the icon where there is one
// and the pixel on either side some styles keep.
int text_room(const QComboBox *box, const QStyleOptionComboBox &option) {
    const QRect field =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    int room = field.width() - 2;
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + 4;
    return room;
}

} // namespace

QString ChoiceBox::shown_text() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (isEditable() || option.currentText.isEmpty())
        return option.currentText;
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, text_room(this, option));
}

bool ChoiceBox::elided() const {
    return !isEditable() && shown_text() != currentText();
}

QString ChoiceBox::tooltip_text() const {
    if (!elided())
        return toolTip();
    return toolTip().isEmpty() ? currentText() : currentText() + QLatin1Char('\n') + toolTip();
}

bool ChoiceBox::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip && elided()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tooltip_text(), this);
        return true;
    }
    return QComboBox::event(event);
}

void ChoiceBox::paintEvent(QPaintEvent *event) {
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    // As Qt's box paints itself, with the elided text in place of the current one.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    option.currentText =
        fontMetrics().elidedText(option.currentText, Qt::ElideRight, text_room(this, option));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace kavitar::gui
