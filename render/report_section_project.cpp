// The first two sections: the project data table and the characteristic case (line, picture, formula).
#include "render/report_sections.h"

#include "core/format.h"
#include "core/paths.h"
#include "render/report_format.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdint>
#include <mutex>
#include <stdexcept>

#include <string>

namespace kavitar::core::report {
namespace {

// White space as Unicode counts it, line breaks and the no-break space included; the information
// separators U+001C–U+001F count as well, since a pasted text may carry them at its ends.
bool is_white(char32_t c) {
    if ((c >= 0x09 && c <= 0x0d) || (c >= 0x1c && c <= 0x1f) || c == 0x85)
        return true;
    return QChar::isSpace(c);
}

std::string trimmed(const std::string &text) {
    const std::u32string u = QString::fromStdString(text).toStdU32String();
    std::size_t begin = 0, end = u.size();
    while (begin < end && is_white(u[begin]))
        ++begin;
    while (end > begin && is_white(u[end - 1]))
        --end;
    return QString::fromStdU32String(u.substr(begin, end - begin)).toStdString();
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The subtitle continues the case line after a dash, so only its first letter is lowered.
std::string first_lowered(const std::string &text) {
    std::u32string u = QString::fromStdString(text).toStdU32String();
    if (!u.empty())
        u[0] = QChar::toLower(u[0]);
    return QString::fromStdU32String(u).toStdString();
}

// The case picture as the page shows it: its transparent parts (the rounded corners of the card) laid on
// the white of the page. The page looks the same, and the PDF needs no transparency mask, which would take
// the largest share of the time spent writing the report.
QImage read_on_white(const std::filesystem::path &file) {
    QImage picture;
    if (!picture.load(QString::fromStdU16String(file.u16string())))
        throw std::runtime_error("picture not readable: " + core::utf8_text(file));
    if (!picture.hasAlphaChannel())
        return picture;
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.setDotsPerMeterX(picture.dotsPerMeterX());
    flat.setDotsPerMeterY(picture.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

// Reading and unpacking a case picture costs about as much as the rest of the report's content together,
// and successive reports mostly show the same case: the last picture is kept while its file is unchanged
// (same path, size and modification time).
QImage on_white(const std::filesystem::path &file) {
    struct Kept {
        std::filesystem::path file;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified{};
        QImage picture;
    };
    static std::mutex guard;
    static Kept kept;

    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    const std::filesystem::file_time_type modified =
        ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(file, ec);
    if (ec)
        return read_on_white(file);
    {
        const std::lock_guard lock(guard);
        if (kept.file == file && kept.size == size && kept.modified == modified && !kept.picture.isNull())
            return kept.picture;
    }
    QImage picture = read_on_white(file);
    const std::lock_guard lock(guard);
    kept = {file, size, modified, picture};
    return picture;
}

} // namespace

Section section_project(const ProjectMeta &meta, const Styles &st, const TextTable &S) {
    std::vector<NameValue> rows;
    for (std::string_view key : META_FIELDS) {
        const std::string text = trimmed(meta_field(meta, key));
        if (text.empty())
            continue;
        // A date the program wrote prints in the report's pattern; any other text prints as it stands.
        const std::string value = key == "date" ? fmt_date(esc(text), text_of(S, "date_fmt"))
                                                : replace_all(esc(text), "\n", "<br/>");
        rows.emplace_back(text_of(S, "meta." + std::string(key)), value);
    }
    if (rows.empty())
        return {text_of(S, "sec_project"), {}};
    return {text_of(S, "sec_project"), {kv_table(rows, st, {mm(55.0), CONTENT_W - mm(55.0)})}};
}

std::filesystem::path case_image(const SuctionCase &c, std::string_view lang) {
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
        const std::filesystem::path path = images_dir() / std::filesystem::u8path(name);
        std::error_code ec;
        if (std::filesystem::exists(path, ec))
            return path;
    }
    return {};
}

Section section_case(const SuctionCase &c, const Styles &st, const TextTable &S, std::string_view lang) {
    const std::string key = "case." + std::string(c.code);
    Flow elements;
    const std::string line =
        format(text_of(S, "case_line"), {{"code", std::string(c.code)},
                                         {"title", text_of(S, key + ".title")},
                                         {"subtitle", first_lowered(text_of(S, key + ".subtitle"))}});
    elements.push_back(std::make_shared<Paragraph>(line, st.body));
    if (const std::filesystem::path picture = case_image(c, lang); !picture.empty()) {
        // Drawn at 120 × 75 mm whatever the file's own proportions: the pictures are drawn 640 : 400.
        const double width = mm(120.0);
        elements.push_back(std::make_shared<Image>(on_white(picture), width, width * 400.0 / 640.0));
    }
    elements.push_back(std::make_shared<Spacer>(mm(2.0)));
    elements.push_back(box(std::make_shared<Paragraph>(text_of(S, key + ".formula"), st.formula), C_LIGHT,
                           C_BORDER, mm(3.0)));
    return {text_of(S, "sec_case"), std::move(elements)};
}

} // namespace kavitar::core::report
