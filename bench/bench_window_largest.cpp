// The largest project a file may hold (MAX_PROJECT_BYTES, almost all of it one note) in the main window:
// opening it, showing the project-data dialog and the PDF report. The note is the worst text the program
// meets: one line of words, or one word without a blank (whose line breaking in the dialog grows with the
// square of its length). Targets: opening and the dialog under 1 s each, the report under 5 s, and a peak
// resident memory of the process ("peak_rss_MB", from getrusage) under 300 MB. Give other sizes as the
// first argument (0 stands for MAX_PROJECT_BYTES) to see where the limit lies.
#include "core/project.h"
#include "gui/main_window.h"
#include "gui/project_dialog.h"
#include "gui/report_strings.h"
#include "render/report.h"

#include <QApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <sys/resource.h>

namespace {

namespace core = kavitar::core;
namespace fs = std::filesystem;

// Peak resident memory of the process so far, in MiB (ru_maxrss is in KiB on Linux).
double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A project whose file is `bytes` long, nearly all of it the note: words on one line (shape 0) or one word
// (shape 1).
core::ProjectDocument largest(std::size_t bytes, int shape) {
    core::ProjectDocument project = core::new_project();
    const std::size_t rest = core::project_file_text(project).size();
    const std::string words = "Usisni cjevovod DN 150, dužina 12,5 m, provjera 2026. ";
    std::string note;
    while (note.size() < bytes - rest)
        note += shape == 0 ? words : std::string("x");
    note.resize(bytes - rest);
    while (!note.empty() && (static_cast<unsigned char>(note.back()) & 0xC0) == 0x80)
        note.back() = 'x'; // never a cut letter
    if (!note.empty() && static_cast<unsigned char>(note.back()) >= 0xC0)
        note.back() = 'x';
    project.meta.note = note;
    return project;
}

fs::path largest_file(std::size_t bytes, int shape) {
    const fs::path path = fs::temp_directory_path() / ("kavitar_largest_" + std::to_string(bytes) + "_" +
                                                       std::to_string(shape) + ".npsh");
    if (!fs::exists(path))
        core::save_project(largest(bytes, shape), path);
    return path;
}

std::size_t size_of(const benchmark::State &state) {
    return state.range(0) > 0 ? static_cast<std::size_t>(state.range(0)) : core::MAX_PROJECT_BYTES;
}

void BM_OpenLargestProject(benchmark::State &state) {
    const fs::path file = largest_file(size_of(state), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        MainWindow window;
        window.show();
        window.open_file(QString::fromStdU16String(file.u16string()));
        QApplication::processEvents();
        window.setWindowModified(false);
    }
    state.counters["peak_rss_MB"] = peak_rss_mb();
}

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
        pages = core::report::create_report(project, out, &strings, "bs").pages;
    state.counters["pages"] = pages;
    state.counters["peak_rss_MB"] = peak_rss_mb();
    fs::remove(out);
}

// Argument 0: the file's size in bytes, 0 for MAX_PROJECT_BYTES; argument 1: the note's shape.
BENCHMARK(BM_OpenLargestProject)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ProjectDataDialog)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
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
    QCoreApplication::setApplicationName("Kavitar largest project benchmark");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
