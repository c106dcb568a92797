#pragma once
// The report's visual vocabulary: the four DejaVu Sans faces and their one-time registration, the named
// colours, the A4 page geometry, the logo path and the thirteen paragraph styles of one report.
//
// Lengths are points (1/72 inch); mm() converts millimetres.
#include "render/diagram_fonts.h"

#include <QColor>
#include <QFont>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kavitar::render::report {

inline constexpr double PT_PER_MM = 72.0 / 25.4;
constexpr double mm(double millimetres) {
    return millimetres * PT_PER_MM;
}

// Registered face names; every style names one of them.
inline constexpr std::string_view FONT = "DejaVuSans";
inline constexpr std::string_view FONT_BOLD = "DejaVuSans-Bold";
inline constexpr std::string_view FONT_ITALIC = "DejaVuSans-Oblique";
inline constexpr std::string_view FONT_BOLD_ITALIC = "DejaVuSans-BoldOblique";

// The family inside the four files: bold and italic markup switch between its faces.
inline constexpr std::string_view FONT_FAMILY = "DejaVu Sans";

struct FontFace {
    std::string_view name;
    std::string_view file;
    bool bold;
    bool italic;
};
inline constexpr FontFace FONT_FACES[] = {
    {FONT, "DejaVuSans.ttf", false, false},
    {FONT_BOLD, "DejaVuSans-Bold.ttf", true, false},
    {FONT_ITALIC, "DejaVuSans-Oblique.ttf", false, true},
    {FONT_BOLD_ITALIC, "DejaVuSans-BoldOblique.ttf", true, true},
};

// A report font that cannot be loaded: no report is written and no other font stands in for it.
using render::FontError;

// The fonts are registered through register_fonts() of render/diagram_fonts.h: one registration serves the
// diagram and the report.

// The Qt font of a registered face name at a size in points. Glyphs come from that face only.
QFont qt_font(std::string_view face, double size_pt);

// Colours.
inline const QColor C_PRIMARY{0x1a, 0x2a, 0x6c};
inline const QColor C_ACCENT{0x29, 0x89, 0xff};
inline const QColor C_LIGHT{0xee, 0xf1, 0xf5};
inline const QColor C_BORDER{0xc8, 0xd0, 0xda};
inline const QColor C_GRAY{0x6b, 0x72, 0x80};
inline const QColor C_TEXT{0x2c, 0x3e, 0x50};
inline const QColor C_GREEN{0x1e, 0x84, 0x49};
inline const QColor C_GREEN_BG{0xea, 0xfa, 0xf1};
inline const QColor C_RED{0xc0, 0x39, 0x2b};
inline const QColor C_RED_BG{0xfd, 0xec, 0xea};
inline const QColor C_WARN_BG{0xfe, 0xf5, 0xe7};
inline const QColor C_WHITE{0xff, 0xff, 0xff};
inline const QColor C_BLACK{0x00, 0x00, 0x00};

// A4 portrait and the text width.
inline constexpr double PAGE_W = mm(210.0);
inline constexpr double PAGE_H = mm(297.0);
inline constexpr double MARGIN_X = mm(15.0);
inline constexpr double MARGIN_TOP = mm(24.0);
inline constexpr double MARGIN_BOTTOM = mm(20.0);
inline constexpr double CONTENT_W = PAGE_W - 2 * MARGIN_X;
// The flow keeps this distance from each edge of the area inside the margins.
inline constexpr double FRAME_PADDING = 6.0;

// The header logo; drawn only when the file exists.
std::filesystem::path logo_path();

enum class Align { left, centre, right };

// A paragraph style. A derived style is a copy with its own name and changed settings.
struct ParagraphStyle {
    std::string name;
    std::string font{FONT};
    double size = 10.0;    // pt
    double leading = 12.0; // pt, distance of base lines
    QColor text_color = C_BLACK;
    Align alignment = Align::left;
    double space_before = 0.0; // pt, dropped at the top of a page
    double space_after = 0.0;  // pt
    bool keep_with_next = false;

    ParagraphStyle derived(std::string new_name) const {
        ParagraphStyle s = *this;
        s.name = std::move(new_name);
        return s;
    }
};

// The thirteen styles of one report; sections read them and derive variants, never change them.
struct Styles {
    Styles();
    ParagraphStyle title, subtitle, h1, h2, body, small, cell, cell_b, cell_c, cell_h, formula, big, status;
};

} // namespace kavitar::render::report
