// The report's paragraph markup: tags and entities resolved into a plain text with its format ranges, and
// the places where no line may break (inside a number, inside a raised run).
#include "render/report_layout_internal.h"

#include <QTextCharFormat>

#include <cstdint>
#include <optional>

namespace kavitar::render::report {
namespace {

// Markup state of one text unit: how deep it stands in each kind of run. Kept small, as there is one per
// unit of the text.
struct Run {
    std::uint8_t bold = 0, italic = 0, sub = 0, super = 0;
    bool operator==(const Run &) const = default;
};

void enter(std::uint8_t &depth) {
    if (depth < 255)
        ++depth;
}
void leave(std::uint8_t &depth) {
    if (depth > 0)
        --depth;
}

bool take(const QString &s, qsizetype &i, QLatin1StringView token) {
    if (QStringView(s).sliced(i).startsWith(token, Qt::CaseInsensitive)) {
        i += token.size();
        return true;
    }
    return false;
}

std::optional<char32_t> entity(QStringView name) {
    if (name == u"amp")
        return U'&';
    if (name == u"lt")
        return U'<';
    if (name == u"gt")
        return U'>';
    if (name == u"quot")
        return U'"';
    if (name == u"apos")
        return U'\'';
    if (name == u"nbsp")
        return U'\u00a0';
    if (name.size() > 1 && name[0] == u'#') {
        bool ok = false;
        uint v = (name[1] == u'x' || name[1] == u'X') ? name.sliced(2).toUInt(&ok, 16)
                                                      : name.sliced(1).toUInt(&ok, 10);
        if (ok && v > 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF))
            return static_cast<char32_t>(v);
    }
    return std::nullopt;
}

// Raise of a superscript and drop of a subscript, in per cent of the font height (the text layout's own).
constexpr double SUPER_RAISE = 50.0;
constexpr double SUB_DROP = 100.0 / 6.0;

// Where no line may break: before unit k when the result's [k] is true. A number (digits with their
// decimal separator, no-break-space groups and a sign right in front) stays whole, and so does a
// superscript or subscript run, together with what it stands on. (A joining character in the text would do
// the same, but PDF readers take its glyph for a blank inside the number.)
std::vector<bool> unbreakable(const QString &text, const std::vector<Run> &runs) {
    const qsizetype n = text.size();
    std::vector<bool> glue(static_cast<std::size_t>(n) + 1, false);
    const auto digit = [&](qsizetype k) { return k >= 0 && k < n && text[k].isDigit(); };
    const auto raised = [&](qsizetype k) {
        const Run &r = runs[static_cast<std::size_t>(k)];
        return r.sub > 0 || r.super > 0;
    };
    for (qsizetype k = 0; k < n;) {
        if (!digit(k)) {
            ++k;
            continue;
        }
        const char16_t before = k > 0 ? text[k - 1].unicode() : 0;
        if (before == u'\u2212' || before == u'-' || before == u'+')
            glue[static_cast<std::size_t>(k)] = true;
        qsizetype e = k + 1;
        for (;;) {
            if (digit(e)) {
                glue[static_cast<std::size_t>(e)] = true;
                ++e;
                continue;
            }
            const char16_t c = e < n ? text[e].unicode() : 0;
            if ((c == u',' || c == u'.' || c == u'\u00a0' || c == u'\u202f') && digit(e + 1)) {
                glue[static_cast<std::size_t>(e)] = glue[static_cast<std::size_t>(e) + 1] = true;
                e += 2;
                continue;
            }
            break;
        }
        k = e;
    }
    for (qsizetype k = 1; k < n; ++k)
        if (raised(k) && (raised(k - 1) || !text[k - 1].isSpace()))
            glue[static_cast<std::size_t>(k)] = true;

    return glue;
}

} // namespace

