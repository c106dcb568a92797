#pragma once
// Placeholder of the live NPSH diagram widget, so that forms promoting "NpshPlot" load today; the real
// widget with the diagram and its cursor read-out replaces this pair.
#include <QWidget>

namespace kavitar::gui {

class NpshPlot : public QWidget {
    Q_OBJECT
public:
    explicit NpshPlot(QWidget *parent = nullptr);
};

} // namespace kavitar::gui
