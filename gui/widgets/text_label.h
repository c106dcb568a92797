#pragma once
// A QLabel that remembers the heights it worked out for given widths while its text and everything else
// that decides them stay the same. Qt's label lays its whole text document out twice for every height
// question (once at the width asked, once back at its own), and the window's nested layouts ask a wrapping
// label the same question many times in one pass. The answers are Qt's own, so the label looks, wraps and
// sizes exactly as a QLabel.
#include <QLabel>

#include <array>

namespace kavitar::gui {

class TextLabel : public QLabel {
    Q_OBJECT
public:
    explicit TextLabel(QWidget *parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    // What Qt's answer depends on besides the width.
    struct Key {
        QString text;
        QFont font;
        QMargins contents;
        int frame = 0;
        int margin = 0;
        int indent = 0;
        int alignment = 0;
        int format = 0;
        bool wrap = false;
        bool operator==(const Key &) const = default;
    };
    Key key() const;

    mutable Key key_;
    mutable std::array<std::pair<int, int>, 4> heights_{}; // width, height; width -1 for an empty place
    mutable std::size_t next_ = 0;
};

} // namespace kavitar::gui
