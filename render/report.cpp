/*
 * Recomputes one project's results and turns them into a finished PDF on disk. The run goes from
 * completed inputs through calculation, section building and page layout to rendered bytes, and
 * the target path is written only at the end, so an earlier exception leaves it alone. A single
 * text table, defaults overlaid with the caller's texts, serves every step. Section numbers are
 * given while the flow is filled, because empty sections are dropped.
 */
#include "render/report.h"

#include "core/atomic_file.h"
#include "core/cases.h"
#include "core/version.h"
#include "render/diagram.h"
#include "render/report_format.h"
#include "render/report_page.h"

#include <algorithm>
#include <optional>

namespace kavitar::render::report {

// Built once on first use and then shared read-only; for a key present in several sources the one
// merged last wins.
const core::TextTable &default_strings() {
    static const core::TextTable table = [] {
        core::TextTable t = to_table(REPORT_STRINGS);
        for (const auto &e : core::limit_texts::DEFAULT_STRINGS)
            t.insert_or_assign(std::string(e.key), std::string(e.text));
        for (const auto &e : diagram::DEFAULT_STRINGS)
            t.insert_or_assign(std::string(e.key), std::string(e.text));
        for (const auto &e : core::curves::DEFAULT_STRINGS)
            t.insert_or_assign(std::string(e.key), std::string(e.text));
        return t;
    }();
    return table;
}

double title_size(double width_at_15) {
    if (width_at_15 > TITLE_ROOM)
        return std::max(11.0, 15.0 * TITLE_ROOM / width_at_15);
    return 15.0;
}

void place_section(Flow &flow, int number, Section section, const Styles &st, const core::TextTable &S) {
    // A heading never stays behind at the foot of a page: it goes with the start of what follows it.
    ParagraphStyle h1 = st.h1;
    // Set on a copy, since the shared styles are const and serve the other sections too.
    h1.keep_with_next = true;
    auto heading = std::make_shared<Paragraph>(std::to_string(number) + ". " + section.title, h1);
    // The title text is the only mark of a section's kind, so it must come from the same table S
    // that is compared here.
    if (section.title == core::text_of(S, "sec_result") || section.title == core::text_of(S, "sec_diagram")) {
        Flow group{heading};
        group.insert(group.end(), section.elements.begin(), section.elements.end());
        flow.push_back(std::make_shared<KeepTogether>(std::move(group)));
        return;
    }
    flow.push_back(std::make_shared<CondPageBreak>(mm(40.0)));
    flow.push_back(heading);
    if (section.title == core::text_of(S, "sec_case")) {
        // The case line, its picture and its formula are read as one: they stay on one page.
        flow.push_back(std::make_shared<KeepTogether>(std::move(section.elements)));
        return;
    }
    flow.insert(flow.end(), section.elements.begin(), section.elements.end());
}

ReportOutcome create_report(const core::ProjectDocument &project, const std::filesystem::path &path,
                            const core::TextTable *strings, std::string_view lang) {
    // A copy, so the caller's texts replace defaults key by key for this report only.
    core::TextTable S = default_strings();
    if (strings)
        for (const auto &[key, text] : *strings)
            S.insert_or_assign(key, text);

    const core::ProjectMeta &meta = project.meta;
    // Everything below works on the completed inputs, not on project.inputs, so figures, limits
    // and curves agree.
    const core::CalculationInputs inputs = complete_inputs(project.inputs);

    ReportOutcome outcome;
    outcome.path = path;
    outcome.results = core::calculate(inputs);
    outcome.limits = limits(inputs);
    outcome.curves = core::npsh_curves(inputs);
    const core::SuctionCase &sc = core::get_case(inputs.case_);

    register_fonts(); // once per process; a failure stops the report before a file is touched
    const Styles st;

    const std::string creator = std::string(core::APP_NAME) + " " + std::string(core::version);
    PdfDocument doc({core::text_of(S, "title") + " \u2014 " +
                         (meta.name.empty() ? core::text_of(S, "untitled") : meta.name),
                     meta.engineer.empty() ? std::string(core::APP_NAME) : meta.engineer, creator});

    Flow flow;
    // Measured on the plain title, while the paragraph itself is set from the marked-up
    // "title_html".
    const double size =
        title_size(doc.measure().text_width(one_line(core::text_of(S, "title")), FONT_BOLD, 15.0));
    ParagraphStyle title_fit = st.title.derived("title_fit");
    title_fit.size = size;
    title_fit.leading = size * 1.27;
    flow.push_back(std::make_shared<Paragraph>(core::text_of(S, "title_html"), title_fit));

    // Name and tag are free text, so each is escaped before it enters paragraph markup.
    std::string subtitle;
    for (const std::string *part : {&meta.name, &meta.pump_tag})
        if (!part->empty())
            subtitle += (subtitle.empty() ? "" : " \u00b7 ") + esc(*part);
    flow.push_back(std::make_shared<Paragraph>(subtitle.empty() ? "&nbsp;" : subtitle, st.subtitle));

    // Slots stand in printing order; slot 3 stays unset until the loop knows its number.
    std::optional<Section> parts[6];
    parts[0] = section_project(meta, st, S);
    parts[1] = section_case(sc, st, S, lang);
    parts[2] = section_inputs(inputs, outcome.results, sc, st, S);
    parts[4] = section_result(outcome.results, outcome.limits, st, S);
    parts[5] = section_diagram(outcome.curves, st, S);
    int counter = 0;
    for (int i = 0; i < 6; ++i) {
        // The calculation section needs its own number while being built. With the project section
        // empty, case and inputs take 1 and 2, so it is built with 3.
        if (i == 3)
            parts[3] = section_calculation(inputs, outcome.results, sc, st, counter + 1, S);
        // Skipped before counting, so the numbering has no gaps.
        if (parts[i]->elements.empty())
            continue;
        ++counter;
        place_section(flow, counter, std::move(*parts[i]), st, S);
    }

    // Layout comes before rendering because the "page X of Y" line needs the total.
    const std::vector<Page> pages = layout(flow, report_frame(), doc.measure());
    const QByteArray pdf =
        doc.render(pages, decorate(meta.name, meta.engineer, S), page_count(core::text_of(S, "page")));
    // Written beside the file it replaces (through a symbolic link: beside the file the link points to).
    core::write_file_atomically(path, std::string_view(pdf.constData(), std::size_t(pdf.size())),
                                {"pdf", "report file", false});
    outcome.pages = static_cast<int>(pages.size());
    return outcome;
}

} // namespace kavitar::render::report
