#include "core/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace kavitar::core;
namespace fs = std::filesystem;

namespace {

const AtomicWrite REPORT{"pdf", "report file", false};
const AtomicWrite PROJECT{"npsh", "project file", true};

std::string read_bytes(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class AtomicFile : public testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("kavitar-atomic-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Every entry of a folder except the given ones: what a write left behind.
    static std::vector<std::string> others(const fs::path &dir, const std::vector<std::string> &expected) {
        std::vector<std::string> left;
        for (const auto &e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                left.push_back(name);
        }
        return left;
    }
    fs::path dir_;
};

} // namespace

TEST_F(AtomicFile, WrittenWholeOrNotAtAll) {
    const fs::path target = dir_ / "izvjestaj.pdf";
    write_file_atomically(target, "first", REPORT);
    EXPECT_EQ(read_bytes(target), "first");
    write_file_atomically(target, "second", REPORT);
    EXPECT_EQ(read_bytes(target), "second");

    // A target that cannot be replaced (here a folder of that name) fails and leaves no temporary file.
    const fs::path blocked = dir_ / "zauzet.pdf";
    fs::create_directories(blocked / "inside");
    EXPECT_THROW(write_file_atomically(blocked, "x", REPORT), fs::filesystem_error);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_THROW(write_file_atomically(dir_ / "missing" / "a.pdf", "x", REPORT), fs::filesystem_error);
    EXPECT_EQ(others(dir_, {"izvjestaj.pdf", "zauzet.pdf"}), std::vector<std::string>{});
}

TEST_F(AtomicFile, TemporaryNameIsShortAndOfFixedLength) {
    // The longest name most file systems accept: the temporary file beside it must not be longer.
    const std::string longest(255 - 4, 'n');
    for (const AtomicWrite &how : {REPORT, PROJECT}) {
        SCOPED_TRACE(std::string(how.tag));
        const fs::path target = dir_ / (longest + ".pdf");
        std::vector<std::string> seen;
        write_file_atomically(target, "whole", how, [&](SaveStep step) {
            if (step == SaveStep::rename)
                seen = others(dir_, {target.filename().string()});
        });
        EXPECT_EQ(read_bytes(target), "whole");
        ASSERT_EQ(seen.size(), 1u);
        const std::string &name = seen[0];
        EXPECT_EQ(name.size(), 1 + how.tag.size() + 1 + 6 + 4) << name;
        EXPECT_EQ(name.rfind("." + std::string(how.tag) + "_", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
        fs::remove(target);
    }
}

#ifndef _WIN32
// Symbolic links are rare on Windows and need a privilege there to be made.

TEST_F(AtomicFile, WritesThroughLinksAndKeepsThem) {
    fs::create_directories(dir_ / "data" / "deep");
    fs::create_directories(dir_ / "links");
    const fs::path real = dir_ / "data" / "deep" / "p.npsh";
    std::ofstream(real) << "old";
    struct Case {
        const char *name;
        fs::path link;
        fs::path points_to;
    };
    const Case cases[] = {
        {"absolute link", dir_ / "links" / "abs.npsh", real},
        {"relative link", dir_ / "links" / "rel.npsh", fs::path("..") / "data" / "deep" / "p.npsh"},
        {"link to a link", dir_ / "links" / "chain.npsh", "abs.npsh"},
    };
    for (const Case &c : cases)
        fs::create_symlink(c.points_to, c.link);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const AtomicWrite &how : {REPORT, PROJECT}) {
            const std::string text = std::string(c.name) + " " + std::string(how.tag);
            write_file_atomically(c.link, text, how);
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(c.link)));
            EXPECT_EQ(fs::read_symlink(c.link), c.points_to);
            EXPECT_EQ(read_bytes(real), text);
            EXPECT_EQ(fs::canonical(c.link), fs::canonical(real));
        }
    }
    EXPECT_EQ(others(dir_ / "links", {"abs.npsh", "rel.npsh", "chain.npsh"}), std::vector<std::string>{});
    EXPECT_EQ(others(dir_ / "data" / "deep", {"p.npsh"}), std::vector<std::string>{});
}

TEST_F(AtomicFile, DanglingLinkCreatesItsTargetAndLoopsFail) {
    fs::create_symlink("new.pdf", dir_ / "link.pdf");
    write_file_atomically(dir_ / "link.pdf", "made", REPORT);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / "link.pdf")));
    EXPECT_EQ(read_bytes(dir_ / "new.pdf"), "made");

    fs::create_symlink("b.pdf", dir_ / "a.pdf");
    fs::create_symlink("a.pdf", dir_ / "b.pdf");
    try {
        write_file_atomically(dir_ / "a.pdf", "x", REPORT);
        ADD_FAILURE() << "no error";
    } catch (const fs::filesystem_error &e) {
        EXPECT_EQ(e.code(), std::errc::too_many_symbolic_link_levels);
        EXPECT_EQ(e.path1(), dir_ / "a.pdf");
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / "a.pdf")));
}

TEST_F(AtomicFile, PermissionsOfTheNewFile) {
    const mode_t mask = ::umask(022);
    write_file_atomically(dir_ / "p.npsh", "x", PROJECT);
    write_file_atomically(dir_ / "r.pdf", "x", REPORT);
    ::umask(mask);
    const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(fs::status(dir_ / "p.npsh").permissions() & fs::perms::all, rw);
    EXPECT_EQ(fs::status(dir_ / "r.pdf").permissions() & fs::perms::all,
              rw | fs::perms::group_read | fs::perms::others_read);

    // Through a link to a file that others could read, the project still becomes owner-only.
    std::ofstream(dir_ / "shared.npsh") << "old";
    fs::permissions(dir_ / "shared.npsh", fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::add);
    fs::create_symlink("shared.npsh", dir_ / "via.npsh");
    write_file_atomically(dir_ / "via.npsh", "new", PROJECT);
    EXPECT_EQ(fs::status(dir_ / "shared.npsh").permissions() & fs::perms::all, rw);
}
#endif
