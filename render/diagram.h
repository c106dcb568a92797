#pragma once
// The NPSH diagram: NPSHa and NPSHr over the flow, the required margin above NPSHr, the area where
// cavitation threatens, the pump's catalogue points, the operating point and the limits of the
// cavitation-free flow range. One painting routine serves the window's plot widget and the report's PNG
// picture, so screen and report always show the same diagram.
//
// Drawing happens in three steps that callers may also use one by one:
//   scene()  turns an NpshCurves record into everything the picture shows (texts, ranges, ticks, the danger
//            area, the legend entries); every lookup and every text is made here, before anything is painted;
//   layout() places plotting area, axis titles, tick labels and legend inside a rectangle so that nothing
//            leaves the picture or overlaps, at any size from 400 × 300 pixels up;
//   paint()  paints the scene into that layout.
// draw() does all three; png_bytes() draws into an off-screen image.
//
// Sizes are given in points (1/72 inch) and turned into device pixels with the resolution handed to the
// drawing, so widths, markers and texts scale with it.
#include "core/curves.h"
#include "core/text_marker.h"
#include "core/text_table.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class QPaintDevice;

namespace kavitar::render::diagram {

// Colours of the diagram, read also by the plot widget and the report.
inline constexpr std::string_view C_AVAILABLE = "#2a78d6"; // the NPSHa curve
inline constexpr std::string_view C_REQUIRED = "#eb6834";  // NPSHr, NPSHr + margin, pump points
inline constexpr std::string_view C_DANGER = "#d03b3b";    // the cavitation-danger area (at opacity 0.12)
inline constexpr std::string_view C_INK = "#2c3e50";       // operating point, flow-limit labels, legend
inline constexpr std::string_view C_INK_2 = "#52514e";     // axis titles, ticks, flow-limit lines
inline constexpr std::string_view C_MUTED = "#898781";     // the dotted line at the operating flow
inline constexpr std::string_view C_GRID = "#e1e0d9";      // grid lines
inline constexpr std::string_view C_AXIS = "#c3c2b7";      // left and bottom frame lines, the zero line
inline constexpr std::string_view C_SURFACE = "#ffffff";   // backgrounds, marker edges, label boxes

// Source-language texts of the diagram. {0} of dg.axis_q is the flow unit's label, {0} of dg.with_margin
// the margin in m; the prefixes "NPSH$_a$ " and "NPSH$_r$ " before the curve labels are the drawing's own.
inline constexpr std::array<core::TextEntry, 7> DEFAULT_STRINGS{{
    {"dg.axis_q", KAVITAR_TRANSLATE_NOOP("Labels", "Protok Q [{0}]")},
    {"dg.available", KAVITAR_TRANSLATE_NOOP("Labels", "raspoloživi (usisni cjevovod)")},
    {"dg.required", KAVITAR_TRANSLATE_NOOP("Labels", "potrebni (pumpa)")},
    {"dg.with_margin", KAVITAR_TRANSLATE_NOOP("Labels", "+ rezerva {0} m")},
    {"dg.zone", KAVITAR_TRANSLATE_NOOP("Labels", "opasnost od kavitacije")},
    {"dg.operating", KAVITAR_TRANSLATE_NOOP("Labels", "radna tačka")},
    {"dg.at_operating", KAVITAR_TRANSLATE_NOOP("Labels", "pumpe u radnoj tački")},
}};

// The numbers written inside the diagram when the caller hands no formatter: fixed point with `decimals`
// digits, correctly rounded, decimal comma, hyphen-minus, no thousands separator. (0.5, 2) -> "0,50".
std::string default_number(double value, int decimals);

// The tick labels of both axes: six significant digits in the general format (plain for exponents -4 to
// 5, else scientific), trailing zeros dropped, decimal comma, U+2212 for every minus. 2.5 -> "2,5",
// -1.25 -> "−1,25", 1e-05 -> "1e−05".
std::string _decimal_comma(double value);

// Tick positions for an axis range: the multiples inside [low, high] of the finest step 1, 2, 2.5, 5 or 10
// times a power of ten that covers the range in at most `max_intervals` intervals (a finer step when fewer
// than two ticks would fall inside).
std::vector<double> ticks(double low, double high, int max_intervals = 8);

// A value range of an axis.
struct Range {
    double low = 0.0;
    double high = 1.0;
};

// The head range: from min(lowest, 0) − 4 % to highest + 12 % of the plotted values' span (at least 1 m).
// Plotted values are NPSHa, the operating NPSHa and NPSHr + margin (or the operating NPSHr without a curve).
struct HeadRange {
    Range axis;
    double top = 0.0;    // highest plotted value
    double bottom = 0.0; // lowest plotted value; below 0 the zero line is drawn
};
HeadRange head_range(const core::NpshCurves &c);

// What a legend entry shows beside its label.
enum class Sample { area, available, required, with_margin, at_operating, operating };

struct LegendEntry {
    Sample sample;
    std::string label; // may carry "$_a$"-style subscripts (or <sub>…</sub>)
};

// A vertical line at a limit of the cavitation-free range with its label.
struct FlowLimit {
    double value = 0.0;
    std::string label;   // such as "Q$_\min$ = 12,3 m³/h"
    double y_text = 0.0; // height of the label's top as a fraction of the plotting area
};

// One run of the danger area: NPSHa from the start crossing to the end crossing, then back along NPSHr +
// margin.
struct DangerPolygon {
    std::vector<double> q;
    std::vector<double> head;
};

// Everything the picture shows, independent of its size.
struct Scene {
    core::NpshCurves curves; // a copy of the record drawn
    std::string unit;        // the flow unit's label
    std::string axis_q;      // title of the flow axis
    std::string axis_h;      // title of the head axis
    Range flow;              // x range: 0 to the last grid flow
    HeadRange head;          // y range
    bool zero_line = false;
    std::vector<double> q_ticks, h_ticks;
    std::vector<std::string> q_tick_labels, h_tick_labels;
    std::vector<DangerPolygon> danger; // empty when the condition holds nowhere
    std::vector<FlowLimit> limits;     // Q min first
    std::vector<LegendEntry> legend;   // in legend order
};

// Builds the scene. `strings` is laid over DEFAULT_STRINGS (may be null); `num` may be empty (then
// default_number). Throws std::out_of_range for an unknown flow unit or a missing text key,
// std::invalid_argument for a record whose sequences are empty or of different lengths, and the
// formatter's errors for a caller's text whose placeholders do not fit its one value.
Scene scene(const core::NpshCurves &c, const core::TextTable *strings = nullptr,
            const core::NumberFormatter &num = {});

// The entries of a legend of `count` entries in `columns` columns, filled column by column, the leading
// columns taking the extra entry: 5 -> {2, 2, 1}, 2 -> {1, 1}.
std::vector<int> legend_columns(int count, int columns = 3);

// Where everything stands, in the painter's coordinates.
struct Layout {
    QRectF area;                      // the rectangle the diagram fills
    QRectF plot;                      // the plotting area
    QRectF axis_q_title;              // the flow-axis title
    QRectF axis_h_title;              // the head-axis title (its text runs upwards)
    QRectF q_tick_labels;             // the band of the flow tick labels (union of their boxes)
    QRectF h_tick_labels;             // the band of the head tick labels
    QRectF legend;                    // the legend box
    std::vector<QRectF> limit_labels; // the boxes of the flow-limit labels, text inside by the box's pad
    int legend_columns = 3;           // fewer when three columns are wider than the picture
    double font_size = 9.0;
    double dpi = 96.0;
    double px(double points) const { return points * dpi / 72.0; }
};

// Places the scene into `area` of `device` at `font_size` points and `dpi` (dots per inch of the device's
// coordinates; 0 means the device's logical resolution). Registers the diagram's fonts on first use and
// passes on the errors of register_fonts().
Layout layout(const Scene &s, const QPaintDevice &device, const QRectF &area, double font_size = 9.0,
              double dpi = 0.0);

// What the plot widget needs for its cursor read-out: the plotting area and the ranges it shows.
struct PlotFrame {
    QRectF plot;
    Range flow;
    Range head;
    double x_of(double q) const;
    double y_of(double head) const;
    double flow_at(double x) const;
    double head_at(double y) const;
};

// Paints the scene in its layout: fills the area with C_SURFACE first, so earlier content disappears.
PlotFrame paint(QPainter &painter, const Scene &s, const Layout &l);

// scene + layout + paint: the diagram of `c` in `area` of the painter's device. A failure of the scene
// (unknown flow unit, bad text) throws before anything is painted.
PlotFrame draw(QPainter &painter, const QRectF &area, const core::NpshCurves &c,
               const core::TextTable *strings = nullptr, const core::NumberFormatter &num = {},
               double font_size = 9.0, double dpi = 0.0);

// The diagram as a PNG picture of size_mm at dpi on a white background, font size 8.5 points. The image
// carries its resolution, so 180 × 100 mm at 220 dpi is 1559 × 866 pixels.
QByteArray png_bytes(const core::NpshCurves &c, const core::TextTable *strings = nullptr,
                     const core::NumberFormatter &num = {}, QSizeF size_mm = {180.0, 100.0}, int dpi = 220);

// Labels with real subscripts ("NPSH$_a$ = …", "Q<sub>min</sub>") set in the diagram's font, so that the
// plot widget's read-out writes them as the diagram does. `points` is the text size, `dpi` as for layout().
// The size is the advance width and the line height (ascent + descent).
QSizeF label_size(const QPaintDevice &device, std::string_view label, double points, double dpi = 0.0);
// Draws the label with the top-left corner of its line box at `top_left`, in the painter's pen colour.
void draw_label(QPainter &painter, QPointF top_left, std::string_view label, double points, double dpi = 0.0);
// The label's text without markup, subscripts run in: "NPSHa …".
QString plain_text(std::string_view label);

} // namespace kavitar::render::diagram
