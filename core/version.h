#pragma once
// The program's identity: the one place that holds its version and names. Everything that shows or writes
// them (window titles, settings store, project files, report, About dialog) reads them from here.
#include <string_view>

namespace kavitar::core {

inline constexpr std::string_view version = "1.0.0";
inline constexpr std::string_view APP_NAME = "Kavitar";
inline constexpr std::string_view AUTHOR = "Dravenko";
inline constexpr std::string_view AUTHOR_EMAIL = "kavitar@dravenko.me";
// A text, not a number: it is shown as written.
inline constexpr std::string_view COPYRIGHT_YEAR = "2026";
// Written into every project file; files with a larger schema version are refused.
inline constexpr int SCHEMA_VERSION = 2;

} // namespace kavitar::core