Parsed parse_markup(std::string_view markup) {
    const QString s = qs(markup);
    Parsed out;
    std::vector<Run> runs; // one per UTF-16 unit of out.text
    Run cur;
    out.text.reserve(s.size());
    runs.reserve(static_cast<std::size_t>(s.size()));
    auto put = [&](char32_t c) {
        if (is_control(c))
            c = U' ';
        if (QChar::requiresSurrogates(c)) {
            out.text += QChar(QChar::highSurrogate(c));
            out.text += QChar(QChar::lowSurrogate(c));
            runs.push_back(cur);
        } else {
            out.text += QChar(static_cast<char16_t>(c));
        }
        runs.push_back(cur);
    };
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar ch = s[i];
        if (ch == u'<') {
            if (take(s, i, QLatin1StringView("<b>")))
                enter(cur.bold);
            else if (take(s, i, QLatin1StringView("</b>")))
                leave(cur.bold);
            else if (take(s, i, QLatin1StringView("<i>")))
                enter(cur.italic);
            else if (take(s, i, QLatin1StringView("</i>")))
                leave(cur.italic);
            else if (take(s, i, QLatin1StringView("<sub>")))
                enter(cur.sub);
            else if (take(s, i, QLatin1StringView("</sub>")))
                leave(cur.sub);
            else if (take(s, i, QLatin1StringView("<super>")) || take(s, i, QLatin1StringView("<sup>")))
                enter(cur.super);
            else if (take(s, i, QLatin1StringView("</super>")) || take(s, i, QLatin1StringView("</sup>")))
                leave(cur.super);
            else if (take(s, i, QLatin1StringView("<br/>")) || take(s, i, QLatin1StringView("<br />")) ||
                     take(s, i, QLatin1StringView("<br>"))) {
                out.text += QChar::LineSeparator;
                runs.push_back(cur);
            } else {
                put(U'<');
                ++i;
            }
            continue;
        }
        if (ch == u'&') {
            const qsizetype semi = s.indexOf(u';', i + 1);
            if (semi > i + 1 && semi - i <= 10) {
                if (auto c = entity(QStringView(s).sliced(i + 1, semi - i - 1))) {
                    put(*c);
                    i = semi + 1;
                    continue;
                }
            }
            put(U'&');
            ++i;
            continue;
        }
        if (ch.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            put(QChar::surrogateToUcs4(ch, s[i + 1]));
            i += 2;
            continue;
        }
        put(ch.unicode());
        ++i;
    }
    out.no_break = unbreakable(out.text, runs);
    // One format range per run of equal markup state.
    qsizetype start = 0;
    for (qsizetype k = 1; k <= out.text.size(); ++k) {
        if (k < out.text.size() && runs[static_cast<std::size_t>(k)] == runs[static_cast<std::size_t>(start)])
            continue;
        const Run &r = runs[static_cast<std::size_t>(start)];
        if (r != Run{}) {
            QTextCharFormat f;
            if (r.bold)
                f.setFontWeight(QFont::Bold);
            if (r.italic)
                f.setFontItalic(true);
            // A run inside another keeps the raise of the one around it: the raises add up, in per cent of
            // the font height, with the layout's own raise of a superscript and drop of a subscript.
            const double raise = r.super * SUPER_RAISE - r.sub * SUB_DROP;
            if (r.super > 0 && raise > 0.0) {
                f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                f.setSuperScriptBaseline(raise);
            } else if (r.sub > 0 || r.super > 0) {
                f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
                f.setSubScriptBaseline(-raise);
            }
            out.formats.append(
                QTextLayout::FormatRange{static_cast<int>(start), static_cast<int>(k - start), f});
        }
        start = k;
    }
    return out;
}

QList<QTextLayout::FormatRange> slice_formats(const QList<QTextLayout::FormatRange> &formats, int from,
                                              int to) {
    QList<QTextLayout::FormatRange> out;
    for (const auto &f : formats) {
        const int a = std::max(f.start, from), b = std::min(f.start + f.length, to);
        if (a < b)
            out.append(QTextLayout::FormatRange{a - from, b - a, f.format});
    }
    return out;
}
} // namespace kavitar::render::report
