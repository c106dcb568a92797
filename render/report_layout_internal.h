#pragma once
// What the files of the report's page layout share among themselves, not meant for the rest of the program:
// the comparison tolerance, the text helpers, the parsed form of the paragraph markup and the height of a
// group of elements laid out as one block.
#include "render/report_layout.h"
#include "render/text.h"

#include <QList>
#include <QString>
#include <QTextLayout>

#include <string_view>
#include <vector>

namespace kavitar::render::report {

// Heights compared for fitting may differ from the frame by rounding only.
inline constexpr double EPS = 1e-6;

// Characters that would break a line or that no XML document may hold: printed as blanks.
inline bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 || c == 0xfffe || c == 0xffff;
}

// A paragraph's markup resolved: the text as it prints, its formats, and where no line may break.
struct Parsed {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    std::vector<bool> no_break; // no line break before unit k
};

// Resolves the report's markup (see report_layout.h); never fails.
Parsed parse_markup(std::string_view markup);

// The formats of text[from, to), shifted to start at `from`.
QList<QTextLayout::FormatRange> slice_formats(const QList<QTextLayout::FormatRange> &formats, int from,
                                              int to);

// Height of a group laid out as one block.
double group_height(const Flow &flow, const Measure &m, double width, bool at_top);
// Height of one element of such a group: a group and a conditional break count as they lay out.
double block_height(const ElementPtr &e, const Measure &m, double width, bool at_top);

} // namespace kavitar::render::report
