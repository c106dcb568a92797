// Costs of the report: fitting a very long project name into the page header, laying out a long table, a
// whole report of the default project, and BM_Report: a complete report with every section at its largest
// (a three-segment pipeline, so the segment table stands between two step tables, fittings in every
// segment and a pump curve). Target of BM_Report: under 60 ms per report. BM_ReportNewCase: the same report
// with the case changing at every report, so that the case picture is read anew each time.
// BM_ReportLongText: a project with a note of a million characters and a name of a hundred thousand;
// targets under 1 s and a peak resident memory under 300 MB.
#include "core/project.h"
#include "render/report.h"
#include "render/report_layout.h"
#include "render/report_page.h"
#include "render/report_tables.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "support/peak_rss.h"

using namespace kavitar::core;
using namespace kavitar::render;
using namespace kavitar::render::report;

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

static ProjectDocument three_segments_with_curve() {
    ProjectDocument p = new_project();
    p.meta.name = "Crpna stanica Sjever";
    p.meta.pump_tag = "P-101";
    p.meta.engineer = "Ana Anić";
    p.meta.note = "Usisni cjevovod od rezervoara do pumpe u tri dionice.";
    CalculationInputs &in = p.inputs;
    in.case_ = "C";
    in.p_e = -15.0;
    in.h_s = 2.0;
    in.flow = 40.0;
    in.segments = {PipeSegment{}, PipeSegment{}, PipeSegment{}};
    in.segments[0].length = 6.0;
    in.segments[0].diameter = 150.0;
    in.segments[0].fittings = {{"foot_valve_strainer", 1}, {"elbow_90_smooth", 2}};
    in.segments[1].length = 12.0;
    in.segments[1].diameter = 125.0;
    in.segments[1].fittings = {{"gate_valve", 1}, {"sudden_contraction", 1}};
    in.segments[2].length = 1.5;
    in.segments[2].diameter = 100.0;
    in.segments[2].zeta_extra = 0.4;
    in.npsh_r = 0.0;
    in.npsh_r_curve = {{10.0, 1.6}, {25.0, 2.1}, {40.0, 2.9}, {55.0, 4.2}, {70.0, 6.3}};
    return p;
}

static void BM_Report(benchmark::State &state) {
    const ProjectDocument project = three_segments_with_curve();
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "kavitar_bench_report_full.pdf";
    int pages = 0;
    for (auto _ : state)
        pages = create_report(project, out).pages;
    state.counters["pages"] = pages;
    std::filesystem::remove(out);
}
BENCHMARK(BM_Report)->Unit(benchmark::kMillisecond);

static void BM_ReportNewCase(benchmark::State &state) {
    ProjectDocument project = three_segments_with_curve();
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "kavitar_bench_report_new_case.pdf";
    bool suction_lift = false;
    for (auto _ : state) {
        suction_lift = !suction_lift;
        project.inputs.case_ = suction_lift ? "C" : "D";
        project.inputs.h_s = suction_lift ? 2.0 : 1.0;
        benchmark::DoNotOptimize(create_report(project, out));
    }
    std::filesystem::remove(out);
}
BENCHMARK(BM_ReportNewCase)->Unit(benchmark::kMillisecond);

// A project whose note has a million characters and whose name has a hundred thousand: time and memory of
// the report must grow linearly with the text. Targets: under 1 s per report, and a peak resident memory of
// the process ("peak_rss_MB", from getrusage) under 300 MB.
static void BM_ReportLongText(benchmark::State &state) {
    ProjectDocument project = three_segments_with_curve();
    const std::string words = "Usisni cjevovod DN 150, dužina 12,5 m, Σζ = 3,45; provjera 2026. ";
    std::string note;
    while (note.size() < static_cast<std::size_t>(state.range(0))) {
        note += words;
        if (note.size() % 7 == 0)
            note += '\n';
    }
    note.resize(static_cast<std::size_t>(state.range(0)));
    std::string name;
    while (name.size() < static_cast<std::size_t>(state.range(1)))
        name += "Crpna stanica Sjever ";
    name.resize(static_cast<std::size_t>(state.range(1)));
    project.meta.note = note;
    project.meta.name = name;
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "kavitar_bench_report_long.pdf";
    int pages = 0;
    for (auto _ : state)
        pages = create_report(project, out).pages;
    state.counters["pages"] = pages;
    state.counters["peak_rss_MB"] = peak_rss_mb();
    std::filesystem::remove(out);
}
BENCHMARK(BM_ReportLongText)->Args({1'000'000, 100'000})->Unit(benchmark::kMillisecond)->Iterations(1);
