#pragma once
// The tooltip a widget shows when the mouse rests at a point of it (in the widget's coordinates): the text of
// a tooltip shown for it, or empty when none shows. A tooltip shown before is put away at once first, so that
// it cannot stand in for the one asked for: QToolTip::hideText only starts a timer, and until that runs out
// the old tooltip stays visible with its text.
#include <QApplication>
#include <QHelpEvent>
#include <QPoint>
#include <QString>
#include <QToolTip>
#include <QWidget>

inline QString shown_tooltip(QWidget *widget, const QPoint &at) {
    QToolTip::hideText();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel"))
            top->hide();
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}
