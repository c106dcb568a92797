#pragma once
// The complete text table of the PDF report in the interface language: every key of the report's default
// table, no more and no fewer. The label families (project data captions, cases, symbols, liquids,
// fittings, regimes, statuses, warnings, limit, diagram and curve texts) come from the label tables; every
// other text is the report's own wording, translated in the context "Report". With no translation
// installed the table equals the report's default table.
#include "core/text_table.h"

namespace kavitar::gui {

using ReportStrings = core::TextTable;

// A new table on every call, built from the translators installed at that moment.
ReportStrings report_strings();

} // namespace kavitar::gui
