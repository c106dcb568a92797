/*
 * Builds the report's tables as lists of paragraph cells plus a list of cell rules that give the
 * look. The small helpers at the top make the rules and cells, and the builders below combine them
 * with column widths, a header row count and an alignment into a Table. Nothing is kept between
 * calls, so each table depends on its arguments and on the shared layout and colour constants.
 */
#include "render/report_tables.h"

namespace kavitar::render::report {
namespace {

using K = CellRule::Kind;

// The range runs from column c0, row r0 to column c1, row r1, both ends included; -1 as an end
// stands for the last column or row, so 0, 0, -1, -1 covers the whole table.
CellRule rule(K kind, int c0, int r0, int c1, int r1) {
    CellRule r{kind};
    r.c0 = c0;
    r.r0 = r0;
    r.c1 = c1;
    r.r1 = r1;
    return r;
}
CellRule rule_value(K kind, double value) {
    CellRule r = rule(kind, 0, 0, -1, -1);
    r.value = value;
    return r;
}
CellRule rule_line(K kind, double width, const QColor &colour) {
    CellRule r = rule(kind, 0, 0, -1, -1);
    r.width = width;
    r.colour = colour;
    return r;
}

ElementPtr para(const std::string &text, const ParagraphStyle &style) {
    return std::make_shared<Paragraph>(text, style);
}

} // namespace

std::vector<CellRule> grid_style(int header_rows) {
    // With header_rows = 1 the header background ends at row 0 and the row backgrounds start at
    // row 1, so the two never overlap. header_rows must be at least 1: 0 would give -1 as the
    // header's last row, which means the end of the table.
    CellRule header = rule(K::background, 0, 0, -1, header_rows - 1);
    header.colour = C_PRIMARY;
    CellRule rows = rule(K::row_backgrounds, 0, header_rows, -1, -1);
    rows.colours = {C_WHITE, C_LIGHT};
    return {header, rule(K::valign_middle, 0, 0, -1, -1), rule_line(K::grid, 0.4, C_BORDER),
            rows,   rule_value(K::padding_top, 2.5),      rule_value(K::padding_bottom, 2.5)};
}

std::shared_ptr<Table> grid_table(const Row &header, const std::vector<Row> &rows, const Styles &st,
                                  const std::vector<double> &col_widths, bool bold_last) {
    std::vector<std::vector<ElementPtr>> cells;
    std::vector<ElementPtr> head;
    for (const auto &text : header)
        head.push_back(para(text, st.cell_h));
    cells.push_back(std::move(head));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Only the last row can match: with three rows, i = 2 gives 2 + 1 == 3.
        const ParagraphStyle &style = bold_last && i + 1 == rows.size() ? st.cell_b : st.cell;
        std::vector<ElementPtr> row;
        for (const auto &text : rows[i])
            row.push_back(para(text, style));
        cells.push_back(std::move(row));
    }
    // The 1 in grid_style and the 1 passed as the header row count describe the same single row
    // pushed first above, so they must change together.
    return std::make_shared<Table>(std::move(cells), col_widths, grid_style(1), 1, Align::left);
}

std::shared_ptr<Table> kv_table(const std::vector<NameValue> &rows, const Styles &st,
                                const std::vector<double> &col_widths) {
    std::vector<std::vector<ElementPtr>> cells;
    for (const auto &[name, value] : rows)
        cells.push_back({para(name, st.cell_b), para(value, st.cell)});
    return std::make_shared<Table>(
        std::move(cells), col_widths,
        std::vector<CellRule>{rule(K::valign_middle, 0, 0, -1, -1), rule_value(K::padding_top, 2.5),
                              rule_value(K::padding_bottom, 2.5), rule_line(K::line_below, 0.4, C_BORDER)},
        0, Align::left);
}

std::shared_ptr<Table> steps_table(const std::vector<Step> &steps, int num, int first, const Styles &st) {
    std::vector<std::vector<ElementPtr>> cells;
    int i = first;
    for (const auto &[name, expression] : steps) {
        // With num = 2 and first = 3 the rows read 2.3, 2.4 and so on.
        cells.push_back({para(std::to_string(num) + "." + std::to_string(i), st.cell_c),
                         para(name, st.cell_b), para(expression, st.cell)});
        ++i;
    }
    // There is no header row here, so the alternating colours start at row 0 and the first step is
    // white.
    CellRule rows = rule(K::row_backgrounds, 0, 0, -1, -1);
    rows.colours = {C_WHITE, C_LIGHT};
    // 11 mm and 45 mm make the 56 mm taken off CONTENT_W, so the three columns fill the text width
    // exactly; a change to one fixed width must also change the 56.
    return std::make_shared<Table>(std::move(cells), std::vector<double>{mm(11), mm(45), CONTENT_W - mm(56)},
                                   std::vector<CellRule>{rule(K::valign_middle, 0, 0, -1, -1),
                                                         rule_value(K::padding_top, 3.0),
                                                         rule_value(K::padding_bottom, 3.0),
                                                         rule_line(K::line_below, 0.4, C_BORDER), rows},
                                   0, Align::left);
}

std::shared_ptr<Table> box(ElementPtr content, const QColor &background, const QColor &border,
                           double st_padding) {
    // The frame and background belong to a table of one cell, so the padding on all four sides is
    // what keeps the content off the frame.
    CellRule bg = rule(K::background, 0, 0, -1, -1);
    bg.colour = background;
    return std::make_shared<Table>(
        std::vector<std::vector<ElementPtr>>{{std::move(content)}}, std::vector<double>{CONTENT_W},
        std::vector<CellRule>{bg, rule_line(K::frame, 0.8, border), rule_value(K::padding_top, st_padding),
                              rule_value(K::padding_bottom, st_padding),
                              rule_value(K::padding_left, st_padding),
                              rule_value(K::padding_right, st_padding)},
        0, Align::centre);
}

} // namespace kavitar::render::report
