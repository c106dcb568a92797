#include "render/report_pictures.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace kavitar::render::report {
namespace {

// zlib level of the packed samples. The pictures are line drawings on white; the fast levels deflate them
// about three times as fast as the default level, to files about a third larger (some 100 kB a picture).
constexpr int PACK_LEVEL = 3;

// The first two pixels of every stand-in; the third one holds the picture's number among the document's.
constexpr QRgb STAND_IN_MARK[2] = {0xff4b5654u, 0xffa1e3c7u};
constexpr int STAND_IN_WIDTH = 3;

QByteArray with_size_prefix(const QByteArray &deflated, qsizetype size) {
    // qUncompress reads the expected size from a big-endian prefix of four bytes.
    QByteArray data(4, '\0');
    data[0] = static_cast<char>((size >> 24) & 0xff);
    data[1] = static_cast<char>((size >> 16) & 0xff);
    data[2] = static_cast<char>((size >> 8) & 0xff);
    data[3] = static_cast<char>(size & 0xff);
    return data + deflated;
}

// Reads the decimal number at `pos` (after blanks); the position ends after its digits.
std::optional<long long> number_at(const QByteArray &pdf, qsizetype &pos) {
    while (pos < pdf.size() && std::isspace(static_cast<unsigned char>(pdf[pos])))
        ++pos;
    const qsizetype start = pos;
    long long v = 0;
    while (pos < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf[pos])) && pos - start < 18)
        v = v * 10 + (pdf[pos++] - '0');
    if (pos == start)
        return std::nullopt;
    return v;
}

// The value of a numeric entry of a dictionary text ("/Width 2"), or none.
std::optional<long long> entry(const QByteArray &dict, const char *key) {
    const QByteArray k = QByteArray(key) + ' ';
    qsizetype at = dict.indexOf(k);
    if (at < 0)
        return std::nullopt;
    at += k.size();
    return number_at(dict, at);
}

// One object of the writer's file: "N 0 obj" at the start of a line up to the line after its "endobj".
struct ObjectSpan {
    long long number = 0;
    qsizetype begin = 0, end = 0;
};

std::optional<ObjectSpan> object_around(const QByteArray &pdf, qsizetype inside) {
    const qsizetype obj = pdf.lastIndexOf(" 0 obj", inside);
    if (obj < 0)
        return std::nullopt;
    qsizetype begin = obj;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(pdf[begin - 1])))
        --begin;
    if (begin == obj || (begin > 0 && pdf[begin - 1] != '\n'))
        return std::nullopt;
    qsizetype at = begin;
    const auto number = number_at(pdf, at);
    const qsizetype endobj = pdf.indexOf("endobj", inside);
    if (!number || endobj < 0)
        return std::nullopt;
    qsizetype end = endobj + 6;
    if (end < pdf.size() && pdf[end] == '\r')
        ++end;
    if (end < pdf.size() && pdf[end] == '\n')
        ++end;
    return ObjectSpan{*number, begin, end};
}

std::optional<ObjectSpan> object_numbered(const QByteArray &pdf, long long number) {
    const QByteArray head = QByteArray::number(number) + " 0 obj";
    for (qsizetype at = pdf.indexOf(head); at >= 0; at = pdf.indexOf(head, at + 1))
        if (at == 0 || pdf[at - 1] == '\n')
            return object_around(pdf, at + head.size());
    return std::nullopt;
}

struct Replacement {
    qsizetype begin, end;
    QByteArray bytes;
};

[[noreturn]] void unexpected(const char *what) {
    throw std::runtime_error(std::string("PDF pictures: ") + what);
}

} // namespace

PackedPicture PackedPicture::pack(const QImage &picture) {
    QImage copy = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                      ? picture.copy()
                      : picture.convertToFormat(QImage::Format_ARGB32);
    return pack(std::move(copy));
}

PackedPicture PackedPicture::pack(QImage &&picture) {
    if ((picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32) ||
        !picture.isDetached())
        return pack(static_cast<const QImage &>(picture));
    PackedPicture out;
    out.width = picture.width();
    out.height = picture.height();
    // Three bytes a pixel written over four, from the front: a pixel is read before any byte is written
    // over it.
    uchar *const bits = picture.bits();
    const qsizetype line = picture.bytesPerLine();
    uchar *to = bits;
    for (int y = 0; y < out.height; ++y) {
        const uchar *row = bits + y * line;
        for (int x = 0; x < out.width; ++x, to += 3) {
            QRgb c;
            std::memcpy(&c, row + 4 * x, sizeof c);
            to[0] = static_cast<uchar>(qRed(c));
            to[1] = static_cast<uchar>(qGreen(c));
            to[2] = static_cast<uchar>(qBlue(c));
        }
    }
    // qCompress puts the size in front of the zlib stream; the copy keeps only the stream, not the
    // buffer of the samples' size that qCompress deflated into.
    const QByteArray z = qCompress(bits, qsizetype(out.width) * out.height * 3, PACK_LEVEL);
    picture = QImage();
    if (z.size() < 4)
        throw std::runtime_error("picture could not be packed");
    out.deflated = QByteArray(z.constData() + 4, z.size() - 4);
    return out;
}

