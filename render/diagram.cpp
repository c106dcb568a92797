/*
 * Turns NPSH curve data into a painted diagram in three steps: scene() decides the content (texts,
 * axis ranges, ticks, danger areas, legend), layout() measures the texts on the target device and
 * places the blocks, and paint() draws from those two results. draw() runs the chain on a caller's
 * painter, png_bytes() on an image of its own. A layout belongs to the scene it was made from,
 * since paint() rebuilds the same fonts and matches labels to boxes by index. Labels carry a small
 * subscript markup, which measuring and drawing parse in the same way.
 */
#include "render/diagram.h"

#include "core/format.h"
#include "core/hydraulics.h"
#include "render/diagram_fonts.h"
#include "render/text.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kavitar::render::diagram {

namespace {

// Passes pointer and length together, so the view needs no terminating zero.
QColor colour(std::string_view hex) {
    return QColor(QLatin1String(hex.data(), qsizetype(hex.size())));
}

// Swaps single bytes for a text of any length, which lets an ASCII minus become the three-byte
// U+2212 sign. The few spare bytes reserved cover the usual growth.
std::string replace_all(std::string text, char from, std::string_view to) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char ch : text) {
        if (ch == from)
            out += to;
        else
            out += ch;
    }
    return out;
}

// Python's float floor division and modulo, so tick positions come out of the same arithmetic as the
// steps are defined with.
std::pair<double, double> py_divmod(double x, double step) {
    // std::fmod takes the sign of x, floor modulo that of step. For x = -1 and step = 0.4 fmod
    // gives -0.2 and div is -2; the signs differ, so the pair becomes 0.2 and -3, and -3 * 0.4 +
    // 0.2 is -1 again.
    double mod = std::fmod(x, step);
    double div = (x - mod) / step;
    if (mod != 0.0) {
        if ((step < 0) != (mod < 0)) {
            mod += step;
            div -= 1.0;
        }
    } else {
        // A zero remainder carries the sign of the step, as in Python.
        mod = std::copysign(0.0, step);
    }
    double floordiv;
    if (div != 0.0) {
        floordiv = std::floor(div);
        // div is whole up to rounding. If it came out a hair low, such as 2.9999999, floor gives 2
        // and this step restores 3.
        if (div - floordiv > 0.5)
            floordiv += 1.0;
    } else {
        floordiv = std::copysign(0.0, x / step);
    }
    return {floordiv, mod};
}

// ---------------------------------------------------------------------------------------------------------
// Rich label text: "$_a$", "$_r$" (math italic subscripts), "$_\min$", "$_\max$" (upright subscripts) and
// "<sub>…</sub>" (upright) become real subscripts.

struct Run {
    // One stretch of label text in a single font. The italic flag counts only together with sub;
    // ordinary text uses the base font whatever it says.
    QString text;
    bool sub = false;
    bool italic = false;
};

// Splits a label in one pass: ordinary bytes gather in `plain`, and each complete markup flushes
// them and adds a subscript run. "NPSH$_a$ x" gives "NPSH", an italic subscript "a" and " x".
// Markup without its closing mark stays in the text as written.
std::vector<Run> parse_rich(std::string_view s) {
    std::vector<Run> runs;
    std::string plain;
    // Converts the gathered bytes as a whole, so a multi-byte character is not split, and adds no
    // run when two markups touch.
    auto flush = [&] {
        if (!plain.empty())
            runs.push_back({qs(plain), false, false});
        plain.clear();
    };
    std::size_t i = 0;
    while (i < s.size()) {
        if (s.compare(i, 2, "$_") == 0) {
            const std::size_t end = s.find('$', i + 2);
            if (end != std::string_view::npos) {
                std::string_view body = s.substr(i + 2, end - i - 2);
                // Braces around a subscript only group it and are dropped, so "$_{a}$" equals
                // "$_a$".
                if (body.size() >= 2 && body.front() == '{' && body.back() == '}')
                    body = body.substr(1, body.size() - 2);
                bool italic = true;
                if (!body.empty() && body.front() == '\\') {
                    body.remove_prefix(1);
                    italic = false; // operator names such as \min stand upright
                }
                // A digit or other non-letter anywhere makes the whole subscript upright.
                if (!std::all_of(body.begin(), body.end(),
                                 [](char ch) { return std::isalpha((unsigned char)ch); }))
                    italic = false;
                flush();
                runs.push_back({qs(body), true, italic});
                i = end + 1;
                continue;
            }
        }
        if (s.compare(i, 5, "<sub>") == 0) {
            const std::size_t end = s.find("</sub>", i + 5);
            if (end != std::string_view::npos) {
                flush();
                runs.push_back({qs(s.substr(i + 5, end - i - 5)), true, false});
                i = end + 6;
                continue;
            }
        }
        // Reached for ordinary text and also for an opening mark that has no end; taking one byte
        // here guarantees that the loop advances.
        plain += s[i];
        ++i;
    }
    flush();
    return runs;
}

// The fonts of one text size on one device. Point sizes are converted with the drawing's resolution, which
// may differ from the device's own.
struct Fonts {
    // The metrics are built from the fonts, so the fonts must stay declared before them: members
    // are initialised in order of declaration.
    QFont base;
    QFont sub;
    QFont sub_italic;
    QFontMetricsF base_m;
    QFontMetricsF sub_m;
    QFontMetricsF sub_italic_m;
    double sub_drop; // baseline shift of a subscript, px

    // Subscripts are set at 0.7 of the size and lowered by 0.22 of it. For 8.5 points at 220 dpi
    // the drop is 0.22 * 8.5 * 220 / 72, about 5.7 px.
    Fonts(const QString &family, double points, double dpi, const QPaintDevice &device)
        : base(make(family, points, dpi, device, false)), sub(make(family, points * 0.7, dpi, device, false)),
          sub_italic(make(family, points * 0.7, dpi, device, true)), base_m(base, &device),
          sub_m(sub, &device), sub_italic_m(sub_italic, &device), sub_drop(0.22 * points * dpi / 72.0) {}

    // Qt turns points into pixels with the device's own resolution, so the size is scaled by dpi
    // over that value first. 10 points for a 220 dpi drawing on a 96 dpi device become 22.9
    // points, which Qt renders at 30.6 px, the same as 10 * 220 / 72.
    static QFont make(const QString &family, double points, double dpi, const QPaintDevice &device,
                      bool italic) {
        QFont f(family);
        f.setPointSizeF(points * dpi / double(device.logicalDpiY()));
        f.setItalic(italic);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setKerning(true);
        return f;
    }

