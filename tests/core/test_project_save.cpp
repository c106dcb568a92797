/*
 * Tests saving a project document to disk and reading it back. Most cases call save_project on a
 * path in the test's own folder, compare the bytes there with project_file_text, load them again
 * with load_project and look for leftover temporary files. Failures come from a probe callback,
 * which save_project calls with the SaveStep at hand and which may throw, or from real obstacles
 * such as a missing folder, a FIFO or a text over the size limit. Where a save onto an existing
 * file fails, the old content must still be there afterwards.
 */
#include "core/project.h"

#include "core/errors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

using namespace kavitar::core;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the line ends as they are on disk, which the golden file comparison needs on
// Windows. A file that cannot be opened gives an empty string, the same as an empty file.
std::string read_bytes(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream closes on return, so the bytes are in the file
// before the caller's next step.
void write_bytes(const fs::path &p, const std::string &bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// A folder of its own per test, removed afterwards.
class ProjectSave : public testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("kavitar-save-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have taken away write permission on the folder, and without it remove_all
        // could not delete the entries. The error_code overloads keep the cleanup from throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    // Lists what an interrupted save would leave behind, looking at the folder itself and not at
    // its subfolders.
    std::vector<std::string> temp_files() const {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(dir_)) {
            std::string n = e.path().filename().string();
            // The prefix has 6 characters and the suffix 4, so a size above 10 demands at least
            // one character between them.
            if (n.rfind(".npsh_", 0) == 0 && n.size() > 10 && n.substr(n.size() - 4) == ".tmp")
                names.push_back(n);
        }
        return names;
    }
    fs::path dir_;
};

// Fills the document with values that are hard to write: quotes, a backslash, a tab, a line break,
// a control character and letters outside ASCII. Several tests save the result of one call and
// compare with that of another, so each call must give the same text; keep random or
// time-dependent values out.
ProjectDocument full_document() {
    ProjectDocument d = new_project();
    d.meta.name = "Crpna stanica „Bistrica“";
    d.meta.pump_tag = "P-01 \"A\" \\ B";
    d.meta.client = "Vodovod d.o.o.\tTab";
    d.meta.engineer = "Mirko Perić";
    d.meta.date = "2026-03-04";
    d.meta.note = "Prva linija\nDruga — 20 °C, 3 m³/h\x01";
    CalculationInputs &in = d.inputs;
    in.case_ = "C";
    in.altitude = 512.5;
    in.h_s = 4.25;
    in.p_e = -35.0;
    // The sum is 0.30000000000000004, not the double nearest to 0.3. A writer that rounds to fewer
    // than 17 significant digits would lose the difference.
    in.flow = 0.1 + 0.2;
    in.flow_unit = "l/s";
    in.fluid_kind = "custom";
    in.temperature = 1e-7;
    in.salinity = 1e22;
    in.rho = 1025.3;
    in.nu = 1.1;
    in.p_v = 2.5e-3;
    in.segments = {PipeSegment{}, PipeSegment{}};
    in.segments[0].length = 2.0;
    in.segments[0].fittings = {{"foot_valve_strainer", 1.0}, {"elbow_90_smooth", 3.0}};
    in.segments[1].diameter = 80.8;
    in.segments[1].roughness = 0.015;
    in.segments[1].zeta_extra = 0.35;
    in.segments[1].fittings = {{"gate_valve", 2.0}};
    in.npsh_r = 3.3;
    // The points are deliberately out of flow order, 40 before 20, so that sorting them while
    // saving or loading would show in the round trip.
    in.npsh_r_curve = {{0.0, 2.1}, {40.0, 3.4}, {20.0, 2.6}};
    in.margin = 0.5;
    return d;
}

} // namespace

TEST_F(ProjectSave, WritesTheGoldenFileWithOwnerOnlyPermissions) {
    ProjectDocument d = new_project();
    // The golden file holds this fixed date, so the document must carry the same one.
    d.meta.date = "2026-01-15";
    const fs::path target = dir_ / "novi.npsh";
    save_project(d, target);
    EXPECT_EQ(read_bytes(target), project_file_text(d));
    EXPECT_EQ(read_bytes(target),
              read_bytes(fs::path(KAVITAR_TEST_SOURCE_DIR) / "tests" / "data" /
                         (LINE_END == "\r\n" ? "default_project_crlf.npsh" : "default_project.npsh")));
    EXPECT_TRUE(temp_files().empty());
#ifndef _WIN32
    // The mask leaves just the nine read, write and execute bits, which must come to 0600.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
#endif
}

