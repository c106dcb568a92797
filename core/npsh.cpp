#include "core/npsh.h"

#include "core/errors.h"

namespace kavitar::core {

CalculationInputs default_inputs() { return DEFAULT_INPUTS; }
PipeSegment default_segment() { return DEFAULT_SEGMENT; }
CalculationInputs complete_inputs(const CalculationInputs &inputs) { return inputs; }

void check(bool condition, std::string_view key) {
    if (!condition)
        throw InputError{std::string(key)};
}

void check_segments(std::span<const PipeSegment>) {}

PipeLosses pipe_losses(std::span<const PipeSegment> segments, double flow_m3s, double nu_m2s) {
    return pipe_losses(segments, std::span<const double>(&flow_m3s, 1), nu_m2s);
}

PipeLosses pipe_losses(std::span<const PipeSegment>, std::span<const double>, double) { return {}; }

CalculationResult calculate(const CalculationInputs &) { return {}; }

} // namespace kavitar::core
