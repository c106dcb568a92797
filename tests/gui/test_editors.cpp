// The main window's two editors: the pump curve (a table of flow and NPSHr points, added by the step rule,
// removed by row) and the suction pipeline (one segment shown at a time with its fittings, the segments
// table with the results of every segment).
#include "gui/main_window.h"

#include "core/fittings.h"
#include "core/npsh.h"
#include "gui/labels.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using kavitar::core::CalculationInputs;
using kavitar::core::PipeSegment;
using kavitar::core::RawCurve;
using Points = std::vector<std::pair<double, double>>;
using namespace kavitar::gui;

namespace {

const QString DASH = QStringLiteral("—");

// Column 0 holds the flow and column 1 the NPSHr. The cast gives null where the cell has no widget
// or one of another type, and the callers use the result unchecked, so the row must exist before
// this is called.
QDoubleSpinBox *curve_cell(MainWindow &w, int row, int column) {
    return qobject_cast<QDoubleSpinBox *>(w.table_curve->cellWidget(row, column));
}

// The fittings table has one row per entry of FITTINGS in the same order, so the index found by id
// is also the table row; the count sits in column 2. Looking up by id keeps the tests independent
// of the catalogue's order. An id that is not in the catalogue gives null.
QSpinBox *fitting_count(MainWindow &w, std::string_view id) {
    for (std::size_t row = 0; row < kavitar::core::FITTINGS.size(); ++row)
        if (kavitar::core::FITTINGS[row].id == id)
            return qobject_cast<QSpinBox *>(w.table_fittings->cellWidget(int(row), 2));
    return nullptr;
}

// The event goes straight to the field and is handled before this returns, so it works on a window
// that was never shown or activated. The field does not get the real keyboard focus;
// clicking_a_cell_selects_its_row() covers that path with a real click.
void focus(QWidget *field) {
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(field, &in);
}

// Pairs compare with ==, which is exact for each double, so a value that was rounded on its way
// through a cell shows up as a difference.
Points as_points(const RawCurve &curve) {
    Points out;
    for (const auto &p : curve)
        out.emplace_back(p[0], p[1]);
    return out;
}

// The points keep the order given and nothing is sorted or dropped, so a test can hand the window
// descending or duplicate flows.
RawCurve as_curve(const Points &points) {
    RawCurve out;
    for (const auto &[q, r] : points)
        out.push_back({q, r});
    return out;
}

// A pipeline of n segments told apart by their lengths 1, 2, 3, ...
std::vector<PipeSegment> pipeline(int n) {
    // The third segment, for example, gets length 3, diameter 90, three elbows and an additional
    // coefficient of 0.2. Roughness keeps its default. The diameter falls by 5 per segment and
    // would reach zero at the twenty-first, so n has to stay below that.
    std::vector<PipeSegment> out;
    for (int i = 0; i < n; ++i) {
        PipeSegment s;
        s.length = 1.0 + i;
        s.diameter = 100.0 - 5.0 * i;
        s.fittings = {{"elbow_90_smooth", double(i + 1)}};
        s.zeta_extra = 0.1 * i;
        out.push_back(s);
    }
    return out;
}

// The number counts from 1. A single segment is also the last one, so count == 1 has to be tested
// first; otherwise it would get the pump suffix, which is meant for the last of several.
QString segment_caption(int number, int count) {
    if (count == 1)
        return QString::fromUtf8("Dionica 1 od 1");
    if (number == count)
        return QString::fromUtf8("Dionica %1 od %2 — uz pumpu").arg(number).arg(count);
    return QString::fromUtf8("Dionica %1 od %2").arg(number).arg(count);
}

} // namespace

