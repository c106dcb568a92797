#include "core/fittings.h"

#include "core/errors.h"

#include <algorithm>

namespace kavitar::core {

namespace {

// Position of an identifier in FITTINGS, or FITTINGS.size() when it is not a standard fitting.
std::size_t position_of(std::string_view id) {
    const auto it =
        std::find_if(FITTINGS.begin(), FITTINGS.end(), [&](const Fitting &f) { return f.id == id; });
    return static_cast<std::size_t>(it - FITTINGS.begin());
}

} // namespace

double zeta_sum(const FittingCounts &counts) {
    // One pass over the record gives both the unknown identifiers (std::map keeps them in byte order, which
    // for UTF-8 is code-point order) and the counts in table order.
    std::array<double, FITTINGS.size()> n{};
    std::string unknown;
    for (const auto &[id, count] : counts) {
        const std::size_t i = position_of(id);
        if (i < FITTINGS.size()) {
            n[i] = count;
            continue;
        }
        if (!unknown.empty())
            unknown += ", ";
        unknown += id;
    }
    if (!unknown.empty())
        throw InputError{"fitting_unknown", {{"names", unknown}}};
    for (double count : n)
        if (count < 0.0)
            throw InputError{"fitting_count_negative"};

    double total = 0.0;
    for (std::size_t i = 0; i < FITTINGS.size(); ++i)
        total += n[i] * FITTINGS[i].zeta;
    return total;
}

} // namespace kavitar::core
