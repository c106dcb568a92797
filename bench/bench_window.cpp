// Cost of one input change in the main window as the user waits for it: the recalculation (NPSHa, limits,
// curves) and the whole display with the window painted, for the heaviest input the window builds by
// adding (IAPWS-95 water, NPSHr from a 15-point curve, 10 pipeline segments), with the diagram page visible
// (drawn on every change) and hidden (only marked for drawing). Target: under 5 ms per change with the
// diagram visible, well within one frame at 60 Hz, so that typing into a curve cell, which recalculates with
// every committed change, never lags. The longest lists a project may bring into the window (100 segments,
// 100 curve points): one change under 50 ms, and opening such a project under 1 s with a peak resident
// memory under 300 MB.
//
// The largest project a file may hold (MAX_PROJECT_BYTES, almost all of it one note) in the main window:
// opening it, showing the project-data dialog and the PDF report. The note is the worst text the program
// meets: one line of words, one word without a blank (which the dialog shows unbroken, as breaking it grows
// with the square of its length), or words of the longest length that the dialog still breaks. Targets:
// opening and the dialog under 1 s each, the report under 5 s, and a peak resident memory of the process
// ("peak_rss_MB", from getrusage) under 300 MB. Give other sizes as the first argument (0 stands for
// MAX_PROJECT_BYTES) to see where the limit lies.
#include "core/project.h"
#include "gui/main_window.h"
#include "gui/project_dialog.h"
#include "gui/report_strings.h"
#include "render/report.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QStandardPaths>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "support/peak_rss.h"

namespace {

using kavitar::core::CalculationInputs;
using kavitar::core::PipeSegment;

// IAPWS-95 water, `segments` pipeline segments with fittings and a curve of `points` points.
CalculationInputs heaviest(int segments, int points) {
    CalculationInputs in = kavitar::core::default_inputs();
    in.fluid_kind = "water_iapws";
    in.temperature = 35.0;
    in.flow = 60.0;
    in.h_s = 2.0;
    in.margin = 0.5;
    in.segments.clear();
    for (int i = 0; i < segments; ++i) {
        PipeSegment s;
        s.length = 2.0 + i % 10;
        s.diameter = i % 2 ? 125.0 : 150.0;
        s.fittings = {{"elbow_90_smooth", 2}, {"gate_valve", 1}};
        s.zeta_extra = 0.1;
        in.segments.push_back(s);
    }
    for (int i = 0; i < points; ++i) {
        const double q = 10.0 + 90.0 * i / (points - 1);
        in.npsh_r_curve.push_back({q, 1.5 + 0.0008 * q * q});
    }
    return in;
}

// The lists of one window: those the window builds by adding (0) and the longest it opens (1).
CalculationInputs heaviest_of(long long lists) {
    return lists ? heaviest(kavitar::gui::WINDOW_MAX_SEGMENTS, kavitar::gui::WINDOW_MAX_CURVE_POINTS)
                 : heaviest(kavitar::gui::MAX_SEGMENTS, kavitar::gui::MAX_CURVE_POINTS);
}

// Made by the first benchmark that needs them and destroyed by main while the application still exists: a
// widget must never outlive its QApplication.
std::unique_ptr<MainWindow> the_windows[2];

MainWindow &window(long long lists) {
    std::unique_ptr<MainWindow> &w = the_windows[lists ? 1 : 0];
    if (!w) {
        w = std::make_unique<MainWindow>();
        w->apply_inputs(heaviest_of(lists));
        w->recalculate();
        w->resize(1400, 900);
        w->show();
        QApplication::processEvents();
    }
    return *w;
}

// Argument 0: diagram visible (1) or hidden (0); argument 1: the lists of the window (heaviest_of).
void BM_InputChange(benchmark::State &state) {
    MainWindow &w = window(state.range(1));
    w.tabWidget_view->setCurrentWidget(state.range(0) ? w.tab_diagram : w.tab_scheme);
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        w.spin_flow->setValue(60.0 + (++i % 2));
        QApplication::processEvents(); // the repaint of everything the change touched
    }
    state.SetLabel(std::string(state.range(0) ? "diagram visible" : "diagram hidden") +
                   (state.range(1) ? ", longest lists" : ""));
    w.setWindowModified(false);
}
BENCHMARK(BM_InputChange)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

