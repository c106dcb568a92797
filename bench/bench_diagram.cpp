// The diagram is repainted whenever the plot widget shows a change (every recalculation, every read-out
// move), and the report renders it once per PDF: both paths must stay well below a frame's time.
#include "render/diagram.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>

using namespace kavitar::core;
using namespace kavitar::render;

namespace {

NpshCurves sample_curves() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    NpshCurves c;
    c.flow_unit = "m3/h";
    c.margin = 0.5;
    for (int i = 0; i <= 243; ++i) {
        const double q = i * 0.05;
        c.q.push_back(q);
        c.npsh_a.push_back(9.0 - 0.05 * q * q);
        const double r = (q >= 2.0 && q <= 10.0) ? 2.0 + 0.05 * (q - 5.0) * (q - 5.0) : nan;
        c.npsh_r.push_back(r);
        c.required.push_back(r + c.margin);
    }
    c.points = {{2.0, 2.45}, {5.0, 2.0}, {10.0, 3.25}};
    c.has_curve = true;
    c.operating = {8.0, 5.8, 2.45};
    c.q_status = "ok";
    c.q_ok_min = 3.1;
    c.q_ok_max = 7.9;
    return c;
}

// One repaint of the window's diagram from a prepared scene and layout, as the widget does on a read-out
// move.
void BM_PaintWindow(benchmark::State &state) {
    const NpshCurves c = sample_curves();
    QImage image(800, 500, QImage::Format_ARGB32_Premultiplied);
    const diagram::Scene s = diagram::scene(c);
    const diagram::Layout l = diagram::layout(s, image, QRectF(0, 0, 800, 500), 9.0, 100.0);
    for (auto _ : state) {
        QPainter p(&image);
        benchmark::DoNotOptimize(diagram::paint(p, s, l));
    }
}
BENCHMARK(BM_PaintWindow)->Unit(benchmark::kMillisecond);

// A full drawing after a recalculation: scene, layout and paint.
void BM_DrawWindow(benchmark::State &state) {
    const NpshCurves c = sample_curves();
    QImage image(800, 500, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        benchmark::DoNotOptimize(diagram::draw(p, QRectF(0, 0, 800, 500), c, nullptr, {}, 9.0, 100.0));
    }
}
BENCHMARK(BM_DrawWindow)->Unit(benchmark::kMillisecond);

// The report's picture at 180 × 100 mm and 220 dpi, PNG encoding included.
void BM_PngBytes(benchmark::State &state) {
    const NpshCurves c = sample_curves();
    for (auto _ : state)
        benchmark::DoNotOptimize(diagram::png_bytes(c));
}
BENCHMARK(BM_PngBytes)->Unit(benchmark::kMillisecond);

} // namespace
