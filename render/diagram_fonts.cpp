#include "render/diagram_fonts.h"

#include "core/paths.h"
#include "core/regular_file.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace kavitar::render {

namespace {

constexpr const char *FAMILY = "DejaVu Sans";
constexpr std::array<const char *, 4> FACES{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                            "DejaVuSans-BoldOblique.ttf"};

// The first table of a TrueType or OpenType file whose bytes do not add up to the checksum its table
// directory gives, "<tag>"; empty when every table agrees. Qt takes a font with a damaged glyph without a
// word and draws the damage, in a report that someone signs; the checksums tell.
std::string damaged_table(const QByteArray &font) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(font.constData());
    const auto size = std::size_t(font.size());
    const auto word = [&](std::size_t at) -> std::uint32_t {
        std::uint32_t w = 0;
        for (std::size_t i = 0; i < 4; ++i)
            w = (w << 8) | (at + i < size ? bytes[at + i] : 0u);
        return w;
    };
    if (size < 12)
        return "header";
    const std::uint32_t version = word(0);
    if (version != 0x00010000u && version != 0x74727565u /* true */ && version != 0x4f54544fu /* OTTO */)
        return {}; // not a single face: left to Qt
    const std::size_t tables = word(4) >> 16;
    if (12 + 16 * tables > size)
        return "table directory";
    for (std::size_t t = 0; t < tables; ++t) {
        const std::size_t record = 12 + 16 * t;
        const std::string tag(font.constData() + record, 4);
        const std::uint32_t expected = word(record + 4);
        const std::size_t offset = word(record + 8), length = word(record + 12);
        if (offset > size || length > size - offset)
            return tag;
        // Whole words; the bytes after the table's end in its last word count as zeros, and the font's own
        // checksum adjustment in "head" is left out.
        std::uint32_t sum = 0;
        for (std::size_t at = offset; at < offset + length; at += 4) {
            const std::size_t inside = std::min<std::size_t>(offset + length - at, 4);
            if (!(tag == "head" && at == offset + 8))
                sum += word(at) & (inside == 4 ? 0xffffffffu : ~(0xffffffffu >> (8 * inside)));
        }
        if (sum != expected)
            return tag;
    }
    return {};
}

// Reads one face, checks it and adds it to Qt's font database; returns its id.
int add_face(const std::filesystem::path &file) {
    // What stands in a face's place, a folder, a pipe or a device, is named by the reader below.
    std::error_code ec;
    if (std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found)
        throw core::ProgramFileError("font file not found", file,
                                     std::make_error_code(std::errc::no_such_file_or_directory));
    const QByteArray bytes = QByteArray::fromStdString(core::read_program_file(file, core::MAX_FONT_BYTES));
    if (const std::string table = damaged_table(bytes); !table.empty())
        throw FontError(file, "is damaged (the table \"" + table + "\" does not match its checksum)");
    // Qt tells of an unreadable or damaged file only through the id; unchecked, the drawing would
    // quietly fall back to whatever fonts the machine has.
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    if (id < 0)
        throw FontError(file, "cannot be read as a TrueType font");
    if (!QFontDatabase::applicationFontFamilies(id).contains(QLatin1String(FAMILY))) {
        QFontDatabase::removeApplicationFont(id);
        throw FontError(file, std::string("is not a ") + FAMILY + " face");
    }
    return id;
}

void need_application() {
    // Qt's font database exists only inside a GUI application; without one it would fail obscurely later.
    if (!QGuiApplication::instance())
        throw std::logic_error("fonts can be registered only in a GUI application");
}

} // namespace

FontError::FontError(const std::filesystem::path &file, const std::string &why)
    : std::runtime_error("font " + core::utf8_text(file) + ": " + why), file_(file) {}

QString register_font_files(const std::filesystem::path &folder) {
    need_application();
    // A face that fails takes the faces registered before it out again, so a later attempt starts clean
    // and the program never draws with a half-registered family.
    std::vector<int> ids;
    try {
        for (const char *face : FACES)
            ids.push_back(add_face(folder / face));
    } catch (...) {
        for (int id : ids)
            QFontDatabase::removeApplicationFont(id);
        throw;
    }
    return QLatin1String(FAMILY);
}

std::vector<std::string> font_faults(const std::filesystem::path &folder) {
    need_application();
    std::vector<std::string> faults;
    for (const char *face : FACES) {
        try {
            QFontDatabase::removeApplicationFont(add_face(folder / face));
        } catch (const std::exception &e) {
            faults.push_back(e.what());
        }
    }
    return faults;
}

const QString &register_fonts() {
    // A throwing initialiser leaves the static uninitialised, so the next call tries again.
    static const QString family = register_font_files(core::fonts_dir());
    return family;
}

} // namespace kavitar::render
