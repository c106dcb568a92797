#include "render/report_layout.h"

#include "core/paths.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCharFormat>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kavitar::core::report {
namespace {

// Heights compared for fitting may differ from the frame by rounding only.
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

struct Run {
    int bold = 0, italic = 0, sub = 0, super = 0;
    bool operator==(const Run &) const = default;
};

struct Parsed {
    QString text;
    QList<QTextLayout::FormatRange> formats;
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

Parsed parse_markup(std::string_view markup) {
    const QString s = qstr(markup);
    Parsed out;
    std::vector<Run> runs; // one per UTF-16 unit of out.text
    Run cur;
    auto put = [&](char32_t c) {
        if (is_control(c))
            c = U' ';
        const QString piece = QString::fromUcs4(&c, 1);
        out.text += piece;
        runs.insert(runs.end(), static_cast<std::size_t>(piece.size()), cur);
    };
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar ch = s[i];
        if (ch == u'<') {
            if (take(s, i, QLatin1StringView("<b>")))
                ++cur.bold;
            else if (take(s, i, QLatin1StringView("</b>")))
                cur.bold = std::max(0, cur.bold - 1);
            else if (take(s, i, QLatin1StringView("<i>")))
                ++cur.italic;
            else if (take(s, i, QLatin1StringView("</i>")))
                cur.italic = std::max(0, cur.italic - 1);
            else if (take(s, i, QLatin1StringView("<sub>")))
                ++cur.sub;
            else if (take(s, i, QLatin1StringView("</sub>")))
                cur.sub = std::max(0, cur.sub - 1);
            else if (take(s, i, QLatin1StringView("<super>")) || take(s, i, QLatin1StringView("<sup>")))
                ++cur.super;
            else if (take(s, i, QLatin1StringView("</super>")) || take(s, i, QLatin1StringView("</sup>")))
                cur.super = std::max(0, cur.super - 1);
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
            if (r.sub)
                f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
            else if (r.super)
                f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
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

Measure::Measure(QPaintDevice *device) : device_(device), scale_(device->logicalDpiY() / 72.0) {}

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

Paragraph::Paragraph(std::string_view markup, ParagraphStyle style)
    : style_(std::move(style)), space_before_(style_.space_before), space_after_(style_.space_after) {
    Parsed p = parse_markup(markup);
    text_ = std::move(p.text);
    formats_ = std::move(p.formats);
}

void Paragraph::layout(const Measure &m, double avail_width) {
    const double k = m.scale();
    const QFont font = qt_font(style_.font, style_.size);
    layout_ = std::make_shared<QTextLayout>(text_, font, m.device());
    layout_->setFormats(formats_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(Qt::AlignLeft);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    if (!text_.isEmpty()) {
        for (;;) {
            QTextLine line = layout_->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(avail_width * k);
            line.setPosition(QPointF(0, 0));
        }
    }
    layout_->endLayout();
    const QFontMetricsF fm(font, m.device());
    ascent_ = fm.ascent() / k;
    descent_ = fm.descent() / k;
    first_line_ = 0;
    end_line_ = layout_->lineCount();
    laid_width_ = avail_width;
}

double Paragraph::wrap(const Measure &m, double avail_width) {
    if (!layout_ || std::fabs(laid_width_ - avail_width) > EPS)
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

    const int cut_line = first_line_ + fit;
    const int own_start = layout_->lineAt(first_line_).textStart();
    const int cut = layout_->lineAt(cut_line).textStart();
    const int own_end = static_cast<int>(text_.size()) + own_start;

    std::shared_ptr<Paragraph> first(new Paragraph(*this));
    first->end_line_ = cut_line;
    first->text_ = text_.left(cut - own_start);
    first->formats_ = slice_formats(formats_, 0, cut - own_start);
    first->space_after_ = 0.0;

    std::shared_ptr<Paragraph> rest(new Paragraph(*this));
    rest->first_line_ = cut_line;
    rest->text_ = text_.mid(cut - own_start);
    rest->formats_ = slice_formats(formats_, cut - own_start, own_end - own_start);
    rest->space_before_ = 0.0;
    return {first, rest};
}

void Paragraph::draw(QPainter &p, const Measure &m, double x, double y, double avail_width) const {
    if (!layout_)
        return;
    const double k = m.scale();
    p.save();
    p.setPen(style_.text_color);
    p.scale(1.0 / k, 1.0 / k);
    for (int i = first_line_; i < end_line_; ++i) {
        const QTextLine line = layout_->lineAt(i);
        const double top = y + (i - first_line_) * style_.leading;
        const double baseline = top + (style_.leading - (ascent_ + descent_)) / 2.0 + ascent_;
        double dx = 0.0;
        const double free = avail_width - line.naturalTextWidth() / k;
        if (style_.alignment == Align::centre)
            dx = free / 2.0;
        else if (style_.alignment == Align::right)
            dx = free;
        line.draw(&p, QPointF((x + dx) * k, baseline * k - line.ascent()));
    }
    p.restore();
}

Image::Image(const std::filesystem::path &file, double width, double height)
    : width_(width), height_(height) {
    if (!image_.load(QString::fromStdU16String(file.u16string())))
        throw std::runtime_error("picture not readable: " + core::utf8_text(file));
}

Image::Image(const QByteArray &png, double width, double height) : width_(width), height_(height) {
    if (!image_.loadFromData(png, "PNG"))
        throw std::runtime_error("picture data not readable as PNG");
}

Image::Image(QImage image, double width, double height)
    : image_(std::move(image)), width_(width), height_(height) {}

void Image::draw(QPainter &p, const Measure &, double x, double y, double) const {
    p.save();
    // The diagram and the case pictures are line drawings: JPEG would blur their lines and lettering.
    p.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering);
    p.drawImage(QRectF(x, y, width_, height_), image_);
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
    std::vector<int> first;
    for (int r : rows_) {
        first.push_back(r);
        if (r >= data_->repeat_rows)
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

    // A table of its own in which the row has become two, with the same look.
    auto nd = std::make_shared<Data>(d);
    nd->cells[r] = std::move(top);
    nd->cells.insert(nd->cells.begin() + static_cast<std::ptrdiff_t>(r) + 1, std::move(bottom));
    nd->looks.insert(nd->looks.begin() + static_cast<std::ptrdiff_t>(r) + 1, d.looks[r]);
    for (CellRule &rule : nd->rules) {
        if (rule.r0 > row)
            ++rule.r0;
        if (rule.r1 >= row)
            ++rule.r1;
    }
    nd->wrapped = false;
    std::vector<int> first, rest;
    for (int i : rows_) {
        if (i < d.repeat_rows) {
            first.push_back(i);
            rest.push_back(i);
        } else if (i == row) {
            first.push_back(row);
            rest.push_back(row + 1);
        } else {
            rest.push_back(i > row ? i + 1 : i);
        }
    }
    std::shared_ptr<Table> a(new Table(nd, std::move(first), placement_));
    std::shared_ptr<Table> b(new Table(nd, std::move(rest), placement_));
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
    measure_ = std::make_unique<Measure>(writer_.get());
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
    add_author(pdf, one_line(info_.author));
    return pdf;
}

void add_author(QByteArray &pdf, const QString &author) {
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

    // The information object as written, with the author added in front of its other entries.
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
    if (open < 0 || end < 0 || open > end)
        throw std::runtime_error("PDF information dictionary not readable");
    QByteArray dict = pdf.mid(open, end - open).trimmed();
    dict.insert(2, "\n/Author " + pdf_text_string(author));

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

void write_file_atomically(const std::filesystem::path &path, const QByteArray &bytes) {
    namespace fs = std::filesystem;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::random_device rd;
    fs::path tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", rd());
        fs::path name(".");
        name += path.filename();
        name += suffix;
        tmp = folder / name;
#ifdef _WIN32
        fd = _wopen(tmp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
        if (fd < 0 && errno != EEXIST)
            throw fs::filesystem_error("cannot create the report file", path,
                                       std::error_code(errno, std::generic_category()));
    }
    if (fd < 0)
        throw fs::filesystem_error("cannot create the report file", path,
                                   std::make_error_code(std::errc::file_exists));

    auto fail = [&](int err) {
#ifdef _WIN32
        _close(fd);
#else
        ::close(fd);
#endif
        std::error_code ignored;
        fs::remove(tmp, ignored);
        throw fs::filesystem_error("cannot write the report file", path,
                                   std::error_code(err, std::generic_category()));
    };
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
#ifdef _WIN32
        const int n = _write(fd, data, static_cast<unsigned>(std::min<qsizetype>(left, 1 << 30)));
#else
        const auto n = ::write(fd, data, static_cast<std::size_t>(left));
#endif
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        data += n;
        left -= n;
    }
#ifdef _WIN32
    if (_commit(fd) != 0)
        fail(errno);
    if (_close(fd) != 0) {
#else
    if (::fsync(fd) != 0)
        fail(errno);
    if (::close(fd) != 0) {
#endif
        const int err = errno;
        std::error_code ignored;
        fs::remove(tmp, ignored);
        throw fs::filesystem_error("cannot write the report file", path,
                                   std::error_code(err, std::generic_category()));
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        throw fs::filesystem_error("cannot replace the report file", path, ec);
    }
}

} // namespace kavitar::core::report
