#include "gui/widgets/text_label.h"

#include <QEvent>

namespace kavitar::gui {

TextLabel::TextLabel(QWidget *parent) : QLabel(parent) {
    heights_.fill({-1, 0});
}

TextLabel::Key TextLabel::key() const {
    return {text(),   font(),           contentsMargins(), frameWidth(), margin(),
            indent(), int(alignment()), int(textFormat()), wordWrap()};
}

int TextLabel::heightForWidth(int width) const {
    if (width < 0)
        return QLabel::heightForWidth(width);
    Key now = key();
    if (!(now == key_)) {
        key_ = std::move(now);
        heights_.fill({-1, 0});
    } else {
        for (const auto &[w, h] : heights_)
            if (w == width)
                return h;
    }
    const int height = QLabel::heightForWidth(width);
    heights_[next_] = {width, height};
    next_ = (next_ + 1) % heights_.size();
    return height;
}

void TextLabel::changeEvent(QEvent *event) {
    // Style, font, palette or direction: whatever changed, the heights are worked out anew.
    heights_.fill({-1, 0});
    QLabel::changeEvent(event);
}

} // namespace kavitar::gui
