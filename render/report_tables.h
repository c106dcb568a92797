#pragma once
// The builders of every table and framed box of the report, so that all of them share one look. Texts are
// paragraph markup, already formatted and escaped by the caller. Widths are points.
#include "render/report_layout.h"
#include "render/report_style.h"

#include <string>
#include <utility>
#include <vector>

namespace kavitar::render::report {

using Row = std::vector<std::string>;
using NameValue = std::pair<std::string, std::string>;
// A calculation step: its name and its expression.
using Step = std::pair<std::string, std::string>;

// The look of a grid table: header background, cells centred vertically, grid lines, white/light rows,
// paddings of 2.5 pt above and below.
std::vector<CellRule> grid_style(int header_rows = 1);

// A table with a header row (repeated on every continuation page) and grid lines; `bold_last` sets the
// last row in bold (a total row). Stands at the left of the text area.
std::shared_ptr<Table> grid_table(const Row &header, const std::vector<Row> &rows, const Styles &st,
                                  const std::vector<double> &col_widths, bool bold_last = false);

// Names in bold, values in plain text, a rule below every row.
std::shared_ptr<Table> kv_table(const std::vector<NameValue> &rows, const Styles &st,
                                const std::vector<double> &col_widths);

// Steps numbered "num.first", "num.first+1", ...: number, name in bold, expression; 11 mm, 45 mm and the
// rest of the text width.
std::shared_ptr<Table> steps_table(const std::vector<Step> &steps, int num, int first, const Styles &st);

// One element in a framed box over the full text width, centred; never divided across pages.
inline constexpr double BOX_PADDING = mm(4.0);
std::shared_ptr<Table> box(ElementPtr content, const QColor &background, const QColor &border,
                           double st_padding = BOX_PADDING);

} // namespace kavitar::render::report
