/*
 * Draws the NPSH diagram into a cached pixmap and lays the pointer's read-out over it at each
 * repaint. show_curves() and show_message() only replace the data, clear the two validity flags
 * and schedule a repaint; the drawing happens later, when paintEvent() calls ensure_picture().
 * Painting the diagram also yields frame_, the mapping between pixels and flow or head, so the
 * mouse handlers show nothing until a diagram has been painted successfully. They store the flow,
 * head and text lines, which paint_readout() turns back into positions through the same frame.
 */
#include "gui/widgets/npsh_plot.h"

#include "core/format.h"
#include "core/hydraulics.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kavitar::gui {

namespace {

using render::diagram::C_AXIS;
using render::diagram::C_INK;
using render::diagram::C_INK_2;
using render::diagram::C_MUTED;
using render::diagram::C_SURFACE;

constexpr double READOUT_POINTS = 8.5;  // text size of the box
constexpr double READOUT_OFFSET = 10.0; // points between the line and the box, and below the pointer
constexpr double MESSAGE_POINTS = 9.0;

QColor colour(std::string_view hex) {
    // The size is passed along because a string_view need not end in a null character.
    return QColor(QLatin1String(hex.data(), qsizetype(hex.size())));
}

// Piecewise linear interpolation with the end values held beyond either end.
double interpolate(const std::vector<double> &x, const std::vector<double> &y, double at) {
    // Only `x` is tested for emptiness, so `y` must hold at least as many values, and `x` must
    // ascend.
    if (x.empty())
        return std::nan("");
    if (at <= x.front())
        return y.front();
    if (at >= x.back())
        return y.back();
    // `at` lies strictly between the ends here, so the first larger x is neither the first element
    // nor past the last, and both i and j are valid indexes.
    const auto hi = std::upper_bound(x.begin(), x.end(), at);
    const std::size_t j = std::size_t(hi - x.begin());
    const std::size_t i = j - 1;
    // The stored value is returned as it is: with a neighbour that is not finite, the formula
    // below would multiply it by zero and give NaN.
    if (at == x[i])
        return y[i];
    // x[j] > at > x[i], so the divisor is positive. Between (10, 4) and (20, 6), 15 gives t = 0.5
    // and the result 5.
    const double t = (at - x[i]) / (x[j] - x[i]);
    return y[i] + t * (y[j] - y[i]);
}

// Returns a reference either into `strings` or to the static fallback, so the caller must not keep
// it longer than `strings` lives. The fallback is looked up once, at the first call.
const std::string &with_margin_phrase(const core::TextTable &strings) {
    static const std::string fallback = [] {
        for (const auto &e : render::diagram::DEFAULT_STRINGS)
            if (e.key == "dg.with_margin")
                return std::string(e.text);
        return std::string("+ rezerva {0} m");
    }();
    const auto it = strings.find(std::string_view("dg.with_margin"));
    return it != strings.end() ? it->second : fallback;
}

} // namespace

std::vector<std::string> readout_lines(const core::NpshCurves &c, double q, const core::TextTable &strings,
                                       const core::NumberFormatter &num) {
    if (c.q.empty())
        return {};
    // The flow is clipped before it is printed, so the Q line names the flow the other lines are
    // worked out for.
    q = std::clamp(q, c.q.front(), c.q.back());
    const core::FlowUnit *unit = core::find_flow_unit(c.flow_unit);
    if (unit == nullptr)
        throw std::out_of_range("unknown flow unit '" + c.flow_unit + "'");

    std::vector<std::string> lines;
    lines.push_back("Q = " + num(q, 2) + " " + std::string(unit->label));
    lines.push_back("NPSH$_a$ = " + num(interpolate(c.q, c.npsh_a, q), 2) + " m");

    // NPSHr only over the flows where the pump curve defines it, never extrapolated.
    std::vector<double> qr, r;
    // Entries that are not finite are dropped together with their flow, which keeps qr and r
    // paired. With flows 0, 10, 20, 30 and NPSHr NaN, 2, 3, NaN, the two NPSHr lines appear from
    // 10 to 20 only.
    for (std::size_t i = 0; i < c.q.size() && i < c.npsh_r.size(); ++i) {
        if (std::isfinite(c.npsh_r[i])) {
            qr.push_back(c.q[i]);
            r.push_back(c.npsh_r[i]);
        }
    }
    if (!qr.empty() && qr.front() <= q && q <= qr.back()) {
        const double npsh_r = interpolate(qr, r, q);
        const std::string phrase = core::format(with_margin_phrase(strings), {}, {num(c.margin, 2)});
        lines.push_back("NPSH$_r$ = " + num(npsh_r, 2) + " m");
        lines.push_back("NPSH$_r$ " + phrase + ": " + num(npsh_r + c.margin, 2) + " m");
    }
    return lines;
}

