// The hydraulics run for every segment on each input change, and for every segment over the whole flow
// grid of the NPSH curves; the fittings sum once per segment in every one of the hundred-odd calculations
// of the temperature limit.
#include "core/atmosphere.h"
#include "core/fittings.h"
#include "core/hydraulics.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace kc = kavitar::core;

namespace {

// Ten segments × the flow grid of the diagram.
void BM_FrictionFactorsSegmentsByFlows(benchmark::State &state) {
    const std::size_t segments = 10;
    const auto flows = static_cast<std::size_t>(state.range(0));
    std::vector<double> q(flows), d(segments), rr(segments);
    for (std::size_t j = 0; j < flows; ++j)
        q[j] = 0.05 * static_cast<double>(j) / static_cast<double>(flows);
    for (std::size_t i = 0; i < segments; ++i) {
        d[i] = 0.05 + 0.02 * static_cast<double>(i);
        rr[i] = 0.00005 / d[i];
    }
    const kc::Array diameter(kc::Shape{segments, 1}, d);
    const kc::Array rel(kc::Shape{segments, 1}, rr);
    const kc::Array flow(q);
    for (auto _ : state) {
        const kc::Array v = kc::velocity(flow, diameter);
        const kc::Array re = kc::reynolds(v, diameter, kc::Array(1.0e-6));
        const kc::FrictionFactors f =
            kc::friction_factors(re.flattened(), kc::broadcast_to(rel, re.shape()).flattened());
        const kc::Array hf = kc::friction_loss(f.lam.reshaped(re.shape()), kc::Array(5.0), diameter, v);
        benchmark::DoNotOptimize(hf);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(segments * flows));
}
BENCHMARK(BM_FrictionFactorsSegmentsByFlows)->Arg(1)->Arg(200);

void BM_ColebrookNumber(benchmark::State &state) {
    double re = 1.0e5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kc::colebrook(re, 0.001));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ColebrookNumber);

void BM_ZetaSum(benchmark::State &state) {
    const kc::FittingCounts counts{{"foot_valve_strainer", 1}, {"elbow_90_smooth", 3}, {"gate_valve", 1}};
    for (auto _ : state)
        benchmark::DoNotOptimize(kc::zeta_sum(counts));
}
BENCHMARK(BM_ZetaSum);

void BM_PressureAtAltitude(benchmark::State &state) {
    double h = 40.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kc::pressure_at_altitude(h));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PressureAtAltitude);

} // namespace
