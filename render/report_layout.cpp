#include "render/report_layout.h"

#include "core/paths.h"
#include "core/regular_file.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace kavitar::core::report {
namespace {

// Heights compared for fitting may differ from the frame by rounding only.
// Body rows that a table keeps on each side of a page break.
constexpr std::size_t MIN_SPLIT_ROWS = 2;

constexpr double EPS = 1e-6;

QString qstr(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Characters that would break a line or that no XML document may hold: printed as blanks.
bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 || c == 0xfffe || c == 0xffff;
}

// ---------------------------------------------------------------------------------------------------------
// Markup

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

struct Parsed {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    std::vector<bool> no_break; // no line break before unit k
};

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

Parsed parse_markup(std::string_view markup) {
    const QString s = qstr(markup);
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

// ---------------------------------------------------------------------------------------------------------
// Layout of a flow

// Height of a group laid out as one block.
double group_height(const Flow &flow, const Measure &m, double width, bool at_top);

double block_height(const ElementPtr &e, const Measure &m, double width, bool at_top) {
    if (auto *k = dynamic_cast<KeepTogether *>(e.get()))
        return group_height(k->content(), m, width, at_top);
    if (dynamic_cast<CondPageBreak *>(e.get()))
        return 0.0;
    return e->wrap(m, width);
}

double group_height(const Flow &flow, const Measure &m, double width, bool at_top) {
    double h = 0.0;
    for (std::size_t i = 0; i < flow.size(); ++i) {
        const bool first = i == 0;
        if (!(first && at_top))
            h += flow[i]->space_before();
        h += block_height(flow[i], m, width, at_top && first);
        if (i + 1 < flow.size())
            h += flow[i]->space_after();
    }
    return h;
}

class Layouter {
public:
    Layouter(const Frame &frame, const Measure &m) : f_(frame), m_(m) { new_page(); }

    void place_flow(const Flow &flow) {
        for (std::size_t i = 0; i < flow.size(); ++i) {
            if (!flow[i]->keep_with_next() || i + 1 == flow.size()) {
                place(flow[i]);
                continue;
            }
            // Elements kept with the next one, and that one, stay together like a group when they fit on a
            // page; when the last one is taller, the run starts where the beginning of the last one fits.
            std::size_t j = i;
            while (j + 1 < flow.size() && flow[j]->keep_with_next())
                ++j;
            const Flow run(flow.begin() + static_cast<std::ptrdiff_t>(i),
                           flow.begin() + static_cast<std::ptrdiff_t>(j) + 1);
            const double whole = group_height(run, m_, f_.width, at_top_);
            double start = 0.0;
            for (std::size_t k = i; k <= j; ++k) {
                if (!(k == i && at_top_))
                    start += flow[k]->space_before();
                if (k < j)
                    start += block_height(flow[k], m_, f_.width, at_top_ && k == i) + flow[k]->space_after();
                else
                    start += first_height(flow[k]);
            }
            const double fresh = group_height(run, m_, f_.width, true);
            const bool fits_here = whole <= remaining() + EPS;
            const bool fits_a_page = fresh <= f_.height + EPS;
            if (!at_top_ && !fits_here && (fits_a_page || start > remaining() + EPS))
                new_page();
            for (std::size_t k = i; k <= j; ++k)
                place(flow[k]);
            i = j;
        }
    }

    std::vector<Page> finish() { return std::move(pages_); }

private:
    double remaining() const { return f_.height - y_; }

    void new_page() {
        pages_.emplace_back();
        y_ = 0.0;
        at_top_ = true;
    }

    double first_height(const ElementPtr &e) {
        if (auto *k = dynamic_cast<KeepTogether *>(e.get()))
            return group_height(k->content(), m_, f_.width, false);
        if (dynamic_cast<CondPageBreak *>(e.get()))
            return 0.0;
        return e->min_first_height(m_, f_.width);
    }

    void put(const ElementPtr &e, double h) {
        const double w = e->width(f_.width);
        double x = f_.x;
        if (e->placement() == Align::centre)
            x += (f_.width - w) / 2.0;
        else if (e->placement() == Align::right)
            x += f_.width - w;
        pages_.back().items.push_back(Placement{e, x, f_.y + y_, f_.width, h});
        y_ += h;
        at_top_ = false;
    }

    void place(ElementPtr e) {
        if (auto *brk = dynamic_cast<CondPageBreak *>(e.get())) {
            if (!at_top_ && remaining() < brk->needed())
                new_page();
            return;
        }
        if (auto *group = dynamic_cast<KeepTogether *>(e.get())) {
            const double h = group_height(group->content(), m_, f_.width, at_top_);
            if (h > remaining() + EPS && !at_top_)
                new_page();
            // A group taller than a whole page simply flows on from here.
            place_flow(group->content());
            return;
        }
        const bool spacer = dynamic_cast<Spacer *>(e.get()) != nullptr;
        for (;;) {
            const double before = at_top_ ? 0.0 : e->space_before();
            const double h = e->wrap(m_, f_.width);
            if (before + h <= remaining() + EPS) {
                y_ += before;
                put(e, h);
                y_ += e->space_after();
                return;
            }
            if (spacer) {
                new_page();
                return;
            }
            auto parts = e->split(m_, f_.width, remaining() - before, at_top_);
            if (parts.first) {
                y_ += before;
                if (!parts.rest) {
                    // Forced whole onto a fresh page although taller than it.
                    put(e, h);
                    y_ += e->space_after();
                    return;
                }
                put(parts.first, parts.first->wrap(m_, f_.width));
                new_page();
                e = parts.rest;
                continue;
            }
            if (at_top_) {
                // Cannot be divided and is taller than a page: it stands alone and runs over the foot.
                put(e, h);
                y_ += e->space_after();
                return;
            }
            new_page();
        }
    }

    Frame f_;
    const Measure &m_;
    std::vector<Page> pages_;
    double y_ = 0.0;
    bool at_top_ = true;
};

// ---------------------------------------------------------------------------------------------------------
// Document information

QString xml_escaped(const QString &s) {
    return s.toHtmlEscaped().replace(u'\'', QLatin1StringView("&apos;"));
}

QByteArray xmp_packet(const QString &title, const QString &author, const QString &creator) {
    QString x = QString::fromUtf8("<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n");
    x += QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                        " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                        "  <rdf:Description rdf:about=\"\"\n"
                        "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                        "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                        "    xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n");
    x += QStringLiteral("   <dc:format>application/pdf</dc:format>\n");
    x += QStringLiteral("   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">") + xml_escaped(title) +
         QStringLiteral("</rdf:li></rdf:Alt></dc:title>\n");
    x += QStringLiteral("   <dc:creator><rdf:Seq><rdf:li>") + xml_escaped(author) +
         QStringLiteral("</rdf:li></rdf:Seq></dc:creator>\n");
    x += QStringLiteral("   <xmp:CreatorTool>") + xml_escaped(creator) +
         QStringLiteral("</xmp:CreatorTool>\n");
    x += QStringLiteral("  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>");
    return x.toUtf8();
}

QByteArray pdf_text_string(const QString &s) {
    QByteArray out = "<FEFF";
    for (QChar c : s)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    out += '>';
    return out;
}

// One entry of a document information dictionary: a string (decoded) or any other value (kept as written).
struct InfoEntry {
    QByteArray key;
    bool is_string = false;
    QString text;
    QByteArray raw;
};

bool pdf_delimiter(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == '/' || c == '(' || c == ')' || c == '<' ||
           c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '%';
}

// The bytes of a literal string starting after its "(" at `i`; `i` ends after the closing ")".
QByteArray read_literal(const QByteArray &d, qsizetype &i) {
    QByteArray out;
    int depth = 0;
    while (i < d.size()) {
        const char c = d[i++];
        if (c == '\\' && i < d.size()) {
            const char e = d[i++];
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case '\r':
                if (i < d.size() && d[i] == '\n')
                    ++i;
                break;
            case '\n':
                break;
            default:
                if (e >= '0' && e <= '7') {
                    int v = e - '0';
                    for (int k = 0; k < 2 && i < d.size() && d[i] >= '0' && d[i] <= '7'; ++k)
                        v = v * 8 + (d[i++] - '0');
                    out += static_cast<char>(v & 0xff);
                } else {
                    out += e;
                }
            }
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')' && depth-- == 0)
            return out;
        // Raw bytes are taken as they stand: the PDF writer puts the bytes of its UTF-16 text here unescaped,
        // line-end bytes included.
        out += c;
    }
    throw std::runtime_error("PDF information string not closed");
}

QString decode_text_string(const QByteArray &b) {
    if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xfe &&
        static_cast<unsigned char>(b[1]) == 0xff) {
        QString s;
        for (qsizetype i = 2; i + 1 < b.size(); i += 2)
            s += QChar(static_cast<char16_t>((static_cast<unsigned char>(b[i]) << 8) |
                                             static_cast<unsigned char>(b[i + 1])));
        return s;
    }
    return QString::fromLatin1(b); // the document encoding agrees with Latin-1 in what writers put here
}

