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

} // namespace kavitar::core
