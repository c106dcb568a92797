// The core's headers come first: core/json.h declares a function emit(), which Qt's keyword macro of that
// name would swallow.
#include "gui/labels.h"
#include "core/cases.h"
#include "core/curves.h"
#include "core/errors.h"
#include "core/fittings.h"
#include "core/fluid.h"
#include "core/format.h"
#include "core/hydraulics.h"
#include "core/limits.h"
#include "core/project.h"
#include "render/diagram.h"
#include "render/report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <span>
#include <stdexcept>

namespace kavitar::gui::labels {

namespace {

constexpr const char *LABELS = "Labels";
constexpr const char *ERRORS = "Errors";

// Keys that no core vocabulary lists on its own. The report's default table holds their texts.
constexpr std::string_view SYMBOL_KEYS[] = {"alt", "p_s", "p_in", "h_f", "h_m", "h_loss"};
constexpr std::string_view STATUS_KEYS[] = {"ok", "fail", "boiling"};
constexpr std::string_view WARNING_KEYS[] = {"transitional_regime", "npsh_negative", "flow_outside_curve",
                                             "inlet_below_vapour"};

QString translated(const char *context, std::string_view source) {
    const std::string text(source); // the lookup wants a terminated text
    return QCoreApplication::translate(context, text.c_str());
}

// The report's default table holds the source texts of the label families, each under the family prefix
// followed by the key (and, for the cases, a suffix).
template <class Keys>
LabelTable from_report(const Keys &keys, std::string_view prefix, std::string_view suffix = {}) {
    const core::TextTable &defaults = core::report::default_strings();
    LabelTable table;
    for (const std::string_view key : keys) {
        const std::string report_key = std::string(prefix) + std::string(key) + std::string(suffix);
        table.add(std::string(key), translated(LABELS, core::text_of(defaults, report_key)));
    }
    return table;
}

LabelTable from_defaults(std::span<const core::TextEntry> defaults) {
    LabelTable table;
    for (const core::TextEntry &e : defaults)
        table.add(std::string(e.key), translated(LABELS, e.text));
    return table;
}

std::vector<std::string_view> fitting_ids() {
    std::vector<std::string_view> ids;
    for (const core::Fitting &f : core::FITTINGS)
        ids.push_back(f.id);
    return ids;
}

QString own_message(const std::exception &error) {
    return QString::fromUtf8(error.what());
}

} // namespace

void LabelTable::add(std::string key, QString text) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Label &l) { return l.key == key; });
    if (it != entries_.end())
        it->text = std::move(text);
    else
        entries_.push_back({std::move(key), std::move(text)});
}

bool LabelTable::contains(std::string_view key) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Label &l) { return l.key == key; });
}

const QString &LabelTable::at(std::string_view key) const {
    for (const Label &l : entries_)
        if (l.key == key)
            return l.text;
    throw std::out_of_range("no display text for key '" + std::string(key) + "'");
}

std::vector<std::string> LabelTable::keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const Label &l : entries_)
        keys.push_back(l.key);
    return keys;
}

core::TextTable LabelTable::text_table() const {
    core::TextTable table;
    for (const Label &l : entries_)
        table.insert_or_assign(l.key, l.text.toStdString());
    return table;
}

LabelTable case_titles() {
    return from_report(core::CASE_ORDER, "case.", ".title");
}
LabelTable case_subtitles() {
    return from_report(core::CASE_ORDER, "case.", ".subtitle");
}
LabelTable case_formulas() {
    return from_report(core::CASE_ORDER, "case.", ".formula");
}
LabelTable symbols() {
    return from_report(SYMBOL_KEYS, "sym.");
}
LabelTable fluid_kinds() {
    return from_report(core::FLUID_KINDS, "fluid.");
}
LabelTable regimes() {
    return from_report(core::REGIMES, "regime.");
}
LabelTable fittings() {
    return from_report(fitting_ids(), "fit.");
}
LabelTable statuses() {
    return from_report(STATUS_KEYS, "status.");
}
LabelTable warnings() {
    return from_report(WARNING_KEYS, "warn.");
}
LabelTable limit_texts() {
    return from_defaults(core::limit_texts::DEFAULT_STRINGS);
}
LabelTable diagram_texts() {
    return from_defaults(core::diagram::DEFAULT_STRINGS);
}
LabelTable curve_texts() {
    return from_defaults(core::curves::DEFAULT_STRINGS);
}
LabelTable meta_labels() {
    return from_report(core::META_FIELDS, "meta.");
}

LabelTable error_templates() {
    LabelTable table;
    for (const core::Message &m : core::MESSAGES)
        table.add(std::string(m.key), translated(ERRORS, m.text));
    return table;
}

QString field_out_of_range(const QString &field, const QString &low, const QString &high,
                           const QString &unit) {
    static constexpr const char *SOURCE =
        QT_TRANSLATE_NOOP("Errors", "{field} mora biti između {low} i {high} {unit}.");
    const auto filled = [&](QString text) {
        if (unit.isEmpty())
            text.replace(QStringLiteral(" {unit}"), QString());
        // One pass over the template, so a caption that holds a brace is never filled again.
        QString out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            bool matched = false;
            for (const auto &[name, value] :
                 {std::pair{QStringLiteral("{field}"), field}, std::pair{QStringLiteral("{low}"), low},
                  std::pair{QStringLiteral("{high}"), high}, std::pair{QStringLiteral("{unit}"), unit}}) {
                if (QStringView(text).mid(i).startsWith(name)) {
                    out += value;
                    i += name.size() - 1;
                    matched = true;
                    break;
                }
            }
            if (!matched)
                out += text[i];
        }
        return out;
    };
    return filled(translated(ERRORS, SOURCE));
}

QString app_description() {
    return QCoreApplication::translate(
        "Labels", "Program za proračun raspoložive neto pozitivne usisne visine (NPSHa) pumpi");
}

QString system_error_text(const std::system_error &error, const QString &shown_path) {
    QString reason = QString::fromLocal8Bit(error.code().message()).trimmed();
    if (reason.isEmpty())
        reason = QString::fromUtf8(error.what());
    QStringList lines;
    const auto clean = [](const QString &p) { return QDir::toNativeSeparators(QDir::cleanPath(p)); };
    const QString shown = shown_path.isEmpty() ? QString() : clean(shown_path);
    if (const auto *fs = dynamic_cast<const std::filesystem::filesystem_error *>(&error)) {
        for (const std::filesystem::path &p : {fs->path1(), fs->path2()}) {
            if (p.empty())
                continue;
#ifdef _WIN32
            const QString text = clean(QString::fromStdWString(p.native()));
#else
            const QString text = clean(QFile::decodeName(QByteArray::fromStdString(p.native())));
#endif
            if (text != shown && !lines.contains(text))
                lines << text;
        }
    }
    lines << reason;
    return lines.join(QLatin1Char('\n'));
}

QString error_text(const std::exception &error) {
    const auto *keyed = dynamic_cast<const core::KeyedError *>(&error);
    if (!keyed) {
        if (const auto *system = dynamic_cast<const std::system_error *>(&error))
            return system_error_text(*system);
    }
    if (!keyed || keyed->key().empty())
        return own_message(error);
    const LabelTable templates = error_templates();
    if (!templates.contains(keyed->key()))
        return own_message(error);
    try {
        return QString::fromStdString(
            core::format(templates.at(keyed->key()).toStdString(), keyed->params()));
    } catch (const std::exception &) {
        // A translation that names a field the error does not carry, or is damaged otherwise, must not
        // hide the message: the error's own text still says it right, in the source language.
        return own_message(error);
    }
}

} // namespace kavitar::gui::labels