QImage PackedPicture::unpacked() const {
    const qsizetype size = qsizetype(width) * height * 3;
    const QByteArray samples = qUncompress(with_size_prefix(deflated, size));
    if (samples.size() != size)
        throw std::runtime_error("packed picture not readable");
    QImage picture(width, height, QImage::Format_RGB32);
    const auto *from = reinterpret_cast<const uchar *>(samples.constData());
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x, from += 3)
            row[x] = qRgb(from[0], from[1], from[2]);
    }
    return picture;
}

QImage PictureSlots::stand_in(const PackedPicturePtr &picture) {
    for (const Slot &s : slots_)
        if (s.picture == picture)
            return s.stand_in;
    const auto number = static_cast<QRgb>(slots_.size());
    if (number > 0xffffffu)
        throw std::runtime_error("too many pictures in one document");
    QImage mark(STAND_IN_WIDTH, 1, QImage::Format_RGB32);
    mark.setPixel(0, 0, STAND_IN_MARK[0]);
    mark.setPixel(1, 0, STAND_IN_MARK[1]);
    mark.setPixel(2, 0, 0xff000000u | number);
    slots_.push_back({picture, mark});
    return mark;
}

void PictureSlots::embed_pictures(QByteArray &pdf) const {
    if (slots_.empty())
        return;

    // The stand-ins: opaque image objects of 3 × 1 pixels whose samples carry the mark.
    std::vector<Replacement> replacements;
    std::vector<bool> found(slots_.size(), false);
    for (qsizetype at = pdf.indexOf("/Subtype /Image"); at >= 0;
         at = pdf.indexOf("/Subtype /Image", at + 1)) {
        const auto image = object_around(pdf, at);
        if (!image)
            unexpected("image object not readable");
        const qsizetype open = pdf.indexOf("<<", image->begin);
        const qsizetype close = pdf.indexOf(">>", at);
        const qsizetype stream = pdf.indexOf("stream", close);
        if (open < 0 || close < 0 || stream < 0 || stream > image->end)
            unexpected("image object not readable");
        const QByteArray dict = pdf.mid(open, close + 2 - open);
        if (entry(dict, "/Width") != STAND_IN_WIDTH || entry(dict, "/Height") != 1 ||
            dict.contains("/SMask") || dict.contains("/Mask"))
            continue;
        // The length of the samples: a number, or (as the writer does it) an object that holds it.
        const qsizetype length_key = dict.indexOf("/Length ");
        if (length_key < 0)
            unexpected("stand-in without a length");
        qsizetype after = length_key + 8;
        const auto length_value = number_at(dict, after);
        qsizetype probe = after;
        const bool indirect = number_at(dict, probe).has_value() && probe + 1 < dict.size() &&
                              dict[probe] == ' ' && dict[probe + 1] == 'R';
        std::optional<ObjectSpan> length_span;
        std::optional<long long> length = length_value;
        if (indirect) {
            length_span = object_numbered(pdf, *length_value);
            if (!length_span)
                unexpected("length of a stand-in not found");
            qsizetype number_pos = pdf.indexOf("obj", length_span->begin) + 3;
            length = number_at(pdf, number_pos);
        }
        qsizetype data = stream + 6;
        if (data < pdf.size() && pdf[data] == '\r')
            ++data;
        if (data < pdf.size() && pdf[data] == '\n')
            ++data;
        if (!length || data + *length > image->end)
            unexpected("stand-in samples not readable");
        const bool flate = dict.contains("/FlateDecode");
        if (!flate && dict.contains("/Filter"))
            continue; // samples in a form no stand-in is written in
        const QByteArray stored = pdf.mid(data, *length);
        const QByteArray samples = flate ? qUncompress(with_size_prefix(stored, 3 * STAND_IN_WIDTH)) : stored;
        const auto sample = [&](int i) { return static_cast<uchar>(samples[i]); };
        const auto is_mark = [&](int pixel) {
            const QRgb c = STAND_IN_MARK[pixel];
            return sample(3 * pixel) == qRed(c) && sample(3 * pixel + 1) == qGreen(c) &&
                   sample(3 * pixel + 2) == qBlue(c);
        };
        if (samples.size() != 3 * STAND_IN_WIDTH || !is_mark(0) || !is_mark(1))
            continue; // a small picture of the document's own
        const std::size_t number =
            (std::size_t(sample(6)) << 16) | (std::size_t(sample(7)) << 8) | std::size_t(sample(8));
        if (number >= slots_.size() || found[number])
            unexpected("unknown stand-in");
        found[number] = true;

        // The writer's dictionary with the picture's size, and the packed samples as its stream.
        const PackedPicture &p = *slots_[number].picture;
        QByteArray new_dict = dict;
        const auto set = [&](const char *key, int value) {
            const QByteArray k = QByteArray(key) + ' ';
            const qsizetype from = new_dict.indexOf(k) + k.size();
            qsizetype to = from;
            while (to < new_dict.size() && std::isdigit(static_cast<unsigned char>(new_dict[to])))
                ++to;
            new_dict.replace(from, to - from, QByteArray::number(value));
        };
        set("/Width", p.width);
        set("/Height", p.height);
        if (!indirect)
            set("/Length", static_cast<int>(p.deflated.size()));
        if (!flate)
            new_dict.insert(new_dict.size() - 2, "/Filter /FlateDecode\n");
        QByteArray object = pdf.mid(image->begin, open - image->begin) + new_dict + "\nstream\n" +
                            p.deflated + "\nendstream\nendobj\n";
        replacements.push_back({image->begin, image->end, std::move(object)});
        if (indirect)
            replacements.push_back({length_span->begin, length_span->end,
                                    QByteArray::number(*length_value) + " 0 obj\n" +
                                        QByteArray::number(p.deflated.size()) + "\nendobj\n"});
        at = image->end - 1;
    }
    if (std::find(found.begin(), found.end(), false) != found.end())
        unexpected("a stand-in is missing from the file");

    // The cross-reference table that the writer put last.
    const qsizetype sx = pdf.lastIndexOf("startxref");
    qsizetype sx_number = sx + 9;
    const auto xref_at = sx < 0 ? std::nullopt : number_at(pdf, sx_number);
    if (!xref_at || *xref_at >= pdf.size() || !pdf.mid(*xref_at, 4).startsWith("xref"))
        unexpected("cross-reference table not found");
    const qsizetype trailer = pdf.indexOf("trailer", *xref_at);
    if (trailer < 0)
        unexpected("trailer not found");

    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement &a, const Replacement &b) { return a.begin < b.begin; });
    for (std::size_t i = 1; i < replacements.size(); ++i)
        if (replacements[i].begin < replacements[i - 1].end)
            unexpected("objects overlap");
    if (replacements.back().end > *xref_at)
        unexpected("object after the cross-reference table");
    // Where an old offset lands: a replaced object where its replacement starts, anything else moved by
    // the growth of the replacements before it.
    const auto moved = [&](qsizetype offset) {
        qsizetype shift = 0;
        for (const Replacement &r : replacements) {
            if (offset < r.begin)
                break;
            if (offset < r.end) {
                if (offset != r.begin)
                    unexpected("cross-reference into a replaced object");
                break;
            }
            shift += r.bytes.size() - (r.end - r.begin);
        }
        return offset + shift;
    };

    QByteArray out;
    qsizetype grown = 0;
    for (const Replacement &r : replacements)
        grown += r.bytes.size() - (r.end - r.begin);
    out.reserve(pdf.size() + grown + 16);
    qsizetype copied = 0;
    for (const Replacement &r : replacements) {
        out.append(pdf.constData() + copied, r.begin - copied);
        out.append(r.bytes);
        copied = r.end;
    }
    out.append(pdf.constData() + copied, *xref_at + 4 - copied); // up to and with "xref"

    // Subsections "first count", then entries of 20 bytes: ten digits of offset, generation, type.
    qsizetype at = *xref_at + 4;
    while (at < trailer) {
        qsizetype line = at;
        const auto first = number_at(pdf, line);
        const auto count = number_at(pdf, line);
        if (!first || !count)
            break;
        while (line < pdf.size() && pdf[line] != '\n')
            ++line;
        ++line;
        out.append(pdf.constData() + at, line - at);
        at = line;
        for (long long i = 0; i < *count; ++i, at += 20) {
            if (at + 20 > trailer)
                unexpected("cross-reference table not readable");
            QByteArray e = pdf.mid(at, 20);
            if (e[17] == 'n') {
                qsizetype digits = 0;
                const auto offset = number_at(e, digits);
                if (!offset || digits != 10)
                    unexpected("cross-reference entry not readable");
                e.replace(0, 10, QByteArray::number(moved(*offset)).rightJustified(10, '0'));
            }
            out.append(e);
        }
    }
    if (at != trailer && pdf.mid(at, trailer - at).trimmed().size() != 0)
        unexpected("cross-reference table not readable");
    const qsizetype number_begin = sx_number - QByteArray::number(*xref_at).size();
    out.append(pdf.constData() + at, number_begin - at);
    out.append(QByteArray::number(moved(*xref_at)));
    out.append(pdf.constData() + sx_number, pdf.size() - sx_number);
    pdf = std::move(out);
}

} // namespace kavitar::render::report
