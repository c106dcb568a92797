#pragma once
// The application-wide guard that keeps the mouse wheel from changing a spin box or combo box the user has
// not clicked into: over such a field the wheel scrolls the nearest enclosing scroll area instead.
#include <QObject>

class QCoreApplication;
class QWidget;

namespace kavitar::gui {

class WheelGuard : public QObject {
    Q_OBJECT
public:
    explicit WheelGuard(QObject *parent = nullptr);

    bool eventFilter(QObject *obj, QEvent *event) override;
};

// Gives every spin box and combo box of `root` (and `root` itself, when it is one) Qt::StrongFocus. A field
// with Qt::WheelFocus takes the focus from the wheel before the guard sees the event, and the wheel would
// then change it.
void strong_focus(QWidget *root);

// Takes from the field's focus policy only what the wheel adds to it: a field that Tab skips (Qt::ClickFocus)
// stays so, and Qt::WheelFocus becomes Qt::StrongFocus.
void no_wheel_focus(QWidget *field);

// Creates the guard as a child of the application object and installs it there, so it covers every field
// of every window, cell widgets of tables included. The application keeps it alive.
WheelGuard *install_wheel_guard(QCoreApplication *app);

} // namespace kavitar::gui