TEST_F(ProjectSave, RoundTripKeepsEveryValueAndItsOrder) {
    ProjectDocument d = full_document();
    const fs::path target = dir_ / "puni.npsh";
    save_project(d, target);
    ProjectDocument back = load_project(target);
    // Comparing the whole text covers the fields that have no expectation of their own below. The
    // explicit line end makes it independent of the platform.
    EXPECT_EQ(project_file_text(back, "\n"), project_file_text(d, "\n"));
    EXPECT_EQ(back.meta, d.meta);
    EXPECT_EQ(back.inputs.npsh_r_curve, d.inputs.npsh_r_curve);
    // Exact equality is intended here: the double must come back bit for bit, not just nearly.
    EXPECT_EQ(back.inputs.flow, 0.1 + 0.2);
    EXPECT_EQ(back.inputs.segments[1].fittings, d.inputs.segments[1].fittings);
}

TEST_F(ProjectSave, NonFiniteRealsAsTokensAndBack) {
    const double inf = std::numeric_limits<double>::infinity();
    ProjectDocument d = full_document();
    d.inputs.flow = inf;
    d.inputs.p_e = -inf;
    d.inputs.npsh_r = std::numeric_limits<double>::quiet_NaN();
    d.inputs.npsh_r_curve = {{inf, std::numeric_limits<double>::quiet_NaN()}};
    const fs::path target = dir_ / "tokens.npsh";
    save_project(d, target);
    const std::string text = read_bytes(target);
    // The comma straight after the token shows that it is written bare; a quoted string would have
    // a quotation mark there.
    EXPECT_NE(text.find("\"flow\": Infinity,"), std::string::npos);
    EXPECT_NE(text.find("\"p_e\": -Infinity,"), std::string::npos);
    EXPECT_NE(text.find("\"npsh_r\": NaN,"), std::string::npos);
    ProjectDocument back = load_project(target);
    EXPECT_EQ(back.inputs.flow, inf);
    EXPECT_EQ(back.inputs.p_e, -inf);
    EXPECT_TRUE(std::isnan(back.inputs.npsh_r));
    // NaN is unequal to itself, so the curve with its NaN cannot be compared by value; the texts
    // can.
    EXPECT_EQ(project_file_text(back, "\n"), project_file_text(d, "\n"));
}

TEST_F(ProjectSave, FurtherMembersAreWrittenAndDroppedOnReading) {
    ProjectDocument d = full_document();
    d.meta.extra.set("revision", 3);
    d.inputs.extra.set("comment", "x");
    // This name collides with a real input. The document's own number must win over the string,
    // which the member count and the is_real check below establish.
    d.inputs.extra.set("flow", "not written twice");
    d.inputs.segments[0].extra.set("material", "PEHD");
    d.inputs.segments[0].fittings["butterfly_valve"] = 1.5;
    const fs::path target = dir_ / "extra.npsh";
    save_project(d, target);
    json::Value file = json::parse(read_bytes(target));
    const json::Object &top = file.as_object();
    std::vector<std::string> keys;
    for (const auto &[k, v] : top)
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"schema_version", "app", "app_version", "meta", "inputs"}));
    EXPECT_EQ(top.at("meta").find("revision")->as_integer(), 3);
    const json::Object &inputs = top.at("inputs").as_object();
    // The sixteen inputs that full_document sets plus "comment" make 17; the colliding "flow" adds
    // none.
    EXPECT_EQ(inputs.size(), 17u);
    EXPECT_EQ(inputs.at("comment").as_string(), "x");
    EXPECT_TRUE(inputs.at("flow").is_real());
    const json::Value &seg = inputs.at("segments").as_array()[0];
    EXPECT_EQ(seg.find("material")->as_string(), "PEHD");
    // Fittings in table order, a count that is not whole as a real.
    std::vector<std::string> ids;
    for (const auto &[k, v] : seg.find("fittings")->as_object())
        ids.push_back(k);
    EXPECT_EQ(ids, (std::vector<std::string>{"foot_valve_strainer", "elbow_90_smooth", "butterfly_valve"}));
    EXPECT_TRUE(seg.find("fittings")->find("foot_valve_strainer")->is_integer());
    EXPECT_EQ(seg.find("fittings")->find("butterfly_valve")->as_real(), 1.5);

    // The unknown fitting makes the file unreadable; without it, reading drops the further members.
    EXPECT_THROW(load_project(target), InputError);
    d.inputs.segments[0].fittings.erase("butterfly_valve");
    save_project(d, target);
    ProjectDocument back = load_project(target);
    EXPECT_TRUE(back.meta.extra.empty());
    EXPECT_TRUE(back.inputs.extra.empty());
    EXPECT_TRUE(back.inputs.segments[0].extra.empty());
}

