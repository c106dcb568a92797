#include "gui/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>

namespace kavitar::gui {

namespace {

bool is_wheel_field(QObject *obj) {
    return qobject_cast<QAbstractSpinBox *>(obj) != nullptr || qobject_cast<QComboBox *>(obj) != nullptr;
}

} // namespace

WheelGuard::WheelGuard(QObject *parent) : QObject(parent) {}

bool WheelGuard::eventFilter(QObject *obj, QEvent *event) {
    // Every event of the application passes here: the type test must stay first and cheap.
    if (event->type() != QEvent::Wheel)
        return false;

    // The line edit inside a spin box or an editable combo box receives the wheel on the field's behalf.
    QWidget *field = nullptr;
    if (is_wheel_field(obj))
        field = static_cast<QWidget *>(obj);
    else if (obj->parent() != nullptr && is_wheel_field(obj->parent()))
        field = static_cast<QWidget *>(obj->parent());
    else
        return false;

    if (field->hasFocus())
        return false;

    // Without this a wheel over the field would give it focus and the next wheel would change it.
    no_wheel_focus(field);

    QWidget *ancestor = field->parentWidget();
    while (ancestor != nullptr && qobject_cast<QAbstractScrollArea *>(ancestor) == nullptr)
        ancestor = ancestor->parentWidget();
    if (auto *area = qobject_cast<QAbstractScrollArea *>(ancestor))
        QCoreApplication::sendEvent(area->verticalScrollBar(), event);

    // The field keeps its value even when nothing could scroll.
    return true;
}

void strong_focus(QWidget *root) {
    if (is_wheel_field(root))
        root->setFocusPolicy(Qt::StrongFocus);
    for (QWidget *child : root->findChildren<QWidget *>())
        if (is_wheel_field(child))
            child->setFocusPolicy(Qt::StrongFocus);
}

void no_wheel_focus(QWidget *field) {
    // Qt::WheelFocus is Qt::StrongFocus with one more bit: the one taken away here.
    constexpr int wheel_bit = Qt::WheelFocus & ~Qt::StrongFocus;
    field->setFocusPolicy(Qt::FocusPolicy(field->focusPolicy() & ~wheel_bit));
}

WheelGuard *install_wheel_guard(QCoreApplication *app) {
    auto *guard = new WheelGuard(app);
    app->installEventFilter(guard);
    return guard;
}

} // namespace kavitar::gui
