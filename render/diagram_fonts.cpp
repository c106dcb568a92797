#include "render/diagram_fonts.h"

#include "core/paths.h"
#include "core/regular_file.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace kavitar::core {

namespace {

constexpr const char *FAMILY = "DejaVu Sans";
constexpr std::array<const char *, 4> FACES{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                            "DejaVuSans-BoldOblique.ttf"};

} // namespace

FontError::FontError(const std::filesystem::path &file, const std::string &why)
    : std::runtime_error("font " + core::utf8_text(file) + ": " + why), file_(file) {}

QString register_font_files(const std::filesystem::path &folder) {
    // Qt's font database exists only inside a GUI application; without one it would fail obscurely later.
    if (!QGuiApplication::instance())
        throw std::logic_error("fonts can be registered only in a GUI application");
    std::vector<int> ids;
    // A face that fails takes the faces registered before it out again, so a later attempt starts clean
    // and the program never draws with a half-registered family.
    auto fail = [&ids](auto &&error) {
        for (int id : ids)
            QFontDatabase::removeApplicationFont(id);
        throw error;
    };
    for (const char *face : FACES) {
        const std::filesystem::path file = folder / face;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            fail(std::filesystem::filesystem_error(
                "font file not found", file, std::make_error_code(std::errc::no_such_file_or_directory)));
        // Qt tells of an unreadable or damaged file only through the id; unchecked, the drawing would
        // quietly fall back to whatever fonts the machine has.
        QByteArray bytes;
        try {
            bytes = QByteArray::fromStdString(core::read_regular_file(file, core::MAX_FONT_BYTES));
        } catch (const std::filesystem::filesystem_error &e) {
            fail(e);
        }
        const int id = QFontDatabase::addApplicationFontFromData(bytes);
        if (id < 0)
            fail(FontError(file, "cannot be read as a TrueType font"));
        ids.push_back(id);
        if (!QFontDatabase::applicationFontFamilies(id).contains(QLatin1String(FAMILY)))
            fail(FontError(file, std::string("is not a ") + FAMILY + " face"));
    }
    return QLatin1String(FAMILY);
}

const QString &register_fonts() {
    // A throwing initialiser leaves the static uninitialised, so the next call tries again.
    static const QString family = register_font_files(fonts_dir());
    return family;
}

} // namespace kavitar::core
