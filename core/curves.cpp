#include "core/curves.h"

#include <stdexcept>

namespace kavitar::core {

NpshCurves npsh_curves(const CalculationInputs &, int) { throw std::logic_error("not built yet"); }

namespace curves {

std::vector<std::string> describe(const NpshCurves &, const TextTable &, const NumberFormatter &,
                                  const std::string &) {
    throw std::logic_error("not built yet");
}

} // namespace curves

} // namespace kavitar::core
