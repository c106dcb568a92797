/*
 * Scans the constant CASES table, so the returned reference stays valid after the call.
 */
#include "core/cases.h"

#include "core/errors.h"

namespace kavitar::core {

const SuctionCase &get_case(std::string_view code) {
    for (const SuctionCase &c : CASES)
        if (c.code == code)
            return c;
    throw InputError{"case_unknown", {{"code", quoted_form(code)}}};
}

} // namespace kavitar::core