QList<InfoEntry> read_info_entries(const QByteArray &d) {
    QList<InfoEntry> out;
    qsizetype i = 0;
    const auto skip_space = [&] {
        while (i < d.size() && std::isspace(static_cast<unsigned char>(d[i])))
            ++i;
    };
    for (;;) {
        skip_space();
        if (i >= d.size())
            return out;
        if (d[i] != '/')
            throw std::runtime_error("PDF information dictionary not readable");
        InfoEntry e;
        const qsizetype k = ++i;
        while (i < d.size() && !pdf_delimiter(d[i]))
            ++i;
        e.key = d.mid(k, i - k);
        skip_space();
        if (i < d.size() && d[i] == '(') {
            ++i;
            e.is_string = true;
            e.text = decode_text_string(read_literal(d, i));
        } else if (i + 1 < d.size() && d[i] == '<' && d[i + 1] != '<') {
            const qsizetype gt = d.indexOf('>', i);
            if (gt < 0)
                throw std::runtime_error("PDF information string not closed");
            e.is_string = true;
            e.text = decode_text_string(QByteArray::fromHex(d.mid(i + 1, gt - i - 1)));
            i = gt + 1;
        } else if (i < d.size() && d[i] == '/') {
            const qsizetype v = i++;
            while (i < d.size() && !pdf_delimiter(d[i]))
                ++i;
            e.raw = d.mid(v, i - v);
        } else {
            const qsizetype v = i;
            while (i < d.size() && d[i] != '/')
                ++i;
            e.raw = d.mid(v, i - v).trimmed();
        }
        out.append(e);
    }
}

long long read_number_after(const QByteArray &pdf, qsizetype pos) {
    while (pos < pdf.size() && std::isspace(static_cast<unsigned char>(pdf[pos])))
        ++pos;
    qsizetype end = pos;
    while (end < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf[end])))
        ++end;
    bool ok = false;
    const long long v = pdf.mid(pos, end - pos).toLongLong(&ok);
    if (!ok)
        throw std::runtime_error("PDF trailer not readable");
    return v;
}

} // namespace

