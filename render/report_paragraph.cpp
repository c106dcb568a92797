// Paragraphs: the line breaking of a marked-up text at a width (a long text a piece at a time), its
// division between lines at a page break, and the drawing of its lines.
#include "render/report_layout_internal.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kavitar::render::report {

// The text of a paragraph with its formats, shared by every part of it.
struct Paragraph::Source {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    std::vector<bool> no_break; // no line break before unit k (numbers, raised runs)
};

// Where the lines of a stretch of the text start when it wraps at one width: starts.front() is the
// stretch's beginning and starts.back() its end, so line i covers [starts[i], starts[i + 1]).
//
// A long text is wrapped a piece at a time, so that no layout of the whole text is needed at once: a piece
// of about PIECE units is laid out, its lines are kept up to a line that starts at least PIECE_MARGIN units
// before the piece's end (line breaks depend only on text close to them), and the next piece starts there.
// The layouts of the pieces are kept for drawing as long as they hold no more than LAYOUT_BUDGET units
// together; the lines of a piece whose layout was not kept are laid out again when they are drawn.
struct Paragraph::Lines {
    struct Piece {
        int first_line = 0;                  // index of the piece's first line
        std::shared_ptr<QTextLayout> layout; // its lines from 0 on; null when not kept
    };
    double width = -1.0;
    std::vector<int> starts;
    std::vector<Piece> pieces;
    double ascent = 0.0, descent = 0.0; // points, of the style's font

    // The kept layout that holds a line, or null.
    const QTextLayout *layout_of(int line, int &index) const {
        auto it = std::upper_bound(pieces.begin(), pieces.end(), line,
                                   [](int l, const Piece &pc) { return l < pc.first_line; });
        if (it == pieces.begin())
            return nullptr;
        const Piece &piece = *std::prev(it);
        index = line - piece.first_line;
        return piece.layout && index < piece.layout->lineCount() ? piece.layout.get() : nullptr;
    }
};

namespace {

// Lines of a paragraph that a heading before it keeps on its page.
constexpr int START_LINES = 2;

constexpr int PIECE = 16384;
constexpr int PIECE_MARGIN = 512;
constexpr qsizetype LAYOUT_BUDGET = 4'000'000;

QTextOption wrap_option() {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(Qt::AlignLeft);
    return option;
}

// Creates every line of `tl`, which holds text[from, ...), at `width` device units. A line that would end
// inside a number or a raised run ends instead at the last break before it, unless the run began the line.
void create_lines(QTextLayout &tl, const std::vector<bool> &no_break, int from, double width) {
    const int length = static_cast<int>(tl.text().size());
    std::optional<QTextBoundaryFinder> breaks;
    for (;;) {
        QTextLine line = tl.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
        const int start = line.textStart(), end = start + line.textLength();
        if (end >= length || !no_break[static_cast<std::size_t>(from + end)])
            continue;
        if (!breaks)
            breaks.emplace(QTextBoundaryFinder::Line, tl.text());
        // The layout breaks where the line-break rules allow it and after every blank but a no-break one.
        const QString &text = tl.text();
        const auto may_break = [&](int at) {
            if (no_break[static_cast<std::size_t>(from + at)])
                return false;
            const QChar before = text[at - 1];
            if (before.isSpace() && before.decompositionTag() != QChar::NoBreak)
                return true;
            breaks->setPosition(at);
            return breaks->isAtBoundary();
        };
        int at = end - 1;
        while (at > start && !may_break(at))
            --at;
        if (at <= start)
            continue;
        // The line narrowed to end there: the text before the break fits, the text after it does not.
        line.setLineWidth(line.cursorToX(static_cast<int>(at)) + 0.5);
        if (line.textStart() + line.textLength() != at)
            line.setLineWidth(width); // the layout would not break there: keep its own break
    }
}

// text[from, to) laid out in one piece at `width` device units.
std::unique_ptr<QTextLayout> lay_out_piece(const QString &text,
                                           const QList<QTextLayout::FormatRange> &formats,
                                           const std::vector<bool> &no_break, int from, int to,
                                           const QFont &font, QPaintDevice *device, double width,
                                           bool keep_glyphs) {
    auto tl = std::make_unique<QTextLayout>(text.mid(from, to - from), font, device);
    tl->setFormats(slice_formats(formats, from, to));
    tl->setTextOption(wrap_option());
    tl->setCacheEnabled(keep_glyphs); // otherwise the shaped glyphs are dropped and shaped again to draw
    tl->beginLayout();
    create_lines(*tl, no_break, from, width);
    tl->endLayout();
    return tl;
}

} // namespace