TEST_F(ProjectSave, ReplacesAnExistingFileAndTakesRelativePathsFromTheCurrentFolder) {
    const fs::path target = dir_ / "p.npsh";
    write_bytes(target, "old");
    save_project(full_document(), target);
    EXPECT_EQ(read_bytes(target), project_file_text(full_document()));

    const fs::path before = fs::current_path();
    // The current folder belongs to the whole process. It is put back on both the normal and the
    // throwing path, since later tests would otherwise run in a folder that TearDown deletes.
    fs::current_path(dir_);
    try {
        // A bare file name has an empty parent path, so this also covers finding the folder for
        // the temporary file without one.
        save_project(new_project(), "relativ.npsh");
    } catch (...) {
        fs::current_path(before);
        throw;
    }
    fs::current_path(before);
    EXPECT_TRUE(fs::exists(dir_ / "relativ.npsh"));
    EXPECT_TRUE(temp_files().empty());
}

TEST_F(ProjectSave, MissingFolderFailsBeforeAnythingIsCreated) {
    EXPECT_THROW(save_project(new_project(), dir_ / "nema" / "p.npsh"), fs::filesystem_error);
    // The save must not create missing parent folders on its own.
    EXPECT_FALSE(fs::exists(dir_ / "nema"));
    EXPECT_TRUE(fs::is_empty(dir_));
}

// Runs the save once per step, with the probe failing at that step alone.
TEST_F(ProjectSave, FailedStepLeavesTheOldFileAndNoTemporaryFile) {
    const SaveStep steps[] = {SaveStep::write, SaveStep::flush, SaveStep::close, SaveStep::rename};
    const fs::path target = dir_ / "p.npsh";
    for (SaveStep failing : steps) {
        SCOPED_TRACE(static_cast<int>(failing));
        // Written anew in each round, so that one round's result cannot hide a fault in the next.
        write_bytes(target, "old project");
        const std::error_code disk_full(ENOSPC, std::generic_category());
        auto probe = [&](SaveStep s) {
            if (s == failing)
                throw fs::filesystem_error("injected", target, disk_full);
        };
        try {
            save_project(full_document(), target, probe);
            ADD_FAILURE() << "no error";
        } catch (const fs::filesystem_error &e) {
            EXPECT_EQ(e.code(), disk_full); // the failed step's own error, unchanged
        }
        EXPECT_EQ(read_bytes(target), "old project");
        EXPECT_TRUE(temp_files().empty());
    }
}

TEST_F(ProjectSave, RenameOntoAFolderFailsCleanly) {
    fs::create_directory(dir_ / "p.npsh");
    // The file inside lets the test see whether the failed save touched the folder's contents.
    write_bytes(dir_ / "p.npsh" / "inside", "x");
    EXPECT_THROW(save_project(new_project(), dir_ / "p.npsh"), fs::filesystem_error);
    EXPECT_EQ(read_bytes(dir_ / "p.npsh" / "inside"), "x");
    EXPECT_TRUE(temp_files().empty());
}

TEST_F(ProjectSave, FailedRemovalRaisesItsOwnErrorAndLeavesTheTemporaryFile) {
    const fs::path target = dir_ / "p.npsh";
    write_bytes(target, "old project");
    const std::error_code access(EACCES, std::generic_category());
    // Two failures in a row: the exception at the rename step starts the cleanup, whose removal
    // then fails too. The removal's error must be the one that comes out; the plain runtime_error
    // would pass by the handler below and fail the test.
    auto probe = [&](SaveStep s) {
        if (s == SaveStep::rename)
            throw std::runtime_error("interrupted");
        if (s == SaveStep::remove)
            throw fs::filesystem_error("injected removal failure", access);
    };
    try {
        save_project(full_document(), target, probe);
        ADD_FAILURE() << "no error";
    } catch (const fs::filesystem_error &e) {
        EXPECT_EQ(e.code(), access);
    }
    EXPECT_EQ(read_bytes(target), "old project");
    // Has to be an ASSERT, because the next check takes the first element.
    ASSERT_EQ(temp_files().size(), 1u);
    // The temporary file holds the complete new text, forced to disk before the rename would have run.
    EXPECT_EQ(read_bytes(dir_ / temp_files()[0]), project_file_text(full_document()));
}

