#pragma once
// The page furniture of the report: the header band (rule, logo when present, program name and version,
// report title, project name at the right) and the footer band (rule, program and date, engineer, the
// page's number with the total). Header and footer texts are plain one-line texts: no markup, no escaping;
// control characters print as blanks.
#include "core/text_table.h"
#include "render/report_layout.h"

#include <QString>

#include <functional>
#include <string>
#include <string_view>

namespace kavitar::core::report {

// Draws the header and footer of a page, everything but the page count. `S` must hold "title",
// "date_fmt" and "engineer"; the date is the day the page is drawn.
PdfDocument::PageHook decorate(std::string project_name, std::string engineer, const TextTable &S);

// Draws `page_text` ("{0}" the page's number, "{1}" the total) right-aligned in the footer: the last thing
// drawn on every page.
PdfDocument::PageHook page_count(std::string page_text);

// The project name as the header shows it: unchanged when its width is at most `room`; otherwise the
// longest leading part (in code points, at least one) that fits, without trailing white space and with "…"
// appended. `width` measures a text.
QString fit_name(const QString &name, double room, const std::function<double(const QString &)> &width);

} // namespace kavitar::core::report
