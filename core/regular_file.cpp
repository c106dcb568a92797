/*
 * Reads a whole file into a string, checking its type first by name and then on the opened handle,
 * and its size first from the handle's status and then as the bytes arrive. The Windows and POSIX
 * branches both end with an open stream, a guard that closes it on return or throw, and a filled
 * status structure, on which the shared reading loop relies. System errors become
 * filesystem_error.
 */
#include "core/regular_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#ifdef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kavitar::core {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throw_errno(const char *what, const fs::path &path, int err) {
    throw fs::filesystem_error(what, path, std::error_code(err, std::generic_category()));
}

[[noreturn]] void throw_not_regular(const fs::path &path) {
    throw fs::filesystem_error("not a regular file", path, std::make_error_code(std::errc::invalid_argument));
}

[[noreturn]] void refuse_size(const fs::path &path, long long size, TooLargeHandler too_large) {
    if (too_large)
        too_large(size);
    // Reached without a handler, or if one returns, so that this function never returns to the
    // reading code.
    throw fs::filesystem_error("file too large", path, std::make_error_code(std::errc::file_too_large));
}

} // namespace

std::string read_regular_file(const fs::path &path, std::size_t max_bytes, TooLargeHandler too_large) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A failed status query is passed over here and left to the open below, which reports its own
    // error.
    if (!ec && status.type() != fs::file_type::regular)
        throw_not_regular(path);
#ifdef _WIN32
    std::FILE *f = _wfopen(path.c_str(), L"rb");
    if (!f)
        throw_errno("cannot open file", path, errno);
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> closer(f, &std::fclose);
    struct _stat64 st {};
    if (_fstat64(_fileno(f), &st) != 0)
        throw_errno("cannot read file", path, errno);
    if ((st.st_mode & _S_IFMT) != _S_IFREG)
        throw_not_regular(path);
#else
    // Not blocking in the open itself should the name have become a pipe in the meantime; the flag has no
    // effect on the reading of a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw_errno("cannot open file", path, errno);
    std::FILE *f = ::fdopen(fd, "rb");
    if (!f) {
        // Saved first, since close() may overwrite errno.
        const int err = errno;
        ::close(fd);
        throw_errno("cannot open file", path, err);
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> closer(f, &std::fclose);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw_errno("cannot read file", path, errno);
    if (!S_ISREG(st.st_mode))
        throw_not_regular(path);
#endif
    // Checked before reserve(), so an oversized file costs no memory.
    if (st.st_size > static_cast<long long>(max_bytes))
        refuse_size(path, static_cast<long long>(st.st_size), too_large);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        // Cleared so that a failed read cannot report a stale code; EIO stands in when none is
        // set.
        errno = 0;
        std::size_t n = std::fread(buf, 1, sizeof buf, f);
        bytes.append(buf, n);
        // A file that grew while it was read is refused as well.
        if (bytes.size() > max_bytes)
            refuse_size(path, static_cast<long long>(bytes.size()), too_large);
        // A short read means end or error. A file of exactly 65536 bytes takes a second read,
        // which returns 0 and ends the loop.
        if (n < sizeof buf) {
            if (std::ferror(f))
                throw_errno("cannot read file", path, errno ? errno : EIO);
            break;
        }
    }
    return bytes;
}

std::string read_program_file(const fs::path &path, std::size_t max_bytes) {
    try {
        return read_regular_file(path, max_bytes);
    } catch (const fs::filesystem_error &e) {
        throw ProgramFileError(e);
    }
}

} // namespace kavitar::core
