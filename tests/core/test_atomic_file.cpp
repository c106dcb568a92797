/*
 * Checks that a file is replaced as a whole or left as it was, by writing a temporary file beside
 * the target and renaming it into place. Each test works in its own temporary folder, writes with
 * one or both of the two sample settings, then looks at the content, the permissions and any file
 * left behind. The tests also cover links, refusal of protected or unusual targets, and the path
 * and code carried by errors. Those that rely on POSIX permissions, links, users or limits are
 * left out on Windows.
 */
#include "core/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include "support/bound_user.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

using namespace kavitar::core;
namespace fs = std::filesystem;

namespace {

// The first field is the tag that appears in the temporary file's name. The last one matters for a
// file that did not exist before: true makes it readable and writable by its owner alone, false
// leaves it to the usual process mask.
const AtomicWrite REPORT{"pdf", "report file", false};
const AtomicWrite PROJECT{"npsh", "project file", true};

// Binary mode keeps line ends untouched on Windows. A file that cannot be opened gives an empty
// string, just like an empty file, so compare with non-empty text where the difference matters.
std::string read_bytes(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test a fresh folder in dir_ and removes it afterwards, so a listing of that folder
// shows exactly what the test and the write put there.
class AtomicFile : public testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // Two random numbers in the name keep test processes that run at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("kavitar-atomic-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // The error code form does not throw, so a folder that cannot be fully removed does not
        // fail the test.
        fs::remove_all(dir_, ec);
    }
    // Every entry of a folder except the given ones: what a write left behind.
    static std::vector<std::string> others(const fs::path &dir, const std::vector<std::string> &expected) {
        // Directory iteration also returns names that start with a dot, so hidden temporary files
        // are found. With a.pdf and .pdf_x.tmp in the folder and a.pdf expected, the result holds
        // only .pdf_x.tmp.
        std::vector<std::string> left;
        for (const auto &e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                left.push_back(name);
        }
        return left;
    }
#ifndef _WIN32
    // A file holding "old" with the given permissions; the path a write names it by: its own, or that of a
    // link "via.file" beside it.
    fs::path old_file(const fs::path &real, fs::perms mode, bool through_link) const {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the permissions change. Writing must come first, since the mode may forbid it.
        std::ofstream(real) << "old";
        fs::permissions(real, mode);
        if (!through_link)
            return real;
        const fs::path link = dir_ / "via.file";
        // The link holds only the file name, which is resolved from the link's own folder; real
        // must therefore lie directly in dir_.
        fs::create_symlink(real.filename(), link);
        return link;
    }
#endif
    fs::path dir_;
};

} // namespace