    double ascent() const { return base_m.ascent(); }
    // A lowered subscript can reach below the descenders of the base font. The deeper of the two
    // counts for every label, with or without a subscript, so all lines of one size are equally
    // high.
    double descent() const { return std::max(base_m.descent(), sub_drop + sub_m.descent()); }
    double height() const { return ascent() + descent(); }

    // Adds up the advances with the same choice of font per run as draw() makes. The two must
    // change together, or centred and right-aligned texts drift from the boxes measured for them.
    double width(const std::vector<Run> &runs) const {
        double w = 0.0;
        for (const auto &r : runs)
            w += (r.sub ? (r.italic ? sub_italic_m : sub_m) : base_m).horizontalAdvance(r.text);
        return w;
    }
    double width(std::string_view label) const { return width(parse_rich(label)); }

    // Draws the runs with the left end of their baseline at `origin`.
    void draw(QPainter &p, QPointF origin, const std::vector<Run> &runs) const {
        // Uses the painter's current pen and leaves the font of the last run set, so callers
        // choose the colour beforehand and must not rely on the font afterwards.
        for (const auto &r : runs) {
            const QFont &f = r.sub ? (r.italic ? sub_italic : sub) : base;
            const QFontMetricsF &m = r.sub ? (r.italic ? sub_italic_m : sub_m) : base_m;
            p.setFont(f);
            p.drawText(QPointF(origin.x(), origin.y() + (r.sub ? sub_drop : 0.0)), r.text);
            // `origin` is a copy, so it can serve as the moving pen position; the subscript drop
            // is added per run and does not build up.
            origin.rx() += m.horizontalAdvance(r.text);
        }
    }
};

// Layout constants, points.
constexpr double PAD = 3.0;      // free border of the picture
// With TICK_PAD this puts the tick labels 6.5 points away from the plotting area.
constexpr double TICK_LEN = 3.0; // tick marks, outward
constexpr double TICK_WIDTH = 0.8;
constexpr double TICK_PAD = 3.5;   // tick mark to tick label
constexpr double LABEL_PAD = 4.0;  // tick labels to axis title
constexpr double LEGEND_GAP = 4.0; // flow-axis title to legend
// Legend spacing, in font sizes of the legend text.
constexpr double HANDLE_LEN = 2.6;
// With HANDLE_LEN a legend text starts 3.4 font sizes right of its column's left edge, in
// measuring as well as in painting.
constexpr double HANDLE_PAD = 0.8;
constexpr double COLUMN_GAP = 1.6;
constexpr double ROW_GAP = 0.5;
constexpr double LEGEND_BORDER = 0.4;

// Measured by layout() to reserve the space and again by paint() to place the entries. Apart from
// the counts, all values are pixels.
struct LegendGeometry {
    // Columns in use, which can be fewer than were asked for.
    int columns = 0;
    std::vector<int> sizes;
    std::vector<double> widths; // column widths, px
    double width = 0.0, height = 0.0, row = 0.0, row_gap = 0.0, col_gap = 0.0, border = 0.0;
};

// Entries fill one column after the other, so `k` runs on across columns; paint() walks them in
// the same order. Each column is as wide as its widest label plus the sample and its gap.
LegendGeometry legend_geometry(const Scene &s, const Fonts &small, double small_px, int columns) {
    LegendGeometry g;
    g.sizes = legend_columns(int(s.legend.size()), columns);
    g.columns = int(g.sizes.size());
    g.row = small.height();
    g.row_gap = ROW_GAP * small_px;
    g.col_gap = COLUMN_GAP * small_px;
    g.border = LEGEND_BORDER * small_px;
    std::size_t k = 0;
    int rows = 0;
    for (int n : g.sizes) {
        double w = 0.0;
        for (int i = 0; i < n; ++i, ++k)
            w = std::max(w, small.width(s.legend[k].label));
        g.widths.push_back((HANDLE_LEN + HANDLE_PAD) * small_px + w);
        rows = std::max(rows, n);
    }
    for (double w : g.widths)
        g.width += w;
    if (g.columns > 1)
        g.width += (g.columns - 1) * g.col_gap;
    g.width += 2 * g.border;
    // Two rows need two line heights, one gap and both borders. Without entries the height is
    // zero, which layout() takes as the sign that no legend space is needed.
    g.height = rows > 0 ? rows * g.row + (rows - 1) * g.row_gap + 2 * g.border : 0.0;
    return g;
}

// ---------------------------------------------------------------------------------------------------------
// Styles of the elements, shared by the plot and the legend samples.

struct LineStyle {
    std::string_view colour;
    double width; // points
    Qt::PenCapStyle cap;
    // Lengths alternate between dash and gap.
    std::vector<qreal> dashes; // multiples of the width; empty for a solid line
};

struct MarkerStyle {
    std::string_view face;
    double size; // diameter, points
    double edge; // width of the C_SURFACE edge, points
};

const LineStyle AVAILABLE_LINE{C_AVAILABLE, 2.0, Qt::RoundCap, {}};
const LineStyle REQUIRED_LINE{C_REQUIRED, 2.0, Qt::RoundCap, {}};
// At 1.5 points wide this makes dashes of 7.5 and gaps of 4.5 points. Flat caps keep them so;
// round caps would lengthen each dash by a full line width.
const LineStyle MARGIN_LINE{C_REQUIRED, 1.5, Qt::FlatCap, {5.0, 3.0}};
const LineStyle OPERATING_FLOW_LINE{C_MUTED, 0.8, Qt::FlatCap, {1.0, 1.65}};
const LineStyle LIMIT_LINE{C_INK_2, 1.0, Qt::FlatCap, {4.0, 3.0}};
const LineStyle ZERO_LINE{C_AXIS, 1.0, Qt::FlatCap, {}};
const MarkerStyle PUMP_POINT{C_REQUIRED, 6.5, 1.5};
const MarkerStyle NPSH_R_POINT{C_REQUIRED, 7.0, 1.5};
const MarkerStyle OPERATING_POINT{C_INK, 8.0, 2.0};

// Qt also counts dash lengths in pen widths, so the pattern passes through unscaled. Setting a
// pattern makes the pen a custom-dash one, hence solid lines skip the call.
QPen pen(const LineStyle &st, const Layout &l) {
    QPen p(colour(st.colour), l.px(st.width), Qt::SolidLine, st.cap, Qt::RoundJoin);
    if (!st.dashes.empty())
        p.setDashPattern(QVector<qreal>(st.dashes.begin(), st.dashes.end()));
    return p;
}

