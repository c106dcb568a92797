#pragma once
// The number a field holds, for the tests that compare a field before and after an event.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QWidget>

// The value of a spin box, the index of a combo box; -1 for any other widget.
inline double spin_number(QWidget *w) {
    if (auto *d = qobject_cast<QDoubleSpinBox *>(w))
        return d->value();
    if (auto *i = qobject_cast<QSpinBox *>(w))
        return i->value();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentIndex();
    return -1;
}