TEST_F(AtomicFile, WrittenWholeOrNotAtAll) {
    const fs::path target = dir_ / "izvjestaj.pdf";
    // The first call creates the file and the second replaces it, so both paths are covered.
    write_file_atomically(target, "first", REPORT);
    EXPECT_EQ(read_bytes(target), "first");
    write_file_atomically(target, "second", REPORT);
    EXPECT_EQ(read_bytes(target), "second");

    // A target that cannot be replaced (here a folder of that name) fails and leaves no temporary file.
    const fs::path blocked = dir_ / "zauzet.pdf";
    // The inner folder makes the blocking folder non-empty and lets the test see that its contents
    // survive the failed write.
    fs::create_directories(blocked / "inside");
    EXPECT_THROW(write_file_atomically(blocked, "x", REPORT), fs::filesystem_error);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    // A missing parent folder is an error; the write does not create it.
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
        // The callback runs at the steps of the write. At the rename step the temporary file still
        // stands beside the target, so this is the moment to catch its name.
        write_file_atomically(target, "whole", how, [&](SaveStep step) {
            if (step == SaveStep::rename)
                seen = others(dir_, {target.filename().string()});
        });
        EXPECT_EQ(read_bytes(target), "whole");
        // Exactly one extra file may exist at that moment; the check also guards the access to
        // seen[0].
        ASSERT_EQ(seen.size(), 1u);
        const std::string &name = seen[0];
        // The parts are a dot, the tag, an underscore, six varying characters and .tmp. For the
        // tag pdf that is 1 + 3 + 1 + 6 + 4 = 15, however long the target's name is.
        EXPECT_EQ(name.size(), 1 + how.tag.size() + 1 + 6 + 4) << name;
        EXPECT_EQ(name.rfind("." + std::string(how.tag) + "_", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
        // Removed so that the second setting also starts without an existing target.
        fs::remove(target);
    }
}

// A read-only file (on Windows, the read-only attribute) is refused with a permission error naming it, and
// stays as it was.
TEST_F(AtomicFile, ReadOnlyFileIsRefusedOnEveryPlatform) {
    const fs::path target = dir_ / "zasticen.pdf";
    std::ofstream(target) << "old";
    // All three write bits go, because with any of them left the file would not count as read-only
    // for the superuser.
    fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_TRUE(write_protected(target));
    for (const AtomicWrite &how : {REPORT, PROJECT}) {
        SCOPED_TRACE(std::string(how.tag));
        try {
            write_file_atomically(target, "new", how);
            ADD_FAILURE() << "no error";
        } catch (const fs::filesystem_error &e) {
            // The code is compared with the portable error condition, so the system's own error
            // number may differ between platforms.
            EXPECT_EQ(e.code(), std::errc::permission_denied);
            EXPECT_EQ(e.path1(), target);
        }
    }
    // Giving the write permission back shows that write_protected follows the current state, and
    // lets the folder be cleaned up on Windows, where a read-only file resists deletion.
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_FALSE(write_protected(target));
    EXPECT_EQ(read_bytes(target), "old");
    EXPECT_EQ(others(dir_, {"zasticen.pdf"}), std::vector<std::string>{});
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
    // A relative link is resolved from the folder that holds it, not from the working directory:
    // from links, the second one climbs one level and goes down to data/deep. The third reaches
    // the file in two hops, through abs.npsh.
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
            // The text differs for each link and setting, so content left by an earlier round
            // cannot pass for a successful write.
            const std::string text = std::string(c.name) + " " + std::string(how.tag);
            write_file_atomically(c.link, text, how);
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(c.link)));
            // The stored link text must be the same as before, so a relative link stays relative
            // and the chain still points at abs.npsh.
            EXPECT_EQ(fs::read_symlink(c.link), c.points_to);
            EXPECT_EQ(read_bytes(real), text);
            EXPECT_EQ(fs::canonical(c.link), fs::canonical(real));
        }
    }
    // Both folders are checked, because a temporary file could be left beside the link as well as
    // beside the real file.
    EXPECT_EQ(others(dir_ / "links", {"abs.npsh", "rel.npsh", "chain.npsh"}), std::vector<std::string>{});
    EXPECT_EQ(others(dir_ / "data" / "deep", {"p.npsh"}), std::vector<std::string>{});
}

TEST_F(AtomicFile, DanglingLinkCreatesItsTargetAndLoopsFail) {
    // The target does not exist yet; the write must create new.pdf and keep the link, instead of
    // putting a regular file in the link's place.
    fs::create_symlink("new.pdf", dir_ / "link.pdf");
    write_file_atomically(dir_ / "link.pdf", "made", REPORT);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / "link.pdf")));
    EXPECT_EQ(read_bytes(dir_ / "new.pdf"), "made");

    // Each link points at the other, so following them never reaches a file.
    fs::create_symlink("b.pdf", dir_ / "a.pdf");
    fs::create_symlink("a.pdf", dir_ / "b.pdf");
    try {
        write_file_atomically(dir_ / "a.pdf", "x", REPORT);
        ADD_FAILURE() << "no error";
    } catch (const fs::filesystem_error &e) {
        EXPECT_EQ(e.code(), std::errc::too_many_symbolic_link_levels);
        // The error names the link that was passed in, not b.pdf, on which the search also lands.
        EXPECT_EQ(e.path1(), dir_ / "a.pdf");
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / "a.pdf")));
}

TEST_F(AtomicFile, PermissionsOfTheNewFile) {
    // The mask belongs to the whole process, so it is set to a known value for the two writes and
    // put back before the checks. With 022 an ordinary new file gets 0666 less the mask, that is
    // 0644, while the project file gets 0600.
    const mode_t mask = ::umask(022);
    write_file_atomically(dir_ / "p.npsh", "x", PROJECT);
    write_file_atomically(dir_ / "r.pdf", "x", REPORT);
    ::umask(mask);
    const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(fs::status(dir_ / "p.npsh").permissions() & fs::perms::all, rw);
    EXPECT_EQ(fs::status(dir_ / "r.pdf").permissions() & fs::perms::all,
              rw | fs::perms::group_read | fs::perms::others_read);
}

