#pragma once
// Paints one SVG picture (a suction case) scaled to the widget, centred, with its proportions kept. The
// vector document is rendered afresh on every paint, so the picture stays sharp at any size.
#include <QRectF>
#include <QSize>
#include <QWidget>

class QSvgRenderer;

namespace kavitar::gui {

class SvgView : public QWidget {
    Q_OBJECT
public:
    explicit SvgView(QWidget *parent = nullptr);

    // Loads the picture and repaints; false (and an empty widget) when the file is missing or not SVG.
    bool set_svg(const QString &path);

    QSize sizeHint() const override;

    // Where a picture with this view box lands in a widget of this size: the largest rectangle of the view
    // box's proportions that fits, centred, unrounded.
    static QRectF target_rect(const QSize &widget_size, const QRectF &view_box);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSvgRenderer *renderer_;
};

} // namespace kavitar::gui
