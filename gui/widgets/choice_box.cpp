#include "gui/widgets/choice_box.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextItem>
#include <QToolTip>
#include <QtMath>

#include <algorithm>

namespace kavitar::gui {

namespace {

// Paints nothing, and notes how much of the text painted through it shows: from where the text begins, or
// the painter's clip where that begins later, to where the clip ends, or the text where that ends first.
class ShownText final : public QPaintEngine {
public:
    ShownText() : QPaintEngine(AllFeatures) {}

    qreal shown = 0;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &at, const QTextItem &text) override {
        qreal left = at.x();
        qreal right = at.x() + text.width();
        if (painter()->hasClipping()) {
            const QRectF clip = painter()->clipBoundingRect();
            left = std::max(left, clip.left());
            right = std::min(right, clip.right());
        }
        shown = std::max(shown, right - left);
    }
    Type type() const override { return User; }
};

// A device of a widget's size and resolution, one device pixel to the pixel, that paints through ShownText.
class TextProbe final : public QPaintDevice {
public:
    explicit TextProbe(const QWidget *widget) : widget_(widget) {}

    mutable ShownText engine;

    QPaintEngine *paintEngine() const override { return &engine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return widget_->width();
        case PdmHeight:
            return widget_->height();
        case PdmWidthMM:
            return widget_->widthMM();
        case PdmHeightMM:
            return widget_->heightMM();
        case PdmNumColors:
            return widget_->colorCount();
        case PdmDepth:
            return widget_->depth();
        case PdmDpiX:
            return widget_->logicalDpiX();
        case PdmDpiY:
            return widget_->logicalDpiY();
        case PdmPhysicalDpiX:
            return widget_->physicalDpiX();
        case PdmPhysicalDpiY:
            return widget_->physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    const QWidget *widget_;
};

// The room the style gives the current text of a closed box: as much as shows of a text longer than the
// box (each letter a pixel wide at least) painted as the box's label. Measured, not worked out, because
// the styles differ. Qt's own paints the text in its field less a pixel on either side, or after the icon
// and 5 px up to the field's end; a style sheet that gives the box a padding paints it across the whole
// field, or after the icon and its spacing (6 px unless the sheet sets one); a sheet that gives the box
// only a border leaves the label to Qt's style, in that style's field, not the one the sheet reports.
int text_room(const QComboBox *box, QStyleOptionComboBox option) {
    option.currentText = QString(box->width() + 1, u'M');
    TextProbe probe(box);
    QPainter painter(&probe);
    painter.setFont(box->font());
    box->style()->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, box);
    painter.end();
    return qFloor(probe.engine.shown);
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
