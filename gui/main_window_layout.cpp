// Main window: how it fits small and scaled screens. Each page of the inputs and the whole result side
// (results, limits and the views) scroll where the window is too small for them, so the window's minimum
// size does not depend on its contents; long values are elided or wrapped in their columns, so no text
// ever sizes the window; the diagram keeps room for its plotting area. Where the result side is too narrow
// for the calculation and the limits side by side, the limits go below the calculation, so the result side
// never scrolls sideways at the width start-up gives it; the caption of the segment form goes above its
// buttons in the same way. A field that takes the focus is scrolled wholly into view.
#include "gui/main_window.h"

#include "gui/labels.h"
#include "gui/widgets/npsh_plot.h"
#include "gui/widgets/text_label.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <numeric>
#include <stdexcept>

using namespace kavitar::gui;

namespace {

// A scroll area that shows its widget at the area's size where it fits, with the page's own background.
QScrollArea *scroll_area(const QString &name) {
    auto *area = new QScrollArea;
    area->setObjectName(name);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

void take_widget(QScrollArea *area, QWidget *widget) {
    area->setWidget(widget);
    widget->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
}

// Moves the page's layout with everything in it into a scroll area that fills the page.
void scroll_page(QWidget *page) {
    auto *contents = new QWidget;
    contents->setObjectName(page->objectName() + QStringLiteral("_contents"));
    contents->setLayout(page->layout());
    QScrollArea *area = scroll_area(page->objectName() + QStringLiteral("_scroll"));
    take_widget(area, contents);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
}

// Height of the diagram widget that leaves its plotting area at least 200 pixels high under the axis
// titles, tick labels and the legend below it.
constexpr int PLOT_MINIMUM_HEIGHT = 340;

// Runs `react` whenever a watched widget changes its size or its layout is to be done anew.
class SizeWatch : public QObject {
public:
    SizeWatch(QObject *parent, std::function<void()> react) : QObject(parent), react_(std::move(react)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            react_();
        return false;
    }

private:
    std::function<void()> react_;
};

// Moves the scroll bar the least so that the span from `low` to `high` shows in `room` pixels; a span
// longer than the room shows from its start.
void show_span(QScrollBar *bar, int low, int high, int room) {
    if (high - low + 1 > room || low < bar->value())
        bar->setValue(low);
    else if (high >= bar->value() + room)
        bar->setValue(high - room + 1);
}

// Brings the whole of a focused field into view in every scroll area around it. Qt's own scrolling shows
// only the text cursor of a field, which leaves a field cut at the viewport's edge.
void show_whole(QWidget *focused) {
    for (QWidget *p = focused->parentWidget(); p != nullptr; p = p->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(p);
        if (area == nullptr || area->widget() == nullptr || !area->widget()->isAncestorOf(focused))
            continue;
        const QRect rect(focused->mapTo(area->widget(), QPoint(0, 0)), focused->size());
        show_span(area->horizontalScrollBar(), rect.left(), rect.right(), area->viewport()->width());
        show_span(area->verticalScrollBar(), rect.top(), rect.bottom(), area->viewport()->height());
    }
}

// Shares `room` among columns in proportion to their needs. A column whose share would be narrower than
// its least width gets that width; the others share what is left, the last of them what rounding leaves.
std::vector<int> share_out(int room, const std::vector<int> &needs, const std::vector<int> &least) {
    std::vector<int> widths(needs.size(), -1);
    int need = std::accumulate(needs.begin(), needs.end(), 0);
    for (bool settled = false; !settled;) {
        settled = true;
        for (std::size_t c = 0; c < needs.size(); ++c)
            if (widths[c] < 0 && (need <= 0 || room * needs[c] / need < least[c])) {
                widths[c] = least[c];
                room -= least[c];
                need -= needs[c];
                settled = false;
            }
    }
    std::size_t last = needs.size();
    for (std::size_t c = 0; c < needs.size(); ++c)
        if (widths[c] < 0)
            last = c;
    int left = room;
    for (std::size_t c = 0; c < needs.size(); ++c)
        if (widths[c] < 0) {
            widths[c] = c == last ? left : room * needs[c] / need;
            left -= widths[c];
        }
    return widths;
}

// The room the style leaves the text of a cell, as it works it out where it elides the text it paints: its
// place for the text less a margin on either side.
int text_room(const QStyleOptionViewItem &item, const QWidget *widget) {
    QStyle *style = widget->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).width() - 2 * margin;
}

// A cell too narrow for its text shows it elided; its tooltip then gives the whole text, before the
// cell's own tooltip.
class WholeTextTip : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        if (item.fontMetrics.horizontalAdvance(item.text) <=
            text_room(item, item.widget != nullptr ? item.widget : view))
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString own = index.data(Qt::ToolTipRole).toString();
        QToolTip::showText(event->globalPos(),
                           own.isEmpty() ? item.text : item.text + QLatin1Char('\n') + own, view);
        return true;
    }
};

} // namespace

