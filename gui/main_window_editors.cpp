// Main window: the pump-curve editor (a table of flow and NPSHr points) and the pipeline-segment editor (the
// list of segments with their results, and the form of the selected segment with its fittings).
#include "gui/main_window.h"

#include "core/fittings.h"
#include "gui/range_tip.h"
#include "gui/widgets/number_field.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>
#include <memory>

using namespace kavitar;
using namespace kavitar::gui;

// ---------------------------------------------------------------------------------------------------------
// Pump curve

void MainWindow::fill_curve_table() {
    table_curve->setRowCount(int(curve_.size()));
    // The table deletes its old cell fields when rows are dropped or new widgets take their
    // places, so the pointers to them are forgotten before the new fields are made.
    curve_spins_.clear();
    const auto make_cell = [this](int row, int column, std::pair<double, double> range, int decimals,
                                  double value) {
        auto *spin = new DoubleField(table_curve);
        spin->setRange(range.first, range.second);
        spin->setDecimals(decimals);
        // Range and decimals come first: a double spin box starts out with 0 to 99.99 and two
        // decimals, which leaves no room for a flow of 250.
        spin->set_exact_value(value);
        spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // Connected only after the value is in. A change handled while the rows are still being
        // built would make on_curve_changed() rebuild curve_ from a partly filled curve_spins_ and
        // lose points.
        watch_field(spin, [this] { guarded([&] { on_curve_changed(); }); });
        table_curve->setCellWidget(row, column, spin);
        return spin;
    };
    for (std::size_t i = 0; i < curve_.size(); ++i) {
        const int row = int(i);
        DoubleField *q = make_cell(row, 0, CURVE_FLOW_RANGE, CURVE_FLOW_DECIMALS, curve_[i].first);
        DoubleField *r = make_cell(row, 1, CURVE_NPSH_R_RANGE, CURVE_NPSH_R_DECIMALS, curve_[i].second);
        curve_spins_.emplace_back(q, r);
    }
    // Tab runs row by row, flow before NPSHr, which is the order in which a curve is typed in.
    std::vector<QWidget *> cells;
    for (const auto &[q, r] : curve_spins_)
        cells.insert(cells.end(), {q, r});
    tab_through_cells(table_curve, cells);
    // A curve of 20 points from a project keeps this button off until it has shrunk to 14.
    button_add_point->setEnabled(curve_.size() < std::size_t(MAX_CURVE_POINTS));
    button_remove_point->setEnabled(!curve_.empty());
    update_curve_headers();
}

// Only captions and range tips follow the unit here; the flows in the cells are not converted.
void MainWindow::update_curve_headers() {
    const QString unit = combo_flow_unit->currentText();
    table_curve->setHorizontalHeaderLabels(
        {QStringLiteral("Q [") + unit + QStringLiteral("]"), QStringLiteral("NPSHr [m]")});
    for (const auto &[q, r] : curve_spins_) {
        range_tip(q, unit);
        range_tip(r, QStringLiteral("m"));
    }
}

// Takes the whole curve from the cells in row order, without sorting, so curve_spins_ must hold
// one pair per point.
void MainWindow::on_curve_changed() {
    // Each point keeps the value it was given until its own cell is edited: a change of one cell does not
    // round the others to what their cells show.
    std::vector<std::pair<double, double>> points;
    for (const auto &[q, r] : curve_spins_)
        points.emplace_back(q->exact_value(), r->exact_value());
    curve_ = std::move(points);
    on_input_changed();
}

