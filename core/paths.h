#pragma once
// Folders and files that the program finds beside its executable. Every path is absolute and computed once,
// on first use, from the folder of the running executable (as the operating system reports it for this
// process, independent of the working directory and of how the program was started; links are not
// resolved). Nothing is tested for existence and no folder is created: a missing file shows only when its
// user opens it.
//
// The first call throws std::filesystem::filesystem_error (Linux) or std::system_error (Windows) if the
// operating system cannot name the executable; a later call tries again.
#include <cstddef>
#include <filesystem>
#include <string>

namespace kavitar::core {

const std::filesystem::path &base_dir();   // the folder of the running executable
const std::filesystem::path &data_dir();   // base_dir() / "data"
const std::filesystem::path &fluid_db();   // data_dir() / "fluid_data.db": the water property table
const std::filesystem::path &res_dir();    // base_dir() / "resources"
const std::filesystem::path &fonts_dir();  // res_dir() / "fonts": the report fonts
const std::filesystem::path &icons_dir();  // res_dir() / "icons"
const std::filesystem::path &images_dir(); // res_dir() / "images": splash and case pictures

// The largest file of each kind that the program reads from its folder: several times its largest real
// file, far below what could exhaust the memory or the patience of the start.
inline constexpr std::size_t MAX_FORM_BYTES = std::size_t(2) << 20;        // ui/*.ui
inline constexpr std::size_t MAX_STYLE_BYTES = std::size_t(1) << 20;       // resources/style.qss
inline constexpr std::size_t MAX_PICTURE_BYTES = std::size_t(8) << 20;     // icons and pictures
inline constexpr std::size_t MAX_FONT_BYTES = std::size_t(16) << 20;       // resources/fonts/*.ttf
inline constexpr std::size_t MAX_TRANSLATION_BYTES = std::size_t(8) << 20; // resources/i18n/*.qm
inline constexpr std::size_t MAX_SUM_LIST_BYTES = std::size_t(64) << 10;   // resources/i18n/qm.sha256
inline constexpr std::size_t MAX_SETTINGS_BYTES = std::size_t(1) << 20;    // the settings file

// The path as UTF-8 text, for messages: the same letters on every system, where path::string() would
// convert to Windows' ANSI code page (and lose or refuse the letters it lacks).
std::string utf8_text(const std::filesystem::path &path);

// The folder of an executable given its full path as the operating system reports it: made absolute,
// normalised, without its last component. Exposed for the tests of base_dir().
std::filesystem::path executable_folder(const std::filesystem::path &executable);

} // namespace kavitar::core