// Drives a real MainWindow through its widgets and compares three views of the same data: the
// window's own lists (curve(), segments()), what the tables and fields show, and what
// collect_inputs() hands to the calculation. Most tests bring the window to a known state with
// load(), act on one widget, then check the data and often recalculation_count(), which tells
// whether the action calculated once or not at all. Tests with a case table put a new window in
// the shared member for each case where the cases must not affect each other.
class TestEditors : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

    // Starting from collect_inputs() leaves every input other than the curve and the pipeline as
    // the window had it. Both of those are replaced each time: load(points) also resets the
    // pipeline to one default segment, and load({}, segments) also empties the curve.
    // apply_inputs() does not calculate by itself, so recalculate() is called here to give
    // last_result() a value for the new inputs.
    void load(const Points &curve, std::vector<PipeSegment> segments = {PipeSegment{}}) {
        CalculationInputs in = window->collect_inputs();
        in.npsh_r_curve = as_curve(curve);
        in.segments = std::move(segments);
        window->apply_inputs(in);
        window->recalculate();
    }

    // The segment form and the table agree with the window's list and selection.
    void check_segment_form(int count, int index) {
        // A failed QCOMPARE returns from this helper only, and the calling test carries on with
        // the failure recorded. Comparing the size first therefore keeps the indexing further down
        // in range, as long as the caller passes an index below count.
        QCOMPARE(int(window->segments().size()), count);
        QCOMPARE(window->segment_index(), index);
        QCOMPARE(window->table_segments->rowCount(), count);
        QCOMPARE(window->table_segments->currentRow(), index);
        QCOMPARE(window->label_segment_selected->text(), segment_caption(index + 1, count));
        QCOMPARE(window->button_remove_segment->isEnabled(), count > 1);
        QCOMPARE(window->button_add_segment->isEnabled(), count < MAX_SEGMENTS);
        const PipeSegment &s = window->segments()[std::size_t(index)];
        // The fields are compared with the stored values, so this helper suits only segments whose
        // numbers the fields can show without rounding, such as those of pipeline() or a default
        // segment.
        QCOMPARE(window->spin_length->value(), s.length);
        QCOMPARE(window->spin_diameter->value(), s.diameter);
        QCOMPARE(window->spin_zeta_extra->value(), s.zeta_extra);
        // Every catalogue fitting is checked, not just those the segment has: one missing from its
        // map must show 0, so a count left over from the segment shown before is caught.
        for (const auto &f : kavitar::core::FITTINGS) {
            const auto it = s.fittings.find(std::string(f.id));
            QCOMPARE(double(fitting_count(*window, f.id)->value()),
                     it == s.fittings.end() ? 0.0 : it->second);
        }
        // The tooltip belongs to all eight cells of the last row, and only when there are several
        // segments. It has to move when a segment is added at the end or the last one is removed,
        // and vanish when one remains.
        const QString tip = QString::fromUtf8("Posljednja dionica — priključak pumpe");
        for (int row = 0; row < count; ++row)
            for (int column = 0; column < 8; ++column)
                QCOMPARE(window->table_segments->item(row, column)->toolTip(),
                         row == count - 1 && count > 1 ? tip : QString());
    }