// The share is counted from the low end of the axis, not from zero: on a range of 20 to 120 the
// box changes sides above 80.
bool readout_on_left(double q, const render::diagram::Range &flow) {
    return q > flow.low + 0.6 * (flow.high - flow.low);
}

NpshPlot::NpshPlot(QWidget *parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a mouse button is held down.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint, so the cached picture must cover the
    // whole widget each time.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(240, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void NpshPlot::show_curves(const core::NpshCurves &c, const core::TextTable &strings,
                           const core::NumberFormatter &num) {
    // Everything the picture shows is worked out here, so a record the diagram cannot show fails in the
    // caller's hands and the widget keeps what it showed.
    render::diagram::Scene scene = render::diagram::scene(c, &strings, num);
    curves_ = c;
    scene_ = std::move(scene);
    strings_ = strings;
    num_ = num;
    message_.clear();
    readout_visible_ = false;
    readout_.clear();
    picture_valid_ = false;
    // Until the next paint the old frame would turn pointer positions into flows of the previous
    // data; update_readout() refuses to use it while this is false.
    frame_valid_ = false;
    update();
}

void NpshPlot::show_message(const QString &text) {
    // With no scene, render_picture() goes on to the message, and update_readout() finds no curves
    // to read.
    curves_.reset();
    scene_.reset();
    message_ = text;
    readout_visible_ = false;
    readout_.clear();
    picture_valid_ = false;
    frame_valid_ = false;
    update();
}

void NpshPlot::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    picture_valid_ = false;
    // The stored flow belongs to the pointer's place in the old geometry; in the resized diagram
    // the line would stand away from the pointer.
    if (readout_visible_)
        hide_readout();
}

void NpshPlot::ensure_picture() {
    const qreal ratio = devicePixelRatioF();
    // Device pixels: a widget of 301 x 200 at a ratio of 1.5 needs 452 x 300. The picture is at
    // least 1 x 1, because an empty pixmap cannot be painted on.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const bool same_size = picture_.size() == pixels.expandedTo(QSize(1, 1)) &&
                           qFuzzyCompare(picture_.devicePixelRatio(), ratio);
    if (picture_valid_ && same_size)
        return;
    // A picture of the same size is painted over (render_picture fills it first); a new one costs an
    // allocation of several megabytes at every input change.
    if (!same_size) {
        picture_ = QPixmap(pixels.expandedTo(QSize(1, 1)));
        picture_.setDevicePixelRatio(ratio);
    }
    render_picture();
    // Set after a failed layout too, so that the same failure is not repeated at every repaint,
    // only after new data, a new size or a new ratio.
    picture_valid_ = true;
}

void NpshPlot::render_picture() {
    // The diagram fills its whole area first; at a pixel ratio of 1 that area covers every pixel of the
    // picture, elsewhere a rounded-up last row or column would be only partly covered.
    if (!scene_ || picture_.devicePixelRatio() != 1.0 || picture_.size() != size())
        picture_.fill(colour(C_SURFACE));
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area(0.0, 0.0, width(), height());
    // Cleared first and set again only once the whole diagram is painted, so neither a message nor
    // an exception leaves a usable frame behind.
    frame_valid_ = false;
    if (scene_) {
        try {
            const render::diagram::Layout l = render::diagram::layout(*scene_, picture_, area);
            frame_ = render::diagram::paint(painter, *scene_, l);
            frame_valid_ = true;
            ++render_count_;
            return;
        } catch (const std::exception &) {
            // A diagram that cannot be laid out at this size leaves the surface empty rather than
            // breaking the window's painting; the data stay and the next size tries again.
            picture_.fill(colour(C_SURFACE));
            return;
        }
    }
    if (!message_.isEmpty()) {
        QFont font = painter.font();
        font.setPointSizeF(MESSAGE_POINTS);
        painter.setFont(font);
        painter.setPen(colour(C_INK_2));
        const QRectF box = area.adjusted(16.0, 16.0, -16.0, -16.0);
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, message_);
    }
}

