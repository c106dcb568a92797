#pragma once
// A QComboBox that never cuts its chosen text without a sign. Qt's box paints the current text clipped at
// the edge of its field, so a box narrower than its text shows part of it as if it were the whole (a liquid's
// temperature range cut to "0,1–1"). This box shows such a text elided at the right, and its tooltip then
// gives the whole text before the box's own tooltip. The open list shows every item whole, as Qt's does.
#include <QComboBox>

namespace kavitar::gui {

class ChoiceBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    // The text the closed box shows: its current text, elided where the field is too narrow for it.
    QString shown_text() const;
    // True while the box shows its current text elided.
    bool elided() const;
    // What the box's tooltip shows: its tooltip, after the whole current text while that is elided.
    QString tooltip_text() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kavitar::gui
