// The NPSH diagram: its number formats, axis ranges and ticks, legend, flow-limit labels, danger area,
// layout at different sizes and the PNG picture for the report.
#include "core/format.h"
#include "render/diagram.h"
#include "render/diagram_fonts.h"

#include <QImage>
#include <QPainter>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

using namespace kavitar::core;
using namespace kavitar::render;
using namespace kavitar::render::diagram;
using ::testing::ElementsAre;

namespace {

// Marks a flow without a value. NaN compares unequal even to itself, so the tests below check
// derived values such as axis limits, labels and polygons instead of comparing whole NPSHr lists.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// A pump with a catalogue curve from 2 to 10 m³/h: NPSHa falls from 9 m, NPSHr rises linearly from 2 m at
// 2 m³/h to 4 m at 10 m³/h. With a margin of 0.5 m the condition holds from the first curve flow up to
// the crossing near 7.9 m³/h.
NpshCurves with_curve(double margin = 0.5) {
    NpshCurves c;
    c.flow_unit = "m3/h";
    c.margin = margin;
    // The grid has 241 flows from 0 to 12 m³/h in steps of 0.05, so index 100 is 5 m³/h and index
    // 120 is 6 m³/h; tests below change single points by these indices. Each flow is a product and
    // not a running sum, so rounding errors do not pile up.
    for (int i = 0; i <= 240; ++i) {
        const double q = i * 0.05;
        c.q.push_back(q);
        c.npsh_a.push_back(9.0 - 0.05 * q * q);
        // Both ends belong to the curve: 2 m³/h gives 2.0 m and 10 m³/h gives 2.0 + 0.25 · 8 = 4.0
        // m, the same values as the catalogue points set below.
        const double r = (q >= 2.0 && q <= 10.0) ? 2.0 + 0.25 * (q - 2.0) : NaN;
        c.npsh_r.push_back(r);
        // NaN plus the margin stays NaN, so this list has its gaps at the same flows as the NPSHr
        // list.
        c.required.push_back(r + margin);
    }
    c.points = {{2.0, 2.0}, {6.0, 3.0}, {10.0, 4.0}};
    c.has_curve = true;
    // Follows the same formulas as the grid: at 8 m³/h NPSHa is 9 − 3.2 = 5.8 m and NPSHr is 2 +
    // 0.25 · 6 = 3.5 m.
    c.operating = {8.0, 9.0 - 0.05 * 64.0, 3.5};
    // The status, the two flow limits and their flags are set by hand and not computed from the
    // lists above. A test that changes the curves keeps these values until it sets them itself.
    c.q_status = "ok";
    c.q_ok_min = 2.0;
    c.q_ok_max = 7.93;
    c.min_at_start = true;
    c.max_at_end = false;
    return c;
}

// Without a pump curve: NPSHa only, the single NPSHr value (if any) at the operating point.
NpshCurves without_curve(std::optional<double> npsh_r) {
    NpshCurves c;
    c.flow_unit = "l/s";
    c.margin = 1.0;
    // The same 241 flows as in with_curve, but both NPSHr lists hold NaN throughout. They still
    // need an entry for each flow, because scene refuses lists of unequal length.
    for (int i = 0; i <= 240; ++i) {
        const double q = i * 0.05;
        c.q.push_back(q);
        c.npsh_a.push_back(6.0 - 0.02 * q * q);
        c.npsh_r.push_back(NaN);
        c.required.push_back(NaN);
    }
    // Lies on the NPSHa curve: 6 − 0.02 · 100 = 4 m at 10 l/s. An empty npsh_r stands for a pump
    // about which nothing is known, which also removes its legend entry.
    c.operating = {10.0, 4.0, npsh_r};
    return c;
}

// Passes default_number on as an explicit formatter, so the drawing tests go through the formatter
// argument of draw and still get the usual decimal comma.
std::string window_number(double value, int decimals) {
    return default_number(value, decimals);
}

// Keeps the order of the legend, so comparing two results checks the sequence of the entries as
// well as their texts.
std::vector<std::string> labels_of(const Scene &s) {
    std::vector<std::string> out;
    for (const auto &e : s.legend)
        out.push_back(e.label);
    return out;
}

// Uses EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
// void. If decoding fails, the returned image is null with width 0, so the size checks of the
// caller fail as well.
QImage decode(const QByteArray &png) {
    QImage img;
    EXPECT_TRUE(img.loadFromData(png, "PNG"));
    return img;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Number formats

TEST(DiagramNumbers, DefaultFormatterWritesDecimalCommaAndHyphenMinus) {
    struct Case {
        double value;
        int decimals;
        const char *text;
    };
    // The cases pin the rounding. 0.125, 0.375 and 2.5 are exact in binary, so they are true ties
    // and go to the even digit: 0,12 and 0,38 and 2. 987.65 has no exact binary form; its nearest
    // double lies just below, hence 987,6. Thousands get no separator.
    const Case cases[] = {
        {0.5, 2, "0,50"}, {987.65, 1, "987,6"}, {12345.678, 1, "12345,7"}, {-1.5, 1, "-1,5"},
        {3.0, 0, "3"},    {0.125, 2, "0,12"},   {0.375, 2, "0,38"},        {2.5, 0, "2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(default_number(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

// The labels follow the rules of the %g format with six digits. 999999.4 still fits as 999999,
// while 999999.5 rounds up to seven digits and switches to 1e+06; on the small side 0.0001 stays
// plain and 0.00001 turns to an exponent. The minus sign U+2212 replaces the hyphen in the
// exponent too, and negative zero keeps its sign.
TEST(DiagramNumbers, TickLabelsHaveSixSignificantDigitsAndTrueMinus) {
    struct Case {
        double value;
        const char *text;
    };
    const Case cases[] = {
        {2.5, "2,5"},
        {10.0, "10"},
        {-1.25, "\u22121,25"},
        {0.0, "0"},
        {-0.0, "\u22120"},
        {123.456789, "123,457"},
        {100000.0, "100000"},
        {999999.4, "999999"},
        {999999.5, "1e+06"},
        {1.234567e6, "1,23457e+06"},
        {0.0001, "0,0001"},
        {0.00001, "1e\u221205"},
        {0.30000000000000004, "0,3"},
        {-2.5, "\u22122,5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(_decimal_comma(c.value), c.text) << c.value;
}

// ---------------------------------------------------------------------------------------------------------
// Axis ranges and ticks

TEST(DiagramAxes, HeadRangeLeavesRoomBelowZeroAndAboveTheTop) {
    struct Case {
        const char *what;
        std::vector<double> npsh_a;
        double low, high;
        bool zero_line;
    };
    // The expected limits follow from the span between the top and the lower of zero and the
    // lowest head, taken as at least 1 m: 4 % of it goes below and 12 % above. For heads from 5
    // down to −3 m the span is 8 m, so the axis runs from −3 − 0.32 = −3.32 to 5 + 0.96 = 5.96.
    // For heads up to 0.3 m the span counts as 1 m, which gives −0.04 and 0.42.
    const Case cases[] = {
        {"small heads keep a span of 1 m", {0.1, 0.2, 0.3}, -0.04, 0.42, false},
        {"heads from 2 to 10 m", {2.0, 6.0, 10.0}, -0.4, 11.2, false},
        {"NPSHa below zero draws the zero line", {5.0, 1.0, -3.0}, -3.32, 5.96, true},
        {"lowest value exactly zero draws none", {5.0, 0.0}, -0.2, 5.6, false},
    };
    for (const auto &c : cases) {
        NpshCurves r = without_curve(std::nullopt);
        r.q = {0.0, 1.0, 2.0};
        // Cuts the flows to the number of heads, two or three in these cases, since scene throws
        // for lists of unequal length.
        r.q.resize(c.npsh_a.size(), 3.0);
        r.npsh_a = c.npsh_a;
        // With NaN in both NPSHr lists and no single value, NPSHa alone decides the range.
        r.npsh_r.assign(c.npsh_a.size(), NaN);
        r.required.assign(c.npsh_a.size(), NaN);
        // Repeats the last grid point, so the operating point brings no head into the range that
        // the case does not list.
        r.operating = {r.q.back(), c.npsh_a.back(), std::nullopt};
        const Scene s = scene(r);
        EXPECT_NEAR(s.head.axis.low, c.low, 1e-12) << c.what;
        EXPECT_NEAR(s.head.axis.high, c.high, 1e-12) << c.what;
        EXPECT_EQ(s.zero_line, c.zero_line) << c.what;
    }
}

TEST(DiagramAxes, HeadRangeTakesRequiredWithCurveAndTheSingleValueWithout) {
    NpshCurves c = with_curve();
    // Index 100 is 5 m³/h and index 120 is 6 m³/h. The larger value of 50 m is put into the bare
    // NPSHr list, so a top of 30 m proves that this list is not read for the range.
    c.required[100] = 30.0; // NPSHr + margin enters, NPSHr itself not
    c.npsh_r[120] = 50.0;
    EXPECT_DOUBLE_EQ(head_range(c).top, 30.0);

    // The single value of 12 m lies above the highest NPSHa of 6 m, so it must be what sets the
    // top.
    NpshCurves single = without_curve(12.0);
    EXPECT_DOUBLE_EQ(head_range(single).top, 12.0);
}

TEST(DiagramAxes, FlowAxisRunsFromZeroToTheLastGridFlow) {
    NpshCurves c = with_curve();
    // An odd last flow shows that the axis ends exactly there and is not extended to the next
    // round tick. It still lies above its neighbour of 11.95, so the flows keep rising.
    c.q.back() = 12.345;
    const Scene s = scene(c);
    EXPECT_EQ(s.flow.low, 0.0);
    EXPECT_EQ(s.flow.high, 12.345);
}

TEST(DiagramAxes, TicksStandOnRoundStepsInsideTheRange) {
    struct Case {
        double low, high;
        std::vector<double> expected;
    };
    // In these cases the step is the smallest of 1, 2 or 5 times a power of ten that is not below
    // an eighth of the span: 36 / 8 = 4.5 gives 5, and 9.28 / 8 = 1.16 gives 2. Ticks are
    // multiples of the step, so an axis from −3.32 starts at −2 and not at its own lower end. A
    // limit that is itself a multiple gets a tick, as −3 and 1 do.
    const Case cases[] = {
        {0.0, 12.0, {0, 2, 4, 6, 8, 10, 12}},
        {-3.32, 5.96, {-2, 0, 2, 4}},
        {-3.0, 1.0, {-3, -2.5, -2, -1.5, -1, -0.5, 0, 0.5, 1}},
        {-0.04, 0.42, {0, 0.1, 0.2, 0.3, 0.4}},
        {-0.4, 11.2, {0, 2, 4, 6, 8, 10}},
        {0.0, 1.2, {0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2}},
        {0.0, 36.0, {0, 5, 10, 15, 20, 25, 30, 35}},
        {0.0, 0.0012, {0, 0.0002, 0.0004, 0.0006, 0.0008, 0.001, 0.0012}},
    };
    for (const auto &c : cases) {
        const auto t = ticks(c.low, c.high);
        // Fatal, because the loop below indexes both lists by the same counter. Its tolerance
        // scales with the span, so it is as strict for 0.0012 as for 36.
        ASSERT_EQ(t.size(), c.expected.size()) << c.low << " .. " << c.high;
        for (std::size_t i = 0; i < t.size(); ++i)
            EXPECT_NEAR(t[i], c.expected[i], 1e-12 * (c.high - c.low)) << c.low << " .. " << c.high;
        // Eight steps of at least an eighth of the span give at most nine ticks.
        EXPECT_LE(t.size(), 9u);
    }
}

TEST(DiagramAxes, TickLabelsOfANegativeRange) {
    NpshCurves c = without_curve(std::nullopt);
    for (std::size_t i = 0; i < c.q.size(); ++i)
        c.npsh_a[i] = 0.5 - 3.1 * double(i) / double(c.q.size() - 1); // 0.5 m down to −2.6 m
    // Moves the operating point down among the negative heads; the helper puts it at 4 m, above
    // the whole curve of this test.
    c.operating.npsh_a = -1.0;
    const Scene s = scene(c);
    // The heads span 3.1 m, so the axis runs from −2.6 − 0.124 = −2.724 to 0.5 + 0.372 = 0.872. An
    // eighth of that is about 0.45, which gives a step of 0.5 and ticks from −2.5 to 0.5.
    EXPECT_THAT(s.h_tick_labels, ::testing::Contains("\u22122,5"));
    EXPECT_THAT(s.h_tick_labels, ::testing::Contains("0,5"));
    EXPECT_TRUE(s.zero_line);
}

// ---------------------------------------------------------------------------------------------------------
// Legend and texts

TEST(DiagramLegend, EntriesFollowTheCurvesInTheirOrder) {
    struct Case {
        const char *what;
        NpshCurves curves;
        std::vector<Sample> samples;
        std::vector<std::string> labels;
        std::vector<int> columns;
    };
    // Three kinds of input give three legends: a full curve has five entries, a single NPSHr value
    // replaces the curve, margin and area entries by one, and without NPSHr just NPSHa and the
    // operating point remain. The margin is written with two decimals, 0,50.
    const Case cases[] = {
        {"with a pump curve",
         with_curve(0.5),
         {Sample::available, Sample::required, Sample::with_margin, Sample::area, Sample::operating},
         {"NPSH$_a$ raspoloživi (usisni cjevovod)", "NPSH$_r$ potrebni (pumpa)", "NPSH$_r$ + rezerva 0,50 m",
          "opasnost od kavitacije", "radna tačka"},
         {2, 2, 1}},
        {"single NPSHr value",
         without_curve(3.0),
         {Sample::available, Sample::at_operating, Sample::operating},
         {"NPSH$_a$ raspoloživi (usisni cjevovod)", "NPSH$_r$ pumpe u radnoj tački", "radna tačka"},
         {1, 1, 1}},
        {"no NPSHr at all",
         without_curve(std::nullopt),
         {Sample::available, Sample::operating},
         {"NPSH$_a$ raspoloživi (usisni cjevovod)", "radna tačka"},
         {1, 1}},
    };
    for (const auto &c : cases) {
        const Scene s = scene(c.curves);
        std::vector<Sample> samples;
        for (const auto &e : s.legend)
            samples.push_back(e.sample);
        EXPECT_EQ(samples, c.samples) << c.what;
        EXPECT_EQ(labels_of(s), c.labels) << c.what;
        EXPECT_EQ(legend_columns(int(s.legend.size())), c.columns) << c.what;
    }
}

TEST(DiagramLegend, DangerEntryStandsEvenWhereNoAreaIsVisible) {
    NpshCurves c = with_curve(0.0);
    // NPSHa of 20 m lies far above the 4 m that NPSHr reaches at most, so no polygon arises. The
    // legend entry depends on there being a pump curve and not on a visible area.
    for (auto &a : c.npsh_a)
        a = 20.0;
    const Scene s = scene(c);
    EXPECT_TRUE(s.danger.empty());
    // Fatal, since the next line reads the fourth entry.
    ASSERT_EQ(s.legend.size(), 5u);
    EXPECT_EQ(s.legend[3].sample, Sample::area);
}

// The entries are shared out as evenly as possible and the first columns take the remainder: 5
// over 3 gives 2, 2, 1 and 5 over 2 gives 3, 2. With fewer entries than columns no empty column is
// listed, so 2 entries give two columns.
TEST(DiagramLegend, ColumnsAreFilledColumnByColumn) {
    EXPECT_THAT(legend_columns(5), ElementsAre(2, 2, 1));
    EXPECT_THAT(legend_columns(4), ElementsAre(2, 1, 1));
    EXPECT_THAT(legend_columns(3), ElementsAre(1, 1, 1));
    EXPECT_THAT(legend_columns(2), ElementsAre(1, 1));
    EXPECT_THAT(legend_columns(5, 2), ElementsAre(3, 2));
    EXPECT_THAT(legend_columns(5, 1), ElementsAre(5));
}

TEST(DiagramTexts, CallerTableOverridesKeyByKey) {
    // A caller may give a partial table; a key it leaves out falls back to the built-in text, as
    // the first entry and the axis title show.
    const TextTable only_zone{{"dg.zone", "cavitation danger"}};
    Scene s = scene(with_curve(), &only_zone);
    EXPECT_EQ(s.legend[3].label, "cavitation danger");
    EXPECT_EQ(s.legend[0].label, "NPSH$_a$ raspoloživi (usisni cjevovod)");
    EXPECT_EQ(s.axis_q, "Protok Q [m³/h]");

    // Keys that belong to other parts of the program are ignored, so one table can serve the
    // diagram and the rest of the report together.
    const TextTable foreign{{"cv.none", "x"}, {"lim.title", "y"}, {"report.title", "z"}};
    const Scene plain = scene(with_curve());
    s = scene(with_curve(), &foreign);
    EXPECT_EQ(labels_of(s), labels_of(plain));
    EXPECT_EQ(s.axis_q, plain.axis_q);

    // In a text {0} is replaced by the value and doubled braces stand for single ones, so {{ok}}
    // comes out as {ok}. The square brackets around the unit are ordinary text.
    const TextTable english{{"dg.axis_q", "Flow Q [{0}]"}, {"dg.with_margin", "+ margin {0} m {{ok}}"}};
    // The caller's formatter also writes the margin in the legend: here it gives 0.50 with a point
    // where the default writes 0,50.
    s = scene(with_curve(), &english, [](double v, int d) { return fixed(v, d); });
    EXPECT_EQ(s.axis_q, "Flow Q [m³/h]");
    EXPECT_EQ(s.legend[2].label, "NPSH$_r$ + margin 0.50 m {ok}");
    EXPECT_EQ(s.axis_h, "NPSH [m]");
}

TEST(DiagramTexts, FailuresComeBeforeAnythingIsPainted) {
    // One value is put into this text, so {1} refers to a value that does not exist and raises
    // out_of_range instead of printing the raw placeholder.
    const TextTable bad{{"dg.with_margin", "+ rezerva {1} m"}};
    EXPECT_THROW(scene(with_curve(), &bad), std::out_of_range);

    NpshCurves unknown = with_curve();
    // A flow unit without a known label is an error too; it is not passed through to the axis
    // title as it stands.
    unknown.flow_unit = "m3/min";
    EXPECT_THROW(scene(unknown), std::out_of_range);

    NpshCurves ragged = with_curve();
    // Lists of unequal length would pair heads with the wrong flows, and empty lists leave no last
    // flow for the axis. Both count as wrong arguments, a different error from the missing key
    // above.
    ragged.npsh_a.pop_back();
    EXPECT_THROW(scene(ragged), std::invalid_argument);

    NpshCurves empty = with_curve();
    empty.q.clear();
    empty.npsh_a.clear();
    empty.npsh_r.clear();
    empty.required.clear();
    EXPECT_THROW(scene(empty), std::invalid_argument);

    // The picture already on the device stays as it was.
    QImage img(400, 300, QImage::Format_RGB32);
    // Black differs from the white background of the diagram, so the pixel read below would change
    // if draw painted anything before it throws. This holds draw to building its whole scene
    // before it touches the device.
    img.fill(Qt::black);
    QPainter p(&img);
    EXPECT_THROW(draw(p, QRectF(0, 0, 400, 300), unknown), std::out_of_range);
    p.end();
    EXPECT_EQ(img.pixel(200, 150), qRgb(0, 0, 0));
}

TEST(DiagramTexts, SubscriptsAreSetSmallerThanTheirLine) {
    // The device serves font metrics and is not drawn on, so its size does not matter.
    QImage device(10, 10, QImage::Format_RGB32);
    const QSizeF sub = label_size(device, "NPSH$_a$", 9.0, 100.0);
    const QSizeF run_in = label_size(device, "NPSHa", 9.0, 100.0);
    // The width must lie between the two others: narrower than with a full-size letter, wider than
    // with no letter at all, which would mean the subscript was dropped.
    EXPECT_LT(sub.width(), run_in.width());
    EXPECT_GT(sub.width(), label_size(device, "NPSH", 9.0, 100.0).width());
}

// Three notations for a subscript are reduced to their letters: $_a$, $_\min$ with its backslash,
// and the sub tag. A dollar sign that does not open a subscript stays in the text.
TEST(DiagramTexts, LabelsLoseTheirMarkupButKeepSubscriptLetters) {
    EXPECT_EQ(plain_text("NPSH$_a$ raspoloživi"), QString::fromUtf8("NPSHa raspoloživi"));
    EXPECT_EQ(plain_text("Q$_\\min$ = 3,5 l/s"), QString("Qmin = 3,5 l/s"));
    EXPECT_EQ(plain_text("Q<sub>max</sub> = 1"), QString("Qmax = 1"));
    EXPECT_EQ(plain_text("5 $ and $ 6"), QString("5 $ and $ 6"));
}

// ---------------------------------------------------------------------------------------------------------
// Flow limits

TEST(DiagramFlowLimits, LinesAndLabelsForTheEndsInsideTheCurve) {
    struct Case {
        const char *what;
        std::string status;
        bool min_at_start, max_at_end;
        std::vector<std::string> labels;
        std::vector<double> heights;
    };
    // A limit gets a line when the status is ok and the end lies inside the curve; an end that
    // coincides with the end of the curve is no real limit. A lone label takes the upper height of
    // 0.97 whichever end it marks, and with two the maximum moves down to 0.88.
    const Case cases[] = {
        {"no curve", "no_curve", false, false, {}, {}},
        {"condition holds nowhere", "none", false, false, {}, {}},
        {"holds over the whole curve", "ok", true, true, {}, {}},
        {"holds up to the end", "ok", false, true, {"Q$_\\min$ = 3,2 m³/h"}, {0.97}},
        {"holds from the start", "ok", true, false, {"Q$_\\max$ = 7,9 m³/h"}, {0.97}},
        {"both ends inside",
         "ok",
         false,
         false,
         {"Q$_\\min$ = 3,2 m³/h", "Q$_\\max$ = 7,9 m³/h"},
         {0.97, 0.88}},
    };
    for (const auto &c : cases) {
        NpshCurves r = with_curve();
        r.q_status = c.status;
        // Both flows are set in each case, also for no_curve and none, so that the status alone
        // has to suppress the lines. The labels round them to one decimal: 3.24 to 3,2 and 7.93 to
        // 7,9.
        r.q_ok_min = 3.24;
        r.q_ok_max = 7.93;
        r.min_at_start = c.min_at_start;
        r.max_at_end = c.max_at_end;
        const Scene s = scene(r);
        std::vector<std::string> labels;
        std::vector<double> heights;
        for (const auto &lim : s.limits) {
            labels.push_back(lim.label);
            heights.push_back(lim.y_text);
        }
        EXPECT_EQ(labels, c.labels) << c.what;
        ASSERT_EQ(heights.size(), c.heights.size()) << c.what;
        for (std::size_t i = 0; i < heights.size(); ++i)
            EXPECT_NEAR(heights[i], c.heights[i], 1e-12) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Danger area

TEST(DiagramDanger, RunsEndAtTheInterpolatedCrossings) {
    NpshCurves c;
    c.flow_unit = "m3/h";
    c.q = {0, 1, 2, 3, 4, 5, 6};
    c.npsh_a = {5, 5, 5, 5, 5, 5, 5};
    // The requirement exceeds the 5 m available at 3 and 4 m³/h and nowhere else. At flow 0 the
    // curve is not defined, and NaN must not count as danger.
    c.npsh_r = {NaN, 4, 4, 6, 6, 4, 4};
    c.required = c.npsh_r;
    c.has_curve = true;
    c.points = {{1, 4}, {6, 4}};
    c.operating = {3, 5, 6};
    c.q_status = "ok";
    c.q_ok_min = 1;
    c.q_ok_max = 6;
    c.min_at_start = c.max_at_end = true;
    const Scene s = scene(c);
    ASSERT_EQ(s.danger.size(), 1u);
    const auto &poly = s.danger[0];
    // Start between 2 and 3 m³/h, where 5 − (4 … 6) changes sign: 2.5; end likewise at 4.5.
    EXPECT_THAT(poly.q, ElementsAre(2.5, 3, 4, 4.5, 4, 3));
    // The outline runs along NPSHa from one crossing to the other and returns along the required
    // heads at 4 and 3 m³/h. Both curves are at 5 m in the crossings, so each crossing needs just
    // one corner.
    EXPECT_THAT(poly.head, ElementsAre(5, 5, 5, 5, 6, 6));

    // A run at the ends of the curve's range starts and stops at its own grid flows.
    c.required = {NaN, 6, 6, 4, 4, 4, 6};
    const Scene ends = scene(c);
    ASSERT_EQ(ends.danger.size(), 2u);
    // The outline is the start, the grid flows of the run, the end, then the grid flows backwards.
    // Here the run begins on the curve's first flow, so 1 appears both as start and as grid flow.
    // The second run starts at the crossing 5.5 and holds one grid flow, which gives 6 three
    // times.
    EXPECT_THAT(ends.danger[0].q, ElementsAre(1, 1, 2, 2.5, 2, 1));
    EXPECT_THAT(ends.danger[1].q, ElementsAre(5.5, 6, 6, 6));
}

// ---------------------------------------------------------------------------------------------------------
// Layout and picture

TEST(DiagramLayout, EverythingStaysInsideAndApartAtAnySize) {
    register_fonts();
    struct Case {
        int width, height;
        double font_size, dpi;
    };
    // The sizes include a very flat and a very tall area and the report's size of 1559 by 866
    // pixels at 220 dpi. At 192 dpi the same 9 pt take twice the pixels they take at 96, so 800 by
    // 500 leaves less room than it seems.
    const Case cases[] = {
        {400, 300, 9.0, 96.0}, {600, 400, 9.0, 100.0}, {1559, 866, 8.5, 220.0},  {1400, 300, 9.0, 96.0},
        {400, 900, 9.0, 96.0}, {800, 500, 9.0, 192.0}, {3000, 1700, 8.5, 440.0},
    };
    QImage device(10, 10, QImage::Format_RGB32);
    for (const NpshCurves &curves : {with_curve(), without_curve(3.0)}) {
        NpshCurves r = curves;
        r.q_ok_min = 9.9; // a label near the right edge
        r.min_at_start = false;
        const Scene s = scene(r);
        for (const auto &c : cases) {
            const QRectF area(0, 0, c.width, c.height);
            const Layout l = layout(s, device, area, c.font_size, c.dpi);
            const std::string where = std::to_string(c.width) + "×" + std::to_string(c.height);
            // Checking that these boxes lie inside the area is not enough, since a plot squeezed
            // to nothing would pass as well; hence the minimum shares of width and height below.
            const QRectF boxes[] = {l.plot,          l.axis_q_title,  l.axis_h_title,
                                    l.q_tick_labels, l.h_tick_labels, l.legend};
            for (const auto &b : boxes)
                EXPECT_TRUE(area.contains(b)) << where;
            EXPECT_GT(l.plot.width(), c.width * 0.5) << where;
            EXPECT_GT(l.plot.height(), c.height * 0.25) << where;
            // The bands below the plot follow each other without overlapping.
            EXPECT_GE(l.q_tick_labels.top(), l.plot.bottom()) << where;
            EXPECT_GE(l.axis_q_title.top(), l.q_tick_labels.bottom()) << where;
            EXPECT_GE(l.legend.top(), l.axis_q_title.bottom()) << where;
            EXPECT_LE(l.h_tick_labels.right(), l.plot.left()) << where;
            EXPECT_LE(l.axis_h_title.right(), l.h_tick_labels.left()) << where;
        }
    }
}

TEST(DiagramLayout, FlowLimitLabelsStayInThePlotAndApart) {
    struct Case {
        const char *what;
        double q_min, q_max;
        int width, height;
    };
    // The labels stand at 0.97 and 0.88 of the plot height, and 9 % of a plot in a 300 pixel
    // picture is less than 27 pixels, while 9 pt at 96 dpi are already 12 pixels. Close flows in a
    // low plot therefore test whether the boxes still clear each other, and flows near an edge
    // whether a label is kept inside.
    const Case cases[] = {
        {"far apart", 3.0, 8.0, 1559, 866},
        {"close together in a low plot", 7.9, 8.1, 400, 300},
        {"the upper end near the right edge", 4.0, 11.8, 600, 400},
        {"both near the right edge", 11.5, 11.9, 400, 300},
        {"the lower end at the left edge", 0.05, 6.0, 400, 300},
    };
    QImage device(10, 10, QImage::Format_RGB32);
    for (const auto &c : cases) {
        NpshCurves r = with_curve();
        r.q_ok_min = c.q_min;
        r.q_ok_max = c.q_max;
        // With both ends inside the curve there are two labels, the lower end first; the checks
        // below rely on that order.
        r.min_at_start = r.max_at_end = false;
        const Layout l = layout(scene(r), device, QRectF(0, 0, c.width, c.height), 9.0, 96.0);
        ASSERT_EQ(l.limit_labels.size(), 2u) << c.what;
        for (const auto &box : l.limit_labels) {
            // The small tolerance allows for rounding when a label is moved right up to the edge
            // of the plot.
            EXPECT_GE(box.left(), l.plot.left() - 1e-9) << c.what;
            EXPECT_LE(box.right(), l.plot.right() + 1e-9) << c.what;
            EXPECT_GE(box.top(), l.plot.top()) << c.what;
        }
        EXPECT_FALSE(l.limit_labels[0].intersects(l.limit_labels[1])) << c.what;
        // The lower end's label stands higher.
        EXPECT_LT(l.limit_labels[0].top(), l.limit_labels[1].top()) << c.what;
    }
}

TEST(DiagramLayout, LegendDropsColumnsOnlyWhenThreeDoNotFit) {
    QImage device(10, 10, QImage::Format_RGB32);
    const Scene s = scene(with_curve());
    // What counts is the width in relation to the text: 1559 pixels at 220 dpi are about 510 pt
    // and 800 at 96 dpi are 600 pt, both enough for three columns, while 400 at 96 dpi are 300 pt.
    EXPECT_EQ(layout(s, device, QRectF(0, 0, 1559, 866), 8.5, 220.0).legend_columns, 3);
    EXPECT_EQ(layout(s, device, QRectF(0, 0, 800, 500), 9.0, 96.0).legend_columns, 3);
    const Layout narrow = layout(s, device, QRectF(0, 0, 400, 300), 9.0, 96.0);
    EXPECT_LT(narrow.legend_columns, 3);
    EXPECT_LE(narrow.legend.width(), 400.0);
}

TEST(DiagramPicture, PngHasTheReportSizeAndAWhiteBackground) {
    const QByteArray png = png_bytes(with_curve());
    // Fatal, because nothing below makes sense unless the bytes are a PNG. The escape \x89 ends
    // before the P, which is not a hexadecimal digit.
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    const QImage img = decode(png);
    EXPECT_EQ(img.width(), 1559);
    EXPECT_EQ(img.height(), 866);
    // PNG stores whole dots per metre: 220 dpi are 8661.4, kept as 8661, which reads back as
    // 219.99. The tolerance covers that loss.
    EXPECT_NEAR(img.dotsPerMeterX() * 0.0254, 220.0, 0.05);
    // Opposite corners show that the background reaches the last row and column.
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(img.width() - 1, img.height() - 1), qRgb(255, 255, 255));
    EXPECT_FALSE(img.hasAlphaChannel());

    // Pixel counts are cut and not rounded: 90 mm at 110 dpi are 389.8 pixels and give 389, 50 mm
    // are 216.5 and give 216.
    const QImage small = decode(png_bytes(with_curve(), nullptr, {}, QSizeF(90.0, 50.0), 110));
    EXPECT_EQ(small.width(), 389);
    EXPECT_EQ(small.height(), 216);

    EXPECT_THROW(png_bytes(with_curve(), nullptr, {}, QSizeF(0.0, 50.0)), std::invalid_argument);
}

TEST(DiagramPicture, CurvesAppearInTheirColours) {
    const QImage img = decode(png_bytes(with_curve()));
    int blue = 0, orange = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            // Counts exact matches, so the blended pixels along smoothed edges do not count. The
            // threshold of 1000 asks for a drawn line, more than a few stray pixels.
            blue += px == QColor(C_AVAILABLE.data()).rgb();
            orange += px == QColor(C_REQUIRED.data()).rgb();
        }
    EXPECT_GT(blue, 1000);
    EXPECT_GT(orange, 1000);
}

// The lines leave out points that lie on the straight line of their neighbours, never a turn: a dip of
// one grid point keeps its tip.
TEST(DiagramPicture, LinesKeepTheTurnsOfTheirData) {
    NpshCurves c = with_curve();
    c.npsh_a[120] -= 3.0; // 6 m³/h: 4,2 m instead of 7,2 m, still above NPSHr + margin
    QImage img(600, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // The returned frame converts flows and heads to pixels, so the test finds the tip without
    // repeating the layout's arithmetic.
    const PlotFrame f = draw(p, QRectF(0, 0, 600, 400), c, nullptr, window_number, 9.0, 100.0);
    p.end();
    // The tip lies on the middle of the line; half the width above it there is still line.
    const QPoint tip(qRound(f.x_of(c.q[120])), qRound(f.y_of(c.npsh_a[120])));
    EXPECT_EQ(img.pixel(tip), QColor(C_AVAILABLE.data()).rgb());
    EXPECT_EQ(img.pixel(tip - QPoint(0, 1)), QColor(C_AVAILABLE.data()).rgb());
}

TEST(DiagramPicture, RedrawingReplacesTheEarlierPicture) {
    QImage first(600, 400, QImage::Format_RGB32), second(600, 400, QImage::Format_RGB32);
    // One picture starts white and empty, the other black and with a different diagram already
    // drawn. They can be equal only if draw covers its whole area and leaves nothing of what was
    // there. The inner blocks end each painter before the images are compared.
    first.fill(Qt::white);
    second.fill(Qt::black);
    {
        QPainter p(&first);
        draw(p, QRectF(0, 0, 600, 400), with_curve(), nullptr, window_number, 9.0, 100.0);
    }
    {
        QPainter p(&second);
        draw(p, QRectF(0, 0, 600, 400), without_curve(2.0), nullptr, window_number, 9.0, 100.0);
        draw(p, QRectF(0, 0, 600, 400), with_curve(), nullptr, window_number, 9.0, 100.0);
    }
    EXPECT_EQ(first, second);
}

TEST(DiagramPicture, UndefinedValuesBreakTheCurvesInsteadOfTheDrawing) {
    NpshCurves c = with_curve();
    // Puts a gap at 2.5 m³/h into NPSHa and removes the head of the operating point. One NaN taken
    // into the minimum or maximum would make the axis limits, and with them the pixel positions,
    // undefined.
    c.npsh_a[50] = NaN;
    c.operating.npsh_a = NaN;
    const HeadRange r = head_range(c);
    EXPECT_TRUE(std::isfinite(r.axis.low) && std::isfinite(r.axis.high));
    const QImage img = decode(png_bytes(c));
    EXPECT_EQ(img.width(), 1559);
}

TEST(DiagramPicture, PlotFrameMapsPixelsToFlowsAndHeads) {
    QImage img(600, 400, QImage::Format_RGB32);
    QPainter p(&img);
    const NpshCurves c = with_curve();
    // An empty formatter selects the default number format. The image is not filled first, since
    // just the returned frame is checked.
    const PlotFrame f = draw(p, QRectF(0, 0, 600, 400), c, nullptr, {}, 9.0, 100.0);
    EXPECT_EQ(f.flow.low, 0.0);
    EXPECT_EQ(f.flow.high, c.q.back());
    EXPECT_DOUBLE_EQ(f.x_of(0.0), f.plot.left());
    EXPECT_DOUBLE_EQ(f.x_of(c.q.back()), f.plot.right());
    // Going from a flow to its pixel and back must return the same flow, and likewise for heads;
    // reading values under the pointer depends on this.
    EXPECT_NEAR(f.flow_at(f.x_of(7.25)), 7.25, 1e-9);
    EXPECT_NEAR(f.head_at(f.y_of(3.5)), 3.5, 1e-9);
    EXPECT_DOUBLE_EQ(f.head.low, head_range(c).axis.low);
}

TEST(DiagramFonts, MissingOrDamagedFacesAreErrors) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "kavitar_test_fonts";
    // Clears what an interrupted earlier run may have left. The first check needs an empty folder,
    // and copying onto an existing file would fail.
    fs::remove_all(dir);
    fs::create_directories(dir);
    EXPECT_THROW(register_font_files(dir), fs::filesystem_error);

    // The regular face is real, the bold one is not a font at all.
    fs::copy_file(fs::path(KAVITAR_TEST_APP_DIR) / "resources" / "fonts" / "DejaVuSans.ttf",
                  dir / "DejaVuSans.ttf");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is registered.
    std::ofstream(dir / "DejaVuSans-Bold.ttf") << "not a font";
    // Caught by hand, because the message must name the damaged face. ADD_FAILURE does not leave
    // the test, so the folder is removed below in either case.
    try {
        register_font_files(dir);
        ADD_FAILURE() << "a damaged face was accepted";
    } catch (const std::runtime_error &e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("DejaVuSans-Bold.ttf"));
    }
    fs::remove_all(dir);
}

TEST(DiagramFonts, RegistersTheDejaVuFacesOnce) {
    const QString &family = register_fonts();
    EXPECT_EQ(family, "DejaVu Sans");
    // Equal addresses show that the second call returns the same stored name and does not build a
    // new one.
    EXPECT_EQ(&register_fonts(), &family);
}
