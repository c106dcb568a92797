// Cost of one input change in the main window as the user waits for it: the recalculation (NPSHa, limits,
// curves) and the whole display with the window painted, for the heaviest input the window allows
// (IAPWS-95 water, NPSHr from a 15-point curve, 10 pipeline segments), with the diagram page visible (drawn
// on every change) and hidden (only marked for drawing). Target: under 5 ms per change with the diagram
// visible, well within one frame at 60 Hz, so that typing into a curve cell, which recalculates with every
// keystroke, never lags.
#include "gui/main_window.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QStandardPaths>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using kavitar::core::CalculationInputs;
using kavitar::core::PipeSegment;

CalculationInputs heaviest() {
    CalculationInputs in = kavitar::core::default_inputs();
    in.fluid_kind = "water_iapws";
    in.temperature = 35.0;
    in.flow = 60.0;
    in.h_s = 2.0;
    in.margin = 0.5;
    in.segments.clear();
    for (int i = 0; i < 10; ++i) {
        PipeSegment s;
        s.length = 2.0 + i;
        s.diameter = i % 2 ? 125.0 : 150.0;
        s.fittings = {{"elbow_90_smooth", 2}, {"gate_valve", 1}};
        s.zeta_extra = 0.1;
        in.segments.push_back(s);
    }
    for (int i = 0; i < 15; ++i) {
        const double q = 10.0 + 90.0 * i / 14;
        in.npsh_r_curve.push_back({q, 1.5 + 0.0008 * q * q});
    }
    return in;
}

// Made by the first benchmark that needs it and destroyed by main while the application still exists: a
// widget must never outlive its QApplication.
std::unique_ptr<MainWindow> the_window;

MainWindow &window() {
    if (!the_window) {
        the_window = std::make_unique<MainWindow>();
        the_window->apply_inputs(heaviest());
        the_window->recalculate();
        the_window->resize(1400, 900);
        the_window->show();
        QApplication::processEvents();
    }
    return *the_window;
}

void BM_InputChange(benchmark::State &state) {
    MainWindow &w = window();
    w.tabWidget_view->setCurrentWidget(state.range(0) ? w.tab_diagram : w.tab_scheme);
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        w.spin_flow->setValue(60.0 + (++i % 2));
        QApplication::processEvents(); // the repaint of everything the change touched
    }
    state.SetLabel(state.range(0) ? "diagram visible" : "diagram hidden");
    w.setWindowModified(false);
}
BENCHMARK(BM_InputChange)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Bosnian, QLocale::BosniaAndHerzegowina));
    // The window's recent files and last folder go to a throw-away store, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Dravenko");
    QCoreApplication::setApplicationName("Kavitar window benchmark");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    the_window.reset();
    return 0;
}
