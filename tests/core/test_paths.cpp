#include "core/paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
namespace kc = kavitar::core;

namespace {

// Test executables run from testbin/, the sibling of the assembled program folder.
fs::path expected_base() {
    return fs::path(KAVITAR_TEST_APP_DIR).parent_path() / "testbin";
}

TEST(Paths, BaseIsTheExecutablesFolder) {
    EXPECT_TRUE(kc::base_dir().is_absolute());
    EXPECT_TRUE(fs::equivalent(kc::base_dir(), expected_base()));
    EXPECT_TRUE(fs::exists(kc::base_dir() / "test_paths"));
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
    EXPECT_EQ(kc::executable_folder("/opt/kavitar/./bin/../kavitar"), fs::path("/opt/kavitar"));
    EXPECT_EQ(kc::executable_folder("/a/b/link_to_exe"), fs::path("/a/b"));
    const fs::path relative = kc::executable_folder("x/prog");
    EXPECT_TRUE(relative.is_absolute());
    EXPECT_EQ(relative, fs::current_path() / "x");
}

// Started from another working directory through a relative path, the executable still names its own
// folder. The child run prints its base folder on a line of its own.
TEST(Paths, StartedElsewhereThroughARelativePath) {
    if (std::getenv("KAVITAR_PRINT_BASE_DIR")) {
        std::printf("base_dir=%s\n", kc::base_dir().c_str());
        return;
    }
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    const fs::path start = exe.parent_path().parent_path();
    const std::string command = "cd '" + start.string() + "/..' && KAVITAR_PRINT_BASE_DIR=1 ./" +
                                start.filename().string() + "/" + exe.parent_path().filename().string() +
                                "/" + exe.filename().string() +
                                " --gtest_filter=Paths.StartedElsewhereThroughARelativePath 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    ASSERT_EQ(pclose(pipe), 0) << out;
    const std::string marker = "base_dir=";
    const std::size_t at = out.find(marker);
    ASSERT_NE(at, std::string::npos) << out;
    const std::size_t from = at + marker.size();
    EXPECT_EQ(out.substr(from, out.find('\n', from) - from), kc::base_dir().string());
}

} // namespace
