// The first two sections: the project data table and the characteristic case (line, picture, formula).
#include "render/report_sections.h"

#include "core/format.h"
#include "core/paths.h"
#include "core/regular_file.h"
#include "render/report_format.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <stdexcept>

#include <string>

namespace kavitar::render::report {
namespace {

// White space as Unicode counts it, line breaks and the no-break space included; the information
// separators U+001C–U+001F count as well, since a pasted text may carry them at its ends.
bool is_white(char32_t c) {
    if ((c >= 0x09 && c <= 0x0d) || (c >= 0x1c && c <= 0x1f) || c == 0x85)
        return true;
    return QChar::isSpace(c);
}

std::string trimmed(const std::string &text) {
    // Every white-space character lies in the basic plane, so the ends are found unit by unit; a
    // surrogate is never white space.
    const QString u = QString::fromStdString(text);
    qsizetype begin = 0, end = u.size();
    while (begin < end && !u[begin].isSurrogate() && is_white(u[begin].unicode()))
        ++begin;
    while (end > begin && !u[end - 1].isSurrogate() && is_white(u[end - 1].unicode()))
        --end;
    return QStringView(u).sliced(begin, end - begin).toUtf8().toStdString();
}

// Builds a new text instead of replacing in place, so that a note of many lines costs time in proportion
// to its length.
std::string replace_all(const std::string &text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t done = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, done)) {
        out.append(text, done, at - done);
        out += to;
        done = at + from.size();
    }
    out.append(text, done, std::string::npos);
    return out;
}

// The subtitle continues the case line after a dash, so only its first letter is lowered.
std::string first_lowered(const std::string &text) {
    std::u32string u = QString::fromStdString(text).toStdU32String();
    if (!u.empty())
        u[0] = QChar::toLower(u[0]);
    return QString::fromStdU32String(u).toStdString();
}

// Resolution at which a case picture goes into the report: that of the diagram. The pictures beside the
// program are drawn larger; a smaller one is taken as it is.
constexpr double CASE_PICTURE_DPI = 220.0;

// The case picture as the page shows it, at no more than CASE_PICTURE_DPI at its printed size: its
// transparent parts (the rounded corners of the card) laid on the white of the page, so that the PDF needs
// no transparency mask, and packed for the PDF (the pixels it stores, deflated).
PackedPicture read_packed(const std::filesystem::path &file, QSizeF printed_pt) {
    // Read as every installed file is: a pipe or a device in the picture's place must not hold the report
    // up, nor a huge file fill the memory.
    QByteArray bytes = QByteArray::fromStdString(core::read_program_file(file, core::MAX_PICTURE_BYTES));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize most(static_cast<int>(std::lround(printed_pt.width() / 72.0 * CASE_PICTURE_DPI)),
                     static_cast<int>(std::lround(printed_pt.height() / 72.0 * CASE_PICTURE_DPI)));
    const QSize size = reader.size();
    // Decoded straight to the size that is stored: the reader scales line by line and never holds the
    // picture at its full size.
    if (size.isValid() && size != size.boundedTo(most))
        reader.setScaledSize(size.boundedTo(most));
    QImage picture = reader.read();
    if (picture.isNull())
        throw std::runtime_error("picture not readable: " + core::utf8_text(file));
    if (!picture.hasAlphaChannel())
        return PackedPicture::pack(std::move(picture));
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
    }
    picture = QImage();
    return PackedPicture::pack(std::move(flat));
}

// Reading and unpacking a case picture costs about as much as the rest of the report's content together,
// and successive reports mostly show the same case: the last picture is kept, packed, while its file is
// unchanged (same path, size and modification time).
PackedPicturePtr case_picture(const std::filesystem::path &file, QSizeF printed_pt) {
    struct Kept {
        std::filesystem::path file;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified{};
        QSizeF printed;
        PackedPicturePtr picture;
    };
    static std::mutex guard;
    static Kept kept;

    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    const std::filesystem::file_time_type modified =
        ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(file, ec);
    if (ec)
        return std::make_shared<const PackedPicture>(read_packed(file, printed_pt));
    {
        const std::lock_guard lock(guard);
        if (kept.file == file && kept.size == size && kept.modified == modified &&
            kept.printed == printed_pt && kept.picture)
            return kept.picture;
    }
    auto picture = std::make_shared<const PackedPicture>(read_packed(file, printed_pt));
    const std::lock_guard lock(guard);
    kept = {file, size, modified, printed_pt, picture};
    return picture;
}

} // namespace

Section section_project(const core::ProjectMeta &meta, const Styles &st, const core::TextTable &S) {
    std::vector<NameValue> rows;
    for (std::string_view key : core::META_FIELDS) {
        const std::string text = trimmed(core::meta_field(meta, key));
        if (text.empty())
            continue;
        // A date the program wrote prints in the report's pattern; any other text prints as it stands.
        const std::string value = key == "date" ? fmt_date(esc(text), core::text_of(S, "date_fmt"))
                                                : replace_all(esc(text), "\n", "<br/>");
        rows.emplace_back(core::text_of(S, "meta." + std::string(key)), value);
    }
    if (rows.empty())
        return {core::text_of(S, "sec_project"), {}};
    return {core::text_of(S, "sec_project"), {kv_table(rows, st, {mm(55.0), CONTENT_W - mm(55.0)})}};
}

std::filesystem::path case_image(const core::SuctionCase &c, std::string_view lang) {
    const std::string base(c.image);
    std::vector<std::string> names;
    // A language code names a file inside the pictures folder, never a way out of it.
    const bool plain_code = lang.find_first_of("/\\:") == std::string_view::npos &&
                            lang.find("..") == std::string_view::npos &&
                            lang.find('\0') == std::string_view::npos;
    if (lang != "bs" && plain_code)
        names.push_back(base + "_" + std::string(lang) + ".png");
    names.push_back(base + ".png");
    for (const std::string &name : names) {
        const std::filesystem::path path = core::images_dir() / std::filesystem::u8path(name);
        std::error_code ec;
        if (std::filesystem::exists(path, ec))
            return path;
    }
    return {};
}

Section section_case(const core::SuctionCase &c, const Styles &st, const core::TextTable &S,
                     std::string_view lang) {
    const std::string key = "case." + std::string(c.code);
    Flow elements;
    const std::string line = core::format(core::text_of(S, "case_line"),
                                          {{"code", std::string(c.code)},
                                           {"title", core::text_of(S, key + ".title")},
                                           {"subtitle", first_lowered(core::text_of(S, key + ".subtitle"))}});
    elements.push_back(std::make_shared<Paragraph>(line, st.body));
    if (const std::filesystem::path picture = case_image(c, lang); !picture.empty()) {
        // Drawn at 120 × 75 mm whatever the file's own proportions: the pictures are drawn 640 : 400.
        const double width = mm(120.0), height = width * 400.0 / 640.0;
        elements.push_back(
            std::make_shared<Image>(case_picture(picture, QSizeF(width, height)), width, height));
    }
    elements.push_back(std::make_shared<Spacer>(mm(2.0)));
    elements.push_back(box(std::make_shared<Paragraph>(core::text_of(S, key + ".formula"), st.formula),
                           C_LIGHT, C_BORDER, mm(3.0)));
    return {core::text_of(S, "sec_case"), std::move(elements)};
}

} // namespace kavitar::render::report
