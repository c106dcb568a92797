#include "render/report_page.h"

#include "core/format.h"
#include "core/paths.h"
#include "core/version.h"
#include "render/report_format.h"
#include "render/text.h"

#include <QDate>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace kavitar::render::report {
namespace {

// Vertical positions from the upper edge of the page.
constexpr double HEADER_RULE_Y = mm(18.0);
constexpr double FOOTER_RULE_Y = PAGE_H - mm(14.0);
constexpr double FOOTER_BASE_Y = PAGE_H - mm(10.0);
constexpr double RIGHT_X = PAGE_W - MARGIN_X;
constexpr double LOGO_SIZE = mm(10.0);

QString program_line() {
    return qs(core::APP_NAME) + u' ' + qs(core::version);
}

// The page count's text of one page: "{0}" the page's number, "{1}" the total.
QString page_line(const std::string &page_text, int page, int total) {
    return one_line(
        core::format(page_text, core::NamedArgs{},
                     core::PositionalArgs{static_cast<long long>(page), static_cast<long long>(total)}));
}

} // namespace

QString fit_name(const QString &name, double room, const std::function<double(const QString &)> &width) {
    const QList<uint> points = name.toUcs4();
    const auto prefix = [&](qsizetype n) {
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), n);
    };
    // The widths of leading parts grow with their length, so the longest part that fits is found by
    // doubling a part until it no longer fits and then halving, instead of by dropping one character at a
    // time; a long name is thus measured only about as far as the room reaches, never whole.
    qsizetype over = -1; // length of a leading part known not to fit
    for (qsizetype n = std::min<qsizetype>(64, points.size());; n = std::min(2 * n, points.size())) {
        if (width(n == points.size() ? name : prefix(n)) > room) {
            over = n;
            break;
        }
        if (n == points.size())
            return name;
    }
    if (points.size() <= 1)
        return name;
    qsizetype lo = 1, hi = over - 1; // the answer lies in [lo, hi]; lo is the floor of one character
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo + 1) / 2;
        if (width(prefix(mid)) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    QString cut = prefix(lo);
    qsizetype end = cut.size();
    while (end > 0 && cut[end - 1].isSpace())
        --end;
    cut.truncate(end);
    return cut + QChar(0x2026);
}

FooterText fit_engineer(const QString &text, double left_end, double right_start,
                        const std::function<double(const QString &)> &width) {
    const double w = width(text);
    const double middle = PAGE_W / 2.0;
    if (middle - w / 2.0 >= left_end + FOOTER_GAP && middle + w / 2.0 <= right_start - FOOTER_GAP)
        return {text, middle};
    const double from = left_end + FOOTER_GAP, to = right_start - FOOTER_GAP;
    const double room = to - from, centre = (from + to) / 2.0;
    if (w <= room)
        return {text, centre};
    // fit_name lets the ellipsis stand beyond its room: here it must stay inside.
    return {fit_name(text, room - width(QString(QChar(0x2026))), width), centre};
}

PdfDocument::PageHook decorate(std::string project_name, std::string engineer, const core::TextTable &S) {
    const QString name = one_line(project_name);
    const QString engineer_text = engineer.empty()
                                      ? QString()
                                      : one_line(core::format(core::text_of(S, "engineer"), core::NamedArgs{},
                                                              core::PositionalArgs{engineer}));
    const QString title = one_line(core::text_of(S, "title"));
    const std::string date_pattern = core::text_of(S, "date_fmt");
    const std::string page_text = core::text_of(S, "page");
    auto logo = std::make_shared<QImage>();
    // The fitted name of the last room it was fitted to: every page has the same room, so a long name is
    // measured once per report, not once per page.
    struct Fitted {
        std::optional<double> room;
        QString shown;
    };
    auto fitted = std::make_shared<Fitted>();
    // The engineer's text of the last room between the footer's other texts, likewise.
    struct Placed {
        std::optional<std::pair<double, double>> room;
        FooterText text;
    };
    auto placed = std::make_shared<Placed>();

    return [=](QPainter &p, const Measure &m, int page, int total) {
        p.save();
        p.setPen(QPen(C_PRIMARY, 1.2));
        p.drawLine(QPointF(MARGIN_X, HEADER_RULE_Y), QPointF(RIGHT_X, HEADER_RULE_Y));

        double x = MARGIN_X;
        const std::filesystem::path logo_file = logo_path();
        std::error_code ec;
        if (std::filesystem::exists(logo_file, ec)) {
            if (logo->isNull())
                *logo = read_picture(logo_file);
            const QSizeF fitted = QSizeF(logo->size()).scaled(LOGO_SIZE, LOGO_SIZE, Qt::KeepAspectRatio);
            const double top = HEADER_RULE_Y - mm(1.2) - LOGO_SIZE;
            p.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering);
            p.drawImage(QRectF(x + (LOGO_SIZE - fitted.width()) / 2.0,
                               top + (LOGO_SIZE - fitted.height()) / 2.0, fitted.width(), fitted.height()),
                        *logo);
            x += LOGO_SIZE + mm(2.5);
        }

        const QString program = program_line();
        m.draw_text(p, program, FONT_BOLD, 10.0, C_PRIMARY, x, HEADER_RULE_Y - mm(6.2));
        m.draw_text(p, title, FONT, 7.5, C_ACCENT, x, HEADER_RULE_Y - mm(2.2));

        if (!name.isEmpty()) {
            const double left_end =
                x + std::max(m.text_width(program, FONT_BOLD, 10.0), m.text_width(title, FONT, 7.5));
            const double room = PAGE_W - MARGIN_X - left_end - mm(6.0);
            if (fitted->room != room) {
                fitted->shown =
                    fit_name(name, room, [&](const QString &t) { return m.text_width(t, FONT_BOLD, 9.0); });
                fitted->room = room;
            }
            m.draw_text(p, fitted->shown, FONT_BOLD, 9.0, C_TEXT, RIGHT_X, HEADER_RULE_Y - mm(4.2),
                        Align::right);
        }

        p.setPen(QPen(C_BORDER, 0.4));
        p.drawLine(QPointF(MARGIN_X, FOOTER_RULE_Y), QPointF(RIGHT_X, FOOTER_RULE_Y));
        const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
        const QString left = program + QStringLiteral(" \u00b7 ") + qs(fmt_date(today, date_pattern));
        m.draw_text(p, left, FONT, 7.5, C_GRAY, MARGIN_X, FOOTER_BASE_Y);
        if (!engineer_text.isEmpty()) {
            const auto width = [&](const QString &t) { return m.text_width(t, FONT, 7.5); };
            // The page count of the last page is the widest as a rule: the engineer keeps clear of it on
            // every page, so that every page shows the engineer alike.
            const std::pair<double, double> room{
                MARGIN_X + width(left), RIGHT_X - std::max(width(page_line(page_text, page, total)),
                                                           width(page_line(page_text, total, total)))};
            if (placed->room != room) {
                placed->text = fit_engineer(engineer_text, room.first, room.second, width);
                placed->room = room;
            }
            m.draw_text(p, placed->text.shown, FONT, 7.5, C_GRAY, placed->text.centre, FOOTER_BASE_Y,
                        Align::centre);
        }
        p.restore();
    };
}

PdfDocument::PageHook page_count(std::string page_text) {
    return [page_text = std::move(page_text)](QPainter &p, const Measure &m, int page, int total) {
        m.draw_text(p, page_line(page_text, page, total), FONT, 7.5, C_GRAY, RIGHT_X, FOOTER_BASE_Y,
                    Align::right);
    };
}

} // namespace kavitar::render::report
