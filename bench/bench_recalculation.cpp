// The recalculation that follows every input change in the main window: the NPSHa calculation, the
// installation limits (over a hundred NPSHa calculations for a computed liquid) and the NPSH curves, for
// each liquid kind with a plain pipeline and a two-point pump curve, and for the heaviest input the window
// allows: IAPWS-95 water, NPSHr from a 15-point curve and 10 pipeline segments. The counter "allocations"
// is the number of heap allocations (operator new) of one recalculation. BM_RecalculationSegments shows how
// the cost grows with the number of pipeline segments. Targets: with one segment under 0.15 ms for table
// water and a custom liquid and under 0.35 ms for IAPWS-95 water and sea water; the heaviest input under
// 0.6 ms; fewer than 1 000 allocations per recalculation; 1 000 segments at most 12 times 100 segments.
#include "core/curves.h"
#include "core/limits.h"
#include "core/npsh.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<long long> allocations{0};

} // namespace

// Every operator new of the program counts; the rest of the replaceable forms lead here. The forms that call
// malloc and free stay out of line: inlined into their callers, GCC 12 pairs a malloc inside with an
// operator delete outside (or an operator new with a free) and warns of a mismatch (-Wmismatched-new-delete).
[[gnu::noinline]] void *operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t size) {
    return ::operator new(size);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    return ::operator new(size, std::nothrow);
}
[[gnu::noinline]] void operator delete(void *p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void *p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void *p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using kavitar::core::CalculationInputs;
using kavitar::core::PipeSegment;

constexpr std::array<const char *, 4> KINDS{"water", "water_iapws", "seawater", "custom"};

CalculationInputs inputs(int kind, bool worst, int segments_wanted = 0) {
    CalculationInputs in = kavitar::core::default_inputs();
    in.fluid_kind = KINDS[static_cast<std::size_t>(kind)];
    in.temperature = 35.0;
    in.flow = 60.0;
    in.h_s = 2.0;
    in.margin = 0.5;
    const int segments = segments_wanted > 0 ? segments_wanted : worst ? 10 : 1;
    in.segments.clear();
    for (int i = 0; i < segments; ++i) {
        PipeSegment s;
        s.length = 2.0 + i;
        s.diameter = i % 2 ? 125.0 : 150.0;
        s.fittings = {{"elbow_90_smooth", 2}, {"gate_valve", 1}};
        s.zeta_extra = 0.1;
        in.segments.push_back(s);
    }
    // NPSHr rising with the flow, so that the cavitation-free range ends inside the curve.
    const int points = worst ? 15 : 2;
    for (int i = 0; i < points; ++i) {
        const double q = 10.0 + 90.0 * i / (points - 1);
        in.npsh_r_curve.push_back({q, 1.5 + 0.0008 * q * q});
    }
    return in;
}

// As the window does it: one base calculation serves the limits and the curves.
void recalculate(const CalculationInputs &in) {
    const kavitar::core::CalculationResult base = kavitar::core::calculate(in);
    benchmark::DoNotOptimize(kavitar::core::limits(in, base));
    benchmark::DoNotOptimize(kavitar::core::npsh_curves(in, base));
    benchmark::DoNotOptimize(base);
}

void BM_Recalculation(benchmark::State &state) {
    const int kind = static_cast<int>(state.range(0));
    const bool worst = state.range(1) != 0;
    const CalculationInputs in = inputs(kind, worst);
    kavitar::core::calculate(in); // the water table is read once per process, not per recalculation
    const long long before = allocations.load();
    for (auto _ : state)
        recalculate(in);
    state.counters["allocations"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.SetLabel(std::string(KINDS[static_cast<std::size_t>(kind)]) +
                   (worst ? ", 15-point curve, 10 segments" : ", 2-point curve, 1 segment"));
}
BENCHMARK(BM_Recalculation)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// Table water through a pipeline of many equal segments (as a project file may hold): the cost should grow
// in proportion to the segments.
void BM_RecalculationSegments(benchmark::State &state) {
    const CalculationInputs in = inputs(0, false, static_cast<int>(state.range(0)));
    kavitar::core::calculate(in);
    const long long before = allocations.load();
    for (auto _ : state)
        recalculate(in);
    state.counters["allocations"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.SetLabel("water, 2-point curve, " + std::to_string(state.range(0)) + " segments");
}
BENCHMARK(BM_RecalculationSegments)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