Paragraph::Paragraph(std::string_view markup, ParagraphStyle style)
    : style_(std::move(style)), space_before_(style_.space_before), space_after_(style_.space_after) {
    Parsed p = parse_markup(markup);
    auto source = std::make_shared<Source>();
    source->text = std::move(p.text);
    source->formats = std::move(p.formats);
    source->no_break = std::move(p.no_break);
    range_end_ = static_cast<int>(source->text.size());
    source_ = std::move(source);
}

QString Paragraph::plain_text() const {
    return source_->text.mid(range_begin_, range_end_ - range_begin_);
}

void Paragraph::layout(const Measure &m, double avail_width) {
    const double k = m.scale();
    const QFont font = qt_font(style_.font, style_.size);
    const QString &text = source_->text;
    auto lines = std::make_shared<Lines>();
    lines->width = avail_width;
    lines->starts.push_back(range_begin_);
    qsizetype kept_units = 0;
    int pos = range_begin_;
    int piece = PIECE;
    while (pos < range_end_) {
        int to = std::min(range_end_, pos + piece);
        if (to < range_end_ && text[to - 1].isHighSurrogate())
            ++to;
        const bool keep_layout = kept_units + (to - pos) <= LAYOUT_BUDGET;
        std::unique_ptr<QTextLayout> tl = lay_out_piece(text, source_->formats, source_->no_break, pos, to,
                                                        font, m.device(), avail_width * k, keep_layout);
        const int count = tl->lineCount();
        int keep = count; // lines of this piece that stay
        if (to < range_end_) {
            // Lines whose end lies well inside the piece; at least all but its last line.
            keep = 0;
            for (int i = 1; i < count && tl->lineAt(i).textStart() <= (to - pos) - PIECE_MARGIN; ++i)
                keep = i;
            if (keep == 0 && count >= 2)
                keep = count - 1;
            if (keep == 0) {
                piece *= 2; // one line longer than the piece: a bigger piece
                continue;
            }
        }
        if (keep == 0)
            break;
        Lines::Piece entry{static_cast<int>(lines->starts.size()) - 1, nullptr};
        for (int i = 1; i < keep; ++i)
            lines->starts.push_back(pos + tl->lineAt(i).textStart());
        const int next = keep < count ? pos + tl->lineAt(keep).textStart() : to;
        lines->starts.push_back(next);
        if (keep_layout) {
            kept_units += to - pos;
            entry.layout = std::move(tl);
        }
        lines->pieces.push_back(std::move(entry));
        pos = next;
        piece = PIECE;
    }
    if (lines->starts.back() != range_end_)
        lines->starts.push_back(range_end_);
    const QFontMetricsF fm(font, m.device());
    lines->ascent = fm.ascent() / k;
    lines->descent = fm.descent() / k;
    first_line_ = 0;
    end_line_ = static_cast<int>(lines->starts.size()) - 1;
    lines_ = std::move(lines);
}

double Paragraph::wrap(const Measure &m, double avail_width) {
    if (!lines_ || std::fabs(lines_->width - avail_width) > EPS)
        layout(m, avail_width);
    return (end_line_ - first_line_) * style_.leading;
}

double Paragraph::start_height(const Measure &m, double avail_width, double) {
    wrap(m, avail_width);
    return std::min(START_LINES, end_line_ - first_line_) * style_.leading;
}

