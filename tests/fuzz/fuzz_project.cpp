// libFuzzer target of the project reader: bytes of a file through UTF-8 check, JSON reading and
// normalisation. A file may only be read or refused with a keyed InputError; anything else escaping is a
// fault. What was read must also survive the writer: its text reads back to the same document, and every
// JSON value read writes out and reads back equal.
#include "core/errors.h"
#include "core/json.h"
#include "core/project.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace kavitar::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    if (json::valid_utf8(bytes)) {
        try {
            const json::Value value = json::parse(bytes);
            if (!(json::parse(json::to_text(value)) == value))
                std::abort();
        } catch (const json::ParseError &) {
        }
    }

    ProjectDocument doc;
    try {
        doc = project_from_bytes(bytes);
    } catch (const InputError &e) {
        if (e.key().rfind("project_", 0) != 0)
            std::abort();
        return 0;
    }
    const std::string text = project_file_text(doc, "\n");
    if (project_file_text(project_from_bytes(text), "\n") != text)
        std::abort();
    return 0;
}