void MainWindow::add_curve_point() {
    if (curve_.size() >= std::size_t(MAX_CURVE_POINTS))
        return;
    std::pair<double, double> point;
    if (curve_.empty()) {
        // The first point starts from the flow in the input field and the manual NPSHr, raised to
        // at least 0.01 so that it fits its cell: 0.0 becomes 0.01.
        point = {spin_flow->exact_value(), std::max(manual_npsh_r_, CURVE_NPSH_R_RANGE.first)};
    } else {
        const auto [q_last, r_last] = curve_.back();
        // The new point repeats the last spacing and the last NPSHr: flows 10, 20, 30 continue
        // with 40. A single point at 40 has no spacing, so a quarter of its flow is used and 50
        // follows.
        double step = curve_.size() >= 2 ? q_last - curve_[curve_.size() - 2].first : 0.25 * q_last;
        // Written as a negation so that a step that is not a number is caught along with zero and
        // negative ones. A single point at 0 is followed by 1, and flows 30, 20 by 21.
        if (!(step > 0.0))
            step = 1.0;
        point = {q_last + step, r_last};
    }
    curve_.push_back(point);
    fill_curve_table();
    table_curve->selectRow(int(curve_.size()) - 1);
    on_input_changed();
}

void MainWindow::remove_curve_point() {
    if (curve_.empty())
        return;
    // The current row is -1 when the table has none; the last point is removed then.
    const int row = table_curve->currentRow();
    if (row >= 0 && std::size_t(row) < curve_.size())
        curve_.erase(curve_.begin() + row);
    else
        curve_.pop_back();
    fill_curve_table();
    on_input_changed();
}

// ---------------------------------------------------------------------------------------------------------
// Pipeline segments

void MainWindow::on_segment_changed() {
    ++segment_change_count_;
    // The form is written into the segment at segment_index_, so that index must always name the
    // segment the form shows.
    core::PipeSegment &seg = segments_.at(std::size_t(segment_index_));
    // Only what the user changed is taken from the form: every other value of the segment stays exactly
    // as it was loaded, not as its field rounds it.
    for (const auto &[key, spin] : segment_spins_) {
        const double value = spin->exact_value();
        if (key == "length")
            seg.length = value;
        else if (key == "diameter")
            seg.diameter = value;
        else if (key == "roughness")
            seg.roughness = value;
        else if (key == "zeta_extra")
            seg.zeta_extra = value;
    }
    // Counts are gathered afresh and zeros left out: setting a fitting back to 0 removes its
    // entry, and show_segment_form() reads a missing entry as 0.
    core::FittingCounts counts;
    for (const auto &[id, spin] : fitting_spins_) {
        const double value = spin->exact_value();
        if (value != 0.0)
            counts[id] = value;
    }
    seg.fittings = std::move(counts);
    on_input_changed();
}

void MainWindow::on_segment_selected(int row) {
    // Row -1 stands for no selection. Picking another segment changes no input, so the form is
    // reloaded without a recalculation.
    if (row < 0 || std::size_t(row) >= segments_.size() || row == segment_index_)
        return;
    segment_index_ = row;
    show_segment_form();
}

void MainWindow::show_segment_form() {
    const core::PipeSegment &seg = segments_.at(std::size_t(segment_index_));
    {
        // The blockers last until the closing brace. Without them, setting the length would run
        // on_segment_changed() while the other fields still show the previous segment, and their
        // values would be copied into this one.
        std::vector<std::unique_ptr<QSignalBlocker>> blockers;
        for (const auto &[key, spin] : segment_spins_)
            blockers.push_back(std::make_unique<QSignalBlocker>(spin));
        for (const auto &[id, spin] : fitting_spins_)
            blockers.push_back(std::make_unique<QSignalBlocker>(spin));
        blockers.push_back(std::make_unique<QSignalBlocker>(table_segments));
        spin_length->set_exact_value(seg.length);
        spin_diameter->set_exact_value(seg.diameter);
        spin_roughness->set_exact_value(seg.roughness);
        spin_zeta_extra->set_exact_value(seg.zeta_extra);
        for (const auto &[id, spin] : fitting_spins_) {
            const auto it = seg.fittings.find(id);
            spin->set_exact_value(it == seg.fittings.end() ? 0.0 : it->second);
        }
        table_segments->selectRow(segment_index_);
    }
    const int count = int(segments_.size());
    const int number = segment_index_ + 1;
    // The last of several segments is the one at the pump: 3 of 3 gets the longer caption, 2 of 3
    // the plain one. The text for a single segment has its numbers written in.
    const char *caption = count == 1        ? QT_TR_NOOP("Dionica 1 od 1")
                          : number == count ? QT_TR_NOOP("Dionica {0} od {1} — uz pumpu")
                                            : QT_TR_NOOP("Dionica {0} od {1}");
    label_segment_selected->setText(filled(caption, {QString::number(number), QString::number(count)}));
    button_remove_segment->setEnabled(count > 1);
    button_add_segment->setEnabled(count < MAX_SEGMENTS);
    // Right after a segment is added or removed there is no result, and the dash stands until the
    // next calculation.
    if (last_result_ && std::size_t(segment_index_) < last_result_->segments.size())
        label_zeta_total->setText(num(last_result_->segments[std::size_t(segment_index_)].zeta_sum, 2));
    else
        label_zeta_total->setText(QStringLiteral("—"));
}