private slots:
    // Runs once, before the first window is built. The expected texts, such as "10,00" and "0,01",
    // need the decimal comma of this default locale. Test mode points QStandardPaths at separate
    // test locations instead of the user's own, and the two names become part of
    // application-specific paths.
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Bosnian, QLocale::BosniaAndHerzegowina));
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName("Dravenko");
        QCoreApplication::setApplicationName("Kavitar editors test");
    }
    // init() and cleanup() run around each test function, also after a failed one, so no curve,
    // selection or modified flag carries over to the next test.
    void init() { window = std::make_unique<MainWindow>(); }
    void cleanup() {
        window->setWindowModified(false);
        window.reset();
    }

    // ---- pump curve

    void empty_curve() {
        QCOMPARE(window->table_curve->rowCount(), 0);
        QCOMPARE(window->table_curve->horizontalHeaderItem(0)->text(), QString::fromUtf8("Q [m³/h]"));
        QCOMPARE(window->table_curve->horizontalHeaderItem(1)->text(), QString("NPSHr [m]"));
        QVERIFY(window->button_add_point->isEnabled());
        QVERIFY(!window->button_remove_point->isEnabled());
    }

    // A new point: the operating flow for the first, else one step beyond the last row with its NPSHr.
    void adding_points() {
        struct Case {
            const char *name;
            Points before;
            std::pair<double, double> added;
        };
        // The step is the last difference between flows when that is positive: 10 and 20 give 30.
        // When the flow went down, the step is 1: 30 and 20 give 21. A single point at 10 steps by
        // 2.5, and one at zero flow steps by 1. The first point of a new project gets 0.01, the
        // smallest NPSHr a cell accepts.
        const Case cases[] = {
            {"first point of a new project", {}, {10.0, 0.01}},
            {"one point", {{10.0, 2.0}}, {12.5, 2.0}},
            {"one point at zero flow", {{0.0, 2.0}}, {1.0, 2.0}},
            {"two points", {{10.0, 2.0}, {20.0, 2.5}}, {30.0, 2.5}},
            {"last flow typed below the one before", {{30.0, 2.5}, {20.0, 3.1}}, {21.0, 3.1}},
            {"beyond the largest flow a cell holds", {{1000000.0, 2.0}, {999999.5, 2.5}}, {1000000.5, 2.5}},
        };
        for (const Case &c : cases) {
            window = std::make_unique<MainWindow>();
            if (!c.before.empty())
                load(c.before);
            // Read after load(), which recalculates itself, so the difference of one belongs to
            // the click alone.
            const int before = window->recalculation_count();
            window->button_add_point->click();
            QCOMPARE(window->recalculation_count(), before + 1);
            Points expected = c.before;
            expected.push_back(c.added);
            QVERIFY2(window->curve() == expected, c.name);
            const int last = int(expected.size()) - 1;
            QCOMPARE(window->table_curve->rowCount(), int(expected.size()));
            QCOMPARE(window->table_curve->currentRow(), last);
            // In the last case the curve holds 1000000.5 while the cell stops at the top of its
            // range and shows 1000000. The list is thus the source of the values and the cell only
            // displays them, which is why the expected cell value is capped and the expected curve
            // is not.
            QCOMPARE(curve_cell(*window, last, 0)->value(), std::min(c.added.first, CURVE_FLOW_RANGE.second));
            QCOMPARE(curve_cell(*window, last, 1)->value(), c.added.second);
            QVERIFY(window->button_remove_point->isEnabled());
        }
    }

    // The first point takes the manual NPSHr, so the curve that takes over with the second keeps it.
    void curve_started_from_the_manual_value() {
        // The manual value must be set before the first click, because the point copies it at that
        // moment. The second point repeats the NPSHr of the first, so the curve is flat at 2.4 and
        // the field shows the same number after the curve takes over. The manual value is kept
        // apart from what the read-only field shows.
        window->spin_npsh_r->setValue(2.4);
        window->button_add_point->click();
        QVERIFY(!window->spin_npsh_r->isReadOnly()); // one point is no curve yet
        window->button_add_point->click();
        QVERIFY(window->spin_npsh_r->isReadOnly());
        QCOMPARE(window->last_result()->npsh_r_source, std::string("curve"));
        QCOMPARE(window->spin_npsh_r->value(), 2.4);
        QCOMPARE(window->manual_npsh_r(), 2.4);
    }

    // Loads one point fewer than the limit, so a single click reaches it and must disable the
    // button. Removing a point has to enable it again.
    void at_most_fifteen_points() {
        Points points;
        for (int i = 0; i < MAX_CURVE_POINTS - 1; ++i)
            points.emplace_back(5.0 * (i + 1), 1.0 + 0.1 * i);
        load(points);
        QVERIFY(window->button_add_point->isEnabled());
        window->button_add_point->click();
        QCOMPARE(int(window->curve().size()), MAX_CURVE_POINTS);
        QVERIFY(!window->button_add_point->isEnabled());
        const int before = window->recalculation_count();
        window->button_add_point->click(); // disabled: nothing happens
        QCOMPARE(int(window->curve().size()), MAX_CURVE_POINTS);
        QCOMPARE(window->recalculation_count(), before);
        window->button_remove_point->click();
        QVERIFY(window->button_add_point->isEnabled());

        // A longer curve from a file is shown whole and can only shrink.
        points.resize(0);
        // Three points above the limit: the limit applies to adding only, so loading must not cut
        // the curve. One removal leaves two too many.
        for (int i = 0; i < MAX_CURVE_POINTS + 3; ++i)
            points.emplace_back(5.0 * (i + 1), 2.0);
        load(points);
        QCOMPARE(window->table_curve->rowCount(), MAX_CURVE_POINTS + 3);
        QVERIFY(!window->button_add_point->isEnabled());
        window->button_remove_point->click();
        QCOMPARE(int(window->curve().size()), MAX_CURVE_POINTS + 2);
    }

    // "Remove point" takes the row being edited, or the last one when no row is current.
    void removing_points() {
        const Points points{{10.0, 2.0}, {20.0, 2.5}, {30.0, 3.0}, {40.0, 3.8}};
        struct Case {
            const char *name;
            int focused_row; // -1: no row current
            Points after;
        };
        const Case cases[] = {
            {"no current row", -1, {{10.0, 2.0}, {20.0, 2.5}, {30.0, 3.0}}},
            {"second row edited", 1, {{10.0, 2.0}, {30.0, 3.0}, {40.0, 3.8}}},
            {"first row edited", 0, {{20.0, 2.5}, {30.0, 3.0}, {40.0, 3.8}}},
        };
        for (const Case &c : cases) {
            window = std::make_unique<MainWindow>();
            load(points);
            // Clears whatever row load() left current, so that each case starts alike and only the
            // focus event below can select a row.
            window->table_curve->setCurrentCell(-1, -1);
            if (c.focused_row >= 0)
                focus(curve_cell(*window, c.focused_row, 1));
            QCOMPARE(window->table_curve->currentRow(), c.focused_row);
            window->button_remove_point->click();
            QVERIFY2(window->curve() == c.after, c.name);
            QCOMPARE(window->table_curve->rowCount(), 3);
            // The remaining rows must close up in order: after removing the second of 10, 20, 30
            // and 40, the cells read 10, 30 and 40.
            for (int row = 0; row < 3; ++row)
                QCOMPARE(curve_cell(*window, row, 0)->value(), c.after[std::size_t(row)].first);
        }

        // Removing the only point empties the table and leaves NPSHr to the manual value.
        window = std::make_unique<MainWindow>();
        // The point copies the manual 3.0. Once it is gone, the recalculation started by the
        // removal must still find 3.0 as the manual value.
        window->spin_npsh_r->setValue(3.0);
        window->button_add_point->click();
        window->button_remove_point->click();
        QVERIFY(window->curve().empty());
        QCOMPARE(window->table_curve->rowCount(), 0);
        QVERIFY(!window->button_remove_point->isEnabled());
        QCOMPARE(window->last_result()->npsh_r, 3.0);
    }

    // A click into a cell's field makes its row current, as the user sees it.
    void clicking_a_cell_selects_its_row() {
        // Unlike the tests that send a focus event, this one needs a window that is exposed and
        // active and the tab page with the table in front, since a real click moves the focus only
        // in a visible field. The page is found by its contents, so the order of the tabs may
        // change.
        load({{10.0, 2.0}, {20.0, 2.5}, {30.0, 3.0}});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        for (int i = 0; i < window->tabWidget_inputs->count(); ++i)
            if (window->tabWidget_inputs->widget(i)->isAncestorOf(window->table_curve))
                window->tabWidget_inputs->setCurrentIndex(i);
        QApplication::setActiveWindow(window.get());
        QDoubleSpinBox *cell = curve_cell(*window, 1, 0);
        // A user's click lands on the line edit inside the spin box, which passes the focus on to
        // the spin box itself.
        QTest::mouseClick(cell->findChild<QLineEdit *>(), Qt::LeftButton);
        QCOMPARE(window->table_curve->currentRow(), 1);
        window->button_remove_point->click();
        QVERIFY(window->curve() == Points({{10.0, 2.0}, {30.0, 3.0}}));
    }

    // Editing one cell changes that one value; every other point keeps the value it was given, also where
    // its cell shows it rounded or at a bound.
    void editing_a_cell_changes_only_that_value() {
        // With three decimals 12.3456 shows as 12.346, and 999999.9996 rounds up to 1000000, the
        // upper bound. If an edit read the whole table back from its cells, both points would
        // change although only the second row was touched.
        const Points loaded{{12.3456, 2.345}, {5.0, 1.5}, {999999.9996, 4.0}};
        load(loaded);
        QCOMPARE(curve_cell(*window, 0, 0)->value(), 12.346);
        QCOMPARE(curve_cell(*window, 2, 0)->value(), 1000000.0);
        const int before = window->recalculation_count();
        curve_cell(*window, 1, 1)->setValue(1.75);
        QCOMPARE(window->recalculation_count(), before + 1);
        QVERIFY(window->isWindowModified());
        Points expected = loaded;
        expected[1].second = 1.75;
        QVERIFY(window->curve() == expected);
        QVERIFY(as_points(window->collect_inputs().npsh_r_curve) == expected);

        // The edited cell counts as typed from now on.
        curve_cell(*window, 0, 0)->setValue(12.5);
        // Typing 12.5 replaces the stored 12.3456, so the exact value loaded before must not come
        // back.
        expected[0].first = 12.5;
        QVERIFY(window->curve() == expected);
    }

    // The tooltips write the bounds with the locale's decimal comma and without grouping. The cell
    // pointers taken here are used again after the unit changes, so that change has to update the
    // cells in place. It also converts nothing: 10 m³/h becomes 10 l/min.
    void cells_and_tooltips() {
        load({{10.0, 2.0}});
        QDoubleSpinBox *flow = curve_cell(*window, 0, 0);
        QDoubleSpinBox *npsh_r = curve_cell(*window, 0, 1);
        QCOMPARE(flow->decimals(), 3);
        QCOMPARE(npsh_r->decimals(), 2);
        QCOMPARE(npsh_r->minimum(), 0.01);
        QCOMPARE(npsh_r->maximum(), 100.0);
        QCOMPARE(flow->buttonSymbols(), QAbstractSpinBox::NoButtons);
        QCOMPARE(flow->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(flow->toolTip(), QString::fromUtf8("Dozvoljeno od 0 do 1000000 m³/h"));
        QCOMPARE(npsh_r->toolTip(), QString::fromUtf8("Dozvoljeno od 0,01 do 100 m"));

        // Another flow unit renames the column and the tooltips; no point changes.
        window->combo_flow_unit->setCurrentIndex(window->combo_flow_unit->findData("l/min"));
        QCOMPARE(window->table_curve->horizontalHeaderItem(0)->text(), QString("Q [l/min]"));
        QCOMPARE(flow->toolTip(), QString::fromUtf8("Dozvoljeno od 0 do 1000000 l/min"));
        QVERIFY(window->curve() == Points({{10.0, 2.0}}));
    }

    // Building the table starts nothing: applying a curve neither recalculates nor marks the project.
    void building_the_table_is_silent() {
        // load() cannot be used here because it recalculates itself; the inputs are applied
        // directly so that the count shows what apply_inputs() does alone.
        const int before = window->recalculation_count();
        CalculationInputs in = window->collect_inputs();
        in.npsh_r_curve = as_curve({{10.0, 2.0}, {20.0, 3.0}});
        window->apply_inputs(in);
        QCOMPARE(window->recalculation_count(), before);
        QVERIFY(!window->isWindowModified());
        QCOMPARE(window->table_curve->rowCount(), 2);
    }

    // Changing 20 to 10 makes both flows equal. The calculation then leaves no result, and the
    // status text carries the message in HTML-escaped form, hence the escaping of the expected
    // text. The offending row stays in the table, so the user can correct it, and 15 brings a
    // result back.
    void duplicate_flow_is_an_input_error() {
        load({{10.0, 2.0}, {20.0, 3.0}});
        curve_cell(*window, 1, 0)->setValue(10.0);
        QVERIFY(!window->last_result().has_value());
        QVERIFY(window->label_status->text().contains(
            kavitar::gui::labels::error_templates().at("curve_duplicate_flow").toHtmlEscaped()));
        QCOMPARE(window->table_curve->rowCount(), 2);
        curve_cell(*window, 1, 0)->setValue(15.0);
        QVERIFY(window->last_result().has_value());
    }

    // ---- pipeline segments

    void one_segment() {
        check_segment_form(1, 0);
        QCOMPARE(window->table_segments->item(0, SEG_COL_NUMBER)->text(), QString("1"));
        QCOMPARE(window->table_segments->item(0, SEG_COL_LENGTH)->text(), QString("10,00"));
        QCOMPARE(window->table_segments->item(0, SEG_COL_DIAMETER)->text(), QString("100,0"));
        QCOMPARE(window->table_segments->item(0, SEG_COL_NUMBER)->textAlignment(), int(Qt::AlignCenter));
        QCOMPARE(window->table_segments->item(0, SEG_COL_LOSS)->textAlignment(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
    }

    // Adding puts a copy of the selected segment, without fittings, right after it; removing selects the
    // segment that took the removed one's place, or the new last one.
    void adding_and_removing_segments() {
        enum Action { add, remove };
        struct Case {
            const char *name;
            int count;
            int selected;
            Action action;
            int index_after;
            std::vector<double> lengths_after;
        };
        // The lengths serve as names. Adding after the first of 1, 2, 3 gives 1, 1, 2, 3 with the
        // copy selected at index 1. Removing index 0 leaves 2, 3 and the index stays 0; removing
        // index 2 leaves 1, 2 and the index has to step back to 1.
        const Case cases[] = {
            {"add after the first of three", 3, 0, add, 1, {1, 1, 2, 3}},
            {"add after the last", 3, 2, add, 3, {1, 2, 3, 3}},
            {"remove the last of three", 3, 2, remove, 1, {1, 2}},
            {"remove the first of three", 3, 0, remove, 0, {2, 3}},
            {"remove the middle of three", 3, 1, remove, 1, {1, 3}},
            {"remove one of two", 2, 1, remove, 0, {1}},
        };
        for (const Case &c : cases) {
            window = std::make_unique<MainWindow>();
            load({}, pipeline(c.count));
            window->table_segments->setCurrentCell(c.selected, 0);
            // A copy, not a reference: the click changes the window's list, and a reference into
            // it could dangle or name another segment.
            const PipeSegment selected = window->segments()[std::size_t(c.selected)];
            const int before = window->recalculation_count();
            (c.action == add ? window->button_add_segment : window->button_remove_segment)->click();
            QCOMPARE(window->recalculation_count(), before + 1);
            QVERIFY(window->isWindowModified());
            std::vector<double> lengths;
            for (const PipeSegment &s : window->segments())
                lengths.push_back(s.length);
            QVERIFY2(lengths == c.lengths_after, c.name);
            check_segment_form(int(c.lengths_after.size()), c.index_after);
            if (c.action == add) {
                // The pipe itself is copied, that is its length, diameter and roughness, while
                // everything that adds local loss starts empty: the fittings and the additional
                // coefficient too.
                const PipeSegment &added = window->segments()[std::size_t(c.index_after)];
                QCOMPARE(added.diameter, selected.diameter);
                QCOMPARE(added.roughness, selected.roughness);
                QVERIFY(added.fittings.empty());
                QCOMPARE(added.zeta_extra, 0.0);
            }
            // The recalculation brought the results of the new list.
            QVERIFY(window->last_result().has_value());
            // Results and segments are matched by index, so the counts must agree before the
            // result of the newly selected segment is read for the label.
            QCOMPARE(window->last_result()->segments.size(), window->segments().size());
            QCOMPARE(window->label_zeta_total->text(),
                     window->num(window->last_result()->segments[std::size_t(c.index_after)].zeta_sum, 2));
        }
    }

    // After load() the first segment is selected, so the one added goes to index 1 and not to the
    // end of the list.
    void at_most_ten_segments() {
        load({}, pipeline(MAX_SEGMENTS - 1));
        window->button_add_segment->click();
        check_segment_form(MAX_SEGMENTS, 1);
        const int before = window->recalculation_count();
        window->button_add_segment->click(); // disabled
        QCOMPARE(int(window->segments().size()), MAX_SEGMENTS);
        QCOMPARE(window->recalculation_count(), before);
        window->button_remove_segment->click();
        QVERIFY(window->button_add_segment->isEnabled());

        // The only segment stays.
        load({}, pipeline(1));
        QVERIFY(!window->button_remove_segment->isEnabled());
        window->button_remove_segment->click();
        QCOMPARE(int(window->segments().size()), 1);
    }

    // Another row shows its segment without a calculation; another cell of the selected row does nothing.
    void selecting_a_segment() {
        load({}, pipeline(3));
        window->setWindowModified(false);
        const int before = window->recalculation_count();
        window->table_segments->setCurrentCell(1, 3);
        check_segment_form(3, 1);
        QCOMPARE(window->label_zeta_total->text(),
                 window->num(window->last_result()->segments[1].zeta_sum, 2));
        // Both calls change the table's current cell, but neither picks another segment: the first
        // stays in row 1, and the second leaves no row current. The form must go on showing
        // segment 1 in both cases.
        window->table_segments->setCurrentCell(1, 6);
        window->table_segments->setCurrentCell(-1, -1);
        QCOMPARE(window->segment_index(), 1);
        QCOMPARE(window->recalculation_count(), before);
        QVERIFY(!window->isWindowModified());
        // The selection survives the recalculation of an edit.
        window->spin_length->setValue(7.0);
        // Row 1 has to be current here even though the call with -1, -1 came before the edit.
        QCOMPARE(window->table_segments->currentRow(), 1);
        QCOMPARE(window->segments()[1].length, 7.0);
        QCOMPARE(window->table_segments->item(1, SEG_COL_LENGTH)->text(), QString("7,00"));
    }

    // A field of the form changes that one value of the selected segment; the others keep the values they
    // were loaded with, also where their fields show them rounded.
    void editing_changes_only_that_value() {
        // The values are chosen to be awkward for the fields: 1.5 elbows, for instance, cannot
        // stand in a spin box for whole numbers. They survive only if each field writes back its
        // own value and nothing else.
        PipeSegment s;
        s.length = 12.3456;
        s.diameter = 99.876;
        s.roughness = 0.00015;
        s.fittings = {{"elbow_90_sharp", 1.5}, {"gate_valve", 2.0}};
        s.zeta_extra = 0.123;
        load({}, {s, PipeSegment{}});
        struct Case {
            const char *name;
            std::function<void(MainWindow &)> edit;
            std::function<void(PipeSegment &)> expected_change;
        };
        // The cases build on each other: they run on one window, and expected collects their
        // changes, so each step also proves that the earlier ones were kept. A count set to zero
        // must remove the fitting from the map, since an entry of 0 would make the segments
        // unequal.
        const Case cases[] = {
            {"diameter", [](MainWindow &w) { w.spin_diameter->setValue(80.0); },
             [](PipeSegment &e) { e.diameter = 80.0; }},
            {"fitting count", [](MainWindow &w) { fitting_count(w, "check_valve")->setValue(1); },
             [](PipeSegment &e) { e.fittings["check_valve"] = 1.0; }},
            {"count set to zero", [](MainWindow &w) { fitting_count(w, "gate_valve")->setValue(0); },
             [](PipeSegment &e) { e.fittings.erase("gate_valve"); }},
            {"additional coefficient", [](MainWindow &w) { w.spin_zeta_extra->setValue(0.5); },
             [](PipeSegment &e) { e.zeta_extra = 0.5; }},
        };
        PipeSegment expected = s;
        for (const Case &c : cases) {
            c.edit(*window);
            c.expected_change(expected);
            QVERIFY2(window->segments()[0] == expected, c.name);
            QVERIFY2(window->collect_inputs().segments[0] == expected, c.name);
        }
        // Another segment shown and this one shown again: still exact.
        window->table_segments->setCurrentCell(1, 0);
        // Coming back fills the form from the stored segment. If filling a field counted as an
        // edit, the rounded numbers would overwrite the stored ones, such as the 1.5 elbows that
        // are still there at this point.
        window->table_segments->setCurrentCell(0, 0);
        window->spin_length->setValue(20.0);
        expected.length = 20.0;
        QVERIFY(window->segments()[0] == expected);
    }

    // Every row is filled from the result with the same index, whichever segment is selected, and
    // row numbers count from 1.
    void segment_results_in_the_table() {
        load({}, pipeline(2));
        const auto &r = *window->last_result();
        for (int row = 0; row < 2; ++row) {
            const auto &sr = r.segments[std::size_t(row)];
            const auto text = [&](int column) { return window->table_segments->item(row, column)->text(); };
            QCOMPARE(text(SEG_COL_NUMBER), QString::number(row + 1));
            QCOMPARE(text(SEG_COL_ZETA), window->num(sr.zeta_sum, 2));
            QCOMPARE(text(SEG_COL_VELOCITY), window->num(sr.velocity, 3));
            QCOMPARE(text(SEG_COL_RE), reynolds_text(sr.reynolds));
            QCOMPARE(text(SEG_COL_LAMBDA), window->num(sr.friction_factor, 4));
            QCOMPARE(text(SEG_COL_LOSS), window->num(sr.h_loss, 3));
        }
        // The last segment's values are those of the pump connection in the result area.
        QCOMPARE(window->label_reynolds->text(), window->table_segments->item(1, SEG_COL_RE)->text());
    }
};

// Supplies a main() with the QApplication that widgets need and runs the private slots as tests.
// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestEditors)
#include "test_editors.moc"