// -------------------------------------------------------------------------------------------------------------
// Measure

Measure::Measure(QPaintDevice *device, PictureSlots *pictures)
    : device_(device), scale_(device->logicalDpiY() / 72.0), pictures_(pictures) {}

double Measure::text_width(const QString &text, std::string_view face, double size_pt) const {
    const QFontMetricsF fm(qt_font(face, size_pt), device_);
    return fm.horizontalAdvance(text) / scale_;
}

void Measure::draw_text(QPainter &p, const QString &text, std::string_view face, double size_pt,
                        const QColor &colour, double x, double baseline, Align anchor) const {
    if (anchor != Align::left) {
        const double w = text_width(text, face, size_pt);
        x -= anchor == Align::centre ? w / 2.0 : w;
    }
    p.save();
    p.scale(1.0 / scale_, 1.0 / scale_);
    p.setFont(qt_font(face, size_pt));
    p.setPen(colour);
    p.drawText(QPointF(x * scale_, baseline * scale_), text);
    p.restore();
}

// -------------------------------------------------------------------------------------------------------------
// Elements

Element::Parts Element::split(const Measure &, double, double, bool) {
    return {};
}

// The text of a paragraph with its formats, shared by every part of it.
struct Paragraph::Source {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    std::vector<bool> no_break; // no line break before unit k (numbers, raised runs)
};

// Where the lines of a stretch of the text start when it wraps at one width: starts.front() is the
// stretch's beginning and starts.back() its end, so line i covers [starts[i], starts[i + 1]).
//
// A long text is wrapped a piece at a time, so that no layout of the whole text is needed at once: a piece
// of about PIECE units is laid out, its lines are kept up to a line that starts at least PIECE_MARGIN units
// before the piece's end (line breaks depend only on text close to them), and the next piece starts there.
// The layouts of the pieces are kept for drawing as long as they hold no more than LAYOUT_BUDGET units
// together; the lines of a piece whose layout was not kept are laid out again when they are drawn.
struct Paragraph::Lines {
    struct Piece {
        int first_line = 0;                  // index of the piece's first line
        std::shared_ptr<QTextLayout> layout; // its lines from 0 on; null when not kept
    };
    double width = -1.0;
    std::vector<int> starts;
    std::vector<Piece> pieces;
    double ascent = 0.0, descent = 0.0; // points, of the style's font

    // The kept layout that holds a line, or null.
    const QTextLayout *layout_of(int line, int &index) const {
        auto it = std::upper_bound(pieces.begin(), pieces.end(), line,
                                   [](int l, const Piece &pc) { return l < pc.first_line; });
        if (it == pieces.begin())
            return nullptr;
        const Piece &piece = *std::prev(it);
        index = line - piece.first_line;
        return piece.layout && index < piece.layout->lineCount() ? piece.layout.get() : nullptr;
    }
};

namespace {

constexpr int PIECE = 16384;
constexpr int PIECE_MARGIN = 512;
constexpr qsizetype LAYOUT_BUDGET = 4'000'000;

QTextOption wrap_option() {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(Qt::AlignLeft);
    return option;
}

// Creates every line of `tl`, which holds text[from, ...), at `width` device units. A line that would end
// inside a number or a raised run ends instead at the last break before it, unless the run began the line.
void create_lines(QTextLayout &tl, const std::vector<bool> &no_break, int from, double width) {
    const int length = static_cast<int>(tl.text().size());
    std::optional<QTextBoundaryFinder> breaks;
    for (;;) {
        QTextLine line = tl.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
        const int start = line.textStart(), end = start + line.textLength();
        if (end >= length || !no_break[static_cast<std::size_t>(from + end)])
            continue;
        if (!breaks)
            breaks.emplace(QTextBoundaryFinder::Line, tl.text());
        // The layout breaks where the line-break rules allow it and after every blank but a no-break one.
        const QString &text = tl.text();
        const auto may_break = [&](int at) {
            if (no_break[static_cast<std::size_t>(from + at)])
                return false;
            const QChar before = text[at - 1];
            if (before.isSpace() && before.decompositionTag() != QChar::NoBreak)
                return true;
            breaks->setPosition(at);
            return breaks->isAtBoundary();
        };
        int at = end - 1;
        while (at > start && !may_break(at))
            --at;
        if (at <= start)
            continue;
        // The line narrowed to end there: the text before the break fits, the text after it does not.
        line.setLineWidth(line.cursorToX(static_cast<int>(at)) + 0.5);
        if (line.textStart() + line.textLength() != at)
            line.setLineWidth(width); // the layout would not break there: keep its own break
    }
}

// text[from, to) laid out in one piece at `width` device units.
std::unique_ptr<QTextLayout> lay_out_piece(const QString &text,
                                           const QList<QTextLayout::FormatRange> &formats,
                                           const std::vector<bool> &no_break, int from, int to,
                                           const QFont &font, QPaintDevice *device, double width,
                                           bool keep_glyphs) {
    auto tl = std::make_unique<QTextLayout>(text.mid(from, to - from), font, device);
    tl->setFormats(slice_formats(formats, from, to));
    tl->setTextOption(wrap_option());
    tl->setCacheEnabled(keep_glyphs); // otherwise the shaped glyphs are dropped and shaped again to draw
    tl->beginLayout();
    create_lines(*tl, no_break, from, width);
    tl->endLayout();
    return tl;
}

} // namespace

