// Main window: the recalculation after every input change and everything it shows — result values,
// status, warnings, limits, the sentences on the cavitation-free flow range and the NPSH diagram — or the
// error state when the calculation rejects the inputs.
#include "gui/main_window.h"

#include "core/cases.h"
#include "core/curves.h"
#include "core/errors.h"
#include "core/fluid.h"
#include "core/hydraulics.h"
#include "core/limits.h"
#include "core/npsh.h"
#include "gui/labels.h"
#include "gui/text.h"
#include "gui/widgets/npsh_plot.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSizePolicy>
#include <QStatusBar>
#include <QTabWidget>
#include <QVariant>

#include <algorithm>
#include <exception>
#include <stdexcept>

using namespace kavitar;
using namespace kavitar::gui;

namespace {

const QString DASH = QStringLiteral("—");

// Allows no line break before or after it, and shows nothing.
constexpr char16_t WORD_JOINER = u'\u2060';

// The window's copy of a shared text (limits, curve sentences, warnings, messages) that a line never breaks
// inside a unit or between a number and its unit: a no-break space joins each number to its unit, and a word
// joiner follows the "/" of a unit, after which the line breaking rules would otherwise allow a break. The
// shared texts, which the report prints as well, keep their spaces and get no joiner.
QString keep_units(QString text) {
    static const QRegularExpression number_unit(
        QStringLiteral("(\\d) (?=(?:m³/h|m³/s|l/min|l/s|m/s|kg/m³|mm²/s|kPa|°C|m)(?![\\p{L}\\d]))"));
    static const QRegularExpression slash(
        QStringLiteral("(?<![\\p{L}\\d])(m³|l|m|kg|mm²)/(?=(?:h|s|min|m³)(?![\\p{L}\\d]))"));
    text.replace(number_unit, QStringLiteral("\\1") + QChar(NBSP));
    return text.replace(slash, QStringLiteral("\\1/") + QChar(WORD_JOINER));
}

// A value and its unit, held together as keep_units holds them in a shared text.
QString with_unit(const QString &value, const char *unit) {
    return value + QChar(NBSP) + keep_units(QString::fromLatin1(unit));
}

// The error state empties or hides some texts of the result area and writes dashes for the values. While
// it lasts, every label it changes keeps the place it had (a wrapping text its height, a value its width
// and height), so nothing in the result area moves when an input turns wrong and back. The next result
// gives the labels their own sizes again.
const char *HELD_MINIMUM = "kavitar_held_minimum";

void hold_place(QLabel *label) {
    if (label->property(HELD_MINIMUM).isValid())
        return; // already held since the last result
    label->setProperty(HELD_MINIMUM, label->minimumSize());
    // What the label's text needs at its present width, not what a stretching layout gave it beyond that.
    if (label->isVisible())
        label->setMinimumSize(label->wordWrap()
                                  ? QSize(label->minimumWidth(), label->heightForWidth(label->width()))
                                  : QSize(label->width(), label->sizeHint().height()));
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(label->isVisible());
    label->setSizePolicy(policy);
}

void release_place(QLabel *label) {
    const QVariant held = label->property(HELD_MINIMUM);
    if (!held.isValid())
        return;
    label->setMinimumSize(held.toSize());
    label->setProperty(HELD_MINIMUM, QVariant());
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(false);
    label->setSizePolicy(policy);
}

} // namespace

void MainWindow::recalculate() {
    ++recalculation_count_;
    range_error_shown_ = false;
    const core::CalculationInputs inputs = collect_inputs();
    std::optional<core::CalculationResult> result;
    std::optional<core::LimitValues> lim;
    std::optional<core::NpshCurves> c;
    try {
        // One base calculation serves the limits and the curves as well; their errors keep their order.
        result = core::calculate(inputs);
        lim = core::limits(inputs, *result);
        c = core::npsh_curves(inputs, *result);
    } catch (const std::exception &e) {
        // Value and runtime errors are the calculation's way of rejecting inputs; any other failure of the
        // three calculations is shown the same way, so a recalculation never ends the program.
        show_error(labels::error_text(e));
        return;
    }
    try {
        for (QLabel *label : held_labels())
            release_place(label);
        show_results(*result);
        show_limits(inputs, *lim);
        show_curve_texts(*c);
        show_diagram(*c);
    } catch (const std::exception &e) {
        show_error(labels::error_text(e));
    }
}

