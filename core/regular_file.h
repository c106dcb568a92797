#pragma once
// Reading a whole file that the program did not write itself (a project, a file of its installation):
// only a regular file is read, and only up to a size limit for its kind, so that a pipe, a device or a huge
// file can neither block the program nor fill its memory.
#include <cstddef>
#include <filesystem>
#include <string>

namespace kavitar::core {

// Called with the size of a file found larger than the limit; it must throw.
using TooLargeHandler = void (*)(long long size);

// The bytes of the regular file at `path`, of at most `max_bytes`. Anything else, a pipe or a device, is
// refused unread with std::filesystem::filesystem_error (errc::invalid_argument, "not a regular file"); a
// larger file (also one that grows while it is read) calls `too_large` with its size, or throws
// filesystem_error with errc::file_too_large when there is none. Operating-system errors of opening and
// reading pass as std::filesystem::filesystem_error.
std::string read_regular_file(const std::filesystem::path &path, std::size_t max_bytes,
                              TooLargeHandler too_large = nullptr);

// A file of the program's own installation (a font, a picture) that could not be read: the error of the
// reading, with the file's path and the system's reason, as a kind of its own. Whoever writes a file of
// the user's while it happens (the PDF report) must not take it for a failure of that file: a permission
// error here says nothing of the folder the user chose.
class ProgramFileError : public std::filesystem::filesystem_error {
public:
    explicit ProgramFileError(const std::filesystem::filesystem_error &error)
        : std::filesystem::filesystem_error(error) {}
    using std::filesystem::filesystem_error::filesystem_error;
};

// read_regular_file() for a file of the program's installation: its errors are ProgramFileError.
std::string read_program_file(const std::filesystem::path &path, std::size_t max_bytes);

} // namespace kavitar::core
