// The calculation section: the NPSHa calculation as numbered steps, each with its formula, this project's
// numbers put in and the result in bold. Three forms: no flow (no losses to show), one segment (every
// hydraulic step written out) and several segments (the per-segment values in a table between two step
// tables). Every number comes from the result; the section only converts units for display.
#include "render/report_sections.h"

#include "core/atmosphere.h"
#include "core/format.h"
#include "render/report_format.h"

#include <cmath>
#include <string>

namespace kavitar::render::report {
namespace {

// U+2212, the minus sign of every formula.
constexpr std::string_view MINUS = "−";

// A symbol with a subscript gets the segment index inside it: h<sub>tr</sub> becomes h<sub>tr,i</sub>.
std::string indexed(std::string symbol) {
    // Every occurrence of the tag gets the index, and a symbol without a subscript comes back
    // unchanged. The insertion goes in front of the tag and pushes it two characters on, so the
    // next search has to start at the tag's length plus 2; a search from the old place would find
    // the same tag again and never end.
    static constexpr std::string_view close = "</sub>";
    for (std::size_t at = symbol.find(close); at != std::string::npos;
         at = symbol.find(close, at + close.size() + 2))
        symbol.insert(at, ",i");
    return symbol;
}

// Joins the pieces into a string of its own. The pieces are only views: temporary strings made in
// the argument list live until the calling expression ends, which is long enough, but a list of
// views must not be kept beyond the call.
std::string cat(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (std::string_view p : pieces)
        out += p;
    return out;
}

} // namespace

// One row per segment, numbered from 1, and a closing row of totals. Speed, velocity head, Re and
// λ stay blank there because they do not add up along a pipeline. The totals come from the result
// and are not summed from the printed cells, so the last digit can differ: 0.12344 twice prints as
// 0.1234 twice, but its sum 0.24688 as 0.2469.
std::shared_ptr<Table> segment_results_table(const core::CalculationResult &r, const Styles &st,
                                             const core::TextTable &S) {
    const std::string &h_f = core::text_of(S, "sym.h_f");
    const std::string &h_m = core::text_of(S, "sym.h_m");
    const std::string &h_loss = core::text_of(S, "sym.h_loss");
    std::vector<Row> rows;
    for (std::size_t i = 0; i < r.segments.size(); ++i) {
        const core::SegmentResult &s = r.segments[i];
        rows.push_back({std::to_string(i + 1), fmt(s.velocity, 3), fmt(s.velocity_head, 4),
                        fmt(s.reynolds, 0), fmt(s.friction_factor, 5), fmt(s.h_friction, 4),
                        fmt(s.h_local, 4), fmt(s.h_loss, 4)});
    }
    rows.push_back({core::text_of(S, "total"), "", "", "", "", fmt(r.h_friction, 4), fmt(r.h_local, 4),
                    fmt(r.h_loss, 4)});
    const Row header{core::text_of(S, "col_segment"),
                     "v [m/s]",
                     "v²/2g [m]",
                     "Re",
                     "λ",
                     h_f + " [m]",
                     h_m + " [m]",
                     h_loss + " [m]"};
    // The seven fixed widths add up to 156 mm and the last column takes the rest of the content
    // width, so a change to one of them must also change the 156. The final true goes with a table
    // that ends in a total row.
    return grid_table(
        header, rows, st,
        {mm(24.0), mm(20.0), mm(22.0), mm(24.0), mm(20.0), mm(23.0), mm(23.0), CONTENT_W - mm(156.0)}, true);
}

// Needs at least one segment, since the diameter is read from the last one before the form is
// chosen. The three pressure steps come first in every form, and the NPSHa and inlet pressure
// steps last.
Section section_calculation(const core::CalculationInputs &inputs, const core::CalculationResult &r,
                            const core::SuctionCase &c, const Styles &st, int num, const core::TextTable &S) {
    const double g = core::G0;
    // Millimetres to metres: 100 mm gives 0.1. Only the one-segment form uses d, and there the
    // last segment is also the first.
    const double d = inputs.segments.back().diameter / 1000.0;
    // The head formula needs pascals to come out in metres: (101325 − 2339) / (998.2 · 9.80665) =
    // 10.112 m. With kPa the printed numbers would not give the printed result.
    const double p_surf_pa = r.p_surface * 1000.0;
    const double p_v_pa = r.p_v * 1000.0;
    const std::string &p_s = core::text_of(S, "sym.p_s");
    const std::string &p_in = core::text_of(S, "sym.p_in");
    const std::string &alt = core::text_of(S, "sym.alt");
    const std::string &h_f = core::text_of(S, "sym.h_f");
    const std::string &h_m = core::text_of(S, "sym.h_m");
    const std::string &h_loss = core::text_of(S, "sym.h_loss");

    std::vector<Step> steps;
    // The formula in numbers; p0 is divided by 1000 so that both sides read in kPa. At altitude 0
    // the bracket is 1 and the formula gives p0 itself.
    steps.emplace_back(
        core::text_of(S, "st_patm"),
        cat({"p<sub>atm</sub> = p<sub>0</sub> · (1 − L<sub>T</sub>·", alt,
             "/T<sub>0</sub>)<super>g·M/(R·L<sub>T</sub>)</super> = ", fmt(core::P0 / 1000.0, 3), " · (1 − ",
             fmt(core::L, 4), " · ", fmt(inputs.altitude, 0), " / ", fmt(core::T0, 2), ")<super>",
             fmt(core::EXPONENT, 4), "</super> = <b>", fmt(r.p_atm, 3), " kPa</b>"}));
    // The sign of p_e is printed as the operator and the number without it, so −20.5 reads "−
    // 20,500" and not "+ −20,500"; zero counts as plus. An open case has no p_e term.
    if (c.closed)
        steps.emplace_back(core::text_of(S, "st_psurf"),
                           cat({p_s, " = p<sub>atm</sub> + p<sub>e</sub> = ", fmt(r.p_atm, 3), " ",
                                r.p_e >= 0.0 ? "+" : MINUS, " ", fmt(std::fabs(r.p_e), 3), " = <b>",
                                fmt(r.p_surface, 3), " kPa</b>"}));
    else
        steps.emplace_back(core::text_of(S, "st_psurf"),
                           cat({p_s, " = p<sub>atm</sub> = <b>", fmt(r.p_surface, 3), " kPa</b>"}));
    steps.emplace_back(
        core::text_of(S, "st_phead"),
        cat({"(", p_s, " − p<sub>v</sub>) / (ρ·g) = (", fmt(p_surf_pa, 0), " − ", fmt(p_v_pa, 0), ") / (",
             fmt(r.rho, 2), " · ", fmt(g, 5), ") = <b>", fmt(r.pressure_head, 3), " m</b>"}));

    // Steps that follow the per-segment table. Only the form with several segments fills this
    // list, and further down its being non-empty decides that the table and a second step table
    // are added.
    std::vector<Step> after;
    // No flow is tested before the number of segments, so a pipeline of several segments without
    // flow also gets the short form and no segment table.
    if (r.regime == "none") {
        steps.emplace_back(core::text_of(S, "st_losses"),
                           cat({core::text_of(S, "no_flow"), ", ", h_loss, " = <b>0 m</b>"}));
    } else if (r.segments.size() > 1) {
        const std::string h_fi = indexed(h_f), h_mi = indexed(h_m);
        steps.emplace_back(core::text_of(S, "st_seg_losses"),
                           core::format(core::text_of(S, "seg_formulas"), {}, {h_fi, h_mi, p_in}));
        // The parts print with four decimals and the sum with three, as the NPSHa step repeats it,
        // so the reader meets the same figure in both places.
        after.emplace_back(core::text_of(S, "st_hl"),
                           cat({h_loss, " = Σ(", h_fi, " + ", h_mi, ") = ", fmt(r.h_friction, 4), " + ",
                                fmt(r.h_local, 4), " = <b>", fmt(r.h_loss, 3), " m</b>"}));
    } else {
        const core::PipeSegment &seg = inputs.segments.front();
        const std::string regime =
            core::format(core::text_of(S, "regime_flow"), {}, {core::text_of(S, "regime." + r.regime)});
        // For Q = 0.01 m³/s and d = 0.1 m this gives v = 1.273 m/s; the next steps then give a
        // velocity head of 0.0827 m and, with ν = 1.004 mm²/s, Re of about 126 800.
        steps.emplace_back(core::text_of(S, "st_v"),
                           cat({"v = Q / (π·d²/4) = ", fmt(r.flow_m3s, 5), " / (π · ", fmt(d, 4),
                                "² / 4) = <b>", fmt(r.velocity, 3), " m/s</b>"}));
        steps.emplace_back(core::text_of(S, "st_vh"),
                           cat({"v²/(2g) = ", fmt(r.velocity, 3), "² / (2 · ", fmt(g, 5), ") = <b>",
                                fmt(r.velocity_head, 4), " m</b>"}));
        // ν is held in mm²/s, and 1 mm²/s is 10⁻⁶ m²/s; the power is written out so that the
        // numbers shown give the dimensionless Re.
        steps.emplace_back(core::text_of(S, "st_re"),
                           cat({"Re = v·d/ν = ", fmt(r.velocity, 3), " · ", fmt(d, 4), " / (", fmt(r.nu, 4),
                                "·10<super>−6</super>) = <b>", fmt(r.reynolds, 0), "</b> — ", regime}));
        // Every regime other than laminar gets the Colebrook-White form. It has λ on both sides
        // and cannot be worked out in one line, so only ε/d and the solved λ are shown. The
        // laminar form is direct: Re = 1600 gives 0.04.
        if (r.regime == "laminar")
            steps.emplace_back(core::text_of(S, "st_lambda"),
                               cat({"λ = 64 / Re = 64 / ", fmt(r.reynolds, 0), " = <b>",
                                    fmt(r.friction_factor, 5), "</b>"}));
        else
            steps.emplace_back(
                core::text_of(S, "st_lambda"),
                cat({"Colebrook-White: 1/√λ = −2·log<sub>10</sub>( (ε/d)/3,7 + 2,51/(Re·√λ) ), ε/d = ",
                     fmt(r.rel_roughness, 6), " → <b>λ = ", fmt(r.friction_factor, 5), "</b>"}));
        steps.emplace_back(core::text_of(S, "st_hf"),
                           cat({h_f, " = λ · (L/d) · v²/(2g) = ", fmt(r.friction_factor, 5), " · (",
                                fmt(seg.length, 2), " / ", fmt(d, 4), ") · ", fmt(r.velocity_head, 4),
                                " = <b>", fmt(r.h_friction, 4), " m</b>"}));
        steps.emplace_back(core::text_of(S, "st_hm"),
                           cat({h_m, " = Σζ · v²/(2g) = ", fmt(r.zeta_sum, 2), " · ", fmt(r.velocity_head, 4),
                                " = <b>", fmt(r.h_local, 4), " m</b>"}));
        steps.emplace_back(core::text_of(S, "st_hl"),
                           cat({h_loss, " = ", h_f, " + ", h_m, " = ", fmt(r.h_friction, 4), " + ",
                                fmt(r.h_local, 4), " = <b>", fmt(r.h_loss, 3), " m</b>"}));
    }

    // One sign serves both closing steps, so that the NPSHa and inlet pressure formulas cannot
    // disagree about the side the liquid level is on.
    const std::string_view sign = c.level_above ? "+" : MINUS;
    // The closing steps belong at the end of whichever list is printed last. This must stay below
    // the branches, because only they fill the second list.
    std::vector<Step> &steps_end = after.empty() ? steps : after;
    // The static head prints without its own sign, which stands before it already; a head of −2.5
    // m with the level below reads "− 2,500".
    steps_end.emplace_back(
        core::text_of(S, "st_npsha"),
        cat({"NPSH<sub>a</sub> = ", fmt(r.pressure_head, 3), " ", sign, " ", fmt(std::fabs(r.static_head), 3),
             " − ", fmt(r.h_loss, 3), " = <b>", fmt(r.npsh_a, 3), " m</b>"}));
    steps_end.emplace_back(core::text_of(S, "st_pin"),
                           cat({p_in, " = ", p_s, " + ρ·g·(", sign, "H<sub>s</sub> − ", h_loss,
                                " − v²/2g) = <b>", fmt(r.p_inlet, 3), " kPa</b>"}));

    Flow elements{steps_table(steps, num, 1, st)};
    if (!after.empty()) {
        elements.push_back(std::make_shared<Spacer>(mm(2.0)));
        elements.push_back(segment_results_table(r, st, S));
        elements.push_back(std::make_shared<Spacer>(mm(2.0)));
        // The numbering runs on from the first table: with several segments that one holds four
        // steps, so this one starts at 5.
        elements.push_back(steps_table(after, num, static_cast<int>(steps.size()) + 1, st));
    }
    return {core::text_of(S, "sec_calc"), std::move(elements)};
}

} // namespace kavitar::render::report