namespace kavitar::gui {

void share_columns(QTableWidget *table, const QStringList &usual, const QStringList &whole) {
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(false);
    const int columns = int(std::min(qsizetype(table->columnCount()), usual.size()));
    // Measured at every share, in the fonts the style sheet gave the table and its (bold) header.
    const auto share = [table, header, usual, whole, columns] {
        QFont bold = header->font();
        bold.setBold(true);
        const QFontMetrics headers(bold);
        const QFontMetrics cells(table->font());
        // Every column holds at least "…" in the room its cells leave their text, so that a value too long
        // for its cell shows elided, never as nothing: what a cell keeps around its text is measured on one
        // of any width. A cell is its column less the grid line, and its text may take the whole cell, as in
        // every table view.
        QStyleOptionViewItem cell;
        cell.initFrom(table);
        cell.widget = table;
        cell.font = table->font();
        cell.features = QStyleOptionViewItem::HasDisplay;
        cell.text = QChar(0x2026);
        cell.showDecorationSelected = true;
        cell.rect = QRect(0, 0, 100, table->verticalHeader()->defaultSectionSize());
        const int ellipsis = qCeil(QFontMetricsF(table->font()).horizontalAdvance(QChar(0x2026))) +
                             cell.rect.width() - text_room(cell, table) + (table->showGrid() ? 1 : 0);
        std::vector<int> least;
        std::vector<int> needs;
        int least_total = 2 * table->frameWidth();
        for (int column = 0; column < columns; ++column) {
            const QTableWidgetItem *item = table->horizontalHeaderItem(column);
            least.push_back(
                std::max({headers.horizontalAdvance(item != nullptr ? item->text() : QString()) + 10,
                          column < whole.size() ? cells.horizontalAdvance(whole[column]) + 8 : 0, ellipsis}));
            needs.push_back(std::max(cells.horizontalAdvance(usual[column]) + 8, least.back()));
            least_total += least.back();
        }
        if (columns <= 0)
            return;
        // The header's own least width (the style's) would widen a narrow column beyond its share.
        header->setMinimumSectionSize(*std::min_element(least.begin(), least.end()));
        table->setMinimumWidth(least_total);
        const int room = table->viewport()->width();
        std::vector<int> widths = share_out(room, needs, least);
        if (std::accumulate(needs.begin(), needs.end(), 0) > room) {
            // Too narrow for every usual value: each column first keeps the room its present texts need,
            // up to the usual room, so that a long column's spare room does not cut a short one.
            std::vector<int> held;
            std::vector<int> more;
            for (int column = 0; column < columns; ++column) {
                int text = least[std::size_t(column)];
                for (int row = 0; row < table->rowCount(); ++row)
                    if (const QTableWidgetItem *item = table->item(row, column))
                        text = std::max(text, cells.horizontalAdvance(item->text()) + 8);
                held.push_back(std::min(text, needs[std::size_t(column)]));
                more.push_back(needs[std::size_t(column)] - held.back());
            }
            // Where even those do not fit, the columns share the room in proportion to them.
            const int kept = std::accumulate(held.begin(), held.end(), 0);
            if (kept <= room) {
                widths = share_out(room - kept, more, std::vector<int>(std::size_t(columns), 0));
                for (std::size_t c = 0; c < widths.size(); ++c)
                    widths[c] += held[c];
            } else {
                widths = share_out(room, held, least);
            }
        }
        for (int column = 0; column < columns; ++column)
            if (header->sectionSize(column) != widths[std::size_t(column)])
                header->resizeSection(column, widths[std::size_t(column)]);
    };
    // New texts are measured once the table is filled, not at every cell.
    auto *later = new QTimer(table);
    later->setSingleShot(true);
    later->setInterval(0);
    QObject::connect(later, &QTimer::timeout, table, share);
    QObject::connect(table->model(), &QAbstractItemModel::dataChanged, later, qOverload<>(&QTimer::start));
    table->viewport()->installEventFilter(new SizeWatch(table, share));
    share();
}

} // namespace kavitar::gui

