/*
 * Decides how the report's text looks: the Qt font for a face name and size, the path of the logo
 * picture and the settings of the paragraph styles. A style holds only a face name and a size,
 * which qt_font turns into a QFont. The styles are filled in one after another, in an order that
 * matters, because several start as copies of earlier ones.
 */
#include "render/report_style.h"

#include "core/paths.h"
#include "render/text.h"

#include <QString>

namespace kavitar::render::report {
// The flags come from the matching entry of FONT_FACES: "DejaVuSans-Bold" gives bold without
// italic. A name that is not in the list leaves both flags false and so asks for the regular face.
QFont qt_font(std::string_view face, double size_pt) {
    QFont f(qs(FONT_FAMILY));
    bool bold = false, italic = false;
    for (const FontFace &known : FONT_FACES)
        if (known.name == face) {
            bold = known.bold;
            italic = known.italic;
        }
    f.setBold(bold);
    f.setItalic(italic);
    f.setPointSizeF(size_pt);
    f.setKerning(true);
    // Unhinted outlines: the layout measures what the PDF draws, at any resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    // NoFontMerging keeps Qt from taking a glyph that the face lacks out of another family.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    // Any letter spacing turns the "fi"/"fl" ligatures off in Qt's shaper (kerning stays), so the report's
    // words can be searched and copied as typed ("fluid", not "ﬂuid"). The spacing itself is invisible.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
    return f;
}

std::filesystem::path logo_path() {
    return core::icons_dir() / "logo_about.png";
}

Styles::Styles() {
    title.name = "title";
    title.font = FONT_BOLD;
    title.size = 15;
    title.leading = 19;
    title.text_color = C_PRIMARY;
    title.alignment = Align::centre;
    title.space_after = mm(1.5);

    subtitle.name = "subtitle";
    subtitle.font = FONT;
    subtitle.size = 11;
    subtitle.leading = 14;
    subtitle.text_color = C_ACCENT;
    subtitle.alignment = Align::centre;
    subtitle.space_after = mm(4);

    h1.name = "h1";
    h1.font = FONT_BOLD;
    h1.size = 12;
    h1.leading = 15;
    h1.text_color = C_PRIMARY;
    h1.space_before = mm(5);
    h1.space_after = mm(2.5);

    h2.name = "h2";
    h2.font = FONT_BOLD;
    h2.size = 10;
    h2.leading = 13;
    h2.text_color = C_ACCENT;
    h2.space_before = mm(3);
    h2.space_after = mm(1.5);
    h2.keep_with_next = true;

    body.name = "body";
    body.font = FONT;
    body.size = 9;
    body.leading = 13;
    body.text_color = C_TEXT;
    body.space_after = mm(1.5);

    // derived() copies the style as it stands at the call, so body must be complete before this
    // line, and cell and cell_c before their own variants.
    small = body.derived("small");
    small.size = 8;
    small.leading = 11;
    small.text_color = C_GRAY;

    cell = body.derived("cell");
    cell.size = 8.5;
    cell.leading = 11;
    cell.space_after = 0;

    cell_b = cell.derived("cell_b");
    cell_b.font = FONT_BOLD;

    cell_c = cell.derived("cell_c");
    cell_c.alignment = Align::centre;

    cell_h = cell_c.derived("cell_h");
    cell_h.font = FONT_BOLD;
    cell_h.text_color = C_WHITE;

    formula.name = "formula";
    formula.font = FONT;
    formula.size = 11;
    formula.leading = 15;
    formula.text_color = C_PRIMARY;
    formula.alignment = Align::centre;

    big.name = "big";
    big.font = FONT_BOLD;
    big.size = 20;
    big.leading = 24;
    big.alignment = Align::centre;
    big.text_color = C_PRIMARY;

    // The text colour stays at its default here; section_result sets it on a copy, according to
    // the outcome.
    status.name = "status";
    status.font = FONT_BOLD;
    status.size = 10;
    status.leading = 14;
    status.alignment = Align::centre;
}

} // namespace kavitar::render::report
