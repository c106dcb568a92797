// Project files under folder and file names with letters beyond ASCII, the everyday case on Windows
// ("C:\Users\Đorđe\Proračun crpilišta.npsh"): the save and its replace, loading, and the paths that the
// operating system's errors carry.
#include "core/project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

using namespace kavitar::core;
namespace fs = std::filesystem;

namespace {

std::string utf8(const fs::path &path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::string read_bytes(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The names in a folder as UTF-8 texts.
std::set<std::string> names_in(const fs::path &folder) {
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(utf8(entry.path().filename()));
    return names;
}

class ProjectNames : public testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        root_ = fs::temp_directory_path() / ("kavitar-names-" + std::to_string(random()));
        folder_ = root_ / u8"Đorđe Šćekić" / u8"Crpne stanice – ćčžšđ";
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path root_;
    fs::path folder_;
};

TEST_F(ProjectNames, SavedReplacedAndLoadedUnderTheirOwnNames) {
    const std::u8string name = u8"Proračun crpilišta Đ.npsh";
    const fs::path target = folder_ / name;
    ProjectDocument first = new_project();
    first.meta.name = "Prvi";
    save_project(first, target);
    EXPECT_EQ(load_project(target).meta.name, "Prvi");

    // The replace: the second save takes the place of the first, and nothing else is left in the folder.
    ProjectDocument second = new_project();
    second.meta.name = "Crpna stanica „Đurđevac“";
    second.inputs.flow = 12.5;
    save_project(second, target);
    EXPECT_EQ(names_in(folder_), std::set<std::string>{utf8(name)});
    EXPECT_EQ(read_bytes(target), project_file_text(second));
    const ProjectDocument back = load_project(target);
    EXPECT_EQ(back.meta, second.meta);
    EXPECT_EQ(back.inputs.flow, 12.5);

    // A name relative to a current folder that has such letters too.
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    try {
        save_project(second, fs::path(u8"relativni č.npsh"));
        EXPECT_EQ(load_project(fs::path(u8"relativni č.npsh")).meta, second.meta);
    } catch (...) {
        fs::current_path(before);
        throw;
    }
    fs::current_path(before);
    EXPECT_EQ(names_in(folder_), (std::set<std::string>{utf8(name), utf8(fs::path(u8"relativni č.npsh"))}));
}

// The errors name the file or folder that failed, letter for letter, so the message shows the user's name.
TEST_F(ProjectNames, ErrorsCarryThePathAsGiven) {
    const fs::path missing_file = folder_ / u8"Nepostojeći č.npsh";
    const fs::path missing_folder = folder_ / u8"Nema ćđ";
    fs::create_directory(folder_ / u8"Mapa ž.npsh");

    struct Case {
        const char *name;
        fs::path path;
        bool save;
    };
    const Case cases[] = {
        {"load a missing file", missing_file, false},
        {"load a folder", folder_ / u8"Mapa ž.npsh", false},
        {"save into a missing folder", missing_folder / u8"p č.npsh", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            if (c.save)
                save_project(new_project(), c.path);
            else
                load_project(c.path);
            ADD_FAILURE() << "no error";
        } catch (const fs::filesystem_error &e) {
            EXPECT_TRUE(e.code()) << e.what();
            // The save names the folder it could not write in, or the file it tried to create there.
            const std::string named = utf8(e.path1());
            const std::string expected = utf8(c.save ? c.path.parent_path() : c.path);
            EXPECT_EQ(named.substr(0, expected.size()), expected) << e.what();
        }
    }
    EXPECT_FALSE(fs::exists(missing_file));
    EXPECT_FALSE(fs::exists(missing_folder));
    EXPECT_TRUE(fs::is_empty(folder_ / u8"Mapa ž.npsh"));
}

#ifdef _WIN32
// Another program that holds the target open without letting it be replaced (as an editor or a viewer may)
// makes the replace fail: the old file stays as it was, no temporary file is left, and the error names
// the target.
TEST_F(ProjectNames, TargetHeldOpenByAnotherProgramIsLeftAsItWas) {
    const fs::path target = folder_ / u8"Otvoren č.npsh";
    save_project(new_project(), target);
    const std::string before = read_bytes(target);
    const HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ProjectDocument changed = new_project();
    changed.meta.name = "Izmijenjen";
    try {
        save_project(changed, target);
        ADD_FAILURE() << "no error";
    } catch (const fs::filesystem_error &e) {
        EXPECT_TRUE(e.code()) << e.what();
        EXPECT_EQ(utf8(e.path1()), utf8(target)) << e.what();
    }
    CloseHandle(held);
    EXPECT_EQ(read_bytes(target), before);
    EXPECT_EQ(names_in(folder_), std::set<std::string>{utf8(target.filename())});
}
#endif

} // namespace
