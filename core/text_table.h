#pragma once
// Text tables: the flat key -> text tables through which a caller hands translated texts to the modules
// that write sentences (limit texts, curve sentences, the diagram, the report). Each such module keeps its
// source-language defaults as a fixed list of entries; the caller's table is laid over them key by key, so
// a key the caller leaves out keeps its default, and further keys of the caller's table ride along unread.
//
// NumberFormatter: the caller's (value, decimals) -> text, so that every number of one output looks alike.
#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kavitar::core {

using TextTable = std::map<std::string, std::string, std::less<>>;

using NumberFormatter = std::function<std::string(double value, int decimals)>;

// One default text of a module, in the module's order of definition.
struct TextEntry {
    std::string_view key;
    std::string_view text;
};

// The defaults as a table of their own.
inline TextTable to_table(std::span<const TextEntry> defaults) {
    TextTable table;
    for (const auto &e : defaults)
        table.insert_or_assign(std::string(e.key), std::string(e.text));
    return table;
}

// The effective table: every default, then every entry of the caller's table written over it. Neither
// input is changed; an empty or absent caller table gives the defaults.
inline TextTable overlay(std::span<const TextEntry> defaults, const TextTable *caller) {
    TextTable table = to_table(defaults);
    if (caller)
        for (const auto &[key, text] : *caller)
            table.insert_or_assign(key, text);
    return table;
}

inline TextTable overlay(std::span<const TextEntry> defaults, const TextTable &caller) {
    return overlay(defaults, &caller);
}

// The text of a key; std::out_of_range naming the key when the table lacks it.
inline const std::string &text_of(const TextTable &table, std::string_view key) {
    const auto it = table.find(key);
    if (it == table.end())
        throw std::out_of_range("no text for key '" + std::string(key) + "'");
    return it->second;
}

} // namespace kavitar::core
