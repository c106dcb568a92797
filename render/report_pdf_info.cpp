// The document information of a finished PDF rewritten through an appended update: the writer's own
// dictionary read (literal and hex strings, other values kept as written), its strings written anew as hex
// UTF-16BE, and the original blanked in place.
#include "render/report_layout_internal.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace kavitar::render::report {
namespace {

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
} // namespace kavitar::render::report