void MainWindow::add_segment() {
    if (segments_.size() >= std::size_t(MAX_SEGMENTS))
        return;
    // The new segment takes over length, diameter and roughness but no fittings or extra zeta, so
    // the local losses are not counted twice.
    core::PipeSegment copy = segments_.at(std::size_t(segment_index_));
    copy.fittings.clear();
    copy.zeta_extra = 0.0;
    // Inserted right after the selected one: with index 1 of three selected, the copy gets index 2
    // and the former third moves to 3. The index then follows the copy.
    segments_.insert(segments_.begin() + segment_index_ + 1, std::move(copy));
    ++segment_index_;
    // Results are matched to segments by position, so the old ones would now appear beside the
    // wrong rows.
    last_result_.reset();
    fill_segment_table(nullptr);
    show_segment_form();
    on_input_changed();
}

void MainWindow::remove_segment() {
    // One segment always remains, as the form and segment_index_ need one to refer to.
    if (segments_.size() <= 1)
        return;
    segments_.erase(segments_.begin() + segment_index_);
    // The following segment moves up into the selection; after removing the last of three, index 2
    // becomes 1.
    segment_index_ = std::min(segment_index_, int(segments_.size()) - 1);
    last_result_.reset();
    fill_segment_table(nullptr);
    show_segment_form();
    on_input_changed();
}

// Without a result the table still shows the inputs, with dashes in the calculated columns.
// Signals stay blocked to the end, so neither the rebuilding nor the final selectRow() counts as a
// choice by the user.
void MainWindow::fill_segment_table(const core::CalculationResult *result) {
    const QSignalBlocker block(table_segments);
    const int rows = int(segments_.size());
    table_segments->setRowCount(rows);
    const QString dash = QStringLiteral("—");
    const QString inlet_tip = tr("Posljednja dionica — priključak pumpe");
    for (int row = 0; row < rows; ++row) {
        const core::PipeSegment &seg = segments_[std::size_t(row)];
        const core::SegmentResult *sr = result != nullptr && std::size_t(row) < result->segments.size()
                                            ? &result->segments[std::size_t(row)]
                                            : nullptr;
        // A single segment gets no pump-connection tip, since there is no other to tell it from.
        const bool inlet = row == rows - 1 && rows > 1;
        // The order of the texts must match the SEG_COL_ constants. The friction factor stays a
        // dash for the regime "none", even when a result exists.
        const QString texts[8] = {
            QString::number(row + 1),
            num(seg.length, 2),
            num(seg.diameter, 1),
            sr ? num(sr->zeta_sum, 2) : dash,
            sr ? num(sr->velocity, 3) : dash,
            sr ? reynolds_text(sr->reynolds) : dash,
            sr && sr->regime != "none" ? num(sr->friction_factor, 4) : dash,
            sr ? num(sr->h_loss, 3) : dash,
        };
        for (int column = 0; column < 8; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            item->setTextAlignment(column == SEG_COL_NUMBER ? Qt::AlignCenter
                                                            : (Qt::AlignRight | Qt::AlignVCenter));
            if (inlet)
                item->setToolTip(inlet_tip);
            table_segments->setItem(row, column, item);
        }
    }
    table_segments->selectRow(segment_index_);
}
