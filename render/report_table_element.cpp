// The table element: cells of layout elements with fixed column widths and rules of appearance, divided
// between body rows at a page break (a row taller than a page between the lines of its cells), and drawn
// backgrounds first, then contents, then lines. The builders of the report's tables are in
// report_tables.cpp.
#include "render/report_layout_internal.h"

#include <QPainter>

#include <algorithm>

namespace kavitar::render::report {
namespace {

// Body rows that a table keeps on each side of a page break.
constexpr std::size_t MIN_SPLIT_ROWS = 2;

} // namespace

// The content and measurements of a whole table. The parts made at a page break share one Data and
// differ only in their rows_, a list of row indices into it, so every row index in here counts
// from the top of the undivided table.
struct Table::Data {
    std::vector<std::vector<ElementPtr>> cells;
    std::vector<double> col_widths;
    std::vector<CellRule> rules; // indices resolved
    // The first repeat_rows rows are the header, which split puts on top of both parts.
    int repeat_rows = 0;
    std::vector<std::vector<CellLook>> looks;
    std::vector<double> row_heights;
    // True once row_heights matches cells; a copy whose cells change must set it back to false.
    bool wrapped = false;

    int rows() const { return static_cast<int>(cells.size()); }
    int cols() const { return static_cast<int>(col_widths.size()); }
};

// Resolves the rules into one look per cell, so that measuring and drawing need not search them.
// Rules apply in their given order: where two set the same property of a cell, the later one wins.
Table::Table(std::vector<std::vector<ElementPtr>> rows, std::vector<double> col_widths,
             std::vector<CellRule> rules, int repeat_rows, Align placement)
    : data_(std::make_shared<Data>()), placement_(placement) {
    Data &d = *data_;
    d.cells = std::move(rows);
    d.col_widths = std::move(col_widths);
    // Short rows are filled up with null cells, which take up only their padding; cells beyond the
    // last column are dropped.
    for (auto &row : d.cells)
        row.resize(d.col_widths.size());
    d.repeat_rows = std::clamp(repeat_rows, 0, d.rows());
    const int nr = d.rows(), nc = d.cols();
    d.looks.assign(static_cast<std::size_t>(nr), std::vector<CellLook>(static_cast<std::size_t>(nc)));
    // A negative index counts from the end: with 5 columns, -1 becomes 4. The loop works on a copy
    // of the rule, which is stored below with its resolved indices.
    for (CellRule r : rules) {
        if (r.c0 < 0)
            r.c0 += nc;
        if (r.c1 < 0)
            r.c1 += nc;
        if (r.r0 < 0)
            r.r0 += nr;
        if (r.r1 < 0)
            r.r1 += nr;
        // What still lies outside the table is cut to its edges: with 5 columns, c0 = -7 becomes
        // -2 above and 0 here.
        r.c0 = std::max(r.c0, 0);
        r.r0 = std::max(r.r0, 0);
        r.c1 = std::min(r.c1, nc - 1);
        r.r1 = std::min(r.r1, nr - 1);
        for (int row = r.r0; row <= r.r1; ++row)
            for (int col = r.c0; col <= r.c1; ++col) {
                CellLook &l = d.looks[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
                switch (r.kind) {
                case CellRule::Kind::background:
                    l.background = r.colour;
                    break;
                case CellRule::Kind::row_backgrounds:
                    // The colours alternate from the rule's own first row: with r0 = 1 and two
                    // colours, rows 1 and 3 get the first, row 2 the second. As the look belongs
                    // to the row, the pattern does not restart after a page break.
                    if (!r.colours.empty())
                        l.background = r.colours[static_cast<std::size_t>(row - r.r0) % r.colours.size()];
                    break;
                case CellRule::Kind::valign_middle:
                    l.middle = true;
                    break;
                case CellRule::Kind::padding_top:
                    l.pad_top = r.value;
                    break;
                case CellRule::Kind::padding_bottom:
                    l.pad_bottom = r.value;
                    break;
                case CellRule::Kind::padding_left:
                    l.pad_left = r.value;
                    break;
                case CellRule::Kind::padding_right:
                    l.pad_right = r.value;
                    break;
                // Grid, frame and line_below change no cell's look; draw reads them from the
                // stored rules.
                default:
                    break;
                }
            }
        d.rules.push_back(r);
    }
    for (int r = 0; r < nr; ++r)
        rows_.push_back(r);
}

// Makes a part of a table: it shares the given data and shows only the listed rows.
Table::Table(std::shared_ptr<Data> data, std::vector<int> rows, Align placement)
    : data_(std::move(data)), rows_(std::move(rows)), placement_(placement) {}

Table::CellLook Table::look(int row, int col) const {
    return data_->looks.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
}

const ElementPtr &Table::cell(int row, int col) const {
    return data_->cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
}

// Counts the rows of the undivided table, also when called on a part.
int Table::row_count() const {
    return data_->rows();
}

double Table::width(double) const {
    double w = 0.0;
    for (double c : data_->col_widths)
        w += c;
    return w;
}

// A row is as high as its tallest cell, paddings included: content of 11 with paddings of 3 and 3
// needs 17. The column widths are fixed, so the available width is not used and one measurement
// serves all parts that share the data. The result covers only this part's rows.
double Table::wrap(const Measure &m, double) {
    Data &d = *data_;
    if (!d.wrapped) {
        d.row_heights.assign(static_cast<std::size_t>(d.rows()), 0.0);
        for (int r = 0; r < d.rows(); ++r) {
            double h = 0.0;
            for (int c = 0; c < d.cols(); ++c) {
                const CellLook &l = d.looks[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                const auto &cell = d.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                const double inner = d.col_widths[static_cast<std::size_t>(c)] - l.pad_left - l.pad_right;
                const double content = cell ? cell->wrap(m, inner) : 0.0;
                h = std::max(h, content + l.pad_top + l.pad_bottom);
            }
            d.row_heights[static_cast<std::size_t>(r)] = h;
        }
        d.wrapped = true;
    }
    return rows_height(rows_);
}

double Table::rows_height(const std::vector<int> &rows) const {
    double h = 0.0;
    for (int r : rows)
        h += data_->row_heights[static_cast<std::size_t>(r)];
    return h;
}

// The header is repeated above the row on each page, so the row has only the rest of the page:
// with a page of 700 and a header of 20, a row of 690 is too tall.
bool Table::too_tall(int row, double page_height) const {
    double header = 0.0;
    for (int r = 0; r < data_->repeat_rows; ++r)
        header += data_->row_heights[static_cast<std::size_t>(r)];
    return data_->row_heights[static_cast<std::size_t>(row)] > page_height - header + EPS;
}

// The height a row needs in order to begin on a page: the largest start height among its cells,
// each with its paddings.
double Table::row_start_height(const Measure &m, int row, double page_height) const {
    const Data &d = *data_;
    const auto r = static_cast<std::size_t>(row);
    double h = 0.0;
    for (std::size_t c = 0; c < d.cells[r].size(); ++c) {
        const CellLook &l = d.looks[r][c];
        const double pads = l.pad_top + l.pad_bottom;
        const ElementPtr &cell = d.cells[r][c];
        const double start =
            cell ? cell->start_height(m, d.col_widths[c] - l.pad_left - l.pad_right, page_height - pads)
                 : 0.0;
        h = std::max(h, start + pads);
    }
    return h;
}

// The least height worth starting the table in: the header and the first two body rows, or less
// when a row that can be divided comes among them.
double Table::start_height(const Measure &m, double avail_width, double page_height) {
    wrap(m, avail_width);
    std::vector<int> header, body;
    for (int r : rows_)
        (r < data_->repeat_rows ? header : body).push_back(r);
    // A table divides only where at least MIN_SPLIT_ROWS body rows stand on each side, or inside a row
    // taller than a page; one that cannot divide goes whole.
    const bool tall = std::any_of(body.begin(), body.end(), [&](int r) { return too_tall(r, page_height); });
    // With a header of 20 and rows of 15, three body rows cannot leave two on each side, so all 65
    // are needed; with four, 50 are enough.
    if (body.size() < 2 * MIN_SPLIT_ROWS && !tall)
        return rows_height(rows_);
    double h = rows_height(header);
    for (std::size_t i = 0; i < body.size() && i < MIN_SPLIT_ROWS; ++i) {
        if (too_tall(body[i], page_height))
            return h + row_start_height(m, body[i], page_height);
        h += data_->row_heights[static_cast<std::size_t>(body[i])];
    }
    return h;
}

// Returns the part that fits into height and the rest. Two empty parts mean that nothing should be
// placed here; with at_least_one the first part is never empty, so the caller always makes
// progress.
Element::Parts Table::split(const Measure &m, double avail_width, double height, double page_height,
                            bool at_least_one) {
    wrap(m, avail_width);
    std::vector<int> header, body;
    for (int r : rows_)
        (r < data_->repeat_rows ? header : body).push_back(r);
    // The header counts first, because it stands above whatever body rows are placed.
    double used = rows_height(header);
    std::size_t fit = 0;
    while (fit < body.size() &&
           used + data_->row_heights[static_cast<std::size_t>(body[fit])] <= height + EPS) {
        used += data_->row_heights[static_cast<std::size_t>(body[fit])];
        ++fit;
    }
    if (fit < body.size() && too_tall(body[fit], page_height)) {
        // A row that no page holds would run off a page's foot wherever it starts: it starts here, right
        // after the rows before it (however few), and its cells are divided from their first lines that
        // fit. When not one line fits, it starts on the next page.
        Parts divided = divide_row(m, body[fit], height - used, page_height, at_least_one && fit == 0);
        // Otherwise the rows before the tall one keep their place here, and it moves on whole.
        if (divided.first)
            return divided;
    } else if (fit > 0 && fit < body.size()) {
        // No lone row (nor one alone) on either side of the break: at least MIN_SPLIT_ROWS body rows on
        // each. Only a table that must divide here anyway (at the top of a page) may do with fewer.
        const std::size_t kept = std::min(fit, body.size() - std::min(body.size(), MIN_SPLIT_ROWS));
        // Of 5 body rows with room for 4, kept is 3 and two move on. Of 3 with room for 2, kept is
        // 1: the table moves on whole, or with at_least_one keeps the two that fit.
        if (kept >= MIN_SPLIT_ROWS)
            fit = kept;
        else if (!at_least_one)
            fit = 0;
    }
    if (fit == 0 && at_least_one && !body.empty())
        fit = 1; // a row that cannot be divided runs over the foot of a page of its own
    if (fit == 0) {
        if (at_least_one)
            return {std::shared_ptr<Table>(new Table(data_, rows_, placement_)), nullptr};
        return {};
    }
    if (fit == body.size())
        return {std::shared_ptr<Table>(new Table(data_, rows_, placement_)), nullptr};
    // Both parts begin with the header: rows 0 to 5 with header 0 and fit = 3 become {0, 1, 2, 3}
    // and {0, 4, 5}.
    std::vector<int> first = header, rest = header;
    first.insert(first.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(fit));
    rest.insert(rest.end(), body.begin() + static_cast<std::ptrdiff_t>(fit), body.end());
    std::shared_ptr<Table> a(new Table(data_, std::move(first), placement_));
    std::shared_ptr<Table> b(new Table(data_, std::move(rest), placement_));
    return {a, b};
}

// Divides one row between the lines of its cells. Empty parts mean that it cannot be divided here,
// and the caller then treats the row as a whole.
Element::Parts Table::divide_row(const Measure &m, int row, double room, double page_height,
                                 bool at_least_one) const {
    const Data &d = *data_;
    const auto r = static_cast<std::size_t>(row);
    std::vector<ElementPtr> top(static_cast<std::size_t>(d.cols())), bottom(top.size());
    bool divided = false;
    for (std::size_t c = 0; c < top.size(); ++c) {
        const ElementPtr &cell = d.cells[r][c];
        if (!cell)
            continue;
        const CellLook &l = d.looks[r][c];
        const double inner = d.col_widths[c] - l.pad_left - l.pad_right;
        const double pads = l.pad_top + l.pad_bottom;
        // Each piece of the row gets the cell's full paddings again, so they are taken off both
        // the room here and the page height.
        Parts parts = cell->split(m, inner, room - pads, page_height - pads, at_least_one);
        if (parts.first && parts.rest) {
            top[c] = parts.first;
            bottom[c] = parts.rest;
            divided = true;
        } else if (parts.first || at_least_one || cell->wrap(m, inner) <= room - pads + EPS) {
            // A cell that is not divided stands whole in the upper part, and its place in the
            // lower part stays null.
            top[c] = cell;
        } else {
            // One cell that cannot begin here stops the whole division, so that the cells of a row
            // start on the same page.
            return {}; // not even its first line fits here
        }
    }
    if (!divided)
        return {};

    // Two tables with the same rows and look, one holding the row's upper part and one its lower part, so
    // that a row divided over many pages adds nothing to the tables of the other pages.
    auto upper = std::make_shared<Data>(d), lower = std::make_shared<Data>(d);
    upper->cells[r] = std::move(top);
    lower->cells[r] = std::move(bottom);
    // The copies brought along the heights of the undivided row, so both must be measured again.
    upper->wrapped = lower->wrapped = false;
    std::vector<int> first, rest;
    // The header and the divided row go into both parts, the others to their side: {0, 3, 4, 5}
    // divided at row 4 gives {0, 3, 4} and {0, 4, 5}.
    for (int i : rows_) {
        if (i < d.repeat_rows || i == row) {
            first.push_back(i);
            rest.push_back(i);
        } else {
            (i < row ? first : rest).push_back(i);
        }
    }
    std::shared_ptr<Table> a(new Table(upper, std::move(first), placement_));
    std::shared_ptr<Table> b(new Table(lower, std::move(rest), placement_));
    // draw uses the row heights without measuring them, so the upper part is measured now; wrap
    // ignores the width. The lower part is measured by its own first wrap, start_height or split.
    a->wrap(m, 0);
    return {a, b};
}

// Needs the heights from an earlier wrap. In the loops, i is a position within this part and
// rows_[i] the row's index in the data; row_y has one entry more than rows_, so row_y[i + 1] is
// the lower edge of row i.
void Table::draw(QPainter &p, const Measure &m, double x, double y, double) const {
    const Data &d = *data_;
    std::vector<double> col_x{x};
    for (double w : d.col_widths)
        col_x.push_back(col_x.back() + w);
    std::vector<double> row_y{y};
    for (int r : rows_)
        row_y.push_back(row_y.back() + d.row_heights[static_cast<std::size_t>(r)]);

    p.save();
    // Backgrounds, then contents, then lines.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        for (int c = 0; c < d.cols(); ++c) {
            const CellLook &l = d.looks[static_cast<std::size_t>(rows_[i])][static_cast<std::size_t>(c)];
            if (l.background)
                p.fillRect(QRectF(col_x[static_cast<std::size_t>(c)], row_y[i],
                                  d.col_widths[static_cast<std::size_t>(c)], row_y[i + 1] - row_y[i]),
                           *l.background);
        }
    for (std::size_t i = 0; i < rows_.size(); ++i)
        for (int c = 0; c < d.cols(); ++c) {
            const auto &cell = d.cells[static_cast<std::size_t>(rows_[i])][static_cast<std::size_t>(c)];
            if (!cell)
                continue;
            const CellLook &l = d.looks[static_cast<std::size_t>(rows_[i])][static_cast<std::size_t>(c)];
            const double inner = d.col_widths[static_cast<std::size_t>(c)] - l.pad_left - l.pad_right;
            // The content's own height is needed for centring: in a row of 30 with paddings of 3
            // and 3, content of 12 moves down by another 6.
            const double h = cell->wrap(m, inner);
            double cy = row_y[i] + l.pad_top;
            if (l.middle)
                cy += (row_y[i + 1] - row_y[i] - l.pad_top - l.pad_bottom - h) / 2.0;
            double cx = col_x[static_cast<std::size_t>(c)] + l.pad_left;
            const double w = cell->width(inner);
            if (cell->placement() == Align::centre)
                cx += (inner - w) / 2.0;
            else if (cell->placement() == Align::right)
                cx += inner - w;
            cell->draw(p, m, cx, cy, inner);
        }
    // Lines come last so that neither the backgrounds nor the contents cover them.
    for (const CellRule &r : d.rules) {
        if (r.kind != CellRule::Kind::grid && r.kind != CellRule::Kind::frame &&
            r.kind != CellRule::Kind::line_below)
            continue;
        QPen pen(r.colour, r.width);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const double x0 = col_x[static_cast<std::size_t>(r.c0)],
                     x1 = col_x[static_cast<std::size_t>(r.c1 + 1)];
        // The first and last positions in this part that the rule covers. For a rule on rows 1 to
        // 5, the part {0, 4, 5} gives 1 and 2, so each part gets a closed frame of its own;
        // without such a row no frame is drawn.
        std::optional<std::size_t> lo, hi;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (rows_[i] < r.r0 || rows_[i] > r.r1)
                continue;
            if (!lo)
                lo = i;
            hi = i;
            if (r.kind == CellRule::Kind::line_below)
                p.drawLine(QPointF(x0, row_y[i + 1]), QPointF(x1, row_y[i + 1]));
            else if (r.kind == CellRule::Kind::grid)
                for (int c = r.c0; c <= r.c1; ++c)
                    p.drawRect(QRectF(col_x[static_cast<std::size_t>(c)], row_y[i],
                                      d.col_widths[static_cast<std::size_t>(c)], row_y[i + 1] - row_y[i]));
        }
        if (r.kind == CellRule::Kind::frame && lo)
            p.drawRect(QRectF(x0, row_y[*lo], x1 - x0, row_y[*hi + 1] - row_y[*lo]));
    }
    p.restore();
}
} // namespace kavitar::render::report