void marker(QPainter &p, const Layout &l, const MarkerStyle &st, QPointF at) {
    if (!std::isfinite(at.x()) || !std::isfinite(at.y())) // an undefined point has no place in the picture
        return;
    // The edge is stroked centred on the circle, half outside and half inside. A marker of 8
    // points with an edge of 2 therefore shows a face of 6 points within a ring of 10 points
    // overall.
    p.setPen(QPen(colour(C_SURFACE), l.px(st.edge)));
    p.setBrush(colour(st.face));
    const double r = l.px(st.size) / 2.0;
    p.drawEllipse(at, r, r);
}

// Leaves the painter without a pen and with a translucent brush. Whoever draws lines or text next
// has to set the pen again.
void danger_fill(QPainter &p) {
    QColor c = colour(C_DANGER);
    c.setAlphaF(0.12f);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
}

// Distance of `p` from the segment a–b.
double distance_to_segment(QPointF p, QPointF a, QPointF b) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double len2 = dx * dx + dy * dy;
    // `t` is the foot of the perpendicular as a fraction of the segment. When both ends coincide
    // there is no direction to divide by, and the distance to `a` is taken.
    double t = len2 > 0.0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / len2 : 0.0;
    // Beyond an end the nearest point is the end itself: for the segment (0,0) to (1,0) and the
    // point (4,4), t falls from 4 to 1 and the distance is 5.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}

// Appends one unbroken run of points to the path, leaving out the points that lie within `tolerance` of the
// straight line their neighbours make: a curve sampled every few pixels is mostly such points, and each
// costs a join in the stroke. Every point kept is a point of the run, its ends always among them. At a
// tolerance of a ninth of a device pixel (the usual path simplification of plotting libraries) the line
// looks the same.
void add_run(QPainterPath &path, const std::vector<QPointF> &run, double tolerance) {
    // A straight segment spans at most this many sampling steps. Each extension tests all points
    // skipped so far, so the cost grows with the square of the span.
    constexpr std::size_t longest = 64; // bounds the work of a straight run
    if (run.empty())
        return;
    path.moveTo(run.front());
    std::size_t anchor = 0;
    while (anchor + 1 < run.size()) {
        std::size_t end = anchor + 1;
        // Tries to move the segment's end one point further for as long as the skipped points
        // still fit. The chord changes with each try, so points accepted before must be tested
        // again.
        while (end + 1 < run.size() && end + 1 - anchor <= longest) {
            bool fits = true;
            for (std::size_t k = anchor + 1; k <= end && fits; ++k)
                fits = distance_to_segment(run[k], run[anchor], run[end + 1]) <= tolerance;
            if (!fits)
                break;
            ++end;
        }
        // `end` is at least anchor + 1, so the outer loop advances even when nothing could be left
        // out. A run of a single point gets no line at all.
        path.lineTo(run[end]);
        anchor = end;
    }
}

// A line through the points, broken at every non-finite value.
QPainterPath polyline(const PlotFrame &f, const std::vector<double> &q, const std::vector<double> &h,
                      double tolerance) {
    QPainterPath path;
    std::vector<QPointF> run;
    run.reserve(q.size());
    for (std::size_t i = 0; i < q.size(); ++i) {
        // A gap ends the current run, and the next finite value starts a new one, so no line
        // bridges the undefined part.
        if (!std::isfinite(q[i]) || !std::isfinite(h[i])) {
            add_run(path, run, tolerance);
            run.clear();
            continue;
        }
        // Points are stored in picture coordinates, since the tolerance is a distance on the
        // picture and not in flow or head.
        run.emplace_back(f.x_of(q[i]), f.y_of(h[i]));
    }
    // The last run has no gap after it to trigger this.
    add_run(path, run, tolerance);
    return path;
}

// Guards the indexing that follows: danger_area() and polyline() walk these sequences with one
// index, and scene() reads the last flow. It has to run before them.
void check_lengths(const core::NpshCurves &c) {
    const std::size_t n = c.q.size();
    if (n == 0)
        throw std::invalid_argument("the curve data hold no flows");
    if (c.npsh_a.size() != n || c.npsh_r.size() != n || c.required.size() != n)
        throw std::invalid_argument("the curve data hold sequences of different lengths");
}

// Builds one closed polygon for each unbroken stretch of grid flows where NPSHa lies below NPSHr +
// margin: forward along NPSHa, then back along the required curve.
std::vector<DangerPolygon> danger_area(const core::NpshCurves &c) {
    const auto &q = c.q;
    const auto &a = c.npsh_a;
    const auto &req = c.required;
    const std::size_t n = q.size();
    // The comparison is strict, so curves that merely touch make no area. A non-finite requirement
    // or a NaN NPSHa ends a stretch as well.
    auto holds = [&](std::size_t i) { return std::isfinite(req[i]) && a[i] < req[i]; };
    // The crossing of NPSHa and NPSHr + margin between grid flows i and j, on the straight lines between
    // them.
    auto crossing = [&](std::size_t i, std::size_t j) {
        const double d0 = a[i] - req[i];
        const double d1 = a[j] - req[j];
        // The difference runs linearly from d0 to d1 and is zero at this fraction. With d0 = 1 and
        // d1 = -3, t is 0.25, so between flows 10 and 20 the crossing lies at 12.5. Only one of
        // the two points is in danger, so finite differences cannot be equal.
        const double t = d0 / (d0 - d1);
        return std::pair{q[i] + t * (q[j] - q[i]), a[i] + t * (a[j] - a[i])};
    };
    std::vector<DangerPolygon> out;
    std::size_t i = 0;
    while (i < n) {
        if (!holds(i)) {
            ++i;
            continue;
        }
        std::size_t e = i;
        while (e + 1 < n && holds(e + 1))
            ++e;
        DangerPolygon poly;
        // Where the grid ends or the requirement is undefined next door there is nothing to
        // interpolate with; the area then begins or ends at the grid flow itself, with an upright
        // edge.
        auto start = (i == 0 || !std::isfinite(req[i - 1])) ? std::pair{q[i], a[i]} : crossing(i - 1, i);
        auto stop = (e + 1 == n || !std::isfinite(req[e + 1])) ? std::pair{q[e], a[e]} : crossing(e, e + 1);
        poly.q.push_back(start.first);
        poly.head.push_back(start.second);
        for (std::size_t k = i; k <= e; ++k) {
            poly.q.push_back(q[k]);
            poly.head.push_back(a[k]);
        }
        poly.q.push_back(stop.first);
        poly.head.push_back(stop.second);
        // Counts down from e to i. The test precedes the decrement, which keeps the unsigned index
        // usable when i is 0.
        for (std::size_t k = e + 1; k-- > i;) {
            poly.q.push_back(q[k]);
            poly.head.push_back(req[k]);
        }
        out.push_back(std::move(poly));
        // The flow after the stretch is examined afresh; if the requirement is undefined there, it
        // is skipped as not in danger.
        i = e + 1;
    }
    return out;
}