TEST_F(ProjectSave, TextThatIsNotUtf8IsRefusedBeforeAnyFileIsTouched) {
    const fs::path target = dir_ / "p.npsh";
    write_bytes(target, "old project");
    ProjectDocument d = full_document();
    // The byte E8 opens a three-byte UTF-8 sequence, but no continuation bytes follow, so the text
    // is invalid.
    d.meta.note = "\xe8";
    EXPECT_THROW(save_project(d, target), std::invalid_argument);
    EXPECT_EQ(read_bytes(target), "old project");
    EXPECT_TRUE(temp_files().empty());
}

#ifndef _WIN32
TEST_F(ProjectSave, ReadOnlyFolderGivesTheOperatingSystemError) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    // Read and execute allow listing and entering the folder, but without write permission no file
    // can be created in it.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(save_project(new_project(), dir_ / "p.npsh"), fs::filesystem_error);
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(dir_));
}
#endif

// 250 letters and the five characters of ".npsh" make 255, the usual limit for a single name. A
// temporary name made by lengthening the target's would go over it.
TEST_F(ProjectSave, LongestNameIsWritten) {
    // The temporary file's name is short and fixed, so any name the file system takes can be saved.
    const fs::path target = dir_ / (std::string(255 - 5, 'p') + ".npsh");
    save_project(full_document(), target);
    EXPECT_EQ(read_bytes(target), project_file_text(full_document()));
    EXPECT_TRUE(temp_files().empty());
}

TEST_F(ProjectSave, TooLargeFileIsRefusedBeforeParsing) {
    const fs::path target = dir_ / "big.npsh";
    struct Case {
        std::size_t size;
        bool refused;
    };
    // The two sizes sit on either side of the limit: 524288 bytes must load and 524289 must be
    // refused.
    for (const Case c : {Case{MAX_PROJECT_BYTES, false}, Case{MAX_PROJECT_BYTES + 1, true}}) {
        SCOPED_TRACE(c.size);
        // A valid project padded with blanks up to the size: only the size can refuse it.
        std::string text = project_file_text(new_project());
        // Blanks after the closing brace are valid JSON whitespace.
        text.resize(c.size, ' ');
        write_bytes(target, text);
        if (!c.refused) {
            EXPECT_NO_THROW(load_project(target));
            continue;
        }
        try {
            load_project(target);
            ADD_FAILURE() << "no error";
        } catch (const InputError &e) {
            EXPECT_EQ(e.key(), "project_too_large");
            EXPECT_EQ(e.message(), "Fajl projekta je prevelik (524289 bajta; najviše 524288 bajta).");
        }
    }
    // The message above spells out its numbers, so this pins the constant to them; changing the
    // limit means changing both.
    EXPECT_EQ(MAX_PROJECT_BYTES, 512u * 1024u);
}

TEST_F(ProjectSave, TextLargerThanTheReaderAcceptsIsRefusedBeforeAnyFileIsTouched) {
    // The largest file the reader takes is written and read back; one byte more is refused with the
    // reader's own error, and the readable file stays.
    const fs::path target = dir_ / "p.npsh";
    ProjectDocument d = new_project();
    const std::size_t base = project_file_text(d).size();
    // Each 'x' takes one byte and needs no escaping, so the text grows from base to exactly
    // MAX_PROJECT_BYTES. This counts on the note of a new project being empty, as base was
    // measured with it.
    d.meta.note.assign(MAX_PROJECT_BYTES - base, 'x');
    save_project(d, target);
    EXPECT_EQ(fs::file_size(target), MAX_PROJECT_BYTES);
    EXPECT_EQ(load_project(target).meta.note.size(), MAX_PROJECT_BYTES - base);

    d.meta.note += 'y';
    try {
        save_project(d, target);
        ADD_FAILURE() << "no error";
    } catch (const InputError &e) {
        EXPECT_EQ(e.key(), "project_too_large");
        EXPECT_EQ(e.message(), "Fajl projekta je prevelik (" + std::to_string(MAX_PROJECT_BYTES + 1) +
                                   " bajta; najviše " + std::to_string(MAX_PROJECT_BYTES) + " bajta).");
    }
    // The size is still that of the first save, so the refused text did not replace it.
    EXPECT_EQ(fs::file_size(target), MAX_PROJECT_BYTES);
    EXPECT_TRUE(temp_files().empty());
}

