#include "gui/widgets/text_label.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextFrame>
#include <QToolTip>
#include <QtMath>

#include <algorithm>

namespace kavitar::gui {

TextLabel::TextLabel(QWidget *parent) : QLabel(parent) {
    heights_.fill({-1, 0});
}

TextLabel::~TextLabel() = default;

TextLabel::Key TextLabel::key() const {
    return {text(),
            font(),
            contentsMargins(),
            minimumSize(),
            frameWidth(),
            margin(),
            indent(),
            int(alignment()),
            int(textFormat()),
            int(textInteractionFlags()),
            wordWrap(),
            buddy() != nullptr};
}

bool TextLabel::refresh() const {
    Key now = key();
    if (valid_ && now == key_)
        return own_;
    key_ = std::move(now);
    valid_ = true;
    heights_.fill({-1, 0});
    hints_.reset();
    word_width_.reset();
    document_.reset();
    document_width_ = -2.0;
    // Qt's label lays its text out in a document when the text is rich or can be selected. Markdown, a
    // buddy's underlined shortcut letter, pictures from a resource provider and an empty label (which may
    // show nothing at all) stay Qt's.
    format_ = textFormat();
    if (format_ == Qt::AutoText)
        format_ = Qt::mightBeRichText(key_.text) ? Qt::RichText : Qt::PlainText;
    const bool selectable =
        textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    own_ = !key_.text.isEmpty() && !key_.buddy && pixmap().isNull() && picture().isNull() &&
           movie() == nullptr && !resourceProvider() &&
           (format_ == Qt::RichText || (format_ == Qt::PlainText && selectable));
    return own_;
}

QTextDocument &TextLabel::document() const {
    if (document_)
        return *document_;
    // Set up as Qt's label sets up its own; nothing is laid out until the first width is set and the size
    // asked.
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(font());
    if (format_ == Qt::RichText)
        doc->setHtml(key_.text);
    else
        doc->setPlainText(key_.text);
    QTextOption option = doc->defaultTextOption();
    int align = int(alignment()) | Qt::TextExpandTabs;
    if (wordWrap())
        align |= Qt::TextWordWrap;
    option.setAlignment(Qt::Alignment(align));
    option.setWrapMode(!wordWrap() ? QTextOption::ManualWrap
                       : anywhere_ ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                   : QTextOption::WordWrap);
    doc->setDefaultTextOption(option);
    QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    frame.setMargin(0);
    doc->rootFrame()->setFrameFormat(frame);
    document_ = std::move(doc);
    document_width_ = -2.0;
    return *document_;
}

void TextLabel::set_document_width(qreal width) const {
    if (width == document_width_)
        return;
    document().setTextWidth(width);
    document_width_ = width;
}

QSize TextLabel::extra() const {
    const QMargins m = contentsMargins();
    int hextra = 2 * margin();
    int vextra = hextra;
    // The document's text direction is left automatic, which mirrors nothing.
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LayoutDirectionAuto, alignment());
    int indent_px = indent();
    if (indent_px < 0 && frameWidth()) // no indent, but a frame
        indent_px = fontMetrics().horizontalAdvance(u'x') - margin() * 2;
    if (indent_px > 0) {
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            hextra += indent_px;
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            vextra += indent_px;
    }
    return {hextra + m.left() + m.right(), vextra + m.top() + m.bottom()};
}

QSize TextLabel::size_for_width(int width) const {
    if (minimumWidth() > 0)
        width = std::max(width, minimumWidth());
    const QSize around = extra();
    QTextDocument &doc = document();
    if (wordWrap()) {
        if (width >= 0) {
            set_document_width(std::max(width - around.width(), 0));
        } else {
            doc.adjustSize();
            document_width_ = doc.textWidth();
        }
    } else {
        set_document_width(-1.0);
    }
    const QSizeF text = doc.size();
    return (QSize(qCeil(text.width()), qCeil(text.height())) + around).expandedTo(minimumSize());
}

QRect TextLabel::document_rect() const {
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LayoutDirectionAuto, alignment());
    int indent_px = indent();
    if (indent_px < 0 && frameWidth()) // no indent, but a frame (Qt's label sets in by half an x here)
        indent_px = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
    if (indent_px > 0) {
        if (align & Qt::AlignLeft)
            r.setLeft(r.left() + indent_px);
        if (align & Qt::AlignRight)
            r.setRight(r.right() - indent_px);
        if (align & Qt::AlignTop)
            r.setTop(r.top() + indent_px);
        if (align & Qt::AlignBottom)
            r.setBottom(r.bottom() - indent_px);
    }
    return r;
}

int TextLabel::usual_width() const {
    // The usual text is measured as the label measures its own, so that a value of the usual length is never
    // elided by the rounding of two different measures. Once per font: the label's texts change at every
    // calculation, the usual one does not.
    if (!usual_width_ || usual_width_->first != font()) {
        std::unique_ptr<QTextDocument> usual(document().clone());
        usual->setPlainText(*elide_usual_);
        usual->setTextWidth(-1.0);
        usual_width_.emplace(font(), qCeil(usual->size().width()));
    }
    return usual_width_->second;
}

