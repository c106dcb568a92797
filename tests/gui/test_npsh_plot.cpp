// The live NPSH diagram: the read-out under the pointer, the notice state and the cached picture.
#include "gui/widgets/npsh_plot.h"

#include "core/curves.h"
#include "core/format.h"
#include "core/npsh.h"

#include <QtTest>

#include <cmath>
#include <limits>

using kavitar::core::NpshCurves;
using kavitar::gui::NpshPlot;

namespace {

// Marks a grid flow at which the pump curve has no value.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The number formatter handed to the read-out and the plot: 8.5 with two decimals becomes "8.50"
// and then "8,50".
std::string comma(double value, int decimals) {
    std::string s = kavitar::core::fixed(value, decimals);
    for (char &ch : s)
        if (ch == '.')
            ch = ',';
    return s;
}

// Four grid flows; the pump curve covers the middle two.
NpshCurves small_curves() {
    // The arrays run parallel to q, one value per grid flow. required is npsh_r plus margin, for
    // example 2.0 + 0.5 = 2.5 at a flow of 10, and is NaN wherever npsh_r is.
    NpshCurves c;
    c.flow_unit = "m3/h";
    c.q = {0.0, 10.0, 20.0, 30.0};
    c.npsh_a = {10.0, 9.0, 8.0, 6.0};
    c.npsh_r = {NaN, 2.0, 3.0, NaN};
    c.required = {NaN, 2.5, 3.5, NaN};
    c.margin = 0.5;
    return c;
}

// Curves computed by the core from its default inputs and a three-point pump curve, for the tests
// that draw a real diagram.
NpshCurves real_curves() {
    auto in = kavitar::core::default_inputs();
    in.npsh_r_curve = {{5.0, 1.5}, {10.0, 2.0}, {15.0, 3.0}};
    return kavitar::core::npsh_curves(in);
}

} // namespace

class TestNpshPlot : public QObject {
    Q_OBJECT
private slots:
    void readout_lines() {
        struct Case {
            const char *name;
            double q;
            kavitar::core::TextTable strings;
            std::vector<std::string> expected;
        };
        // Values between grid flows are interpolated linearly: at 12.5, a quarter of the way from
        // 10 to 20, NPSHa is 9 - 0.25 = 8.75 and NPSHr is 2 + 0.25 = 2.25, or 2.75 with the
        // reserve. The rows at 10 and 20 matter because a neighbour there is NaN and must not
        // spoil the value. At 5 and 25 one end of the interval is NaN, so both NPSHr lines drop
        // out. An empty string table yields the built-in "rezerva" wording.
        const Case cases[] = {
            {"between two curve points",
             15.0,
             {},
             {"Q = 15,00 m³/h", "NPSH$_a$ = 8,50 m", "NPSH$_r$ = 2,50 m",
              "NPSH$_r$ + rezerva 0,50 m: 3,00 m"}},
            {"at the first curve flow",
             10.0,
             {},
             {"Q = 10,00 m³/h", "NPSH$_a$ = 9,00 m", "NPSH$_r$ = 2,00 m",
              "NPSH$_r$ + rezerva 0,50 m: 2,50 m"}},
            {"at the last curve flow",
             20.0,
             {},
             {"Q = 20,00 m³/h", "NPSH$_a$ = 8,00 m", "NPSH$_r$ = 3,00 m",
              "NPSH$_r$ + rezerva 0,50 m: 3,50 m"}},
            {"below the curve", 5.0, {}, {"Q = 5,00 m³/h", "NPSH$_a$ = 9,50 m"}},
            {"above the curve", 25.0, {}, {"Q = 25,00 m³/h", "NPSH$_a$ = 7,00 m"}},
            {"left of the grid is clipped", -4.0, {}, {"Q = 0,00 m³/h", "NPSH$_a$ = 10,00 m"}},
            {"right of the grid is clipped", 99.0, {}, {"Q = 30,00 m³/h", "NPSH$_a$ = 6,00 m"}},
            {"translated reserve phrase",
             12.5,
             {{"dg.with_margin", "+ margin {0} m"}},
             {"Q = 12,50 m³/h", "NPSH$_a$ = 8,75 m", "NPSH$_r$ = 2,25 m",
              "NPSH$_r$ + margin 0,50 m: 2,75 m"}},
        };
        for (const Case &c : cases) {
            // Compares whole vectors, so a missing, extra or reordered line fails as well.
            const auto lines = kavitar::gui::readout_lines(small_curves(), c.q, c.strings, comma);
            QVERIFY2(lines == c.expected, c.name);
        }

        // Without any pump curve values, even a flow of 15 leaves just the Q and NPSHa lines.
        NpshCurves single_value = small_curves();
        single_value.npsh_r.assign(4, NaN);
        QCOMPARE(kavitar::gui::readout_lines(single_value, 15.0, {}, comma).size(), std::size_t(2));
    }

