// One liquid property evaluation per kind, as every calculation makes it (the temperature limit repeats it
// for each point of its temperature grid).
#include "core/fluid.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kavitar::core;

FluidInputs liquid(const char *kind) {
    FluidInputs in;
    in.fluid_kind = kind;
    in.temperature = 20.0;
    in.salinity = 35.0;
    in.rho = 998.2;
    in.nu = 1.0023;
    in.p_v = 2.337;
    return in;
}

// Temperatures change from call to call, as on the temperature limit's grid, so no call reuses the
// previous call's saturation state.
void run(benchmark::State &state, FluidInputs in, double low, double high) {
    const int steps = 121;
    int i = 0;
    for (auto _ : state) {
        in.temperature = low + (high - low) * (i % steps) / (steps - 1);
        benchmark::DoNotOptimize(fluid_properties(in));
        ++i;
    }
}

void BM_FluidWaterTable(benchmark::State &state) {
    run(state, liquid("water"), 0.0, 120.0);
}
void BM_FluidWaterIapws95(benchmark::State &state) {
    run(state, liquid("water_iapws"), 0.1, 370.0);
}
void BM_FluidSeawater(benchmark::State &state) {
    run(state, liquid("seawater"), 0.1, 120.0);
}
void BM_FluidCustom(benchmark::State &state) {
    run(state, liquid("custom"), 0.0, 100.0);
}

BENCHMARK(BM_FluidWaterTable);
BENCHMARK(BM_FluidWaterIapws95);
BENCHMARK(BM_FluidSeawater);
BENCHMARK(BM_FluidCustom);

} // namespace