Paragraph::Paragraph(std::string_view markup, ParagraphStyle style)
    : style_(std::move(style)), space_before_(style_.space_before), space_after_(style_.space_after) {
    Parsed p = parse_markup(markup);
    auto source = std::make_shared<Source>();
    source->text = std::move(p.text);
    source->formats = std::move(p.formats);
    source->no_break = std::move(p.no_break);
    range_end_ = static_cast<int>(source->text.size());
    source_ = std::move(source);
}

QString Paragraph::plain_text() const {
    return source_->text.mid(range_begin_, range_end_ - range_begin_);
}

void Paragraph::layout(const Measure &m, double avail_width) {
    const double k = m.scale();
    const QFont font = qt_font(style_.font, style_.size);
    const QString &text = source_->text;
    auto lines = std::make_shared<Lines>();
    lines->width = avail_width;
    lines->starts.push_back(range_begin_);
    qsizetype kept_units = 0;
    int pos = range_begin_;
    int piece = PIECE;
    while (pos < range_end_) {
        int to = std::min(range_end_, pos + piece);
        if (to < range_end_ && text[to - 1].isHighSurrogate())
            ++to;
        const bool keep_layout = kept_units + (to - pos) <= LAYOUT_BUDGET;
        std::unique_ptr<QTextLayout> tl = lay_out_piece(text, source_->formats, source_->no_break, pos, to,
                                                        font, m.device(), avail_width * k, keep_layout);
        const int count = tl->lineCount();
        int keep = count; // lines of this piece that stay
        if (to < range_end_) {
            // Lines whose end lies well inside the piece; at least all but its last line.
            keep = 0;
            for (int i = 1; i < count && tl->lineAt(i).textStart() <= (to - pos) - PIECE_MARGIN; ++i)
                keep = i;
            if (keep == 0 && count >= 2)
                keep = count - 1;
            if (keep == 0) {
                piece *= 2; // one line longer than the piece: a bigger piece
                continue;
            }
        }
        if (keep == 0)
            break;
        Lines::Piece entry{static_cast<int>(lines->starts.size()) - 1, nullptr};
        for (int i = 1; i < keep; ++i)
            lines->starts.push_back(pos + tl->lineAt(i).textStart());
        const int next = keep < count ? pos + tl->lineAt(keep).textStart() : to;
        lines->starts.push_back(next);
        if (keep_layout) {
            kept_units += to - pos;
            entry.layout = std::move(tl);
        }
        lines->pieces.push_back(std::move(entry));
        pos = next;
        piece = PIECE;
    }
    if (lines->starts.back() != range_end_)
        lines->starts.push_back(range_end_);
    const QFontMetricsF fm(font, m.device());
    lines->ascent = fm.ascent() / k;
    lines->descent = fm.descent() / k;
    first_line_ = 0;
    end_line_ = static_cast<int>(lines->starts.size()) - 1;
    lines_ = std::move(lines);
}

double Paragraph::wrap(const Measure &m, double avail_width) {
    if (!lines_ || std::fabs(lines_->width - avail_width) > EPS)
        layout(m, avail_width);
    return (end_line_ - first_line_) * style_.leading;
}

double Paragraph::min_first_height(const Measure &m, double avail_width) {
    wrap(m, avail_width);
    return std::min(1, end_line_ - first_line_) * style_.leading;
}

Element::Parts Paragraph::split(const Measure &m, double avail_width, double height, bool at_least_one) {
    wrap(m, avail_width);
    const int total = end_line_ - first_line_;
    int fit = static_cast<int>(std::floor((height + EPS) / style_.leading));
    fit = std::clamp(fit, 0, total);
    if (fit == 0 && at_least_one && total > 0)
        fit = 1;
    if (fit == 0)
        return {};
    if (fit == total)
        return {std::make_shared<Paragraph>(*this), nullptr};

    // Both parts share the text and its lines; each keeps only its own range of them.
    const int cut_line = first_line_ + fit;
    const int cut = lines_->starts[static_cast<std::size_t>(cut_line)];
    std::shared_ptr<Paragraph> first(new Paragraph(*this));
    first->end_line_ = cut_line;
    first->range_end_ = cut;
    first->space_after_ = 0.0;

    std::shared_ptr<Paragraph> rest(new Paragraph(*this));
    rest->first_line_ = cut_line;
    rest->range_begin_ = cut;
    rest->space_before_ = 0.0;
    return {first, rest};
}

