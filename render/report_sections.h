#pragma once
// The six sections of the report. Each builder returns its title (a text of the report's text table) and
// its layout elements; an empty list leaves the section out. The assembly adds the numbered heading and
// decides where the section may break across pages.
//
// The builders compute nothing of the calculation: every number comes from the completed inputs, the
// CalculationResult, the LimitValues and the NpshCurves that the assembly computed from the same inputs, so
// the report shows exactly what the calculation used. Numbers go through fmt / fmt_signed; texts of the
// user are escaped; the texts of the text table are markup and enter unchanged.
#include "core/cases.h"
#include "core/curves.h"
#include "core/limits.h"
#include "core/npsh.h"
#include "core/project.h"
#include "core/text_table.h"
#include "render/report_layout.h"
#include "render/report_style.h"
#include "render/report_tables.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace kavitar::render::report {

struct Section {
    std::string title;
    Flow elements;
};

// Project data as a name/value table; fields without text (after trimming) are left out, and without any
// field the section is empty.
Section section_project(const core::ProjectMeta &meta, const Styles &st, const core::TextTable &S);

// The case picture for a report language: "<image>_<lang>.png" first for any language but "bs", then
// "<image>.png", both in images_dir(); the empty path when neither exists.
std::filesystem::path case_image(const core::SuctionCase &c, std::string_view lang);

// The case line, the case picture (when there is one), a 2 mm gap and the NPSHa formula of the case in a box.
Section section_case(const core::SuctionCase &c, const Styles &st, const core::TextTable &S,
                     std::string_view lang);

// The input table, the segments of a multi-segment pipeline, the local losses and the pump curve's points.
Section section_inputs(const core::CalculationInputs &inputs, const core::CalculationResult &r,
                       const core::SuctionCase &c, const Styles &st, const core::TextTable &S);

// The numbered calculation steps in one of three forms: no flow, one segment, or several segments (with the
// segment results table between two step tables). `num` is the number the section's heading will carry;
// the steps are numbered with it.
Section section_calculation(const core::CalculationInputs &inputs, const core::CalculationResult &r,
                            const core::SuctionCase &c, const Styles &st, int num, const core::TextTable &S);

// Velocity, velocity head, Reynolds number, friction factor and losses of every segment, with a bold total
// row of the summed losses.
std::shared_ptr<Table> segment_results_table(const core::CalculationResult &r, const Styles &st,
                                             const core::TextTable &S);

// NPSHa box, result values, coloured status box, the limits with their note when NPSHr is known, and the
// warnings box when there are warnings.
Section section_result(const core::CalculationResult &r, const core::LimitValues &lim, const Styles &st,
                       const core::TextTable &S);

// The NPSH diagram over the full text width and the sentences on the cavitation-free flow range.
Section section_diagram(const core::NpshCurves &c, const Styles &st, const core::TextTable &S);

} // namespace kavitar::render::report
