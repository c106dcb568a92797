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

PipeLosses pipe_losses(std::span<const PipeSegment>, const Array &, double) { return {}; }

CalculationInputs complete_inputs(const json::Object &) { return default_inputs(); }

CalculationResult calculate(const CalculationInputs &) { return {}; }

} // namespace kavitar::core
