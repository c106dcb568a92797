// One NPSHa calculation per iteration, as the installation limits run it over a hundred times for every
// change of an input: each liquid kind, with a pipeline of one and of ten segments.
#include "core/npsh.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

using kavitar::core::CalculationInputs;
using kavitar::core::PipeSegment;

constexpr std::array<const char *, 4> KINDS{"water", "water_iapws", "seawater", "custom"};

CalculationInputs inputs(int kind, int segments) {
    CalculationInputs in = kavitar::core::default_inputs();
    in.fluid_kind = KINDS[static_cast<std::size_t>(kind)];
    in.temperature = 35.0;
    in.flow = 60.0;
    in.npsh_r = 3.0;
    in.segments.clear();
    for (int i = 0; i < segments; ++i) {
        PipeSegment s;
        s.length = 2.0 + i;
        s.diameter = i % 2 ? 100.0 : 125.0;
        s.fittings = {{"elbow_90_smooth", 2}, {"gate_valve", 1}};
        s.zeta_extra = 0.1;
        in.segments.push_back(s);
    }
    return in;
}

void BM_Calculate(benchmark::State &state) {
    const CalculationInputs in = inputs(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    kavitar::core::calculate(in); // the water table is read once per process, not per calculation
    for (auto _ : state)
        benchmark::DoNotOptimize(kavitar::core::calculate(in));
    state.SetLabel(std::string(KINDS[static_cast<std::size_t>(state.range(0))]) + ", " +
                   std::to_string(state.range(1)) + " segments");
}
BENCHMARK(BM_Calculate)->ArgsProduct({{0, 1, 2, 3}, {1, 10}});

} // namespace