void Paragraph::draw(QPainter &p, const Measure &m, double x, double y, double avail_width) const {
    if (!lines_)
        return;
    const double k = m.scale();
    const QFont font = qt_font(style_.font, style_.size);
    p.save();
    p.setPen(style_.text_color);
    p.scale(1.0 / k, 1.0 / k);
    const auto draw_line = [&](const QTextLine &line, int i) {
        const double top = y + (i - first_line_) * style_.leading;
        const double baseline =
            top + (style_.leading - (lines_->ascent + lines_->descent)) / 2.0 + lines_->ascent;
        double dx = 0.0;
        const double free = avail_width - line.naturalTextWidth() / k;
        if (style_.alignment == Align::centre)
            dx = free / 2.0;
        else if (style_.alignment == Align::right)
            dx = free;
        line.draw(&p, QPointF((x + dx) * k, baseline * k - line.ascent()));
    };
    const auto start = [&](int i) { return lines_->starts[static_cast<std::size_t>(i)]; };

    // Lines [a, b) whose piece layout was not kept: laid out again as one piece, where they break as they
    // broke when measured; should one break elsewhere, each line is laid out on its own, exactly as measured.
    const auto draw_again = [&](int a, int b) {
        {
            QTextLayout tl(source_->text.mid(start(a), start(b) - start(a)), font, m.device());
            tl.setFormats(slice_formats(source_->formats, start(a), start(b)));
            tl.setTextOption(wrap_option());
            tl.beginLayout();
            create_lines(tl, source_->no_break, start(a), lines_->width * k);
            tl.endLayout();
            bool same = tl.lineCount() == b - a;
            for (int i = a; i < b && same; ++i)
                same = tl.lineAt(i - a).textStart() == start(i) - start(a);
            if (same) {
                for (int i = a; i < b; ++i)
                    draw_line(tl.lineAt(i - a), i);
                return;
            }
        }
        QTextOption option = wrap_option();
        option.setWrapMode(QTextOption::NoWrap);
        for (int i = a; i < b; ++i) {
            QTextLayout tl(source_->text.mid(start(i), start(i + 1) - start(i)), font, m.device());
            tl.setFormats(slice_formats(source_->formats, start(i), start(i + 1)));
            tl.setTextOption(option);
            tl.beginLayout();
            QTextLine line = tl.createLine();
            if (line.isValid()) {
                line.setLineWidth(lines_->width * k);
                line.setPosition(QPointF(0, 0));
            }
            tl.endLayout();
            if (line.isValid())
                draw_line(line, i);
        }
    };

    int pending = -1; // first of the lines still to be laid out again
    for (int i = first_line_; i < end_line_; ++i) {
        int index = 0;
        const QTextLayout *kept = lines_->layout_of(i, index);
        if (!kept) {
            if (pending < 0)
                pending = i;
            continue;
        }
        if (pending >= 0) {
            draw_again(pending, i);
            pending = -1;
        }
        draw_line(kept->lineAt(index), i);
    }
    if (pending >= 0)
        draw_again(pending, end_line_);
    p.restore();
}

QImage read_picture(const std::filesystem::path &file) {
    QImage image;
    try {
        const std::string bytes = core::read_regular_file(file, core::MAX_PICTURE_BYTES);
        if (image.loadFromData(reinterpret_cast<const uchar *>(bytes.data()), int(bytes.size())))
            return image;
    } catch (const std::filesystem::filesystem_error &) {
        // reported below, as a picture that decodes to nothing
    }
    throw std::runtime_error("picture not readable: " + core::utf8_text(file));
}

namespace {

QImage read_png(const QByteArray &png) {
    QImage image;
    if (!image.loadFromData(png, "PNG"))
        throw std::runtime_error("picture data not readable as PNG");
    return image;
}

} // namespace

Image::Image(const std::filesystem::path &file, double width, double height)
    : Image(read_picture(file), width, height) {}

Image::Image(const QByteArray &png, double width, double height) : Image(read_png(png), width, height) {}

Image::Image(QImage image, double width, double height) : width_(width), height_(height) {
    if (image.isNull() || image.hasAlphaChannel())
        image_ = std::move(image);
    else
        packed_ = std::make_shared<const PackedPicture>(PackedPicture::pack(std::move(image)));
}

Image::Image(PackedPicturePtr picture, double width, double height)
    : packed_(std::move(picture)), width_(width), height_(height) {}

void Image::draw(QPainter &p, const Measure &m, double x, double y, double) const {
    const QRectF where(x, y, width_, height_);
    if (where.isEmpty())
        return; // nothing to draw, and no stand-in that the writer would leave out
    p.save();
    // The diagram and the case pictures are line drawings: JPEG would blur their lines and lettering.
    p.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering);
    if (!packed_)
        p.drawImage(where, image_);
    else if (m.pictures() != nullptr && p.device() == m.device())
        p.drawImage(where, m.pictures()->stand_in(packed_)); // the packed samples replace it in the file
    else
        p.drawImage(where, packed_->unpacked());
    p.restore();
}

// -------------------------------------------------------------------------------------------------------------
// Table

struct Table::Data {
    std::vector<std::vector<ElementPtr>> cells;
    std::vector<double> col_widths;
    std::vector<CellRule> rules; // indices resolved
    int repeat_rows = 0;
    std::vector<std::vector<CellLook>> looks;
    std::vector<double> row_heights;
    bool wrapped = false;

    int rows() const { return static_cast<int>(cells.size()); }
    int cols() const { return static_cast<int>(col_widths.size()); }
};