Element::Parts Paragraph::split(const Measure &m, double avail_width, double height, double,
                                bool at_least_one) {
    wrap(m, avail_width);
    const int total = end_line_ - first_line_;
    int fit = static_cast<int>(std::floor((height + EPS) / style_.leading));
    fit = std::clamp(fit, 0, total);
    if (fit == 0 && at_least_one && total > 0)
        fit = 1;
    if (fit == 0)
        return {};
    if (fit == total)
        return {std::make_shared<Paragraph>(*this), nullptr};

    // Both parts share the text and its lines; each keeps only its own range of them.
    const int cut_line = first_line_ + fit;
    const int cut = lines_->starts[static_cast<std::size_t>(cut_line)];
    std::shared_ptr<Paragraph> first(new Paragraph(*this));
    first->end_line_ = cut_line;
    first->range_end_ = cut;
    first->space_after_ = 0.0;

    std::shared_ptr<Paragraph> rest(new Paragraph(*this));
    rest->first_line_ = cut_line;
    rest->range_begin_ = cut;
    rest->space_before_ = 0.0;
    return {first, rest};
}

void Paragraph::draw(QPainter &p, const Measure &m, double x, double y, double avail_width) const {
    if (!lines_)
        return;
    const double k = m.scale();
    const QFont font = qt_font(style_.font, style_.size);
    p.save();
    p.setPen(style_.text_color);
    p.scale(1.0 / k, 1.0 / k);
    const auto draw_line = [&](const QTextLine &line, int i) {
        const double top = y + (i - first_line_) * style_.leading;
        const double baseline =
            top + (style_.leading - (lines_->ascent + lines_->descent)) / 2.0 + lines_->ascent;
        double dx = 0.0;
        const double free = avail_width - line.naturalTextWidth() / k;
        if (style_.alignment == Align::centre)
            dx = free / 2.0;
        else if (style_.alignment == Align::right)
            dx = free;
        line.draw(&p, QPointF((x + dx) * k, baseline * k - line.ascent()));
    };
    const auto start = [&](int i) { return lines_->starts[static_cast<std::size_t>(i)]; };

    // Lines [a, b) whose piece layout was not kept: laid out again as one piece, where they break as they
    // broke when measured; should one break elsewhere, each line is laid out on its own, exactly as measured.
    const auto draw_again = [&](int a, int b) {
        {
            QTextLayout tl(source_->text.mid(start(a), start(b) - start(a)), font, m.device());
            tl.setFormats(slice_formats(source_->formats, start(a), start(b)));
            tl.setTextOption(wrap_option());
            tl.beginLayout();
            create_lines(tl, source_->no_break, start(a), lines_->width * k);
            tl.endLayout();
            bool same = tl.lineCount() == b - a;
            for (int i = a; i < b && same; ++i)
                same = tl.lineAt(i - a).textStart() == start(i) - start(a);
            if (same) {
                for (int i = a; i < b; ++i)
                    draw_line(tl.lineAt(i - a), i);
                return;
            }
        }
        QTextOption option = wrap_option();
        option.setWrapMode(QTextOption::NoWrap);
        for (int i = a; i < b; ++i) {
            QTextLayout tl(source_->text.mid(start(i), start(i + 1) - start(i)), font, m.device());
            tl.setFormats(slice_formats(source_->formats, start(i), start(i + 1)));
            tl.setTextOption(option);
            tl.beginLayout();
            QTextLine line = tl.createLine();
            if (line.isValid()) {
                line.setLineWidth(lines_->width * k);
                line.setPosition(QPointF(0, 0));
            }
            tl.endLayout();
            if (line.isValid())
                draw_line(line, i);
        }
    };

    int pending = -1; // first of the lines still to be laid out again
    for (int i = first_line_; i < end_line_; ++i) {
        int index = 0;
        const QTextLayout *kept = lines_->layout_of(i, index);
        if (!kept) {
            if (pending < 0)
                pending = i;
            continue;
        }
        if (pending >= 0) {
            draw_again(pending, i);
            pending = -1;
        }
        draw_line(kept->lineAt(index), i);
    }
    if (pending >= 0)
        draw_again(pending, end_line_);
    p.restore();
}
} // namespace kavitar::render::report
