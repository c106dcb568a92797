#include "core/fluid.h"
#include "core/paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;
namespace kc = kavitar::core;

namespace {

#ifdef _WIN32
constexpr const char *EXE_SUFFIX = ".exe";
#else
constexpr const char *EXE_SUFFIX = "";
#endif

// Test executables run from testbin/, the sibling of the assembled program folder.
fs::path expected_base() {
    return fs::path(KAVITAR_TEST_APP_DIR).parent_path() / "testbin";
}

std::string utf8(const fs::path &path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

TEST(Paths, BaseIsTheExecutablesFolder) {
    EXPECT_TRUE(kc::base_dir().is_absolute());
    EXPECT_TRUE(fs::equivalent(kc::base_dir(), expected_base()));
    EXPECT_TRUE(fs::exists(kc::base_dir() / (std::string("test_paths") + EXE_SUFFIX)));
}

TEST(Paths, FoldersJoinedFromTheBase) {
    const fs::path &base = kc::base_dir();
    struct Case {
        const fs::path &path;
        fs::path expected;
    };
    const Case cases[] = {
        {kc::data_dir(), base / "data"},
        {kc::fluid_db(), base / "data" / "fluid_data.db"},
        {kc::res_dir(), base / "resources"},
        {kc::fonts_dir(), base / "resources" / "fonts"},
        {kc::icons_dir(), base / "resources" / "icons"},
        {kc::images_dir(), base / "resources" / "images"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.path.native(), c.expected.native());
}

TEST(Paths, FluidDatabaseFoundBesideTheExecutable) {
    // testbin/data links to the assembled data folder; no existence check is made by the paths themselves.
    EXPECT_EQ(kc::fluid_db().filename(), "fluid_data.db");
    EXPECT_EQ(kc::fluid_db().parent_path().filename(), "data");
}

TEST(Paths, ExecutableFolderIsNormalisedNotResolved) {
#ifdef _WIN32
    const std::string root = "C:/";
#else
    const std::string root = "/";
#endif
    EXPECT_EQ(kc::executable_folder(root + "opt/kavitar/./bin/../kavitar"), fs::path(root + "opt/kavitar"));
    EXPECT_EQ(kc::executable_folder(root + "a/b/link_to_exe"), fs::path(root + "a/b"));
    const fs::path relative = kc::executable_folder("x/prog");
    EXPECT_TRUE(relative.is_absolute());
    EXPECT_EQ(relative, fs::current_path() / "x");
}

// Messages carry paths in UTF-8 on every system, whatever the system's 8-bit encoding.
TEST(Paths, Utf8TextOfAPath) {
    EXPECT_EQ(kc::utf8_text(fs::path(u8"Đorđe/Proračun č.npsh")), "Đorđe/Proračun č.npsh");
    EXPECT_EQ(kc::utf8_text(fs::path()), "");
}

// What a command run through the system's shell prints on its standard output, with
// KAVITAR_PRINT_BASE_DIR set for it; -1 as the exit status if it could not be started.
std::pair<int, std::string> run_printing_base(const fs::path &folder, const fs::path &relative_exe) {
    const std::string filter = " --gtest_filter=Paths.StartedFromAFolderWithLettersBeyondAscii";
#ifdef _WIN32
    _wputenv_s(L"KAVITAR_PRINT_BASE_DIR", L"1");
    const std::wstring command = L"cd /d \"" + folder.wstring() + L"\" && \"" + relative_exe.wstring() +
                                 L"\"" + std::wstring(filter.begin(), filter.end()) + L" 2>NUL";
    FILE *pipe = _wpopen(command.c_str(), L"rt");
#else
    setenv("KAVITAR_PRINT_BASE_DIR", "1", 1);
    const std::string command =
        "cd '" + folder.string() + "' && './" + relative_exe.string() + "'" + filter + " 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
#endif
    std::string out;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
#ifdef _WIN32
    const int status = pipe ? _pclose(pipe) : -1;
    _wputenv_s(L"KAVITAR_PRINT_BASE_DIR", L"");
#else
    const int status = pipe ? pclose(pipe) : -1;
    unsetenv("KAVITAR_PRINT_BASE_DIR");
#endif
    return {status, out};
}

// The text after `name=` on a line of its own in `out`.
std::string printed(const std::string &out, const std::string &name) {
    const std::string marker = name + "=";
    std::size_t at = out.find(marker);
    while (at != std::string::npos && at > 0 && out[at - 1] != '\n')
        at = out.find(marker, at + 1);
    if (at == std::string::npos)
        return "(" + name + " not printed)";
    const std::size_t from = at + marker.size();
    return out.substr(from, out.find('\n', from) - from);
}

// A copy of this test program in a program folder whose name has letters beyond ASCII (as under a user's
// folder on Windows), started from another working directory through a relative path, names its own
// folder and reads the water table there. The child run prints both on lines of their own.
TEST(Paths, StartedFromAFolderWithLettersBeyondAscii) {
    if (std::getenv("KAVITAR_PRINT_BASE_DIR") && *std::getenv("KAVITAR_PRINT_BASE_DIR")) {
        const kc::TemperatureSpan span = kc::water_range();
        std::printf("base_dir=%s\nwater=%.17g %.17g\n", utf8(kc::base_dir()).c_str(), span.first,
                    span.second);
        return;
    }
    std::random_device random;
    const fs::path start = fs::temp_directory_path() / ("kavitar-paths-" + std::to_string(random()));
    const fs::path program_name = u8"Kavitar Đorđe čćšž";
    const fs::path program = start / program_name;
    fs::create_directories(program / "data");
    const std::string exe_name = std::string("test_paths") + EXE_SUFFIX;
    fs::copy_file(expected_base() / exe_name, program / exe_name);
    fs::copy_file(kc::fluid_db(), program / "data" / "fluid_data.db");

    const auto [status, out] = run_printing_base(start, program_name / exe_name);
    const fs::path reported(
        std::u8string(reinterpret_cast<const char8_t *>(printed(out, "base_dir").c_str())));
    const kc::TemperatureSpan span = kc::water_range();
    char expected_water[80];
    std::snprintf(expected_water, sizeof expected_water, "%.17g %.17g", span.first, span.second);
    std::error_code ec;
    const bool same = fs::equivalent(reported, program, ec);
    fs::remove_all(start, ec);

    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(same) << out;
    EXPECT_EQ(utf8(reported.filename()), utf8(program_name)) << out;
    EXPECT_EQ(printed(out, "water"), expected_water) << out;
}

} // namespace