// The boxes of the flow-limit labels; the text sits inside by the box's pad, its top-left corner 4 points
// right of the line at the label's height.
std::vector<QRectF> limit_labels(const Scene &s, const Layout &l, const PlotFrame &f, const Fonts &small) {
    // A quarter of the small font size. paint() uses the same expression to find the text inside
    // the box, so both must change together.
    const double pad = l.px(0.25 * 0.9 * l.font_size);
    std::vector<QRectF> out;
    for (const auto &lim : s.limits) {
        const double w = small.width(lim.label);
        const double h = small.height();
        // Needs font size and resolution already set in `l`; layout() therefore calls this
        // function last.
        const double x_line = f.x_of(lim.value);
        double left = x_line + l.px(4.0);
        // A label that would run past the plotting area stands on the other side of its line.
        if (left + w + pad > f.plot.right() && x_line - l.px(4.0) - w - pad >= f.plot.left())
            left = x_line - l.px(4.0) - w;
        // y_text is a fraction of the plot height counted from below, while y grows downward: 0.97
        // puts the text's top 3 % under the upper edge.
        double top = f.plot.top() + (1.0 - lim.y_text) * f.plot.height();
        // In a low plotting area the second label keeps clear of the first.
        for (const auto &prev : out) {
            const QRectF probe(left - pad, top - pad, w + 2 * pad, h + 2 * pad);
            if (probe.intersects(prev))
                top = std::max(top, prev.bottom() + pad + l.px(1.0));
        }
        // Stores the padded box, not the bare text, so that the overlap test for the next label
        // covers the background too.
        out.push_back(QRectF(left - pad, top - pad, w + 2 * pad, h + 2 * pad));
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Number formats

std::string default_number(double value, int decimals) {
    // A negative number of decimals counts as none.
    return replace_all(core::fixed(value, std::max(decimals, 0)), '.', ",");
}

// Formats tick labels with six significant digits and no trailing zeros: -2.5 becomes "−2,5",
// while 1000000 turns to "1e+06". NaN and infinities are spelled out beforehand, and negative
// infinity gets the same typographic minus as the numbers.
std::string _decimal_comma(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "−inf" : "inf";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    std::string text(buf, res.ptr);
    // Replaces every minus, also that of an exponent: 0.00001 reads "1e−05".
    text = replace_all(std::move(text), '-', "\u2212");
    return replace_all(std::move(text), '.', ",");
}

// Picks round tick values within the range, given in either order. It starts with the smallest
// round step that keeps to max_intervals and takes finer ones if too few ticks fall inside, so the
// result can exceed that count. Non-finite bounds or a limit below 1 give no ticks.
std::vector<double> ticks(double low, double high, int max_intervals) {
    if (!std::isfinite(low) || !std::isfinite(high) || max_intervals < 1)
        return {};
    if (high < low)
        std::swap(low, high);
    // A range without usable width would make the step zero. Widening it gives the logarithm below
    // something to work on; a range of 0 to 0 becomes -1 to 1.
    if (high - low <= 1e-14 * std::max(std::abs(low), std::abs(high)) || high == low) {
        const double grow = low == 0.0 ? 1.0 : std::abs(low) * 1e-13;
        low -= grow;
        high += grow;
    }
    const double dv = high - low;
    const double meanv = (high + low) / 2.0;
    // When the range is narrow compared with its distance from zero, a power of ten is taken off
    // first so that the step arithmetic works on small numbers. 1000 to 1001 has a mean of 1000.5,
    // more than 100 widths, and is handled as 0 to 1.
    const double offset = std::abs(meanv) / dv < 100.0
                              ? 0.0
                              : std::copysign(std::pow(10.0, std::floor(std::log10(std::abs(meanv)))), meanv);
    // The power of ten at or below the ideal step. For 0 to 120 in 8 intervals the ideal step is
    // 15 and the scale 10; the candidates then run 1, 2, 2.5, 5, 10, 20, 25, 50, 100, 200, and 20
    // is the first that reaches 15, giving ticks 0, 20 up to 120.
    const double scale = std::pow(10.0, std::floor(std::log10(dv / max_intervals)));
    const double vmin = low - offset;
    const double vmax = high - offset;
    static constexpr double BASE[] = {1.0, 2.0, 2.5, 5.0, 10.0};
    std::vector<double> steps;
    for (int i = 0; i < 4; ++i)
        steps.push_back(0.1 * BASE[i] * scale);
    for (double b : BASE)
        steps.push_back(b * scale);
    steps.push_back(10.0 * BASE[1] * scale);

    const double raw_step = (vmax - vmin) / max_intervals;
    std::size_t istep = 0;
    while (istep + 1 < steps.size() && steps[istep] < raw_step)
        ++istep;
    double tol = 1e-10;
    if (offset > 0.0)
        tol = std::min(0.4999, std::max(1e-10, std::pow(10.0, std::log10(offset / steps[istep]) - 12.0)));
    std::vector<double> found;
    // Goes from the chosen step to finer ones until two ticks lie inside. For 11 to 19 in one
    // interval, step 10 yields only 10 and 20, both outside; step 5 has just 15 inside; step 2.5
    // gives 12.5, 15 and 17.5.
    for (std::size_t k = istep + 1; k-- > 0;) {
        const double step = steps[k];
        // Counting from a multiple of the step near vmin keeps the tick indices small, while the
        // ticks remain multiples of the step.
        const double best_vmin = py_divmod(vmin, step).first * step;
        auto [dl, ml] = py_divmod(vmin - best_vmin, step);
        // Rounds the first index down and, below, the last one up, so the ticks enclose the range.
        // A bound within the tolerance of a multiple counts as that multiple, which prevents a
        // surplus tick caused by rounding.
        const double first = std::abs(ml / step - 1.0) < tol ? dl + 1.0 : dl;
        auto [dh, mh] = py_divmod(vmax - best_vmin, step);
        const double last = std::abs(mh / step) < tol ? dh : dh + 1.0;
        found.clear();
        int inside = 0;
        for (double j = first; j <= last; j += 1.0) {
            const double t = j * step + best_vmin;
            found.push_back(t);
            if (t <= vmax && t >= vmin)
                ++inside;
        }
        if (inside >= 2)
            break;
    }
    std::vector<double> out;
    // Drops the enclosing ticks outside the range. The small allowance keeps an end tick that
    // rounding pushed just past its bound.
    const double eps = 1e-10 * dv;
    for (double t : found) {
        const double v = t + offset;
        if (v >= low - eps && v <= high + eps)
            out.push_back(v);
    }
    return out;
}

// Gives the extremes of the shown heads and an axis with some air around them. With a pump curve
// the required heads count and npsh_r itself is not consulted; without one the single value at the
// operating point takes their place.
HeadRange head_range(const core::NpshCurves &c) {
    double top = -std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
    auto take = [&](double v) {
        if (std::isfinite(v)) {
            top = std::max(top, v);
            bottom = std::min(bottom, v);
        }
    };
    for (double v : c.npsh_a)
        take(v);
    take(c.operating.npsh_a);
    if (c.has_curve) {
        for (double v : c.required)
            take(v);
    } else if (c.operating.npsh_r) {
        take(*c.operating.npsh_r);
    }
    if (!std::isfinite(top)) // nothing finite to show: a plain range around zero
        top = bottom = 0.0;
    // The axis starts at or below zero, and the span is at least 1 so that flat data still get a
    // usable height. Heads from 2 to 10 give a span of 10 and an axis from -0.4 to 11.2.
    const double floor0 = std::min(bottom, 0.0);
    const double span = std::max(top - floor0, 1.0);
    return HeadRange{{floor0 - 0.04 * span, top + 0.12 * span}, top, bottom};
}

// Spreads entries as evenly as possible, the surplus going to the first columns: 5 in 3 columns
// are 2, 2, 1. Empty columns are left out, so 2 entries in 3 columns give 1, 1.
std::vector<int> legend_columns(int count, int columns) {
    std::vector<int> sizes;
    if (count <= 0 || columns <= 0)
        return sizes;
    const int base = count / columns;
    const int extra = count % columns;
    for (int i = 0; i < columns; ++i) {
        const int n = base + (i < extra ? 1 : 0);
        if (n > 0)
            sizes.push_back(n);
    }
    return sizes;
}

// Decides everything that does not depend on fonts or picture size. Throws for an unknown flow
// unit, for empty or unequal sequences, and for a missing end of the cavitation-free range where a
// line is due.
Scene scene(const core::NpshCurves &c, const core::TextTable *strings, const core::NumberFormatter &num_in) {
    const core::TextTable S = overlay(DEFAULT_STRINGS, strings);
    // An empty formatter falls back to the decimal-comma format.
    const core::NumberFormatter num = num_in ? num_in : core::NumberFormatter(default_number);
    const core::FlowUnit *fu = core::find_flow_unit(c.flow_unit);
    if (!fu)
        throw std::out_of_range("unknown flow unit " + core::quoted_form(c.flow_unit));
    check_lengths(c);

    Scene s;
    s.curves = c;
    s.unit = std::string(fu->label);

    // Legend entries in order of creation; with a curve the danger area moves behind the three curves.
    std::vector<LegendEntry> created;
    if (c.has_curve) {
        s.danger = danger_area(c);
        created.push_back({Sample::area, core::text_of(S, "dg.zone")});
    }
    created.push_back({Sample::available, "NPSH$_a$ " + core::text_of(S, "dg.available")});
    if (c.has_curve) {
        created.push_back({Sample::required, "NPSH$_r$ " + core::text_of(S, "dg.required")});
        created.push_back({Sample::with_margin,
                           "NPSH$_r$ " + core::format(core::text_of(S, "dg.with_margin"), core::NamedArgs{},
                                                      core::PositionalArgs{num(c.margin, 2)})});
    } else if (c.operating.npsh_r) {
        created.push_back({Sample::at_operating, "NPSH$_r$ " + core::text_of(S, "dg.at_operating")});
    }
    created.push_back({Sample::operating, core::text_of(S, "dg.operating")});

    // Limit lines exist only for this status, and an end flagged as lying at the edge of the grid
    // gets none. The first label made sits at 0.97 of the plot height, a second at 0.88.
    if (c.q_status == "ok") {
        double y_text = 0.97;
        auto add = [&](const std::optional<double> &value, const char *symbol) {
            if (!value)
                throw std::invalid_argument("the cavitation-free flow range lacks its end");
            s.limits.push_back({*value, std::string(symbol) + " = " + num(*value, 1) + " " + s.unit, y_text});
            y_text -= 0.09;
        };
        if (!c.min_at_start)
            add(c.q_ok_min, "Q$_\\min$");
        if (!c.max_at_end)
            add(c.q_ok_max, "Q$_\\max$");
    }

    s.head = head_range(c);
    // The last flow is taken as the upper end without a search, so the grid has to ascend.
    s.flow = {0.0, c.q.back()};
    if (!(s.flow.high > s.flow.low)) // a grid without extent still gets a drawable axis
        s.flow.high = s.flow.low + 1.0;
    s.zero_line = s.head.bottom < 0.0;

    s.axis_q = core::format(core::text_of(S, "dg.axis_q"), core::NamedArgs{}, core::PositionalArgs{s.unit});
    s.axis_h = "NPSH [m]";

    // Ticks come from the same ranges that PlotFrame maps. The label lists run parallel to them,
    // and layout() and paint() use one index for both.
    s.q_ticks = ticks(s.flow.low, s.flow.high);
    s.h_ticks = ticks(s.head.axis.low, s.head.axis.high);
    for (double t : s.q_ticks)
        s.q_tick_labels.push_back(_decimal_comma(t));
    for (double t : s.h_ticks)
        s.h_tick_labels.push_back(_decimal_comma(t));

    // With a curve the entries were created as area, NPSHa, NPSHr, margin, operating point; the
    // legend shows the three curves first, then the area, then the rest. Without one the order
    // stays as created.
    if (c.has_curve && created.size() >= 4)
        s.legend = {created[1], created[2], created[3], created[0]};
    else if (!created.empty())
        s.legend = {created.front()};
    for (std::size_t i = c.has_curve ? 4 : 1; i < created.size(); ++i)
        s.legend.push_back(created[i]);
    return s;
}

// ---------------------------------------------------------------------------------------------------------
// Layout

Layout layout(const Scene &s, const QPaintDevice &device, const QRectF &area, double font_size, double dpi) {
    // Measures on the device that will be painted on, because text widths depend on it. Margins
    // are worked out from the outside inward, and the plotting area gets what remains.
    const QString &family = register_fonts();
    Layout l;
    l.area = area;
    l.font_size = font_size;
    // A resolution of zero or less means the device's own. It must be settled before the fonts and
    // the first px() call.
    l.dpi = dpi > 0.0 ? dpi : double(device.logicalDpiY());
    const double small_pt = 0.9 * font_size;
    const Fonts title(family, font_size, l.dpi, device);
    const Fonts small(family, small_pt, l.dpi, device);
    const double small_px = l.px(small_pt);

    const double pad = l.px(PAD);
    const double tick_out = l.px(TICK_LEN) + l.px(TICK_PAD);
    const double title_h = title.height();
    const double tick_h = small.height();

    double y_label_w = 0.0;
    for (const auto &t : s.h_tick_labels)
        y_label_w = std::max(y_label_w, small.width(t));

    // The legend in three columns, or fewer where three would be wider than the picture.
    LegendGeometry lg;
    // The loop leaves `lg` at the first fitting count, or at one column even if that is still too
    // wide.
    for (int cols = 3; cols >= 1; --cols) {
        lg = legend_geometry(s, small, small_px, cols);
        if (lg.width <= area.width() - 2 * pad)
            break;
    }
    l.legend_columns = lg.columns;

    // From the picture's edge inward: border, the rotated title's line height, gap, the widest
    // tick label, tick mark with its gap. The bottom margin stacks in the same way, with the
    // legend outermost.
    const double left_need = pad + title_h + l.px(LABEL_PAD) + y_label_w + tick_out;
    const double bottom_need = pad + (lg.height > 0 ? lg.height + l.px(LEGEND_GAP) : 0.0) + title_h +
                               l.px(LABEL_PAD) + tick_h + tick_out;
    double left = left_need, right = pad, top = pad, bottom = bottom_need;

    // Tick labels at the ends of an axis reach past the plotting area by half their size: widen the margins
    // until they stay inside the picture.
    for (int pass = 0; pass < 4; ++pass) {
        // The lower limit of one pixel keeps the mapping invertible in a picture too small for its
        // margins, as PlotFrame divides by width and height.
        const QRectF plot(area.left() + left, area.top() + top, std::max(area.width() - left - right, 1.0),
                          std::max(area.height() - top - bottom, 1.0));
        PlotFrame f{plot, s.flow, s.head.axis};
        double need_right = pad, need_left = left_need, need_top = pad;
        for (std::size_t i = 0; i < s.q_ticks.size(); ++i) {
            const double x = f.x_of(s.q_ticks[i]);
            const double half = small.width(s.q_tick_labels[i]) / 2.0;
            // A label centred on a tick at the right edge sticks out by half its width, so a 24 px
            // label needs 12 px plus the border.
            need_right = std::max(need_right, x + half - plot.right() + pad);
            need_left = std::max(need_left, plot.left() - (x - half) + pad);
        }
        for (double t : s.h_ticks) {
            const double y = f.y_of(t);
            need_top = std::max(need_top, plot.top() - (y - tick_h / 2.0) + pad);
        }
        if (need_right <= right && need_left <= left && need_top <= top)
            break;
        // Margins only grow. Each change moves the ticks and with them the overhang, so the need
        // is measured again, in at most four passes.
        right = std::max(right, need_right);
        left = std::max(left, need_left);
        top = std::max(top, need_top);
    }
    l.plot = QRectF(area.left() + left, area.top() + top, std::max(area.width() - left - right, 1.0),
                    std::max(area.height() - top - bottom, 1.0));
    const PlotFrame f{l.plot, s.flow, s.head.axis};

    // Tick label bands.
    const double q_labels_top = l.plot.bottom() + tick_out;
    // Spans from the left end of the first label to the right end of the last, relying on
    // ascending ticks. Without ticks the band has no width.
    double q_left = l.plot.left(), q_right = l.plot.left();
    for (std::size_t i = 0; i < s.q_ticks.size(); ++i) {
        const double x = f.x_of(s.q_ticks[i]);
        const double half = small.width(s.q_tick_labels[i]) / 2.0;
        if (i == 0)
            q_left = x - half;
        q_right = x + half;
    }
    l.q_tick_labels = QRectF(q_left, q_labels_top, q_right - q_left, tick_h);
    double h_top = l.plot.top(), h_bottom = l.plot.top();
    for (std::size_t i = 0; i < s.h_ticks.size(); ++i) {
        const double y = f.y_of(s.h_ticks[i]);
        // Heads ascend while y falls, so the first tick sets the bottom of the band and the last
        // one its top.
        if (i == 0)
            h_bottom = y + tick_h / 2.0;
        h_top = y - tick_h / 2.0;
    }
    l.h_tick_labels = QRectF(l.plot.left() - tick_out - y_label_w, h_top, y_label_w, h_bottom - h_top);

    // Axis titles, centred on the plotting area but never beyond the picture.
    const double q_title_w = title.width(s.axis_q);
    double q_title_left = l.plot.center().x() - q_title_w / 2.0;
    // std::clamp needs an upper bound not below the lower one. The inner maximum ensures that for
    // a title wider than the picture, which then starts at the left border.
    q_title_left = std::clamp(q_title_left, area.left() + pad,
                              std::max(area.left() + pad, area.right() - pad - q_title_w));
    l.axis_q_title = QRectF(q_title_left, q_labels_top + tick_h + l.px(LABEL_PAD), q_title_w, title_h);
    const double h_title_len = title.width(s.axis_h);
    double h_title_top = l.plot.center().y() - h_title_len / 2.0;
    h_title_top = std::clamp(h_title_top, area.top() + pad,
                             std::max(area.top() + pad, area.bottom() - pad - h_title_len));
    // The box describes the rotated text: its width is the line height, its height the text
    // length.
    l.axis_h_title =
        QRectF(l.h_tick_labels.left() - l.px(LABEL_PAD) - title_h, h_title_top, title_h, h_title_len);

    // Centred on the whole picture, not on the plotting area as the titles are.
    l.legend = QRectF(area.center().x() - lg.width / 2.0, l.axis_q_title.bottom() + l.px(LEGEND_GAP),
                      lg.width, lg.height);
    l.limit_labels = limit_labels(s, l, f, small);
    return l;
}

// ---------------------------------------------------------------------------------------------------------
// Painting

double PlotFrame::x_of(double q) const {
    // A plain linear map without clamping: values off the axis land outside the plot, where
    // paint() clips lines and areas. It needs flow.high above flow.low, which scene() ensures.
    return plot.left() + (q - flow.low) / (flow.high - flow.low) * plot.width();
}
double PlotFrame::y_of(double h) const {
    // y grows downward, so heads are measured up from the bottom: with a plot 100 high ending at y
    // = 200 and an axis from 0 to 10, a head of 2.5 lies at 175, and head_at(175) returns 2.5.
    return plot.bottom() - (h - head.low) / (head.high - head.low) * plot.height();
}
double PlotFrame::flow_at(double x) const {
    return flow.low + (x - plot.left()) / plot.width() * (flow.high - flow.low);
}
double PlotFrame::head_at(double y) const {
    return head.low + (plot.bottom() - y) / plot.height() * (head.high - head.low);
}

// Paints from back to front and returns the frame, with which a caller can convert between picture
// positions and flows or heads. The font sizes must match those in layout(), or texts miss their
// boxes.
PlotFrame paint(QPainter &p, const Scene &s, const Layout &l) {
    const core::NpshCurves &c = s.curves;
    const QString &family = register_fonts();
    const QPaintDevice &device = *p.device();
    const Fonts title(family, l.font_size, l.dpi, device);
    const Fonts small(family, 0.9 * l.font_size, l.dpi, device);
    const double small_px = l.px(0.9 * l.font_size);
    const PlotFrame f{l.plot, s.flow, s.head.axis};
    const QRectF &plot = l.plot;

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Intersecting leaves a clip set by the caller in force.
    p.setClipRect(l.area, Qt::IntersectClip);
    p.fillRect(l.area, colour(C_SURFACE));

    // Level 0: grid and tick marks, beneath all data.
    p.setPen(QPen(colour(C_GRID), l.px(0.8), Qt::SolidLine, Qt::FlatCap));
    for (double t : s.q_ticks)
        p.drawLine(QPointF(f.x_of(t), plot.top()), QPointF(f.x_of(t), plot.bottom()));
    for (double t : s.h_ticks)
        p.drawLine(QPointF(plot.left(), f.y_of(t)), QPointF(plot.right(), f.y_of(t)));
    p.setPen(QPen(colour(C_INK_2), l.px(TICK_WIDTH), Qt::SolidLine, Qt::FlatCap));
    for (double t : s.q_ticks)
        p.drawLine(QPointF(f.x_of(t), plot.bottom()), QPointF(f.x_of(t), plot.bottom() + l.px(TICK_LEN)));
    for (double t : s.h_ticks)
        p.drawLine(QPointF(plot.left(), f.y_of(t)), QPointF(plot.left() - l.px(TICK_LEN), f.y_of(t)));

    // Data lines and areas stay inside the plotting area.
    p.save();
    // The save just above is undone before the frame is drawn; otherwise this clip would cut away
    // the outer half of the frame lines.
    p.setClipRect(plot, Qt::IntersectClip);

    // Level 1: the cavitation-danger area.
    danger_fill(p);
    for (const auto &poly : s.danger) {
        QPolygonF pg;
        for (std::size_t i = 0; i < poly.q.size(); ++i)
            pg << QPointF(f.x_of(poly.q[i]), f.y_of(poly.head[i]));
        p.drawPolygon(pg);
    }

    // Level 2: the operating-flow line, the flow-limit lines, the zero line; then the frame above them.
    p.setBrush(Qt::NoBrush);
    const double x_op = f.x_of(c.operating.q);
    p.setPen(pen(OPERATING_FLOW_LINE, l));
    if (std::isfinite(x_op))
        p.drawLine(QPointF(x_op, plot.top()), QPointF(x_op, plot.bottom()));
    p.setPen(pen(LIMIT_LINE, l));
    for (const auto &lim : s.limits)
        p.drawLine(QPointF(f.x_of(lim.value), plot.top()), QPointF(f.x_of(lim.value), plot.bottom()));
    if (s.zero_line) {
        p.setPen(pen(ZERO_LINE, l));
        p.drawLine(QPointF(plot.left(), f.y_of(0.0)), QPointF(plot.right(), f.y_of(0.0)));
    }
    p.restore();
    p.setPen(QPen(colour(C_AXIS), l.px(1.0), Qt::SolidLine, Qt::FlatCap));
    // Half a point is half the width of this line; with flat caps the corner where both axes meet
    // would otherwise show a notch.
    p.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom() + l.px(0.5)));
    p.drawLine(QPointF(plot.left() - l.px(0.5), plot.bottom()), QPointF(plot.right(), plot.bottom()));

    // Level 3: the curves.
    p.save();
    // One point of slack is half the width of the 2-point curves, so a curve running along the
    // edge keeps its full width.
    p.setClipRect(plot.adjusted(-l.px(1.0), -l.px(1.0), l.px(1.0), l.px(1.0)), Qt::IntersectClip);
    // drawPath() also fills with the current brush, and an open curve would be closed and filled.
    p.setBrush(Qt::NoBrush);
    // A ninth of a device pixel in the painter's coordinates.
    const double tolerance = 1.0 / 9.0 / std::sqrt(std::abs(p.deviceTransform().determinant()));
    p.setPen(pen(AVAILABLE_LINE, l));
    p.drawPath(polyline(f, c.q, c.npsh_a, tolerance));
    if (c.has_curve) {
        p.setPen(pen(REQUIRED_LINE, l));
        p.drawPath(polyline(f, c.q, c.npsh_r, tolerance));
        p.setPen(pen(MARGIN_LINE, l));
        p.drawPath(polyline(f, c.q, c.required, tolerance));
    }
    p.restore();

    // Level 4 and 5: markers, whole even at the frame.
    if (c.has_curve) {
        for (const auto &pt : c.points)
            marker(p, l, PUMP_POINT, QPointF(f.x_of(pt[0]), f.y_of(pt[1])));
    } else if (c.operating.npsh_r) {
        marker(p, l, NPSH_R_POINT, QPointF(x_op, f.y_of(*c.operating.npsh_r)));
    }
    // Drawn after the other markers, so it stays visible where they coincide. An operating flow
    // that is not finite is dropped inside marker().
    marker(p, l, OPERATING_POINT, QPointF(x_op, f.y_of(c.operating.npsh_a)));

    // Level 6: the flow-limit labels on their boxes.
    for (std::size_t i = 0; i < s.limits.size() && i < l.limit_labels.size(); ++i) {
        const double pad = l.px(0.25 * 0.9 * l.font_size);
        const QRectF &box = l.limit_labels[i];
        p.setPen(Qt::NoPen);
        QColor face = colour(C_SURFACE);
        // Slightly translucent, so lines behind the label remain faintly visible.
        face.setAlphaF(0.85f);
        p.setBrush(face);
        p.drawRoundedRect(box, pad, pad);
        p.setPen(colour(C_INK));
        small.draw(p, QPointF(box.left() + pad, box.top() + pad + small.ascent()),
                   parse_rich(s.limits[i].label));
    }

    // Tick labels.
    p.setPen(colour(C_INK_2));
    // Tick labels hold plain numbers and skip the markup parser. The font is set here because the
    // label drawing above may have left another one.
    p.setFont(small.base);
    for (std::size_t i = 0; i < s.q_ticks.size(); ++i) {
        const QString text = qs(s.q_tick_labels[i]);
        const double w = small.base_m.horizontalAdvance(text);
        p.drawText(QPointF(f.x_of(s.q_ticks[i]) - w / 2.0, l.q_tick_labels.top() + small.ascent()), text);
    }
    for (std::size_t i = 0; i < s.h_ticks.size(); ++i) {
        const QString text = qs(s.h_tick_labels[i]);
        const double w = small.base_m.horizontalAdvance(text);
        // Centres the line box on the tick, then goes down by the ascent, as drawText() expects
        // the baseline.
        const double y = f.y_of(s.h_ticks[i]) - small.height() / 2.0 + small.ascent();
        p.drawText(QPointF(l.h_tick_labels.right() - w, y), text);
    }

    // Axis titles.
    p.setPen(colour(C_INK_2));
    title.draw(p, QPointF(l.axis_q_title.left(), l.axis_q_title.top() + title.ascent()),
               parse_rich(s.axis_q));
    p.save();
    // After the turn by -90 degrees text runs upward with its tops to the left. Its start
    // therefore belongs at the bottom of the box and its baseline one ascent right of the left
    // edge.
    p.translate(l.axis_h_title.left() + title.ascent(), l.axis_h_title.bottom());
    p.rotate(-90.0);
    title.draw(p, QPointF(0.0, 0.0), parse_rich(s.axis_h));
    p.restore();

    // Legend, column by column.
    const LegendGeometry lg = legend_geometry(s, small, small_px, l.legend_columns);
    double x = l.legend.left() + lg.border;
    std::size_t k = 0;
    for (int col = 0; col < lg.columns; ++col) {
        double y = l.legend.top() + lg.border;
        // `k` runs on across the columns, matching the order in which legend_geometry() measured
        // the labels.
        for (int row = 0; row < lg.sizes[col]; ++row, ++k) {
            const LegendEntry &e = s.legend[k];
            const double mid = y + lg.row / 2.0;
            const QPointF a(x, mid), b(x + HANDLE_LEN * small_px, mid);
            const QPointF centre((a.x() + b.x()) / 2.0, mid);
            switch (e.sample) {
            case Sample::area: {
                danger_fill(p);
                const double h = 0.7 * small_px;
                p.drawRect(QRectF(a.x(), mid - h / 2.0, HANDLE_LEN * small_px, h));
                break;
            }
            case Sample::available:
                p.setPen(pen(AVAILABLE_LINE, l));
                p.drawLine(a, b);
                break;
            case Sample::required:
                p.setPen(pen(REQUIRED_LINE, l));
                p.drawLine(a, b);
                break;
            case Sample::with_margin:
                p.setPen(pen(MARGIN_LINE, l));
                p.drawLine(a, b);
                break;
            case Sample::at_operating:
                marker(p, l, NPSH_R_POINT, centre);
                break;
            case Sample::operating:
                marker(p, l, OPERATING_POINT, centre);
                break;
            }
            // The samples leave behind a pen in the surface colour or none at all, with which the
            // label could not be read.
            p.setPen(colour(C_INK));
            p.setBrush(Qt::NoBrush);
            small.draw(p, QPointF(x + (HANDLE_LEN + HANDLE_PAD) * small_px, y + small.ascent()),
                       parse_rich(e.label));
            y += lg.row + lg.row_gap;
        }
        x += lg.widths[col] + lg.col_gap;
    }

    p.restore();
    return f;
}

