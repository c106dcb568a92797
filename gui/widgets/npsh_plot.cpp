#include "gui/widgets/npsh_plot.h"

namespace kavitar::gui {

NpshPlot::NpshPlot(QWidget *parent) : QWidget(parent) {}

} // namespace kavitar::gui