Table::Table(std::vector<std::vector<ElementPtr>> rows, std::vector<double> col_widths,
             std::vector<CellRule> rules, int repeat_rows, Align placement)
    : data_(std::make_shared<Data>()), placement_(placement) {
    Data &d = *data_;
    d.cells = std::move(rows);
    d.col_widths = std::move(col_widths);
    for (auto &row : d.cells)
        row.resize(d.col_widths.size());
    d.repeat_rows = std::clamp(repeat_rows, 0, d.rows());
    const int nr = d.rows(), nc = d.cols();
    d.looks.assign(static_cast<std::size_t>(nr), std::vector<CellLook>(static_cast<std::size_t>(nc)));
    for (CellRule r : rules) {
        if (r.c0 < 0)
            r.c0 += nc;
        if (r.c1 < 0)
            r.c1 += nc;
        if (r.r0 < 0)
            r.r0 += nr;
        if (r.r1 < 0)
            r.r1 += nr;
        r.c0 = std::max(r.c0, 0);
        r.r0 = std::max(r.r0, 0);
        r.c1 = std::min(r.c1, nc - 1);
        r.r1 = std::min(r.r1, nr - 1);
        for (int row = r.r0; row <= r.r1; ++row)
            for (int col = r.c0; col <= r.c1; ++col) {
                CellLook &l = d.looks[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
                switch (r.kind) {
                case CellRule::Kind::background:
                    l.background = r.colour;
                    break;
                case CellRule::Kind::row_backgrounds:
                    if (!r.colours.empty())
                        l.background = r.colours[static_cast<std::size_t>(row - r.r0) % r.colours.size()];
                    break;
                case CellRule::Kind::valign_middle:
                    l.middle = true;
                    break;
                case CellRule::Kind::padding_top:
                    l.pad_top = r.value;
                    break;
                case CellRule::Kind::padding_bottom:
                    l.pad_bottom = r.value;
                    break;
                case CellRule::Kind::padding_left:
                    l.pad_left = r.value;
                    break;
                case CellRule::Kind::padding_right:
                    l.pad_right = r.value;
                    break;
                default:
                    break;
                }
            }
        d.rules.push_back(r);
    }
    for (int r = 0; r < nr; ++r)
        rows_.push_back(r);
}

Table::Table(std::shared_ptr<Data> data, std::vector<int> rows, Align placement)
    : data_(std::move(data)), rows_(std::move(rows)), placement_(placement) {}

Table::CellLook Table::look(int row, int col) const {
    return data_->looks.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
}

const ElementPtr &Table::cell(int row, int col) const {
    return data_->cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
}

int Table::row_count() const {
    return data_->rows();
}

double Table::width(double) const {
    double w = 0.0;
    for (double c : data_->col_widths)
        w += c;
    return w;
}

double Table::wrap(const Measure &m, double) {
    Data &d = *data_;
    if (!d.wrapped) {
        d.row_heights.assign(static_cast<std::size_t>(d.rows()), 0.0);
        for (int r = 0; r < d.rows(); ++r) {
            double h = 0.0;
            for (int c = 0; c < d.cols(); ++c) {
                const CellLook &l = d.looks[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                const auto &cell = d.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                const double inner = d.col_widths[static_cast<std::size_t>(c)] - l.pad_left - l.pad_right;
                const double content = cell ? cell->wrap(m, inner) : 0.0;
                h = std::max(h, content + l.pad_top + l.pad_bottom);
            }
            d.row_heights[static_cast<std::size_t>(r)] = h;
        }
        d.wrapped = true;
    }
    return rows_height(rows_);
}

double Table::rows_height(const std::vector<int> &rows) const {
    double h = 0.0;
    for (int r : rows)
        h += data_->row_heights[static_cast<std::size_t>(r)];
    return h;
}

double Table::min_first_height(const Measure &m, double avail_width) {
    wrap(m, avail_width);
    const std::size_t body = static_cast<std::size_t>(
        std::count_if(rows_.begin(), rows_.end(), [&](int r) { return r >= data_->repeat_rows; }));
    // A table divides only where at least MIN_SPLIT_ROWS body rows stand on each side.
    if (body < 2 * MIN_SPLIT_ROWS)
        return rows_height(rows_);
    std::vector<int> first;
    std::size_t taken = 0;
    for (int r : rows_) {
        first.push_back(r);
        if (r >= data_->repeat_rows && ++taken == MIN_SPLIT_ROWS)
            break;
    }
    return rows_height(first);
}

Element::Parts Table::split(const Measure &m, double avail_width, double height, bool at_least_one) {
    wrap(m, avail_width);
    std::vector<int> header, body;
    for (int r : rows_)
        (r < data_->repeat_rows ? header : body).push_back(r);
    double used = rows_height(header);
    std::size_t fit = 0;
    while (fit < body.size() &&
           used + data_->row_heights[static_cast<std::size_t>(body[fit])] <= height + EPS) {
        used += data_->row_heights[static_cast<std::size_t>(body[fit])];
        ++fit;
    }
    if (fit > 0 && fit < body.size()) {
        // No lone row (nor one alone) on either side of the break: at least MIN_SPLIT_ROWS body rows on
        // each. Only a table that must divide here anyway (at the top of a page) may do with fewer.
        const std::size_t kept = std::min(fit, body.size() - std::min(body.size(), MIN_SPLIT_ROWS));
        if (kept >= MIN_SPLIT_ROWS)
            fit = kept;
        else if (!at_least_one)
            fit = 0;
    }
    if (fit == 0 && at_least_one && !body.empty()) {
        // A row taller than a whole page would run off its foot: its cells are divided between lines.
        if (Parts divided = divide_row(m, body.front(), height - rows_height(header)); divided.first)
            return divided;
        fit = 1;
    }
    if (fit == 0) {
        if (at_least_one)
            return {std::shared_ptr<Table>(new Table(data_, rows_, placement_)), nullptr};
        return {};
    }
    if (fit == body.size())
        return {std::shared_ptr<Table>(new Table(data_, rows_, placement_)), nullptr};
    std::vector<int> first = header, rest = header;
    first.insert(first.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(fit));
    rest.insert(rest.end(), body.begin() + static_cast<std::ptrdiff_t>(fit), body.end());
    std::shared_ptr<Table> a(new Table(data_, std::move(first), placement_));
    std::shared_ptr<Table> b(new Table(data_, std::move(rest), placement_));
    return {a, b};
}

Element::Parts Table::divide_row(const Measure &m, int row, double room) const {
    const Data &d = *data_;
    const auto r = static_cast<std::size_t>(row);
    std::vector<ElementPtr> top(static_cast<std::size_t>(d.cols())), bottom(top.size());
    bool divided = false;
    for (std::size_t c = 0; c < top.size(); ++c) {
        const ElementPtr &cell = d.cells[r][c];
        if (!cell)
            continue;
        const CellLook &l = d.looks[r][c];
        const double inner = d.col_widths[c] - l.pad_left - l.pad_right;
        Parts parts = cell->split(m, inner, room - l.pad_top - l.pad_bottom, true);
        if (parts.first && parts.rest) {
            top[c] = parts.first;
            bottom[c] = parts.rest;
            divided = true;
        } else {
            top[c] = cell;
        }
    }
    if (!divided)
        return {};

    // Two tables with the same rows and look, one holding the row's upper part and one its lower part, so
    // that a row divided over many pages adds nothing to the tables of the other pages.
    auto upper = std::make_shared<Data>(d), lower = std::make_shared<Data>(d);
    upper->cells[r] = std::move(top);
    lower->cells[r] = std::move(bottom);
    upper->wrapped = lower->wrapped = false;
    std::vector<int> first, rest;
    for (int i : rows_) {
        if (i < d.repeat_rows || i == row) {
            first.push_back(i);
            rest.push_back(i);
        } else {
            (i < row ? first : rest).push_back(i);
        }
    }
    std::shared_ptr<Table> a(new Table(upper, std::move(first), placement_));
    std::shared_ptr<Table> b(new Table(lower, std::move(rest), placement_));
    a->wrap(m, 0);
    return {a, b};
}

void Table::draw(QPainter &p, const Measure &m, double x, double y, double) const {
    const Data &d = *data_;
    std::vector<double> col_x{x};
    for (double w : d.col_widths)
        col_x.push_back(col_x.back() + w);
    std::vector<double> row_y{y};
    for (int r : rows_)
        row_y.push_back(row_y.back() + d.row_heights[static_cast<std::size_t>(r)]);

    p.save();
    // Backgrounds, then contents, then lines.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        for (int c = 0; c < d.cols(); ++c) {
            const CellLook &l = d.looks[static_cast<std::size_t>(rows_[i])][static_cast<std::size_t>(c)];
            if (l.background)
                p.fillRect(QRectF(col_x[static_cast<std::size_t>(c)], row_y[i],
                                  d.col_widths[static_cast<std::size_t>(c)], row_y[i + 1] - row_y[i]),
                           *l.background);
        }
    for (std::size_t i = 0; i < rows_.size(); ++i)
        for (int c = 0; c < d.cols(); ++c) {
            const auto &cell = d.cells[static_cast<std::size_t>(rows_[i])][static_cast<std::size_t>(c)];
            if (!cell)
                continue;
            const CellLook &l = d.looks[static_cast<std::size_t>(rows_[i])][static_cast<std::size_t>(c)];
            const double inner = d.col_widths[static_cast<std::size_t>(c)] - l.pad_left - l.pad_right;
            const double h = cell->wrap(m, inner);
            double cy = row_y[i] + l.pad_top;
            if (l.middle)
                cy += (row_y[i + 1] - row_y[i] - l.pad_top - l.pad_bottom - h) / 2.0;
            double cx = col_x[static_cast<std::size_t>(c)] + l.pad_left;
            const double w = cell->width(inner);
            if (cell->placement() == Align::centre)
                cx += (inner - w) / 2.0;
            else if (cell->placement() == Align::right)
                cx += inner - w;
            cell->draw(p, m, cx, cy, inner);
        }
    for (const CellRule &r : d.rules) {
        if (r.kind != CellRule::Kind::grid && r.kind != CellRule::Kind::frame &&
            r.kind != CellRule::Kind::line_below)
            continue;
        QPen pen(r.colour, r.width);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const double x0 = col_x[static_cast<std::size_t>(r.c0)],
                     x1 = col_x[static_cast<std::size_t>(r.c1 + 1)];
        std::optional<std::size_t> lo, hi;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (rows_[i] < r.r0 || rows_[i] > r.r1)
                continue;
            if (!lo)
                lo = i;
            hi = i;
            if (r.kind == CellRule::Kind::line_below)
                p.drawLine(QPointF(x0, row_y[i + 1]), QPointF(x1, row_y[i + 1]));
            else if (r.kind == CellRule::Kind::grid)
                for (int c = r.c0; c <= r.c1; ++c)
                    p.drawRect(QRectF(col_x[static_cast<std::size_t>(c)], row_y[i],
                                      d.col_widths[static_cast<std::size_t>(c)], row_y[i + 1] - row_y[i]));
        }
        if (r.kind == CellRule::Kind::frame && lo)
            p.drawRect(QRectF(x0, row_y[*lo], x1 - x0, row_y[*hi + 1] - row_y[*lo]));
    }
    p.restore();
}

