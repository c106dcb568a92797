// The input data section: the main table of quantities, the segments of a multi-segment pipeline, the local
// losses per fitting and the pump curve's catalogue points. The liquid's kind, temperature and properties
// and the sums of loss coefficients come from the result, so the table shows what the calculation used.
#include "render/report_sections.h"

#include "core/fittings.h"
#include "core/format.h"
#include "core/hydraulics.h"
#include "render/report_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace kavitar::render::report {
namespace {

// Segment numbers and piece counts print in plain digits. A count that is not a whole number (only a
// hand-edited file can hold one) prints in its shortest form with the report's decimal comma.
std::string plain(double count) {
    // Below 1e15 a double holds whole numbers exactly and the cast fits a long long; casting a
    // value too large for the type would be undefined. So 3.0 prints as "3", while larger values,
    // infinities and NaN go on to the general form.
    if (std::floor(count) == count && std::fabs(count) < 1e15)
        return std::to_string(static_cast<long long>(count));
    // to_chars ignores the locale and writes a point, which is then replaced: 2.5 becomes "2,5".
    // It writes no closing zero, so the text ends at res.ptr; 64 characters are more than the
    // shortest form of any double needs.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, count);
    std::string text(buf, res.ptr);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// The words added to the labels of ρ, ν and p_v to tell where the values come from. A kind not
// listed here gives an empty suffix, which leaves the labels bare.
std::string source_suffix(const std::string &fluid_kind, const core::TextTable &S) {
    if (fluid_kind == "water")
        return core::text_of(S, "from_table");
    if (fluid_kind == "water_iapws")
        return core::text_of(S, "from_iapws");
    if (fluid_kind == "seawater")
        return core::text_of(S, "from_seawater");
    return {};
}

ElementPtr para(const std::string &markup, const ParagraphStyle &style) {
    return std::make_shared<Paragraph>(markup, style);
}

} // namespace

// Needs a known flow unit and a result that belongs to these inputs, with one result segment for
// each pipe segment. The main table always comes first; the number of segments then decides where
// the pipe data stand and whether the loss rows carry a segment number.
Section section_inputs(const core::CalculationInputs &inputs, const core::CalculationResult &r,
                       const core::SuctionCase &c, const Styles &st, const core::TextTable &S) {
    // An unknown unit comes back as a null pointer and ends the section with an exception before
    // any row is built, because the flow and the curve could not be labelled.
    const core::FlowUnit *unit = core::find_flow_unit(inputs.flow_unit);
    if (!unit)
        throw std::out_of_range("no flow unit '" + inputs.flow_unit + "'");
    const std::string unit_label(unit->label);
    const std::string source = source_suffix(r.fluid_kind, S);
    const std::vector<core::PipeSegment> &segments = inputs.segments;

    std::vector<Row> rows;
    rows.push_back(
        {core::text_of(S, "in_altitude"), core::text_of(S, "sym.alt"), fmt(inputs.altitude, 0), "m"});
    rows.push_back({core::text_of(S, "in_h_s"), "H<sub>s</sub>", fmt(inputs.h_s, 2), "m"});
    rows.push_back({core::text_of(S, "in_level"), "",
                    core::text_of(S, c.level_above ? "level_above" : "level_below"), ""});
    // An open case has no such row, in line with the calculation section, which then sets the
    // surface pressure equal to p_atm.
    if (c.closed)
        rows.push_back({core::text_of(S, "in_p_e"), "p<sub>e</sub>", fmt_signed(inputs.p_e, 2), "kPa"});
    rows.push_back({core::text_of(S, "in_flow"), "Q", fmt(inputs.flow, 3), unit_label});
    rows.push_back({core::text_of(S, "in_fluid"), "", core::text_of(S, "fluid." + r.fluid_kind), ""});
    rows.push_back({core::text_of(S, "in_temperature"), "T", fmt(r.temperature, 1), "°C"});
    // The salinity row appears for seawater only, and the kind is taken from the result, like the
    // properties in the rows below.
    if (r.fluid_kind == "seawater")
        rows.push_back({core::text_of(S, "in_salinity"), "S", fmt(inputs.salinity, 1), "g/kg"});
    rows.push_back({core::text_of(S, "in_rho") + source, "ρ", fmt(r.rho, 2), "kg/m³"});
    rows.push_back({core::text_of(S, "in_nu") + source, "ν", fmt(r.nu, 4), "mm²/s"});
    rows.push_back({core::text_of(S, "in_p_v") + source, "p<sub>v</sub>", fmt(r.p_v, 3), "kPa"});
    // A single pipe fits into the main table as three more rows. Several segments get a table of
    // their own further down, so the same data never stand in both.
    if (segments.size() == 1) {
        const core::PipeSegment &seg = segments.front();
        rows.push_back({core::text_of(S, "in_length"), "L", fmt(seg.length, 2), "m"});
        rows.push_back({core::text_of(S, "in_diameter"), "d", fmt(seg.diameter, 1), "mm"});
        rows.push_back({core::text_of(S, "in_roughness"), "ε", fmt(seg.roughness, 3), "mm"});
    }

    Flow elements;
    elements.push_back(grid_table({core::text_of(S, "col_quantity"), core::text_of(S, "col_symbol"),
                                   core::text_of(S, "col_value"), core::text_of(S, "col_unit")},
                                  rows, st, {mm(82.0), mm(22.0), mm(52.0), CONTENT_W - mm(156.0)}));

    const bool many = segments.size() > 1;
    if (many) {
        std::vector<Row> seg_rows;
        // The inputs and the result are read side by side by index. The checked at() throws if the
        // result has fewer segments, where plain indexing would read past its end.
        for (std::size_t i = 0; i < segments.size(); ++i)
            seg_rows.push_back({std::to_string(i + 1), fmt(segments[i].length, 2),
                                fmt(segments[i].diameter, 1), fmt(segments[i].roughness, 3),
                                fmt(r.segments.at(i).zeta_sum, 2)});
        elements.push_back(para(core::text_of(S, "sec_segments"), st.h2));
        elements.push_back(grid_table({core::text_of(S, "col_segment"), "L [m]", "d [mm]", "ε [mm]", "Σζ"},
                                      seg_rows, st,
                                      {mm(36.0), mm(36.0), mm(36.0), mm(36.0), CONTENT_W - mm(144.0)}));
        elements.push_back(std::make_shared<Spacer>(mm(1.5)));
        elements.push_back(
            para(core::format(core::text_of(S, "seg_order"), {}, {static_cast<long long>(segments.size())}),
                 st.small));
    }

    elements.push_back(para(core::text_of(S, "sec_minor"), st.h2));
    std::vector<Row> fitting_rows;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const core::PipeSegment &seg = segments[i];
        // The leading cell of each loss row: the segment number when there are several segments,
        // otherwise nothing. Rows thus have five cells or four, and must match the header chosen
        // for the same case below.
        const Row first = many ? Row{std::to_string(i + 1)} : Row{};
        // The loop runs over the catalogue and not over the segment's own map, so the rows of
        // every segment come in the same order. A fitting that is missing from the map counts as
        // zero and gets no row.
        for (const core::Fitting &fitting : core::FITTINGS) {
            const auto it = seg.fittings.find(std::string(fitting.id));
            const double count = it == seg.fittings.end() ? 0.0 : it->second;
            if (count == 0.0)
                continue;
            Row row = first;
            row.insert(row.end(), {core::text_of(S, "fit." + std::string(fitting.id)), fmt(fitting.zeta, 2),
                                   plain(count), fmt(fitting.zeta * count, 2)});
            fitting_rows.push_back(std::move(row));
        }
        // The extra coefficient is one lump value with no single ζ and no piece count, so dashes
        // fill those cells and only the last column holds a number.
        if (seg.zeta_extra > 0.0) {
            Row row = first;
            row.insert(row.end(), {core::text_of(S, "zeta_extra_row"), "—", "—", fmt(seg.zeta_extra, 2)});
            fitting_rows.push_back(std::move(row));
        }
    }
    // This test must come before the total row is added; otherwise a pipe without losses would
    // show a table holding nothing but the total.
    if (fitting_rows.empty()) {
        elements.push_back(para(core::text_of(S, "no_minor"), st.body));
    } else if (many) {
        // Each segment's Σζ stands in the segments table: no total row here.
        elements.push_back(grid_table({core::text_of(S, "col_segment"), core::text_of(S, "col_element"), "ζ",
                                       core::text_of(S, "col_count"), "ζ · n"},
                                      fitting_rows, st,
                                      {mm(22.0), mm(88.0), mm(22.0), mm(22.0), CONTENT_W - mm(154.0)}));
    } else {
        // The total is the result's own sum, the same value that the calculation section puts into
        // its local loss step, and not a sum of the rounded cells above.
        fitting_rows.push_back({core::text_of(S, "zeta_total"), "", "", fmt(r.zeta_sum, 2)});
        elements.push_back(
            grid_table({core::text_of(S, "col_element"), "ζ", core::text_of(S, "col_count"), "ζ · n"},
                       fitting_rows, st, {mm(100.0), mm(25.0), mm(25.0), CONTENT_W - mm(150.0)}, true));
    }

    // Fewer than two points make no curve, and the heading, table and note are then left out
    // together. The points are sorted in a copy, as the inputs are read-only here and keep the
    // order in which they were given.
    if (inputs.npsh_r_curve.size() >= 2) {
        core::RawCurve points = inputs.npsh_r_curve;
        std::sort(points.begin(), points.end());
        std::vector<Row> curve_rows;
        for (const core::CurvePoint &p : points)
            curve_rows.push_back({fmt(p[0], 3), fmt(p[1], 2)});
        elements.push_back(para(core::text_of(S, "sec_curve"), st.h2));
        // The flows print as they stand in the inputs, without conversion, so the header carries
        // the unit chosen for the flow. The two 40 mm columns leave the table narrower than the
        // others, which fill the content width.
        elements.push_back(grid_table({"Q [" + unit_label + "]", "NPSH<sub>r</sub> [m]"}, curve_rows, st,
                                      {mm(40.0), mm(40.0)}));
        elements.push_back(std::make_shared<Spacer>(mm(1.5)));
        elements.push_back(para(core::text_of(S, "curve_note"), st.small));
    }

    return {core::text_of(S, "sec_inputs"), std::move(elements)};
}

} // namespace kavitar::render::report