#ifndef _WIN32
TEST_F(ProjectSave, OnlyRegularFilesAreRead) {
    const fs::path fifo = dir_ / "x.npsh";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char *name;
        fs::path path;
    };
    // Opening a pipe for reading waits for a writer, and /dev/zero never ends. A reader that did
    // not check the file type first would hang here instead of failing.
    const Case cases[] = {{"pipe", fifo}, {"device", "/dev/zero"}, {"folder", dir_}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            load_project(c.path);
            ADD_FAILURE() << "no error";
        } catch (const fs::filesystem_error &e) {
            EXPECT_EQ(e.code(), std::errc::invalid_argument);
            EXPECT_EQ(e.path1(), c.path);
        }
    }
}

// A node that is no regular file, reached directly or through a link, is refused before anything is
// written, and stays what it was: the rename would have put a regular file in its place.
TEST_F(ProjectSave, TargetsThatAreNotRegularFilesAreRefusedAndStay) {
    const fs::path fifo = dir_ / "pipe.npsh";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A relative link target is resolved from the link's own folder, so the bare name is enough.
    fs::create_symlink("pipe.npsh", dir_ / "to_pipe.npsh");
    // A device node of the test's own, as /dev/null has it; only the superuser may make one.
    const fs::path device = dir_ / "device.npsh";
    // mknod is tried by the superuser alone and may still fail, for example in a container; the
    // device cases are then left out.
    const bool with_device = ::geteuid() == 0 && ::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    if (with_device)
        fs::create_symlink("device.npsh", dir_ / "to_device.npsh");
    struct Case {
        const char *name;
        fs::path chosen;
        fs::path node;
        fs::file_type type;
    };
    std::vector<Case> cases{{"FIFO", fifo, fifo, fs::file_type::fifo},
                            {"link to a FIFO", dir_ / "to_pipe.npsh", fifo, fs::file_type::fifo}};
    if (with_device) {
        cases.push_back({"device", device, device, fs::file_type::character});
        cases.push_back({"link to a device", dir_ / "to_device.npsh", device, fs::file_type::character});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            save_project(full_document(), c.chosen);
            ADD_FAILURE() << "no error";
        } catch (const fs::filesystem_error &e) {
            EXPECT_EQ(e.code(), std::errc::invalid_argument) << e.what();
            // The error names the path the caller chose, not the node that a link leads to.
            EXPECT_EQ(e.path1(), c.chosen);
        }
        // symlink_status does not follow links, so it reports the type of the node itself, even if
        // something else had been put in its place.
        EXPECT_EQ(fs::symlink_status(c.node).type(), c.type);
        EXPECT_EQ(fs::symlink_status(c.node).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(temp_files().empty());
    }
    // Comes last so that the FIFO cases have already run; the skip only reports that the device
    // cases did not.
    if (!with_device)
        GTEST_SKIP() << "device nodes only as the superuser";
}

TEST_F(ProjectSave, SavingThroughALinkReplacesItsTarget) {
    fs::create_directories(dir_ / "real");
    const fs::path real = dir_ / "real" / "p.npsh";
    write_bytes(real, "old project");
    // These bits come to 0640, unlike the 0600 of a newly saved file, so the check below shows
    // that the replaced file's permissions are carried over.
    const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(real, shared);
    fs::create_symlink(fs::path("real") / "p.npsh", dir_ / "link.npsh");
    save_project(full_document(), dir_ / "link.npsh");
    // A rename onto the link's own path would have turned it into a regular file and left the old
    // project in the real one.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / "link.npsh")));
    EXPECT_EQ(read_bytes(real), project_file_text(full_document()));
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, shared);
    EXPECT_TRUE(temp_files().empty());
    EXPECT_EQ(load_project(dir_ / "link.npsh").meta, full_document().meta);
}
#endif
