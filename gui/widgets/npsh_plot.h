#pragma once
// The live NPSH diagram of the main window with a read-out under the mouse: while the pointer is over the
// plotting area, a vertical line follows it at the flow under the pointer and a small box beside the
// pointer gives that flow with NPSHa, NPSHr and NPSHr + reserve there. Without curve data (a failed
// calculation) the widget shows a notice instead.
//
// The diagram is the same drawing as the report's picture (render/diagram.h). It is painted once into a
// cached picture and only painted anew when the data, the widget's size or the screen's pixel ratio
// change; pointer movements repaint the cached picture with the line and the box on top.
#include "core/curves.h"
#include "core/text_table.h"
#include "render/diagram.h"

#include <QPixmap>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace kavitar::gui {

// The read-out lines of one flow: flow, NPSHa and, where the pump curve defines NPSHr, NPSHr and NPSHr +
// reserve. `q` is clipped to the grid first. `strings` may lack "dg.with_margin" (then the source text).
std::vector<std::string> readout_lines(const core::NpshCurves &c, double q, const core::TextTable &strings,
                                       const core::NumberFormatter &num);

// The box goes to the left of the line beyond 60 % of the flow axis, so it stays inside the plot.
bool readout_on_left(double q, const render::diagram::Range &flow);

class NpshPlot : public QWidget {
    Q_OBJECT
public:
    explicit NpshPlot(QWidget *parent = nullptr);

    // Shows the diagram of `c` with the caller's diagram texts and number formatter, which the read-out
    // uses too. A record the diagram cannot show (unknown flow unit, empty or uneven sequences, a text
    // whose placeholders do not fit) throws before anything changes.
    void show_curves(const core::NpshCurves &c, const core::TextTable &strings,
                     const core::NumberFormatter &num);
    // Replaces whatever the widget shows by the text, centred and wrapped.
    void show_message(const QString &text);

    // What the widget shows now: 1 plotting area with the diagram, 0 with a notice or nothing.
    int plot_area_count() const { return curves_ ? 1 : 0; }
    const QString &message() const { return message_; }
    bool readout_visible() const { return readout_visible_; }
    // The read-out as it is shown now (empty while hidden).
    const std::vector<std::string> &readout() const { return readout_; }
    double cursor_flow() const { return cursor_q_; }
    // Where the plotting area lies in widget coordinates, with the ranges it shows; valid once painted.
    const render::diagram::PlotFrame &frame() const { return frame_; }
    // How many times the diagram itself was painted (pointer movements reuse the cached picture).
    int render_count() const { return render_count_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ensure_picture();
    void render_picture();
    void update_readout(QPointF pos);
    void hide_readout();
    void paint_readout(QPainter &painter);

    std::optional<core::NpshCurves> curves_;
    std::optional<render::diagram::Scene> scene_;
    core::TextTable strings_;
    core::NumberFormatter num_;
    QString message_;

    QPixmap picture_;
    bool picture_valid_ = false;
    render::diagram::PlotFrame frame_;
    bool frame_valid_ = false;
    int render_count_ = 0;

    bool readout_visible_ = false;
    double cursor_q_ = 0.0;
    double cursor_head_ = 0.0;
    std::vector<std::string> readout_;
};

} // namespace kavitar::gui
