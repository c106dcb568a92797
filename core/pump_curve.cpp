#include "core/pump_curve.h"

#include <cmath>
#include <limits>

namespace kavitar::core {

PumpCurvePoints points(const RawCurve &raw) { return raw; }

double npsh_r_at(const PumpCurvePoints &, double) { return std::numeric_limits<double>::quiet_NaN(); }

Array npsh_r_at(const PumpCurvePoints &, const Array &flows) {
    return Array::filled(flows.shape(), std::numeric_limits<double>::quiet_NaN());
}

} // namespace kavitar::core
