#include "core/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kavitar::core {

namespace fs = std::filesystem;

namespace {

constexpr int MAX_LINKS = 40;

std::string message(const char *what, std::string_view noun) {
    std::string out(what);
    out += ' ';
    out += noun;
    return out;
}

// "." + tag + "_" + six letters or digits + ".tmp".
class TempName {
public:
    explicit TempName(std::string_view tag) : tag_(tag) {
        std::random_device rd;
        gen_.seed((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
    }
    std::string next() {
        static constexpr char ALPHABET[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::uniform_int_distribution<int> pick(0, int(sizeof ALPHABET) - 2);
        std::string name = "." + tag_ + "_";
        for (int i = 0; i < 6; ++i)
            name += ALPHABET[pick(gen_)];
        return name + ".tmp";
    }

private:
    std::string tag_;
    std::mt19937_64 gen_;
};

#ifdef _WIN32

[[noreturn]] void throw_last_error(const std::string &what, const fs::path &path) {
    throw fs::filesystem_error(what, path,
                               std::error_code(static_cast<int>(GetLastError()), std::system_category()));
}

// The temporary file of one write. Its errors name `shown`, the file the caller chose: the user knows
// that name, not the hidden temporary one.
class TempFile {
public:
    TempFile(const fs::path &folder, const AtomicWrite &how, const fs::path &shown)
        : noun_(how.noun), shown_(shown) {
        TempName names(how.tag);
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = folder / names.next();
            handle_ = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
            if (handle_ != INVALID_HANDLE_VALUE)
                return;
            if (GetLastError() != ERROR_FILE_EXISTS)
                break;
        }
        throw_last_error(message("cannot create temporary", noun_), shown_);
    }
    const fs::path &path() const { return path_; }
    void write(std::string_view data) {
        while (!data.empty()) {
            DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
            DWORD written = 0;
            if (!WriteFile(handle_, data.data(), chunk, &written, nullptr))
                throw_last_error(message("cannot write temporary", noun_), shown_);
            data.remove_prefix(written);
        }
    }
    void flush() {
        if (!FlushFileBuffers(handle_))
            throw_last_error(message("cannot flush temporary", noun_), shown_);
    }
    void close() {
        HANDLE h = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        if (!CloseHandle(h))
            throw_last_error(message("cannot close temporary", noun_), shown_);
    }
    void close_quietly() noexcept {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }
    void rename_to(const fs::path &target) {
        if (!MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            throw_last_error(message("cannot replace", noun_), shown_);
    }
    ~TempFile() { close_quietly(); }

private:
    std::string_view noun_;
    fs::path shown_;
    fs::path path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The read-only attribute of an existing file.
bool protected_file(const fs::path &target) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

#else

[[noreturn]] void throw_errno(const std::string &what, const fs::path &path, int err) {
    throw fs::filesystem_error(what, path, std::error_code(err, std::generic_category()));
}

// The temporary file of one write. Its errors name `shown`, the file the caller chose: the user knows
// that name, not the hidden temporary one.
class TempFile {
public:
    TempFile(const fs::path &folder, const AtomicWrite &how, const fs::path &shown)
        : noun_(how.noun), shown_(shown) {
        TempName names(how.tag);
        // Created exclusively; an owner-only file is never readable by others, not even for a moment.
        const mode_t mode = how.owner_only ? S_IRUSR | S_IWUSR : 0666;
        int err = EEXIST;
        for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
            path_ = folder / names.next();
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ >= 0)
                return;
            err = errno;
        }
        throw_errno(message("cannot create temporary", noun_), shown_, err);
    }
    const fs::path &path() const { return path_; }
    void write(std::string_view data) {
        while (!data.empty()) {
            ssize_t n = ::write(fd_, data.data(), data.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw_errno(message("cannot write temporary", noun_), shown_, errno);
            }
            data.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    void flush() {
        if (::fsync(fd_) != 0)
            throw_errno(message("cannot flush temporary", noun_), shown_, errno);
    }
    void close() {
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            throw_errno(message("cannot close temporary", noun_), shown_, errno);
    }
    void close_quietly() noexcept {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    void rename_to(const fs::path &target) {
        if (::rename(path_.c_str(), target.c_str()) != 0)
            throw_errno(message("cannot replace", noun_), shown_, errno);
        // The rename itself reaches the disk with the folder's entry; the write has succeeded whatever
        // this reports, so a failure here is not an error of the write.
        int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    // The new file takes the group and the permission bits of the file it replaces, so that the people
    // who shared that file still share it. The group is set first: changing it may clear bits. A group
    // the process may not give keeps the process's own; a file system without permissions keeps its own.
    void keep_permissions_of(const struct stat &replaced) noexcept {
        [[maybe_unused]] const int grouped = ::fchown(fd_, static_cast<uid_t>(-1), replaced.st_gid);
        [[maybe_unused]] const int kept = ::fchmod(fd_, replaced.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO));
    }
    ~TempFile() { close_quietly(); }

private:
    std::string_view noun_;
    fs::path shown_;
    fs::path path_;
    int fd_ = -1;
};

constexpr mode_t WRITE_BITS = S_IWUSR | S_IWGRP | S_IWOTH;

// An existing regular file that this process may not write by its permissions; the superuser, whom they
// do not bind, is held to the write bits alone.
bool protected_file(const fs::path &target, const struct stat &st) {
    if (!S_ISREG(st.st_mode))
        return false;
    if (::geteuid() == 0)
        return (st.st_mode & WRITE_BITS) == 0;
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

#endif

// The refusal of an existing target that is no regular file: a device, a pipe or a folder in the target's
// place is no file of this kind, and the rename would put a regular file in place of the node.
std::optional<std::errc> no_file_error(const fs::path &target) {
    std::error_code status_error;
    const fs::file_status status = fs::status(target, status_error);
    if (status_error || !fs::exists(status) || fs::is_regular_file(status))
        return std::nullopt;
    return fs::is_directory(status) ? std::errc::is_a_directory : std::errc::invalid_argument;
}

} // namespace

fs::path write_target(const fs::path &path) {
    fs::path target = fs::absolute(path);
    for (int links = 0;; ++links) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(target, ec);
        if (ec || !fs::is_symlink(status))
            return target; // a missing file is created; any other error shows when the file is made
        if (links == MAX_LINKS)
            throw fs::filesystem_error("cannot follow link", path,
                                       std::make_error_code(std::errc::too_many_symbolic_link_levels));
        const fs::path next = fs::read_symlink(target);
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

bool write_protected(const fs::path &path) {
#ifdef _WIN32
    return protected_file(path);
#else
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && protected_file(path, st);
#endif
}

bool write_refused(const fs::path &path) {
    try {
        const fs::path target = write_target(path);
        return no_file_error(target).has_value() || write_protected(target);
    } catch (const fs::filesystem_error &) {
        return true; // a loop of links
    }
}

void write_file_atomically(const fs::path &path, std::string_view bytes, const AtomicWrite &how,
                           const SaveProbe &probe) {
    const fs::path target = write_target(path);
    const auto refuse = [&] {
        throw WriteProtectedError(message("cannot replace write-protected", how.noun), path,
                                  std::make_error_code(std::errc::permission_denied));
    };
    if (const std::optional<std::errc> code = no_file_error(target))
        throw fs::filesystem_error(message("cannot replace", how.noun), path, std::make_error_code(*code));
#ifdef _WIN32
    if (protected_file(target))
        refuse();
#else
    struct stat replaced {};
    const bool replacing = ::stat(target.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    if (replacing && protected_file(target, replaced))
        refuse();
#endif
    TempFile temp(target.parent_path(), how, path);
    auto step = [&](SaveStep s) {
        if (probe)
            probe(s);
    };
    try {
#ifndef _WIN32
        if (replacing)
            temp.keep_permissions_of(replaced);
#endif
        step(SaveStep::write);
        temp.write(bytes);
        // Forced to the device before the rename: after a crash or power loss the target holds either the
        // old file or the complete new one, never a renamed file whose data never reached the disk.
        step(SaveStep::flush);
        temp.flush();
        step(SaveStep::close);
        temp.close();
        step(SaveStep::rename);
        temp.rename_to(target);
    } catch (...) {
        temp.close_quietly();
        step(SaveStep::remove);
        std::error_code ec;
        fs::remove(temp.path(), ec);
        if (ec)
            throw fs::filesystem_error(message("cannot remove temporary", how.noun), path, temp.path(), ec);
        throw;
    }
}

} // namespace kavitar::core