    void readout_side() {
        // The limit is 0.6 × 50 = 30, and the box changes sides strictly above it.
        const kavitar::render::diagram::Range flow{0.0, 50.0};
        QVERIFY(!kavitar::gui::readout_on_left(30.0, flow)); // exactly 60 % keeps the box to the right
        QVERIFY(kavitar::gui::readout_on_left(30.000001, flow));
        QVERIFY(!kavitar::gui::readout_on_left(0.0, flow));
    }

    // Walks one widget from empty to diagram, notice and diagram again. The number of plotting
    // areas tells the states apart: 1 with a diagram, 0 without.
    void states() {
        NpshPlot plot;
        QCOMPARE(plot.plot_area_count(), 0);
        plot.show_curves(real_curves(), {}, comma);
        QCOMPARE(plot.plot_area_count(), 1);
        plot.show_message("Dijagram nije moguć — ispravite ulazne podatke.");
        QCOMPARE(plot.plot_area_count(), 0);
        QCOMPARE(plot.message(), QString("Dijagram nije moguć — ispravite ulazne podatke."));
        plot.show_curves(real_curves(), {}, comma);
        QCOMPARE(plot.plot_area_count(), 1);

        // A record the diagram cannot show fails in the caller's hands and changes nothing.
        NpshCurves bad = real_curves();
        // A flow unit the diagram does not accept makes show_curves throw. The count of 1
        // afterwards shows that the diagram set before is still in place.
        bad.flow_unit = "gal/min";
        QVERIFY_THROWS_EXCEPTION(std::exception, plot.show_curves(bad, {}, comma));
        QCOMPARE(plot.plot_area_count(), 1);
    }

    void readout_under_the_pointer() {
        NpshPlot plot;
        plot.resize(700, 450);
        plot.show();
        // The widget has to be on screen before simulated pointer moves can be relied on to reach
        // it.
        QVERIFY(QTest::qWaitForWindowExposed(&plot));

        // Before any diagram, movements show nothing.
        QTest::mouseMove(&plot, QPoint(350, 200));
        QVERIFY(!plot.readout_visible());

        plot.show_curves(real_curves(), {}, comma);
        (void)plot.grab(); // paints the picture, which places the plotting area
        // The baseline for the cache checks below: one paint so far, hence one render.
        const int renders = plot.render_count();
        QCOMPARE(renders, 1);
        // Read after the grab, because painting is what sets the plotting area. A width above 100
        // also keeps the later move of 20 pixels from the centre inside it.
        const QRectF area = plot.frame().plot;
        QVERIFY(area.width() > 100.0 && area.height() > 100.0);

        const QPoint inside = area.center().toPoint();
        QTest::mouseMove(&plot, inside);
        QVERIFY(plot.readout_visible());
        QVERIFY(plot.readout().size() >= 2);
        QCOMPARE(QString::fromStdString(plot.readout()[0]).left(4), QString("Q = "));
        // Uses the rounded pixel the pointer was sent to, not the exact centre, so both sides
        // convert the same x to a flow.
        const double q = plot.frame().flow_at(inside.x());
        QCOMPARE(plot.cursor_flow(), q);
        QTest::mouseMove(&plot, inside + QPoint(20, 0));
        (void)plot.grab();
        QCOMPARE(plot.render_count(), renders); // the read-out reuses the cached diagram

        // Outside the plotting area (the legend below it, the margins) the read-out disappears.
        QTest::mouseMove(&plot, QPoint(int(area.center().x()), int(area.bottom()) + 30));
        QVERIFY(!plot.readout_visible());
        QTest::mouseMove(&plot, inside);
        QVERIFY(plot.readout_visible());
        // Sent straight to the widget, so the check does not depend on where the real pointer is.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&plot, &leave);
        QVERIFY(!plot.readout_visible());

        // A new size paints the diagram anew; the notice state shows no read-out.
        plot.resize(500, 350);
        (void)plot.grab();
        // Exactly one more render than the baseline, 2 in all: the change of size makes the cached
        // picture unusable once.
        QCOMPARE(plot.render_count(), renders + 1);
        plot.show_message("—");
        QTest::mouseMove(&plot, plot.rect().center());
        QVERIFY(!plot.readout_visible());
    }
};

QTEST_MAIN(TestNpshPlot)
#include "test_npsh_plot.moc"
