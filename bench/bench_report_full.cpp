// Cost of a complete calculation report with every section at its largest: a three-segment pipeline (so the
// segment table stands between two step tables), fittings in every segment and a pump curve (curve table,
// limits, two range sentences). Target: under 150 ms per report.
#include "core/project.h"
#include "core/report.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <filesystem>

using namespace kavitar::core;
using namespace kavitar::core::report;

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

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