void MainWindow::show_results(const core::CalculationResult &r) {
    const bool computed = std::find(core::COMPUTED_KINDS.begin(), core::COMPUTED_KINDS.end(), r.fluid_kind) !=
                          core::COMPUTED_KINDS.end();
    if (computed) {
        const std::pair<DoubleField *, double> props[] = {
            {spin_rho, r.rho}, {spin_nu, r.nu}, {spin_p_v, r.p_v}};
        for (const auto &[spin, value] : props) {
            const QSignalBlocker block(spin);
            // A computed property is shown as computed: nothing loaded stands behind the field any more.
            spin->show_computed_value(value);
        }
    }

    const bool from_curve = r.npsh_r_source == "curve";
    {
        const QSignalBlocker block(spin_npsh_r);
        if (from_curve)
            spin_npsh_r->show_computed_value(r.npsh_r);
        else
            spin_npsh_r->show_exact_value(manual_npsh_r_);
    }
    if (spin_npsh_r->isReadOnly() != from_curve)
        set_shown_only(spin_npsh_r, from_curve); // NPSHr from the curve is only shown
    label_npsh_r->setText(from_curve ? tr("NPSH<sub>r</sub> sa krive pumpe") : npsh_r_caption_);

    const labels::LabelTable regimes = labels::regimes();
    label_npsh_value->setText(with_unit(num(r.npsh_a, 2), "m"));
    label_p_atm->setText(with_unit(num(r.p_atm, 3), "kPa"));
    label_p_surface->setText(with_unit(num(r.p_surface, 3), "kPa"));
    label_p_v_value->setText(with_unit(num(r.p_v, 3), "kPa"));
    label_pressure_head->setText(with_unit(num(r.pressure_head, 3), "m"));
    label_static_head->setText(with_unit(signed_num(r.static_head, 2), "m"));
    label_h_loss->setText(with_unit(num(r.h_loss, 3), "m"));
    label_p_inlet->setText(with_unit(num(r.p_inlet, 3), "kPa"));
    label_velocity->setText(with_unit(num(r.velocity, 3), "m/s"));
    label_velocity_head->setText(with_unit(num(r.velocity_head, 4), "m"));
    label_reynolds->setText(reynolds_text(r.reynolds));
    label_regime->setText(regimes.contains(r.regime) ? regimes.at(r.regime) : qs(r.regime));
    label_lambda->setText(r.regime == "none" ? DASH : num(r.friction_factor, 5));
    label_h_friction->setText(with_unit(num(r.h_friction, 4), "m"));
    label_h_local->setText(with_unit(num(r.h_local, 4), "m"));

    last_result_ = r;
    fill_segment_table(&*last_result_);
    if (segment_index_ >= 0 && std::size_t(segment_index_) < r.segments.size())
        label_zeta_total->setText(num(r.segments[std::size_t(segment_index_)].zeta_sum, 2));
    else
        label_zeta_total->setText(DASH);

    const QString inlet_tip =
        r.segments.size() > 1
            ? tr("Za više dionica: vrijednost u posljednjoj dionici (priključak pumpe); ostale dionice su u "
                 "tabeli na kartici „Usisni cjevovod“.")
            : QString();
    for (QLabel *label : inlet_labels_)
        label->setToolTip(inlet_tip);

    label_reserve->setText(r.reserve ? with_unit(signed_num(*r.reserve, 2), "m") : DASH);

    const labels::LabelTable statuses = labels::statuses();
    const labels::LabelTable warnings = labels::warnings();
    const bool outside =
        std::find(r.warnings.begin(), r.warnings.end(), "flow_outside_curve") != r.warnings.end();
    QString status_text;
    if (r.status == "ok")
        status_text = statuses.at("ok");
    else if (r.status == "fail" && r.npsh_r > 0.0)
        status_text = statuses.at("fail");
    else if (r.status == "fail")
        status_text = statuses.at("boiling");
    else if (outside)
        status_text = warnings.at("flow_outside_curve");
    else
        status_text = tr("Unesite NPSH<sub>r</sub> pumpe (kataloški podatak) za provjeru kavitacije.");
    label_status->setText(keep_units(status_text));
    set_status(r.status == "ok" ? "ok" : r.status == "fail" ? "fail" : "unknown");

    QStringList lines;
    for (const std::string &w : r.warnings)
        lines << QStringLiteral("⚠ ") + keep_units(warnings.contains(w) ? warnings.at(w) : qs(w));
    label_warnings->setText(lines.join(QStringLiteral("<br>")));
    label_warnings->setVisible(!lines.isEmpty());

    statusbar->clearMessage();
}

