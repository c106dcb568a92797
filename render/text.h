#pragma once
// The core's UTF-8 texts as Qt text, for the painters.
#include <QString>

#include <string_view>

namespace kavitar::render {

inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace kavitar::render
