#pragma once
// Runs a shell command and returns what it printed on standard output: the tests read the written PDF back
// through poppler's tools (pdftotext, pdfinfo, pdffonts) as a reader of the report would.
#include <cstdio>
#include <filesystem>
#include <string>

inline std::string run(const std::string &command) {
    std::string out;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    pclose(pipe);
    return out;
}

// A path as one word of a shell command (the tests' paths hold no quote).
inline std::string shell_path(const std::filesystem::path &p) {
    return "'" + p.string() + "'";
}
