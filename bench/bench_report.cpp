// Costs of the report: fitting a very long project name into the page header, laying out a long table,
// and a whole report of the default project.
#include "core/project.h"
#include "core/report.h"
#include "core/report_layout.h"
#include "core/report_page.h"
#include "core/report_tables.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <filesystem>

using namespace kavitar::core;
using namespace kavitar::core::report;

static void BM_FitLongName(benchmark::State &state) {
    register_fonts();
    PdfDocument doc({"t", "a", "c"});
    const Measure &m = doc.measure();
    const QString name(static_cast<qsizetype>(state.range(0)), u'm');
    for (auto _ : state) {
        const QString shown =
            fit_name(name, 300.0, [&](const QString &t) { return m.text_width(t, FONT_BOLD, 9.0); });
        benchmark::DoNotOptimize(shown);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FitLongName)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

static void BM_LayoutLongTable(benchmark::State &state) {
    register_fonts();
    const Styles st;
    std::vector<Row> rows;
    for (int i = 0; i < state.range(0); ++i)
        rows.push_back({std::to_string(i), "h<sub>tr</sub> = 0,123 m", "1&nbsp;234,56"});
    for (auto _ : state) {
        PdfDocument doc({"t", "a", "c"});
        const Flow flow{grid_table({"Dionica", "h", "Re"}, rows, st, {mm(20), mm(80), mm(80)})};
        benchmark::DoNotOptimize(layout(flow, report_frame(), doc.measure()));
    }
}
BENCHMARK(BM_LayoutLongTable)->Arg(100)->Arg(1000);

static void BM_CreateReport(benchmark::State &state) {
    const ProjectDocument project = new_project();
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "kavitar_bench_report.pdf";
    for (auto _ : state)
        benchmark::DoNotOptimize(create_report(project, out));
    std::filesystem::remove(out);
}
BENCHMARK(BM_CreateReport)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