// Whoever could read or write the file before can do so after it was replaced, in its group too.
TEST_F(AtomicFile, ReplacedFileKeepsItsPermissionsAndGroup) {
    using fs::perms;
    // A group other than the process's own that it may give: any, for the superuser; else one it belongs to.
    gid_t group = ::getegid();
    if (::geteuid() == 0) {
        group = 65534;
    } else {
        // If the process is in more than 64 groups, getgroups returns -1, the loop does not run
        // and the process's own group stays. The same happens when it has no other group; the test
        // then still checks the permissions, but the group check says less.
        gid_t groups[64];
        const int n = ::getgroups(64, groups);
        for (int i = 0; i < n; ++i)
            if (groups[i] != ::getegid())
                group = groups[i];
    }
    struct Case {
        const char *name;
        perms mode;
        bool through_link;
    };
    // The modes differ from what a new file would get under at least one of the settings, so a
    // write that ignored the old file's permissions would be noticed.
    const Case cases[] = {
        {"shared with the group", perms::owner_read | perms::owner_write | perms::group_read, false},
        {"written by the group",
         perms::owner_read | perms::owner_write | perms::group_read | perms::group_write, false},
        {"read by all", perms::owner_read | perms::owner_write | perms::group_read | perms::others_read,
         false},
        {"owner only", perms::owner_read | perms::owner_write, false},
        {"executable", perms::owner_all | perms::group_read | perms::group_exec, false},
        {"through a link", perms::owner_read | perms::owner_write | perms::others_read, true},
    };
    for (const Case &c : cases) {
        for (const AtomicWrite &how : {REPORT, PROJECT}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::string(how.tag));
            const fs::path real = dir_ / "shared.file";
            const fs::path chosen = old_file(real, c.mode, c.through_link);
            // A user id of -1 leaves the owner as it is and changes only the group.
            ASSERT_EQ(::chown(real.c_str(), static_cast<uid_t>(-1), group), 0);
            write_file_atomically(chosen, "new", how);
            EXPECT_EQ(read_bytes(real), "new");
            // This holds for both settings: the owner-only rule for project files applies to new
            // files and does not narrow the permissions of an existing one.
            EXPECT_EQ(fs::status(real).permissions() & perms::all, c.mode);
            struct stat st {};
            ASSERT_EQ(::stat(real.c_str(), &st), 0);
            EXPECT_EQ(st.st_gid, group);
            // The link goes first, then the file. Without a link both are the same path, and the
            // second call finds nothing, which is not an error.
            fs::remove(chosen);
            fs::remove(real);
        }
    }
}

// A file without permission to write is not replaced, although the rename would need only the folder's:
// the refusal is a permission error naming the chosen path, and nothing changes. The superuser, whom
// permissions do not bind, is held to the three write bits.
TEST_F(AtomicFile, WriteProtectedFileIsRefusedUnchanged) {
    using fs::perms;
    // The superuser passes ordinary permission checks, so the expected result of one case below
    // depends on who runs the test.
    const bool root = ::geteuid() == 0;
    struct Case {
        const char *name;
        perms mode;
        bool refused; // for the owner, or for the superuser by the write bits
        bool through_link = false;
    };
    // The last case separates the two rules: with mode 0460 the owner has no write bit and is
    // refused, while for the superuser the group's write bit is enough to allow it.
    const Case cases[] = {
        {"read-only", perms::owner_read | perms::group_read | perms::others_read, true},
        {"owner may read only", perms::owner_read, true},
        {"no permissions at all", perms::none, true},
        {"read-only through a link", perms::owner_read | perms::group_read, true, true},
        {"writable by its owner", perms::owner_read | perms::owner_write | perms::others_read, false},
        // The owner may not write it; the superuser sees a write bit.
        {"only the group may write", perms::owner_read | perms::group_read | perms::group_write, !root},
    };
    for (const Case &c : cases) {
        for (const AtomicWrite &how : {REPORT, PROJECT}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::string(how.tag));
            const fs::path real = dir_ / "protected.file";
            const fs::path chosen = old_file(real, c.mode, c.through_link);
            // Both questions are asked before the write and through the chosen path, so in the
            // link case they must look at the file behind the link.
            EXPECT_EQ(write_protected(chosen), c.refused);
            EXPECT_EQ(write_refused(chosen), c.refused);
            try {
                write_file_atomically(chosen, "new", how);
                // Reached only when the write did not throw, which is right only for the cases
                // that are not refused.
                EXPECT_FALSE(c.refused) << "no error";
            } catch (const fs::filesystem_error &e) {
                EXPECT_TRUE(c.refused) << e.what();
                EXPECT_EQ(e.code(), std::errc::permission_denied);
                EXPECT_EQ(e.path1(), chosen);
            }
            // The mode has to be compared before the next line adds the owner's read permission.
            // That permission is needed because the file with no permissions could not be read
            // back by an ordinary user.
            EXPECT_EQ(fs::status(real).permissions() & perms::all, c.mode);
            fs::permissions(real, perms::owner_read, fs::perm_options::add);
            EXPECT_EQ(read_bytes(real), c.refused ? "old" : "new");
            // The link is listed as expected in each case; others ignores expected names that are
            // absent.
            EXPECT_EQ(others(dir_, {"protected.file", "via.file"}), std::vector<std::string>{});
            fs::remove(chosen);
            fs::remove(real);
        }
    }
    // A path without a file is not protected, and neither is a folder, although write_refused does
    // refuse a folder.
    EXPECT_FALSE(write_protected(dir_ / "missing.file"));
    EXPECT_FALSE(write_protected(dir_));
}

