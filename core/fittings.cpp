#include "core/fittings.h"

#include "core/errors.h"

#include <algorithm>

namespace kavitar::core {

namespace {

bool is_known(std::string_view id)
{
    return std::any_of(FITTINGS.begin(), FITTINGS.end(), [&](const Fitting &f) { return f.id == id; });
}

} // namespace

double zeta_sum(const FittingCounts &counts)
{
    // std::map orders its keys by byte value, which for UTF-8 is code-point order.
    std::string unknown;
    for (const auto &[id, n] : counts) {
        if (is_known(id))
            continue;
        if (!unknown.empty())
            unknown += ", ";
        unknown += id;
    }
    if (!unknown.empty())
        throw InputError{"fitting_unknown", {{"names", unknown}}};

    std::array<double, FITTINGS.size()> n{};
    for (std::size_t i = 0; i < FITTINGS.size(); ++i) {
        const auto it = counts.find(FITTINGS[i].id);
        n[i] = it == counts.end() ? 0.0 : it->second;
        if (n[i] < 0.0)
            throw InputError{"fitting_count_negative"};
    }

    double total = 0.0;
    for (std::size_t i = 0; i < FITTINGS.size(); ++i)
        total += n[i] * FITTINGS[i].zeta;
    return total;
}

} // namespace kavitar::core
