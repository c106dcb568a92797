#pragma once
// Writing a file whole or not at all: the bytes go to a temporary file beside the file they replace, are
// forced to the storage device and then renamed over it in one step. Project files and PDF reports are
// written this way. A rename needs only the folder's permission, so the file's own protection is looked at
// first: a write-protected file is never replaced, and a replaced file keeps its permission bits and group.
#include <filesystem>
#include <functional>
#include <string_view>

namespace kavitar::core {

// The steps of the atomic write at which a probe is called before the step runs. A probe that throws makes
// the step fail with that exception, as a failing operating system would (used to test the clean-up).
enum class SaveStep { write, flush, close, rename, remove };
using SaveProbe = std::function<void(SaveStep)>;

// How one kind of file is written.
struct AtomicWrite {
    // The temporary file is named "." + tag + "_" + six random characters + ".tmp": a short name of fixed
    // length, so every target whose own name the file system accepts can be written.
    std::string_view tag;
    // What the operating-system errors call the file: "project file" gives "cannot write temporary
    // project file", "cannot replace project file".
    std::string_view noun;
    // True: a new file is readable and writable by its owner alone. False: the platform's default
    // permissions for a new file. A file that replaces an existing one takes that file's permission bits.
    bool owner_only = false;
};

// The file that a write through `path` replaces: `path` itself (made absolute), or, when it is a symbolic
// link, the file at the end of its chain of links, so that the write goes to that file and the links stay.
// A chain of more than 40 links fails with std::filesystem::filesystem_error
// (errc::too_many_symbolic_link_levels).
std::filesystem::path write_target(const std::filesystem::path &path);

// True when `path` (links followed) is an existing regular file protected against writing: on Windows, the
// read-only attribute; elsewhere, no write permission for this process by the file's permissions, and for
// the superuser, whom permissions do not bind, none of the three write bits set. A file that does not
// exist, or is no regular file, is not protected.
bool write_protected(const std::filesystem::path &path);

// True when write_file_atomically() would refuse `path` before writing anything: its target (links followed)
// exists and is no regular file or is write_protected(), or the chain of links is too long. A caller that
// asks the user before replacing a file asks nothing where the write cannot be carried out.
bool write_refused(const std::filesystem::path &path);

// The refusal of a write-protected target: errc::permission_denied with the path as given, told apart
// from a permission error of the operating system without looking at the file again.
class WriteProtectedError : public std::filesystem::filesystem_error {
public:
    using std::filesystem::filesystem_error::filesystem_error;
};

// Writes `bytes` to write_target(path) through a new temporary file in the target's folder (see AtomicWrite),
// forced to the device before the rename. A write-protected target (write_protected()) is refused before
// anything is created, with WriteProtectedError; so is an existing target that is no regular file (a
// device, a pipe), with errc::invalid_argument, or errc::is_a_directory for a folder. A replaced file's
// permission bits go to the new file, and its group where the process may set it. On any failure after the
// temporary file exists it is removed and the error of the failed step is rethrown unchanged; if that removal
// fails, its operating-system error is thrown instead. The target is untouched by every failure.
// Operating-system errors are std::filesystem::filesystem_error naming `path` as given, the file the caller
// chose (a failed removal names the temporary file left behind as its second path).
void write_file_atomically(const std::filesystem::path &path, std::string_view bytes, const AtomicWrite &how,
                           const SaveProbe &probe = {});

} // namespace kavitar::core