void NpshPlot::paintEvent(QPaintEvent *) {
    // Must come before the painting, since it may replace picture_ and renews the frame_ that
    // paint_readout() relies on.
    ensure_picture();
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
    if (readout_visible_) {
        // An exception must not pass through Qt's event handling, so a read-out that fails is
        // dropped and the diagram stays.
        try {
            paint_readout(painter);
        } catch (const std::exception &) {
            readout_visible_ = false;
        }
    }
}

void NpshPlot::paint_readout(QPainter &painter) {
    if (!frame_valid_ || !scene_)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const double dpi = double(logicalDpiY());
    // A point is 1/72 inch: at 96 dpi, 10 points become about 13.3 pixels.
    const auto px = [dpi](double points) { return points * dpi / 72.0; };

    // Worked out from the stored flow, not from the pointer, so the line stands at the flow the
    // box reports even where that was clipped to the curve's ends.
    const double x = frame_.x_of(cursor_q_);
    QPen line(colour(C_MUTED));
    line.setWidthF(px(0.8));
    painter.setPen(line);
    painter.drawLine(QPointF(x, frame_.plot.top()), QPointF(x, frame_.plot.bottom()));

    // All lines are measured before anything is drawn: the box takes the widest one, and every row
    // the height of the tallest.
    double text_w = 0.0, line_h = 0.0;
    for (const auto &l : readout_) {
        const QSizeF s = render::diagram::label_size(*painter.device(), l, READOUT_POINTS, dpi);
        text_w = std::max(text_w, s.width());
        line_h = std::max(line_h, s.height());
    }
    const double pad = px(0.4 * READOUT_POINTS);
    const double box_w = text_w + 2.0 * pad;
    const double box_h = line_h * double(readout_.size()) + 2.0 * pad;
    const bool left = readout_on_left(cursor_q_, scene_->flow);
    const double y_anchor = frame_.y_of(cursor_head_);
    double bx = left ? x - px(READOUT_OFFSET) - box_w : x + px(READOUT_OFFSET);
    double by = y_anchor + px(READOUT_OFFSET);
    // Kept inside the widget, so the box never disappears at the bottom or a side.
    bx = std::clamp(bx, 0.0, std::max(0.0, width() - box_w - 1.0));
    by = std::clamp(by, 0.0, std::max(0.0, height() - box_h - 1.0));
    // For a box larger than the widget the upper limit of the clamps is held at 0, which keeps
    // their limits in order and puts the box at the left or top edge.
    const QRectF box(bx, by, box_w, box_h);

    // Saving and restoring confines the opacity to the box, so the text on it is drawn fully
    // opaque.
    painter.save();
    painter.setOpacity(0.95);
    QPen edge(colour(C_AXIS));
    edge.setWidthF(px(0.8));
    painter.setPen(edge);
    painter.setBrush(colour(C_SURFACE));
    painter.drawRoundedRect(box, pad, pad);
    painter.restore();

    painter.setPen(colour(C_INK));
    double y = box.top() + pad;
    for (const auto &l : readout_) {
        render::diagram::draw_label(painter, QPointF(box.left() + pad, y), l, READOUT_POINTS, dpi);
        y += line_h;
    }
}

void NpshPlot::mouseMoveEvent(QMouseEvent *event) {
    QWidget::mouseMoveEvent(event);
    try {
        // readout_lines() throws on an unknown flow unit or a phrase that cannot be formatted; the
        // read-out is then hidden instead.
        update_readout(event->position());
    } catch (const std::exception &) {
        hide_readout();
    }
}

void NpshPlot::leaveEvent(QEvent *event) {
    QWidget::leaveEvent(event);
    hide_readout();
}

void NpshPlot::update_readout(QPointF pos) {
    if (!curves_ || !frame_valid_ || !frame_.plot.contains(pos) || curves_->q.empty()) {
        hide_readout();
        return;
    }
    // The axis may reach beyond the data, so the flow is held to the grid, as in readout_lines(),
    // and the line and the text agree.
    const double q = std::clamp(frame_.flow_at(pos.x()), curves_->q.front(), curves_->q.back());
    // The only step here expected to throw comes first, before the cursor fields change.
    readout_ = readout_lines(*curves_, q, strings_, num_);
    cursor_q_ = q;
    cursor_head_ = frame_.head_at(pos.y());
    readout_visible_ = true;
    update();
}

void NpshPlot::hide_readout() {
    // Moves outside the plotting area come here each time; returning early spares a repaint for
    // each of them.
    if (!readout_visible_)
        return;
    readout_visible_ = false;
    readout_.clear();
    update();
}

} // namespace kavitar::gui