QSize TextLabel::minimumSizeHint() const {
    ensurePolished();
    if (!refresh())
        return QLabel::minimumSizeHint();
    if (!hints_) {
        QSize hint = size_for_width(-1);
        text_width_ = hint.width();
        QSize minimum = hint; // without wrapping the width asked changes nothing
        if (wordWrap()) {
            minimum = QSize(size_for_width(0).width(), size_for_width(QWIDGETSIZE_MAX).height());
            minimum.setHeight(std::min(minimum.height(), hint.height()));
            // A word longer than the label breaks, so the longest word does not set the least width.
            if (anywhere_)
                minimum.setWidth(
                    std::min(minimum.width(), 16 * fontMetrics().averageCharWidth() + extra().width()));
        }
        if (elide_usual_ && !wordWrap()) {
            // A longer value asks for no more than the usual room, and is elided where it gets less: so
            // one long result never widens its column, nor the result side.
            const int usual = usual_width() + extra().width();
            minimum.setWidth(std::min(hint.width(), usual));
            hint.setWidth(minimum.width());
        }
        hints_.emplace(hint, minimum);
    }
    return hints_->second;
}

QSize TextLabel::sizeHint() const {
    ensurePolished();
    if (!refresh())
        return QLabel::sizeHint();
    if (!hints_)
        minimumSizeHint();
    return hints_->first;
}

int TextLabel::heightForWidth(int width) const {
    const bool own = refresh();
    if (width < 0)
        return own ? size_for_width(width).height() : QLabel::heightForWidth(width);
    for (const auto &[w, h] : heights_)
        if (w == width)
            return h;
    const int height = own ? size_for_width(width).height() : QLabel::heightForWidth(width);
    heights_[next_] = {width, height};
    next_ = (next_ + 1) % heights_.size();
    return height;
}

void TextLabel::paintEvent(QPaintEvent *event) {
    const bool own = refresh();
    if (own && elided()) {
        QPainter painter(this);
        drawFrame(&painter);
        paint_elided(painter);
        return;
    }
    if (!own || ((hasFocus() || hasSelectedText() || !isEnabled() || underMouse()) && !breaks_words())) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect cr = document_rect();
    set_document_width(cr.width());
    QTextDocument &doc = document();
    // The document stands at the top of its rectangle; vertical alignment moves it down.
    const qreal text_height = doc.documentLayout()->documentSize().height();
    qreal down = 0;
    if (alignment() & Qt::AlignVCenter)
        down = std::max((cr.height() - text_height) / 2, qreal(0));
    else if (alignment() & Qt::AlignBottom)
        down = std::max(cr.height() - text_height, qreal(0));
    const QRect lr = QRectF(cr.x(), down + cr.y(), cr.width(), cr.height()).toAlignedRect();

    QStyleOption option;
    option.initFrom(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = option.palette;
    if (foregroundRole() != QPalette::Text)
        context.palette.setColor(QPalette::Text, context.palette.color(foregroundRole()));
    painter.translate(lr.topLeft());
    painter.setClipRect(lr.translated(-lr.x(), -lr.y()));
    doc.documentLayout()->draw(&painter, context);
}

void TextLabel::set_elide(const QString &usual) {
    elide_usual_ = usual;
    usual_width_.reset();
    valid_ = false;
    updateGeometry();
}

void TextLabel::set_wrap_anywhere() {
    anywhere_ = true;
    valid_ = false;
    updateGeometry();
}

bool TextLabel::elided() const {
    if (!elide_usual_ || wordWrap() || !refresh() || format_ != Qt::PlainText)
        return false;
    (void)sizeHint();
    return width() < text_width_;
}

QString TextLabel::tooltip_text() const {
    if (!elided())
        return toolTip();
    return toolTip().isEmpty() ? text() : text() + QLatin1Char('\n') + toolTip();
}

bool TextLabel::breaks_words() const {
    if (!anywhere_ || !wordWrap())
        return false;
    if (!word_width_) {
        // Qt's label wraps at word boundaries only: its narrowest layout is as wide as the longest word.
        std::unique_ptr<QTextDocument> words(document().clone());
        QTextOption option = words->defaultTextOption();
        option.setWrapMode(QTextOption::WordWrap);
        words->setDefaultTextOption(option);
        words->setTextWidth(0);
        word_width_ = words->size().width();
    }
    return *word_width_ > document_rect().width();
}

void TextLabel::paint_elided(QPainter &painter) {
    const QRect cr = document_rect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, cr.width());
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, cr, int(alignment()), option.palette, isEnabled(), shown,
                          foregroundRole());
}

bool TextLabel::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip && elided()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tooltip_text(), this);
        return true;
    }
    return QLabel::event(event);
}

void TextLabel::changeEvent(QEvent *event) {
    // Style, font, palette or direction: whatever changed, everything is worked out anew.
    valid_ = false;
    QLabel::changeEvent(event);
}

} // namespace kavitar::gui
