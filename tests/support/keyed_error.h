#pragma once
// The key of the keyed error a call raises, or "" when it raises none: lets a table of cases name the
// failure it expects next to the inputs.
#include "core/errors.h"

#include <string>

namespace kavitar::core {

template <class F> std::string error_key(F &&f) {
    try {
        f();
    } catch (const KeyedError &e) {
        return e.key();
    }
    return "";
}

} // namespace kavitar::core
