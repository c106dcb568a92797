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

namespace kavitar::render::report {

// Draws the header and footer of a page, everything but the page count. `S` must hold "title",
// "date_fmt", "engineer" and "page" (the page count's text, which the engineer keeps clear of); the date is
// the day the page is drawn.
PdfDocument::PageHook decorate(std::string project_name, std::string engineer, const core::TextTable &S);

// Draws `page_text` ("{0}" the page's number, "{1}" the total) right-aligned in the footer: the last thing
// drawn on every page.
PdfDocument::PageHook page_count(std::string page_text);

// The project name as the header shows it: unchanged when its width is at most `room`; otherwise the
// longest leading part (in code points, at least one) that fits, without trailing white space and with "…"
// appended. `width` measures a text.
QString fit_name(const QString &name, double room, const std::function<double(const QString &)> &width);

// The footer's distance between the engineer's text and the texts beside it.
inline constexpr double FOOTER_GAP = mm(4.0);

// The engineer's text as the footer shows it, between the left text that ends at `left_end` and the page
// count that starts at `right_start`: centred on the middle of the page while it keeps FOOTER_GAP clear of
// both; otherwise centred in the room between them (less FOOTER_GAP on each side), and shortened with "…"
// (as fit_name) when it is wider than that room. The text stays on one line.
struct FooterText {
    QString shown;
    double centre = 0.0;
};
FooterText fit_engineer(const QString &text, double left_end, double right_start,
                        const std::function<double(const QString &)> &width);

} // namespace kavitar::render::report
