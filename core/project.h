#pragma once
// The project: its project data and calculation inputs (ProjectDocument), and its ".npsh" file.
//
// A project file is the JSON object {schema_version, app, app_version, meta, inputs}. Reading accepts both
// schemas (1: one pipe given by flat members of inputs; 2: a list of segments), completes what is missing
// from the defaults and refuses a damaged file with an InputError under a "project_" key. Saving replaces
// the target in one rename of a fully written temporary file, so the path always holds either the previous
// project or the complete new one. A project never stores results.
#include "core/atomic_file.h"
#include "core/json.h"
#include "core/npsh.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kavitar::core {

inline constexpr std::string_view FILE_EXTENSION = ".npsh";
// The largest project file that is read or written (512 KiB): a project with a full pipeline and curve takes
// a few kilobytes, and the rest leaves room for a long pasted description of the installation, also with
// CR LF line ends. Chosen by measurement (bench_window) as the largest power of two at which a file almost
// all of it one note opens in the window and shows in the project-data dialog in under 1 s each, gives its
// PDF report in under 5 s, and keeps the process under 300 MB, whatever the note's words: at 1 MiB the
// dialog, which must lay out and break the whole note, takes about 0.8 s for a note of ordinary words but
// 1.3 s for one of words a thousand characters long (still 0.96 s with wrapping stopped from 250).
inline constexpr std::size_t MAX_PROJECT_BYTES = std::size_t(512) << 10;
// The most JSON values a project file may hold. A real project holds a few hundred; a file of many small
// values would cost the reader's tree and the calculation far more memory than its bytes.
inline constexpr std::size_t MAX_PROJECT_VALUES = 100000;

// Throws InputError "project_too_large" (with `size` and `max`, as the reader) for a project file text of
// more than MAX_PROJECT_BYTES: a file the program could not open again.
void check_project_size(std::size_t size);

// The keys of ProjectMeta in display and file order.
inline constexpr std::array<std::string_view, 6> META_FIELDS{"name",     "pump_tag", "client",
                                                             "engineer", "date",     "note"};

// The texts that identify a calculation; an empty field is the empty text.
struct ProjectMeta {
    std::string name;     // project name
    std::string pump_tag; // pump designation or position
    std::string client;   // client (investor)
    std::string engineer; // who prepared the calculation
    std::string date;     // ISO "YYYY-MM-DD" when written by the program; a loaded file may hold any text
    std::string note;     // free note
    json::Object extra;   // further members, written after the six; reading drops them

    friend bool operator==(const ProjectMeta &, const ProjectMeta &) = default;
};

struct ProjectDocument {
    ProjectMeta meta;
    CalculationInputs inputs;
};

// The field of `meta` under a key of META_FIELDS; std::out_of_range for any other key.
const std::string &meta_field(const ProjectMeta &meta, std::string_view key);
std::string &meta_field(ProjectMeta &meta, std::string_view key);

// Empty texts, except `date`: today in the local calendar as "YYYY-MM-DD".
ProjectMeta default_meta();

// {default_meta(), default_inputs()}: fresh copies that share nothing with the defaults.
ProjectDocument new_project();

// Reads a project file: a regular file (anything else, a pipe or a device, is refused unread with
// std::filesystem::filesystem_error, errc::invalid_argument and the path) of at most MAX_PROJECT_BYTES
// (else InputError "project_too_large" with `size` and `max`, before anything is parsed), strict UTF-8
// (else "project_not_utf8"), one JSON value (else "project_bad_json" with `detail` and the 1-based
// `line`, which holds the reader's json::ParseError as its std::nested_exception) of at most
// MAX_PROJECT_VALUES values (else "project_too_complex" with `count` and `max`), then normalize().
// Operating-system errors of opening and reading pass unchanged as std::filesystem::filesystem_error.
ProjectDocument load_project(const std::filesystem::path &path);

// What load_project does with the file's bytes once they are read.
ProjectDocument project_from_bytes(std::string_view bytes);

// Checks and completes a JSON value read from a project file: the six project data texts and the 16 inputs
// in their order, at least one complete segment, the curve as number pairs. Members it does not know are
// dropped. Ranges and signs are left to the calculation. Throws InputError with a "project_" key for the
// first value that cannot be read as what its key needs.
ProjectDocument normalize(const json::Value &document);

// The file's JSON object for a document: the members the document holds, as they are (nothing completed
// or checked), after schema_version, app and app_version.
json::Value project_file(const ProjectDocument &project);

// The platform's text line end of project files: CR LF on Windows, LF elsewhere.
#ifdef _WIN32
inline constexpr std::string_view LINE_END = "\r\n";
#else
inline constexpr std::string_view LINE_END = "\n";
#endif

// The complete text of the file: project_file() indented by 2, with one line end after the closing brace.
std::string project_file_text(const ProjectDocument &project, std::string_view line_end = LINE_END);

// Writes the document as a project file at `path` (relative to the current folder; the extension is neither
// checked nor added). A text the reader would refuse as too large (check_project_size) is refused before
// any file is touched. The text goes to a new temporary file ".npsh_<six characters>.tmp" in the target's
// folder, created readable and writable by its owner alone, which is forced to the storage device and then
// renamed over the target in one step. A write-protected project is refused unchanged (filesystem_error,
// errc::permission_denied, `path`); a replaced project keeps its permission bits and group, a new one stays
// owner-only. Errors name `path`, never the temporary file. A path that is a symbolic link writes the file
// the link points to and keeps the link (write_file_atomically). On any failure after the temporary file
// exists it is removed and the error of the failed step is rethrown unchanged; if that removal fails, its
// operating-system error is thrown instead. The target is untouched by every failure.
void save_project(const ProjectDocument &project, const std::filesystem::path &path,
                  const SaveProbe &probe = {});

} // namespace kavitar::core