// The same rule for a user whom the permissions bind: a file that only another user may write is not
// replaced, though this user may write its folder.
TEST_F(AtomicFile, UserIsHeldToTheFilePermissions) {
    const std::optional<BoundUser> user = bound_user();
    if (!user)
        GTEST_SKIP() << "no user whom file permissions bind";
    const fs::path folder = dir_ / "shared";
    fs::create_directories(folder);
    // The user owns the folder, so the folder's permissions would allow a rename there; a refusal
    // can then come only from the file's own permissions.
    ASSERT_EQ(::chown(folder.c_str(), user->uid, user->gid), 0);
    struct Case {
        const char *name;
        bool own; // else the superuser's file, which the user may only read
        mode_t mode;
        bool refused;
    };
    std::vector<Case> cases = {
        {"own read-only file", true, 0444, true},
        {"own writable file", true, 0644, false},
    };
    // The case with another user's file is added only where user->other is set.
    if (user->other)
        cases.push_back({"another user's file in the user's folder", false, 0644, true});
    for (const Case &c : cases) {
        // The mode is written in decimal, so 0444 gives own292 and 0644 gives own420. The prefix
        // keeps own420 apart from root420. The lambda below builds the same names again, so both
        // places must change together.
        const fs::path file = folder / (std::string(c.own ? "own" : "root") + std::to_string(c.mode));
        std::ofstream(file) << "old";
        ::chmod(file.c_str(), c.mode);
        if (c.own) {
            // Ownership is handed over last, after the content and mode are set; the files of the
            // other kind keep the owner that created them.
            ASSERT_EQ(::chown(file.c_str(), user->uid, user->gid), 0);
        }
    }
    // The lambda returns what went wrong as text, naming each failed case, and an empty text when
    // each case holds.
    check_as(*user, [&] {
        std::string faults;
        for (const Case &c : cases) {
            const fs::path file = folder / (std::string(c.own ? "own" : "root") + std::to_string(c.mode));
            bool refused = false;
            try {
                write_file_atomically(file, "new", PROJECT);
            } catch (const fs::filesystem_error &e) {
                // Only a permission error that names this file counts as a refusal. Any other
                // error leaves refused false and shows up below, either as a missing refusal or as
                // content that is still old.
                refused = e.code() == std::errc::permission_denied && e.path1() == file;
            }
            if (refused != c.refused || read_bytes(file) != (c.refused ? "old" : "new"))
                faults += std::string(c.name) + "; ";
            struct stat st {};
            // Masking with 0777 drops the file type bits, so the value can be compared with the
            // mode given in the table.
            if (::stat(file.c_str(), &st) != 0 || (st.st_mode & 0777) != c.mode)
                faults += std::string(c.name) + ": permissions changed; ";
        }
        return faults;
    });
}