void MainWindow::show_limits(const core::CalculationInputs &inputs, const core::LimitValues &lim) {
    const labels::LabelTable texts = labels::limit_texts();
    const bool level_above = core::get_case(inputs.case_).level_above;
    caption_limit_h_s->setText(texts.at(level_above ? "lim.h_s_min" : "lim.h_s_max"));
    caption_limit_t->setText(texts.at("lim.t_max"));
    caption_limit_p_e->setText(texts.at("lim.p_e_min"));

    const core::TextTable table = texts.text_table();
    const std::vector<core::LimitRow> rows = core::limit_texts::describe(lim, table, formatter());
    QLabel *values[] = {label_limit_h_s, label_limit_t, label_limit_p_e};
    if (rows.empty()) {
        for (QLabel *label : values)
            label->setText(DASH);
        label_limits_note->setText(tr("Unesite NPSH<sub>r</sub> pumpe za granične vrijednosti."));
        return;
    }
    for (std::size_t i = 0; i < 3; ++i)
        values[i]->setText(i < rows.size() ? keep_units(qs(rows[i].value)) : DASH);
    label_limits_note->setText(keep_units(qs(core::limit_texts::note(lim, table, formatter()))));
}

void MainWindow::show_diagram(const core::NpshCurves &c) {
    curves_ = c;
    diagram_dirty_ = true;
    if (tabWidget_view->currentWidget() == tab_diagram)
        draw_diagram();
}

void MainWindow::show_curve_texts(const core::NpshCurves &c) {
    const std::vector<std::string> sentences = core::curves::describe(
        c, labels::curve_texts().text_table(), formatter(), combo_flow_unit->currentText().toStdString());
    QStringList joined;
    for (const std::string &s : sentences)
        joined << keep_units(qs(s));
    label_curve_result->setText(joined.join(QStringLiteral("<br>")));
    label_diagram_note->setText(joined.join(QStringLiteral("<br>")));
}

void MainWindow::show_error(const QString &message) {
    for (QLabel *label : held_labels())
        hold_place(label);
    last_result_.reset();
    fill_segment_table(nullptr);
    curves_.reset();
    label_curve_result->clear();
    label_diagram_note->clear();
    diagram_dirty_ = true;
    if (tabWidget_view->currentWidget() == tab_diagram)
        draw_diagram();
    label_npsh_value->setText(DASH + QChar(NBSP) + QStringLiteral("m"));
    for (QLabel *label : detail_labels_)
        label->setText(DASH);
    for (QLabel *label : {label_limit_h_s, label_limit_t, label_limit_p_e})
        label->setText(DASH);
    label_limits_note->clear();
    // The status line is rich text, and a message may carry names and values read from a project file:
    // they are shown as the characters they are, never taken as markup.
    label_status->setText(
        filled(QT_TR_NOOP("✖ Neispravan unos: {0}"), {keep_units(message.toHtmlEscaped())}));
    set_status("fail");
    label_warnings->hide();
    statusbar->showMessage(message);
}

std::vector<QLabel *> MainWindow::held_labels() const {
    std::vector<QLabel *> labels(detail_labels_.begin(), detail_labels_.end());
    labels.insert(labels.end(), {label_npsh_value, label_status, label_warnings, label_curve_result,
                                 label_limit_h_s, label_limit_t, label_limit_p_e, label_limits_note});
    return labels;
}

void MainWindow::set_status(const char *status) {
    const QString value = QString::fromLatin1(status);
    for (QLabel *label : {label_npsh_value, label_status}) {
        // Polishing again lays the window out anew; an unchanged status looks the same without it.
        if (label->property("status").toString() == value)
            continue;
        label->setProperty("status", value);
        repolish(label);
    }
}

void MainWindow::draw_diagram() {
    // Drawing is the costliest display, so it happens only for a visible diagram page.
    diagram_dirty_ = false;
    if (curves_) {
        try {
            plot_npsh->show_curves(*curves_, labels::diagram_texts().text_table(), formatter());
            return;
        } catch (const std::exception &) {
            // A record the diagram cannot show gets the notice, like a failed calculation.
        }
    }
    plot_npsh->show_message(tr("Dijagram nije moguć — ispravite ulazne podatke."));
}

void MainWindow::on_view_tab_changed() {
    if (diagram_dirty_ && tabWidget_view->currentWidget() == tab_diagram)
        draw_diagram();
}
