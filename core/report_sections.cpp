// Provisional section contents: each section shows its key figure in one paragraph until its full content
// (tables, steps, pictures) is built here.
#include "core/report_sections.h"

#include "core/hydraulics.h"
#include "core/report_format.h"

namespace kavitar::core::report {
namespace {

// Wraps one paragraph as a whole section body. The text is taken as markup, so the caller must
// escape what a user typed.
Flow one(const std::string &markup, const ParagraphStyle &style) {
    return Flow{std::make_shared<Paragraph>(markup, style)};
}

} // namespace

Section section_project(const ProjectMeta &meta, const Styles &st, const TextTable &S) {
    if (meta.name.empty())
        return {text_of(S, "sec_project"), {}};
    return {text_of(S, "sec_project"), one(text_of(S, "meta.name") + ": " + esc(meta.name), st.body)};
}

Section section_case(const SuctionCase &c, const Styles &st, const TextTable &S, std::string_view) {
    const std::string code(c.code);
    // The key is put together from the case code: code X reads "case.X.formula", and text_of
    // throws std::out_of_range when the table lacks it.
    return {text_of(S, "sec_case"), one(text_of(S, "case." + code + ".formula"), st.formula)};
}

Section section_inputs(const CalculationInputs &inputs, const CalculationResult &, const SuctionCase &,
                       const Styles &st, const TextTable &S) {
    // The flow is printed as entered, not taken from the result, whose parameter stays unnamed.
    return {text_of(S, "sec_inputs"), one(text_of(S, "in_flow") + ": " + fmt(inputs.flow, 2), st.body)};
}

Section section_calculation(const CalculationInputs &, const CalculationResult &r, const SuctionCase &,
                            const Styles &st, int, const TextTable &S) {
    // The section number is accepted but unused, since a single paragraph has no steps to number.
    return {text_of(S, "sec_calc"), one(text_of(S, "st_hl") + ": " + fmt(r.h_loss, 3) + " m", st.body)};
}

Section section_result(const CalculationResult &r, const LimitValues &, const Styles &st,
                       const TextTable &S) {
    return {text_of(S, "sec_result"), one("NPSH<sub>a</sub> = " + fmt(r.npsh_a, 2) + " m", st.big)};
}

Section section_diagram(const NpshCurves &c, const Styles &st, const TextTable &S) {
    // Null when the unit is not found; the stored unit text is then printed in place of a label.
    const FlowUnit *unit = find_flow_unit(c.flow_unit);
    Flow elements;
    // One paragraph per sentence, in the order describe() returns them. Passing fmt gives their
    // numbers the same formatter as the other sections.
    for (const std::string &sentence :
         curves::describe(c, S, fmt, std::string(unit ? unit->label : c.flow_unit)))
        elements.push_back(std::make_shared<Paragraph>(sentence, st.body));
    return {text_of(S, "sec_diagram"), std::move(elements)};
}

} // namespace kavitar::core::report