namespace core = kavitar::core;
namespace render = kavitar::render;
namespace fs = std::filesystem;

// A project whose file is `bytes` long, nearly all of it the note: words on one line (shape 0), one word
// (shape 1) or words of the longest length the project-data dialog still wraps (shape 2).
core::ProjectDocument largest(std::size_t bytes, int shape) {
    core::ProjectDocument project = core::new_project();
    const std::size_t rest = core::project_file_text(project).size();
    const std::string words = "Usisni cjevovod DN 150, dužina 12,5 m, provjera 2026. ";
    const std::string longest_wrapped = std::string(ProjectDialog::LONGEST_WRAPPED_WORD, 'x') + " ";
    std::string note;
    while (note.size() < bytes - rest)
        note += shape == 0 ? words : shape == 1 ? std::string("x") : longest_wrapped;
    note.resize(bytes - rest);
    // A letter that the cut splits becomes as many x: the size stays and the text stays UTF-8.
    std::size_t start = note.size();
    while (start > 0 && (static_cast<unsigned char>(note[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start > 0 && static_cast<unsigned char>(note[start - 1]) >= 0xC0)
        std::fill(note.begin() + static_cast<std::ptrdiff_t>(start - 1), note.end(), 'x');
    project.meta.note = note;
    return project;
}

fs::path largest_file(std::size_t bytes, int shape) {
    const fs::path path = fs::temp_directory_path() / ("kavitar_largest_" + std::to_string(bytes) + "_" +
                                                       std::to_string(shape) + ".npsh");
    core::save_project(largest(bytes, shape), path);
    return path;
}

std::size_t size_of(const benchmark::State &state) {
    return state.range(0) > 0 ? static_cast<std::size_t>(state.range(0)) : core::MAX_PROJECT_BYTES;
}

// Opens the project file in a new window, shown, once per iteration; then removes the file.
void open_in_window(benchmark::State &state, const fs::path &file) {
    for (auto _ : state) {
        MainWindow window;
        window.show();
        window.open_file(QString::fromStdU16String(file.u16string()));
        QApplication::processEvents();
        window.setWindowModified(false);
    }
    state.counters["peak_rss_MB"] = peak_rss_mb();
    fs::remove(file);
}

void BM_OpenLargestProject(benchmark::State &state) {
    open_in_window(state, largest_file(size_of(state), static_cast<int>(state.range(1))));
}

// Opening a project with the longest lists the window takes, from a file.
void BM_OpenLongestLists(benchmark::State &state) {
    core::ProjectDocument project = core::new_project();
    project.inputs = heaviest_of(1);
    const fs::path file = fs::temp_directory_path() / "kavitar_longest_lists.npsh";
    core::save_project(project, file);
    open_in_window(state, file);
}
BENCHMARK(BM_OpenLongestLists)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ProjectDataDialog(benchmark::State &state) {
    const core::ProjectMeta meta = largest(size_of(state), static_cast<int>(state.range(1))).meta;
    for (auto _ : state) {
        ProjectDialog dialog(meta);
        dialog.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.meta());
    }
    state.counters["peak_rss_MB"] = peak_rss_mb();
}

void BM_PdfExportLargest(benchmark::State &state) {
    const core::ProjectDocument project = largest(size_of(state), static_cast<int>(state.range(1)));
    const fs::path out = fs::temp_directory_path() / "kavitar_largest.pdf";
    const core::TextTable strings = kavitar::gui::report_strings();
    int pages = 0;
    for (auto _ : state)
        pages = render::report::create_report(project, out, &strings, "bs").pages;
    state.counters["pages"] = pages;
    state.counters["peak_rss_MB"] = peak_rss_mb();
    fs::remove(out);
}

// Argument 0: the file's size in bytes, 0 for MAX_PROJECT_BYTES; argument 1: the note's shape.
BENCHMARK(BM_OpenLargestProject)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ProjectDataDialog)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_PdfExportLargest)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->Iterations(1);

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
    for (std::unique_ptr<MainWindow> &w : the_windows)
        w.reset();
    return 0;
}