double KeepTogether::wrap(const Measure &m, double avail_width) {
    return group_height(content_, m, avail_width, false);
}

// -------------------------------------------------------------------------------------------------------------
// Layout and drawing

Frame report_frame() {
    return Frame{MARGIN_X + FRAME_PADDING, MARGIN_TOP + FRAME_PADDING, CONTENT_W - 2 * FRAME_PADDING,
                 PAGE_H - MARGIN_TOP - MARGIN_BOTTOM - 2 * FRAME_PADDING};
}

std::vector<Page> layout(const Flow &flow, const Frame &frame, const Measure &m) {
    Layouter l(frame, m);
    l.place_flow(flow);
    return l.finish();
}

void draw_page(QPainter &p, const Measure &m, const Page &page) {
    for (const Placement &item : page.items)
        item.element->draw(p, m, item.x, item.y, item.avail_width);
}

QString one_line(std::string_view text) {
    QString s = qstr(text);
    for (qsizetype i = 0; i < s.size(); ++i)
        if (is_control(s[i].unicode()))
            s[i] = u' ';
    return s;
}

PdfDocument::PdfDocument(const DocumentInfo &info) : info_(info), buffer_(std::make_unique<QBuffer>()) {
    buffer_->open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(buffer_.get());
    writer_->setResolution(RESOLUTION);
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                       QPageLayout::Point));
    const QString title = one_line(info.title), author = one_line(info.author),
                  creator = one_line(info.creator);
    writer_->setTitle(title);
    writer_->setCreator(creator);
    writer_->setDocumentXmpMetadata(xmp_packet(title, author, creator));
    pictures_ = std::make_unique<PictureSlots>();
    measure_ = std::make_unique<Measure>(writer_.get(), pictures_.get());
}

