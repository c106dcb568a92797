// The first two sections: the project data table and the characteristic case (line, picture, formula).
#include "core/report_sections.h"

#include "core/format.h"
#include "core/paths.h"
#include "core/report_format.h"

#include <QString>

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

} // namespace

Section section_project(const ProjectMeta &meta, const Styles &st, const TextTable &S) {
    std::vector<NameValue> rows;
    for (std::string_view key : META_FIELDS) {
        const std::string text = trimmed(meta_field(meta, key));
        if (text.empty())
            continue;
        // A date the program wrote prints in the report's pattern; any other text prints as it stands.
        const std::string value =
            key == "date" ? fmt_date(esc(text), text_of(S, "date_fmt")) : replace_all(esc(text), "\n", "<br/>");
        rows.emplace_back(text_of(S, "meta." + std::string(key)), value);
    }
    if (rows.empty())
        return {text_of(S, "sec_project"), {}};
    return {text_of(S, "sec_project"), {kv_table(rows, st, {mm(55.0), CONTENT_W - mm(55.0)})}};
}

std::filesystem::path case_image(const SuctionCase &c, std::string_view lang) {
    const std::string base(c.image);
    std::vector<std::string> names;
    if (lang != "bs")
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
    const std::string line = format(text_of(S, "case_line"), {{"code", std::string(c.code)},
                                                               {"title", text_of(S, key + ".title")},
                                                               {"subtitle", first_lowered(text_of(S, key + ".subtitle"))}});
    elements.push_back(std::make_shared<Paragraph>(line, st.body));
    if (const std::filesystem::path picture = case_image(c, lang); !picture.empty()) {
        // Drawn at 120 × 75 mm whatever the file's own proportions: the pictures are drawn 640 : 400.
        const double width = mm(120.0);
        elements.push_back(std::make_shared<Image>(picture, width, width * 400.0 / 640.0));
    }
    elements.push_back(std::make_shared<Spacer>(mm(2.0)));
    elements.push_back(
        box(std::make_shared<Paragraph>(text_of(S, key + ".formula"), st.formula), C_LIGHT, C_BORDER, mm(3.0)));
    return {text_of(S, "sec_case"), std::move(elements)};
}

} // namespace kavitar::core::report
