// The result section (NPSHa, result values, status, limits, warnings) and the diagram section.
#include "render/report_sections.h"

#include "core/hydraulics.h"
#include "render/diagram.h"
#include "render/report_format.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <stdexcept>
#include <string>

namespace kavitar::render::report {
namespace {

// The frame of the warnings box: a darker shade of its background.
const QColor C_WARN_BORDER{0xf8, 0xc4, 0x71};

struct StatusLook {
    std::string_view key;
    QColor colour, background;
};

StatusLook status_look(const core::CalculationResult &r) {
    if (r.status == "ok")
        return {"status.ok", C_GREEN, C_GREEN_BG};
    if (r.status == "fail" && r.npsh_r > 0.0)
        return {"status.fail", C_RED, C_RED_BG};
    // Without NPSHr the calculation fails only when NPSHa <= 0: the liquid boils before the pump.
    if (r.status == "fail")
        return {"status.boiling", C_RED, C_RED_BG};
    return {"status.unknown", C_GRAY, C_LIGHT};
}

// The diagram's picture for a size in points, pixel for pixel what diagram::png_bytes encodes for that size
// at its 220 dpi. Drawn straight into the image: encoding it as PNG only to decode it again at once cost
// more than half of a report's time.
QImage diagram_picture(const core::NpshCurves &c, const core::TextTable &S, double width_pt,
                       double height_pt) {
    constexpr int DPI = 220;
    const double w = std::floor(width_pt / 72.0 * DPI + 1e-9);
    const double h = std::floor(height_pt / 72.0 * DPI + 1e-9);
    QImage image(int(w), int(h), QImage::Format_RGB32);
    if (image.isNull())
        throw std::runtime_error("no memory for the diagram picture");
    const int dpm = qRound(DPI / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    diagram::draw(painter, QRectF(0.0, 0.0, w, h), c, &S, fmt, 8.5, DPI);
    return image;
}

ElementPtr para(const std::string &markup, const ParagraphStyle &style) {
    return std::make_shared<Paragraph>(markup, style);
}

} // namespace

Section section_result(const core::CalculationResult &r, const core::LimitValues &lim, const Styles &st,
                       const core::TextTable &S) {
    const StatusLook look = status_look(r);
    ParagraphStyle status_c = st.status.derived("status_c");
    status_c.text_color = look.colour;

    std::string npsh_r = core::text_of(S, "not_given");
    if (r.npsh_r > 0.0)
        npsh_r = fmt(r.npsh_r, 2) + " m" + (r.npsh_r_source == "curve" ? core::text_of(S, "from_curve") : "");
    const std::vector<NameValue> rows{
        {core::text_of(S, "res_npsha"), "<b>" + fmt(r.npsh_a, 2) + " m</b>"},
        {core::text_of(S, "res_npshr"), npsh_r},
        {core::text_of(S, "res_margin"), fmt(r.margin, 2) + " m"},
        {core::text_of(S, "res_reserve"), r.reserve ? "<b>" + fmt_signed(*r.reserve, 2) + " m</b>" : "—"},
    };
    const std::vector<double> widths{mm(70.0), CONTENT_W - mm(70.0)};

    Flow elements;
    elements.push_back(
        box(para("NPSH<sub>a</sub> = " + fmt(r.npsh_a, 2) + " m", st.big), C_LIGHT, C_BORDER, mm(3.0)));
    elements.push_back(std::make_shared<Spacer>(mm(3.0)));
    elements.push_back(kv_table(rows, st, widths));
    elements.push_back(std::make_shared<Spacer>(mm(3.0)));
    elements.push_back(
        box(para(core::text_of(S, look.key), status_c), look.background, look.colour, mm(3.0)));

    const std::vector<core::LimitRow> limit_rows = core::limit_texts::describe(lim, S, fmt);
    if (!limit_rows.empty()) {
        std::vector<NameValue> lim_rows;
        for (const core::LimitRow &row : limit_rows)
            lim_rows.emplace_back(row.label, row.value);
        elements.push_back(para(core::text_of(S, "lim.title"), st.h2));
        elements.push_back(kv_table(lim_rows, st, widths));
        elements.push_back(std::make_shared<Spacer>(mm(1.5)));
        elements.push_back(para(core::limit_texts::note(lim, S, fmt), st.small));
    }

    if (!r.warnings.empty()) {
        std::string text;
        for (const std::string &key : r.warnings)
            text += (text.empty() ? "" : "<br/>") + std::string("⚠ ") + core::text_of(S, "warn." + key);
        elements.push_back(std::make_shared<Spacer>(mm(2.0)));
        elements.push_back(box(para(text, st.body), C_WARN_BG, C_WARN_BORDER, mm(3.0)));
    }
    return {core::text_of(S, "sec_result"), std::move(elements)};
}

Section section_diagram(const core::NpshCurves &c, const Styles &st, const core::TextTable &S) {
    // Drawn for exactly the size at which it is placed, so its lettering keeps the drawing's font size.
    const double width = CONTENT_W;
    const double height = CONTENT_W * 100.0 / 180.0;
    Flow elements;
    elements.push_back(std::make_shared<Image>(diagram_picture(c, S, width, height), width, height));
    elements.push_back(std::make_shared<Spacer>(mm(2.0)));

    const core::FlowUnit *unit = core::find_flow_unit(c.flow_unit);
    if (!unit)
        throw std::out_of_range("no flow unit '" + c.flow_unit + "'");
    for (const std::string &sentence : core::curves::describe(c, S, fmt, std::string(unit->label)))
        elements.push_back(para(sentence, st.body));
    return {core::text_of(S, "sec_diagram"), std::move(elements)};
}

} // namespace kavitar::render::report