// write_refused() tells beforehand exactly which targets the write refuses before writing anything, so that
// a question whether to replace a file is never asked where the answer cannot be carried out.
TEST_F(AtomicFile, WriteRefusedAgreesWithTheWrite) {
    std::ofstream(dir_ / "plain.pdf") << "old";
    std::ofstream(dir_ / "read_only.pdf") << "old";
    fs::permissions(dir_ / "read_only.pdf",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directories(dir_ / "folder.pdf");
    // A FIFO is neither a regular file nor a folder, and a rename would silently put a plain file
    // in its place.
    ASSERT_EQ(::mkfifo((dir_ / "pipe.pdf").c_str(), 0600), 0);
    fs::create_symlink("pipe.pdf", dir_ / "to_pipe.pdf");
    fs::create_symlink("read_only.pdf", dir_ / "to_read_only.pdf");
    fs::create_symlink("b.pdf", dir_ / "a.pdf");
    fs::create_symlink("a.pdf", dir_ / "b.pdf");
    fs::create_symlink("made.pdf", dir_ / "dangling.pdf");
    struct Case {
        const char *name;
        fs::path chosen;
        bool refused;
    };
    // The first three must go through, including a dangling link, whose target is created. The
    // others are refused, whether the obstacle is met directly or at the end of a link.
    const Case cases[] = {
        {"new file", dir_ / "new.pdf", false},
        {"writable file", dir_ / "plain.pdf", false},
        {"dangling link", dir_ / "dangling.pdf", false},
        {"read-only file", dir_ / "read_only.pdf", true},
        {"link to a read-only file", dir_ / "to_read_only.pdf", true},
        {"folder", dir_ / "folder.pdf", true},
        {"FIFO", dir_ / "pipe.pdf", true},
        {"link to a FIFO", dir_ / "to_pipe.pdf", true},
        {"device", "/dev/null", true},
        {"loop of links", dir_ / "a.pdf", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Asked before the write, since a successful write changes the state: new.pdf, for
        // example, exists afterwards.
        EXPECT_EQ(write_refused(c.chosen), c.refused);
        bool thrown = false;
        try {
            write_file_atomically(c.chosen, "new", REPORT);
        } catch (const fs::filesystem_error &) {
            // Any filesystem error counts here; the codes and paths are checked in the other
            // tests.
            thrown = true;
        }
        EXPECT_EQ(thrown, c.refused);
    }
    EXPECT_EQ(read_bytes(dir_ / "read_only.pdf"), "old");
    // Still a FIFO, so the refusal came before anything was renamed over it.
    EXPECT_TRUE(fs::is_fifo(fs::status(dir_ / "pipe.pdf")));
}

// Every error of a write names the file that the caller chose, never the hidden temporary file.
TEST_F(AtomicFile, ErrorsNameTheChosenFile) {
    std::ofstream(dir_ / "real.pdf") << "old";
    fs::create_symlink("real.pdf", dir_ / "link.pdf");
    fs::create_directories(dir_ / "folder.pdf" / "inside");
    struct Case {
        const char *name;
        fs::path chosen;
        std::errc code;
        bool small_files = false; // the process may write only a few bytes into a file
    };
    const Case cases[] = {
        {"missing folder", dir_ / "missing" / "a.pdf", std::errc::no_such_file_or_directory},
        {"a folder in the way", dir_ / "folder.pdf", std::errc::is_a_directory},
        {"file too large", dir_ / "real.pdf", std::errc::file_too_large, true},
        {"file too large, through a link", dir_ / "link.pdf", std::errc::file_too_large, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The limit and the signal handler belong to the whole process, so the old values are kept
        // and restored in each round.
        rlimit before{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error code that the test can check.
        const auto signal_before = std::signal(SIGXFSZ, SIG_IGN);
        if (c.small_files) {
            rlimit small = before;
            // Only the soft limit is lowered, because an ordinary process can raise it again up to
            // the hard limit but cannot raise the hard one. The 4096 bytes written below exceed
            // 16, so the write breaks off partway.
            small.rlim_cur = 16;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        try {
            write_file_atomically(c.chosen, std::string(4096, 'x'), REPORT);
            ADD_FAILURE() << "no error";
        } catch (const fs::filesystem_error &e) {
            EXPECT_EQ(e.code(), c.code) << e.what();
            EXPECT_EQ(e.path1(), c.chosen);
            // A failed rename involves two paths, and the second must not reveal the temporary
            // file.
            EXPECT_TRUE(e.path2().empty());
        }
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, signal_before);
        // The old content survives in each case, including the two where the new data could only
        // be written in part.
        EXPECT_EQ(read_bytes(dir_ / "real.pdf"), "old");
        // The partly written temporary file must be gone as well.
        EXPECT_EQ(others(dir_, {"real.pdf", "link.pdf", "folder.pdf"}), std::vector<std::string>{});
    }
}
#endif