PlotFrame draw(QPainter &painter, const QRectF &area, const core::NpshCurves &c,
               const core::TextTable *strings, const core::NumberFormatter &num, double font_size,
               double dpi) {
    // The painter must already be active on a device, since layout() measures on it.
    const Scene s = scene(c, strings, num);
    const Layout l = layout(s, *painter.device(), area, font_size, dpi);
    return paint(painter, s, l);
}

QByteArray png_bytes(const core::NpshCurves &c, const core::TextTable *strings,
                     const core::NumberFormatter &num, QSizeF size_mm, int dpi) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(size_mm.width() > 0.0) || !(size_mm.height() > 0.0) || dpi <= 0)
        throw std::invalid_argument("the diagram picture needs a positive size and resolution");
    const Scene s = scene(c, strings, num);
    // Pixels as the size in inches times the resolution, cut to whole pixels: 180 × 100 mm at 220 dpi gives
    // 1559 × 866.
    const double w = std::floor(size_mm.width() / 25.4 * dpi + 1e-9);
    const double h = std::floor(size_mm.height() / 25.4 * dpi + 1e-9);
    // Checked before the image is created, which bounds the memory a request can take.
    if (w < 1.0 || h < 1.0 || w > 20000.0 || h > 20000.0)
        throw std::invalid_argument("the diagram picture would be " + std::to_string(long(w)) + " × " +
                                    std::to_string(long(h)) + " pixels");
    QImage image(int(w), int(h), QImage::Format_RGB32);
    if (image.isNull())
        throw std::runtime_error("no memory for the diagram picture");
    // PNG stores the resolution per metre: 220 dpi become 8661. It is set before painting because
    // the fonts read the image's resolution when they convert their sizes.
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(colour(C_SURFACE));
    {
        // The inner block ends the painter before the image is encoded, so all drawing is finished
        // by then.
        QPainter painter(&image);
        const Layout l = layout(s, image, QRectF(0.0, 0.0, w, h), 8.5, dpi);
        paint(painter, s, l);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw std::runtime_error("the diagram picture could not be encoded as PNG");
    return bytes;
}

// The height includes room for a subscript even if the label has none, so labels of one size line
// up. A dpi of zero or less means the device's own.
QSizeF label_size(const QPaintDevice &device, std::string_view label, double points, double dpi) {
    const Fonts fonts(register_fonts(), points, dpi > 0.0 ? dpi : double(device.logicalDpiY()), device);
    return {fonts.width(label), fonts.height()};
}

void draw_label(QPainter &painter, QPointF top_left, std::string_view label, double points, double dpi) {
    const QPaintDevice &device = *painter.device();
    const Fonts fonts(register_fonts(), points, dpi > 0.0 ? dpi : double(device.logicalDpiY()), device);
    // Saved because drawing the runs changes the font. The colour is whatever pen the caller has
    // set.
    painter.save();
    fonts.draw(painter, QPointF(top_left.x(), top_left.y() + fonts.ascent()), parse_rich(label));
    painter.restore();
}

// Drops the markup but keeps the subscript's letters: "NPSH$_r$" becomes "NPSHr".
QString plain_text(std::string_view label) {
    QString out;
    for (const auto &r : parse_rich(label))
        out += r.text;
    return out;
}

} // namespace kavitar::render::diagram
