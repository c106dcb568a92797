#include "gui/report_strings.h"
#include "gui/labels.h"
#include "render/report.h"

#include <QCoreApplication>

#include <string>
#include <string_view>

namespace kavitar::gui {

namespace {

void add_family(ReportStrings &table, const labels::LabelTable &labels, std::string_view prefix,
                std::string_view suffix = {}) {
    for (const labels::Label &l : labels)
        table.insert_or_assign(std::string(prefix) + l.key + std::string(suffix), l.text.toStdString());
}

} // namespace

ReportStrings report_strings() {
    ReportStrings families;
    add_family(families, labels::meta_labels(), "meta.");
    // The case entries follow the codes of the title table.
    const labels::LabelTable titles = labels::case_titles();
    const labels::LabelTable subtitles = labels::case_subtitles();
    const labels::LabelTable formulas = labels::case_formulas();
    for (const labels::Label &title : titles) {
        const std::string prefix = "case." + title.key;
        families.insert_or_assign(prefix + ".title", title.text.toStdString());
        families.insert_or_assign(prefix + ".subtitle", subtitles.at(title.key).toStdString());
        families.insert_or_assign(prefix + ".formula", formulas.at(title.key).toStdString());
    }
    add_family(families, labels::symbols(), "sym.");
    add_family(families, labels::fluid_kinds(), "fluid.");
    add_family(families, labels::fittings(), "fit.");
    add_family(families, labels::regimes(), "regime.");
    add_family(families, labels::statuses(), "status.");
    add_family(families, labels::warnings(), "warn.");
    add_family(families, labels::limit_texts(), "");
    add_family(families, labels::diagram_texts(), "");
    add_family(families, labels::curve_texts(), "");

    // Every text of the report's defaults that no label family supplies is the report's own wording
    // ("status.unknown" among them: the display statuses have no entry for it).
    ReportStrings table;
    for (const auto &[key, source] : render::report::default_strings())
        if (!families.contains(key))
            table.emplace(key, QCoreApplication::translate("Report", source.c_str()).toStdString());
    table.merge(families);
    return table;
}

} // namespace kavitar::gui
