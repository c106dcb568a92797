// Main window: how it fits small and scaled screens. Each page of the inputs and the whole result side
// (results, limits and the views) scroll where the window is too small for them, so the window's minimum
// size does not depend on its contents; long values are elided or wrapped in their columns, so no text
// ever sizes the window; the diagram keeps room for its plotting area.
#include "gui/main_window.h"

#include "gui/widgets/npsh_plot.h"
#include "gui/widgets/text_label.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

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

} // namespace

void MainWindow::fit_small_screens() {
    for (int i = 0; i < tabWidget_inputs->count(); ++i)
        scroll_page(tabWidget_inputs->widget(i));

    QWidget *view = splitter->widget(1);
    QScrollArea *area = scroll_area(QStringLiteral("scroll_view"));
    splitter->replaceWidget(1, area);
    take_widget(area, view);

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
    elide(label_npsh_value, QStringLiteral("−0000,00 m"));
    elide(label_reserve, QStringLiteral("−0000,00 m"));
    for (QLabel *label : detail_labels_)
        elide(label, QStringLiteral("−00000,000 kPa"));
    for (QLabel *label : {label_status, label_warnings, label_curve_result, label_limit_h_s, label_limit_t,
                          label_limit_p_e, label_limits_note, label_diagram_note})
        if (auto *own = qobject_cast<TextLabel *>(label))
            own->set_wrap_anywhere();
}