void MainWindow::fit_small_screens() {
    for (int i = 0; i < tabWidget_inputs->count(); ++i)
        scroll_page(tabWidget_inputs->widget(i));

    QWidget *view = splitter->widget(1);
    QScrollArea *area = scroll_area(QStringLiteral("scroll_view"));
    splitter->replaceWidget(1, area);
    take_widget(area, view);

    // Start-up divides the window 5 : 7 whatever the two sides would ask for; the stretch factors share
    // out any later change of the window's width in the same proportion.
    splitter->setSizes({5 * 1000, 7 * 1000});

    plot_npsh->setMinimumHeight(PLOT_MINIMUM_HEIGHT);
    // The layouts measure the changed widgets anew, so the window's first minimum size is already the
    // small one of the scroll areas.
    for (QWidget *widget = tabWidget_inputs; widget != this; widget = widget->parentWidget())
        widget->updateGeometry();

    // Values elide beyond the room of a usual value; texts wrap, a long number within its line as well.
    const auto elide = [](QLabel *label, const QString &usual) {
        if (auto *own = qobject_cast<TextLabel *>(label))
            own->set_elide(usual);
    };
    // The regime is a word: it keeps the room of the longest one.
    QString regime;
    const QFontMetrics metrics(label_regime->font());
    for (const labels::Label &entry : labels::regimes())
        if (metrics.horizontalAdvance(entry.text) > metrics.horizontalAdvance(regime))
            regime = entry.text;
    elide(label_npsh_value, QStringLiteral("−0000,00 m"));
    elide(label_reserve, QStringLiteral("−0000,00 m"));
    for (QLabel *label : detail_labels_)
        elide(label, label == label_regime ? regime : QStringLiteral("100,000 kPa"));
    for (QLabel *label : {label_status, label_warnings, label_curve_result, label_limit_h_s, label_limit_t,
                          label_limit_p_e, label_limits_note, label_diagram_note})
        if (auto *own = qobject_cast<TextLabel *>(label))
            own->set_wrap_anywhere();

    // The calculation and the limits stand side by side where the result side has room for both with a
    // vertical scroll bar beside them, else the limits go below the calculation, and the status below the
    // NPSHa value and the reserve, where it has the whole width (so that a message in the error state needs
    // no more lines than the result before it). Deciding with the scroll bar counted in keeps the choice
    // from changing back when the bar comes or goes.
    auto *row = findChild<QBoxLayout *>(QStringLiteral("hboxlayout_6"));
    auto *calculation = findChild<QGroupBox *>(QStringLiteral("group_10"));
    auto *limits = findChild<QGroupBox *>(QStringLiteral("group_11"));
    auto *values = findChild<QBoxLayout *>(QStringLiteral("hboxlayout_5"));
    auto *summary = findChild<QBoxLayout *>(QStringLiteral("vboxlayout_10"));
    if (row == nullptr || calculation == nullptr || limits == nullptr || values == nullptr ||
        summary == nullptr || values->indexOf(label_status) < 0)
        throw std::runtime_error("main_window: no rows of the results and limits");
    const auto arrange = [this, area, row, calculation, limits, values, summary] {
        const int bar = area->verticalScrollBar()->sizeHint().width();
        const int room = area->width() - 2 * area->frameWidth() - bar;
        const int both =
            calculation->minimumSizeHint().width() + row->spacing() + limits->minimumSizeHint().width();
        const bool wide = room >= both;
        const auto direction = wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (row->direction() == direction)
            return;
        row->setDirection(direction);
        (wide ? summary : values)->removeWidget(label_status);
        if (wide)
            values->addWidget(label_status);
        else
            summary->insertWidget(1, label_status);
    };
    auto *watch = new SizeWatch(this, arrange);
    area->installEventFilter(watch);
    view->installEventFilter(watch);

    // The caption of the segment form stands beside the buttons where the page has room for the three on one
    // line, else above them, on a line of its own: so the caption of the segment at the pump, the longest,
    // neither widens the page nor cuts the buttons. Room is measured with the page's vertical scroll bar
    // counted in, for the same reason as the result side's.
    auto *buttons = findChild<QBoxLayout *>(QStringLiteral("hboxlayout_2"));
    auto *segment_page = findChild<QBoxLayout *>(QStringLiteral("vboxlayout_5"));
    QScrollArea *segment_area = nullptr;
    for (QWidget *p = label_segment_selected->parentWidget(); p != nullptr && segment_area == nullptr;
         p = p->parentWidget())
        segment_area = qobject_cast<QScrollArea *>(p);
    if (buttons == nullptr || segment_page == nullptr || segment_area == nullptr ||
        buttons->indexOf(label_segment_selected) != 0 || segment_page->indexOf(buttons) < 0)
        throw std::runtime_error("main_window: no row of the segment buttons");
    const auto place_caption = [this, buttons, segment_page, segment_area] {
        const QMargins margins = segment_page->contentsMargins();
        const int room = segment_area->width() - 2 * segment_area->frameWidth() -
                         segment_area->verticalScrollBar()->sizeHint().width() - margins.left() -
                         margins.right();
        const int spacing = std::max(buttons->spacing(), 0);
        const int need = label_segment_selected->sizeHint().width() + 3 * spacing +
                         button_add_segment->sizeHint().width() + button_remove_segment->sizeHint().width();
        const bool beside = need <= room;
        if (beside == (buttons->indexOf(label_segment_selected) >= 0))
            return;
        (beside ? segment_page : buttons)->removeWidget(label_segment_selected);
        if (beside)
            buttons->insertWidget(0, label_segment_selected);
        else
            segment_page->insertWidget(segment_page->indexOf(buttons), label_segment_selected);
    };
    auto *caption_watch = new SizeWatch(this, place_caption);
    segment_area->installEventFilter(caption_watch);
    segment_area->widget()->installEventFilter(caption_watch);

    table_segments->setItemDelegate(new WholeTextTip(table_segments));
    table_fittings->setItemDelegate(new WholeTextTip(table_fittings));

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now == nullptr || !isAncestorOf(now))
            return;
        // After the scrolling Qt does for the focus itself (a table to its cell, an area to the cursor).
        QTimer::singleShot(0, now, [now] { show_whole(now); });
    });
}
