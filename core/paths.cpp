/*
 * Derives the program's folders from the file of the running process. Each accessor keeps its path
 * in a function-local static and builds it from its parent accessor, so a first call to fonts_dir
 * also initialises res_dir and base_dir.
 */
#include "core/paths.h"

#include <string>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace kavitar::core {

namespace fs = std::filesystem;

namespace {

fs::path running_executable() {
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                    "GetModuleFileNameW");
        // On truncation the return value equals the buffer size, so only a smaller n is a whole
        // path: 260 from a 260-character buffer means retry with 520.
        if (n < buffer.size()) {
            buffer.resize(n);
            return fs::path(buffer);
        }
        // Truncated: long paths (\\?\ prefix) can exceed MAX_PATH.
        buffer.resize(buffer.size() * 2);
    }
#else
    // The kernel names the executable's file of this process here, whatever the command line said.
    return fs::read_symlink("/proc/self/exe");
#endif
}

} // namespace

std::string utf8_text(const fs::path &path) {
    const std::u8string text = path.u8string();
    // char8_t is a distinct type, so the bytes are copied one by one, without re-encoding.
    return std::string(text.begin(), text.end());
}

fs::path executable_folder(const fs::path &executable) {
    // Made absolute first, since a bare file name has an empty parent; "/opt/a/../b/app" gives
    // "/opt/b".
    return fs::absolute(executable).lexically_normal().parent_path();
}

const fs::path &base_dir() {
    // If the initialiser throws, the static stays uninitialised and the next call runs it again.
    static const fs::path dir = executable_folder(running_executable());
    return dir;
}

const fs::path &data_dir() {
    static const fs::path dir = base_dir() / "data";
    return dir;
}

const fs::path &fluid_db() {
    static const fs::path file = data_dir() / "fluid_data.db";
    return file;
}

const fs::path &res_dir() {
    static const fs::path dir = base_dir() / "resources";
    return dir;
}

const fs::path &fonts_dir() {
    static const fs::path dir = res_dir() / "fonts";
    return dir;
}

const fs::path &icons_dir() {
    static const fs::path dir = res_dir() / "icons";
    return dir;
}

const fs::path &images_dir() {
    static const fs::path dir = res_dir() / "images";
    return dir;
}

} // namespace kavitar::core