PdfDocument::~PdfDocument() = default;

QByteArray PdfDocument::render(const std::vector<Page> &pages, const PageHook &decorate,
                               const PageHook &finish) {
    const double k = measure_->scale();
    const int total = static_cast<int>(pages.size());
    {
        QPainter p(writer_.get());
        if (!p.isActive())
            throw std::runtime_error("PDF painter could not start");
        for (int i = 0; i < total; ++i) {
            if (i > 0)
                writer_->newPage();
            p.save();
            p.scale(k, k);
            if (decorate) {
                p.save();
                decorate(p, *measure_, i + 1, total);
                p.restore();
            }
            draw_page(p, *measure_, pages[static_cast<std::size_t>(i)]);
            if (finish) {
                p.save();
                finish(p, *measure_, i + 1, total);
                p.restore();
            }
            p.restore();
        }
        p.end();
    }
    QByteArray pdf = buffer_->data();
    buffer_->close();
    buffer_->setData(QByteArray());
    pictures_->embed_pictures(pdf);
    write_document_info(pdf, {{"Title", one_line(info_.title)},
                              {"Author", one_line(info_.author)},
                              {"Creator", one_line(info_.creator)}});
    return pdf;
}

void add_author(QByteArray &pdf, const QString &author) {
    write_document_info(pdf, {{"Author", author}});
}

void write_document_info(QByteArray &pdf, const QList<std::pair<QByteArray, QString>> &entries) {
    const qsizetype sx = pdf.lastIndexOf("startxref");
    const qsizetype tr = pdf.lastIndexOf("trailer", sx);
    if (sx < 0 || tr < 0)
        throw std::runtime_error("PDF trailer not found");
    const long long prev = read_number_after(pdf, sx + 9);
    const QByteArray trailer = pdf.mid(tr, sx - tr);
    const qsizetype info_key = trailer.indexOf("/Info");
    const qsizetype root_key = trailer.indexOf("/Root");
    const qsizetype size_key = trailer.indexOf("/Size");
    if (info_key < 0 || root_key < 0 || size_key < 0)
        throw std::runtime_error("PDF trailer incomplete");
    const long long info = read_number_after(trailer, info_key + 5);
    const long long size = read_number_after(trailer, size_key + 5);
    const qsizetype root_end = trailer.indexOf('R', root_key + 5);
    const QByteArray root = trailer.mid(root_key + 5, root_end - root_key - 5).trimmed();

    const QByteArray head = QByteArray::number(info) + " 0 obj";
    qsizetype obj = -1;
    for (qsizetype at = pdf.indexOf(head); at >= 0; at = pdf.indexOf(head, at + 1))
        if (at == 0 || pdf[at - 1] == '\n' || pdf[at - 1] == '\r') {
            obj = at;
            break;
        }
    if (obj < 0)
        throw std::runtime_error("PDF information dictionary not found");
    const qsizetype open = pdf.indexOf("<<", obj);
    const qsizetype end = pdf.indexOf("endobj", obj);
    const qsizetype close = end < 0 ? -1 : pdf.lastIndexOf(">>", end);
    if (open < 0 || end < 0 || close < open + 2 || open > end)
        throw std::runtime_error("PDF information dictionary not readable");

    // The entries as written, every string among them rewritten as hex UTF-16BE with its byte-order mark:
    // a literal string may hold raw line-end bytes, which readers take differently (ISO 32000-1, 7.3.4.2).
    // The entries given come first and take the place of those of the same key.
    QByteArray dict = "<<\n";
    for (const auto &[key, text] : entries)
        dict += "/" + key + " " + pdf_text_string(text) + "\n";
    for (const InfoEntry &e : read_info_entries(pdf.mid(open + 2, close - open - 2)))
        if (std::none_of(entries.begin(), entries.end(), [&](const auto &g) { return g.first == e.key; }))
            dict += "/" + e.key + " " + (e.is_string ? pdf_text_string(e.text) : e.raw) + "\n";
    dict += ">>";
    // The original dictionary is blanked in place (offsets stay), so that no reader finds its literal
    // strings, whichever object it takes.
    for (qsizetype i = open + 2; i < close; ++i)
        if (pdf[i] != '\n' && pdf[i] != '\r')
            pdf[i] = ' ';

    if (!pdf.endsWith('\n'))
        pdf += '\n';
    const qsizetype obj_at = pdf.size();
    pdf += QByteArray::number(info) + " 0 obj\n" + dict + "\nendobj\n";
    const qsizetype xref_at = pdf.size();
    pdf += "xref\n" + QByteArray::number(info) + " 1\n" + QByteArray::number(obj_at).rightJustified(10, '0') +
           " 00000 n \n";
    pdf += "trailer\n<<\n/Size " + QByteArray::number(size) + "\n/Info " + QByteArray::number(info) +
           " 0 R\n/Root " + root + " R\n/Prev " + QByteArray::number(prev) + "\n>>\nstartxref\n" +
           QByteArray::number(xref_at) + "\n%%EOF\n";
}

} // namespace kavitar::core::report
