#pragma once
// A QLabel that answers its size questions with less work and the same answers. A label whose text is laid
// out by a text document (rich text, or selectable text) costs Qt about ten layouts of that document for
// every new text: each size it works out sets the document to another width and back, and every width
// change shapes the whole text anew. The window changes about fifteen such labels at every keystroke.
//
// This label keeps a second document set up as Qt's label sets up its own, lays it out only at the widths
// asked (once for a label that does not wrap) and applies the label's margins, indent and minimum size as
// Qt's label does, so it wraps and sizes exactly as a QLabel. The answers are remembered while the text and
// everything else that decides them stay the same. It also paints its text from that document, as Qt's
// label paints its own, which then is never laid out at all until the user clicks into the text; while the
// label has the focus or a selection, is disabled or under the mouse (states a style sheet may colour
// differently), Qt's label paints itself. Labels whose text Qt measures without a document (plain text
// that cannot be selected), buddies and empty labels are left to QLabel.
#include <QFont>
#include <QLabel>

#include <array>
#include <memory>
#include <optional>
#include <utility>

class QPainter;
class QTextDocument;

namespace kavitar::gui {

class TextLabel : public QLabel {
    Q_OBJECT
public:
    explicit TextLabel(QWidget *parent = nullptr);
    ~TextLabel() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

    // How a text too long for the label's column is shown; so it never asks for more width than the
    // column gives, and the text never sizes the window. Both modes leave every text that fits as it was.
    // A one-line label narrower than its text shows it elided at the right, the whole text in its tooltip;
    // it keeps the room of `usual`, a value of the usual length, and asks for no more.
    void set_elide(const QString &usual);
    // A wrapping label breaks a word longer than its width (a long number) at the width.
    void set_wrap_anywhere();
    // True while the label shows its text elided.
    bool elided() const;
    // What the label's tooltip shows: its tooltip, after the whole text while that is elided.
    QString tooltip_text() const;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // What the answers depend on besides the width asked.
    struct Key {
        QString text;
        QFont font;
        QMargins contents;
        QSize minimum;
        int frame = 0;
        int margin = 0;
        int indent = 0;
        int alignment = 0;
        int format = 0;
        int interaction = 0;
        bool wrap = false;
        bool buddy = false;
        bool operator==(const Key &) const = default;
    };
    Key key() const;
    // Brings the remembered answers up to date with the label; true when this label measures its text
    // itself.
    bool refresh() const;
    QTextDocument &document() const;
    void set_document_width(qreal width) const;
    // The label's size when it is `width` wide (-1: its preferred shape), as Qt's label works it out.
    QSize size_for_width(int width) const;
    // The part of the label the text is laid out in, as Qt's label works it out.
    QRect document_rect() const;
    // Room the label adds around its text: margins, indent and contents margins, as Qt's label adds it.
    QSize extra() const;
    // True when a word of the text is wider than the label (Qt's own painting would cut it).
    bool breaks_words() const;
    void paint_elided(QPainter &painter);
    // The width of the usual text of an eliding label, without the room around it.
    int usual_width() const;

    mutable Key key_;
    mutable bool valid_ = false; // key_ and what follows belong to the label as it is
    mutable bool own_ = false;
    mutable Qt::TextFormat format_ = Qt::PlainText; // the text's format, AutoText decided as Qt decides it
    mutable std::unique_ptr<QTextDocument> document_;
    mutable qreal document_width_ = -2.0; // the width the document was last laid out at; -2 for none
    mutable std::optional<std::pair<QSize, QSize>> hints_; // size hint, minimum size hint
    mutable int text_width_ = 0;                           // the width the whole text needs on one line
    mutable std::array<std::pair<int, int>, 4> heights_{}; // width, height; width -1 for an empty place
    mutable std::size_t next_ = 0;
    mutable std::optional<qreal> word_width_; // width of the text's longest word

    std::optional<QString> elide_usual_;
    mutable std::optional<std::pair<QFont, int>> usual_width_; // and the font it was measured in
    bool anywhere_ = false;
};

} // namespace kavitar::gui
