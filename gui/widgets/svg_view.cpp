#include "gui/widgets/svg_view.h"

#include "gui/paths.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace kavitar::gui {

SvgView::SvgView(QWidget *parent) : QWidget(parent), renderer_(new QSvgRenderer(this)) {}

bool SvgView::set_svg(const QString &path) {
    // A failed load leaves the renderer without a document, so the old picture does not linger. Only a
    // regular file of a picture's size is read: a pipe in its place must not hold the window.
    const bool loaded =
        renderer_->load(try_read_installed(path, core::MAX_PICTURE_BYTES).value_or(QByteArray()));
    update();
    return loaded;
}

QSize SvgView::sizeHint() const {
    return {640, 400};
}

QRectF SvgView::target_rect(const QSize &widget_size, const QRectF &view_box) {
    const double width = widget_size.width();
    const double height = widget_size.height();
    const double scale = std::min(width / view_box.width(), height / view_box.height());
    const double w = view_box.width() * scale;
    const double h = view_box.height() * scale;
    return {(width - w) / 2.0, (height - h) / 2.0, w, h};
}

void SvgView::paintEvent(QPaintEvent *) {
    if (!renderer_->isValid())
        return;
    const QRectF view_box = renderer_->viewBoxF();
    if (view_box.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer_->render(&painter, target_rect(size(), view_box));
}

} // namespace kavitar::gui
