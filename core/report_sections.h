#pragma once
// The six sections of the report. Each builder returns its title (a text of the report's text table) and
// its layout elements; an empty list leaves the section out. The assembly adds the numbered heading and
// decides where the section may break across pages.
#include "core/cases.h"
#include "core/curves.h"
#include "core/limits.h"
#include "core/npsh.h"
#include "core/project.h"
#include "core/report_layout.h"
#include "core/report_style.h"
#include "core/text_table.h"

#include <string>
#include <string_view>

namespace kavitar::core::report {

struct Section {
    std::string title;
    Flow elements;
};

Section section_project(const ProjectMeta &meta, const Styles &st, const TextTable &S);
Section section_case(const SuctionCase &c, const Styles &st, const TextTable &S, std::string_view lang);
Section section_inputs(const CalculationInputs &inputs, const CalculationResult &r, const SuctionCase &c,
                       const Styles &st, const TextTable &S);
// `num` is the number the section's heading will carry; the steps are numbered with it.
Section section_calculation(const CalculationInputs &inputs, const CalculationResult &r, const SuctionCase &c,
                            const Styles &st, int num, const TextTable &S);
Section section_result(const CalculationResult &r, const LimitValues &lim, const Styles &st, const TextTable &S);
Section section_diagram(const NpshCurves &c, const Styles &st, const TextTable &S);

} // namespace kavitar::core::report
