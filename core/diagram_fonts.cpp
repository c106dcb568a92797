/*
 * Loads the font files one after another on the first call and keeps the resulting family name in
 * a function-local static, which later calls return without touching Qt's font database.
 */
#include "core/diagram_fonts.h"

#include "core/paths.h"

#include <QFontDatabase>
#include <QStringList>

#include <array>
#include <stdexcept>
#include <string>

namespace kavitar::core {

namespace {

constexpr std::array<const char *, 4> FACES{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                            "DejaVuSans-BoldOblique.ttf"};

QString register_all() {
    QString family;
    for (const char *face : FACES) {
        const std::filesystem::path file = fonts_dir() / face;
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
        // Qt reports a failed load as -1, so both a refused file and one without families end in
        // the same throw.
        const QStringList families = id < 0 ? QStringList{} : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            throw std::runtime_error("cannot load the font " + file.string());
        // The first face in FACES names the family for all four.
        if (family.isEmpty())
            family = families.front();
    }
    return family;
}

} // namespace

const QString &register_fonts() {
    // A throwing initialiser leaves the static uninitialised, so the next call tries again.
    static const QString family = register_all();
    return family;
}

} // namespace kavitar::core
