#include "core/pump_curve.h"

#include <cmath>
#include <limits>

namespace kavitar::core {

PumpCurvePoints points(const RawCurve &raw) { return raw; }

double npsh_r_at(const PumpCurvePoints &, double) { return std::numeric_limits<double>::quiet_NaN(); }

std::vector<double> npsh_r_at(const PumpCurvePoints &, std::span<const double> flows) {
    return std::vector<double>(flows.size(), std::numeric_limits<double>::quiet_NaN());
}

} // namespace kavitar::core
