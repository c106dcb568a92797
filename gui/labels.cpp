/*
 * Supplies the window's display texts: ordered tables from key to text for the label families, and
 * the wording of exceptions shown to the user. The tables take source texts from the defaults of
 * the core and render modules and send each through Qt's translation lookup. They are built anew
 * on every call, so they follow the translators installed at that moment. For exceptions,
 * error_text is the general entry: it fills a translated template for a keyed error, hands a
 * system error to system_error_text, and otherwise falls back to the exception's own what().
 */
#include "gui/labels.h"
#include "core/cases.h"
#include "core/curves.h"
#include "core/errors.h"
#include "core/fittings.h"
#include "core/fluid.h"
#include "core/format.h"
#include "core/hydraulics.h"
#include "core/json.h"
#include "core/limits.h"
#include "core/project.h"
#include "gui/text.h"
#include "render/diagram.h"
#include "render/report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace kavitar::gui::labels {

namespace {

// The translation contexts. A text is found only under the context it was extracted with, so these
// must stay equal to the literals written in the QT_TRANSLATE_NOOP and translate calls below.
constexpr const char *LABELS = "Labels";
constexpr const char *ERRORS = "Errors";

// Keys that no core vocabulary lists on its own. The report's default table holds their texts.
constexpr std::string_view SYMBOL_KEYS[] = {"alt", "p_s", "p_in", "h_f", "h_m", "h_loss"};
constexpr std::string_view STATUS_KEYS[] = {"ok", "fail", "boiling"};
constexpr std::string_view WARNING_KEYS[] = {"transitional_regime", "npsh_negative", "flow_outside_curve",
                                             "inlet_below_vapour"};

// Qt returns the source text itself when no installed translator knows it, so a missing
// translation shows the source wording and not a blank.
QString translated(const char *context, std::string_view source) {
    const std::string text(source); // the lookup wants a terminated text
    return QCoreApplication::translate(context, text.c_str());
}

// The report's default table holds the source texts of the label families, each under the family prefix
// followed by the key (and, for the cases, a suffix).
template <class Keys>
LabelTable from_report(const Keys &keys, std::string_view prefix, std::string_view suffix = {}) {
    const core::TextTable &defaults = render::report::default_strings();
    LabelTable table;
    for (const std::string_view key : keys) {
        // With prefix "case.", key "a" and suffix ".title" the report key is "case.a.title", but
        // the table stores the text under the bare "a". That lets tables of different families
        // share the same keys.
        const std::string report_key = std::string(prefix) + std::string(key) + std::string(suffix);
        table.add(std::string(key), translated(LABELS, core::text_of(defaults, report_key)));
    }
    return table;
}

// For modules that keep their own default texts: the keys are taken over unchanged, with no prefix
// to add.
LabelTable from_defaults(std::span<const core::TextEntry> defaults) {
    LabelTable table;
    for (const core::TextEntry &e : defaults)
        table.add(std::string(e.key), translated(LABELS, e.text));
    return table;
}

// Gives from_report the plain range of keys it iterates over. The views are needed only during
// that call, since the table stores its own copy of each key.
std::vector<std::string_view> fitting_ids() {
    std::vector<std::string_view> ids;
    for (const core::Fitting &f : core::FITTINGS)
        ids.push_back(f.id);
    return ids;
}

// Reads what() as UTF-8, unlike the system's messages in system_reason, which are decoded from the
// local 8-bit encoding.
QString own_message(const std::exception &error) {
    return QString::fromUtf8(error.what());
}

// The window's own words for the reasons of the operating-system errors that files meet most; any other
// reason keeps the system's wording.
const char *const DENIED = QT_TRANSLATE_NOOP("Errors", "pristup nije dozvoljen");
// QT_TRANSLATE_NOOP only marks a literal for extraction and leaves it unchanged, so these
// constants hold source texts. Translation happens in system_reason at the time of the call, when
// the translators can already be installed.
const char *const MISSING = QT_TRANSLATE_NOOP("Errors", "fajl ili folder ne postoji");
const char *const FOLDER = QT_TRANSLATE_NOOP("Errors", "to je folder, a ne fajl");
const char *const NOT_FOLDER = QT_TRANSLATE_NOOP("Errors", "dio putanje nije folder");
const char *const DISK_FULL = QT_TRANSLATE_NOOP("Errors", "na disku nema slobodnog prostora");
const char *const READ_ONLY = QT_TRANSLATE_NOOP("Errors", "disk je samo za čitanje");
const char *const NAME_TOO_LONG = QT_TRANSLATE_NOOP("Errors", "ime fajla je predugačko");
const char *const IN_USE = QT_TRANSLATE_NOOP("Errors", "fajl koristi drugi program");
const char *const LINKS = QT_TRANSLATE_NOOP("Errors", "previše simboličkih veza");
// std::errc has no name for an exceeded quota, so this text is reached through the Windows table
// or the EDQUOT check and not through SYSTEM_REASONS.
const char *const QUOTA = QT_TRANSLATE_NOOP("Errors", "prekoračena kvota diska");
const char *const NOT_REGULAR = QT_TRANSLATE_NOOP("Errors", "nije običan fajl");

// The code is a portable condition, not a raw number. Comparing an error_code with it lets the
// code's category decide whether the two are equivalent, so one row can match both errno values
// and native codes.
struct SystemReason {
    std::errc code;
    const char *text;
};
const SystemReason SYSTEM_REASONS[] = {
    {std::errc::permission_denied, DENIED},        {std::errc::no_such_file_or_directory, MISSING},
    {std::errc::is_a_directory, FOLDER},           {std::errc::not_a_directory, NOT_FOLDER},
    {std::errc::no_space_on_device, DISK_FULL},    {std::errc::read_only_file_system, READ_ONLY},
    {std::errc::filename_too_long, NAME_TOO_LONG}, {std::errc::device_or_resource_busy, IN_USE},
    {std::errc::text_file_busy, IN_USE},           {std::errc::too_many_symbolic_link_levels, LINKS},
};

#ifdef _WIN32
// The Windows codes of these reasons, looked at first: the standard library maps some of them to another
// condition (a sharing violation and a write-protected disk read as permission denied there) or to none.
struct WindowsReason {
    DWORD code;
    const char *text;
};
const WindowsReason WINDOWS_REASONS[] = {
    {ERROR_SHARING_VIOLATION, IN_USE},  {ERROR_LOCK_VIOLATION, IN_USE},
    {ERROR_USER_MAPPED_FILE, IN_USE},   {ERROR_WRITE_PROTECT, READ_ONLY},
    {ERROR_DISK_FULL, DISK_FULL},       {ERROR_HANDLE_DISK_FULL, DISK_FULL},
    {ERROR_DISK_QUOTA_EXCEEDED, QUOTA}, {ERROR_FILENAME_EXCED_RANGE, NAME_TOO_LONG},
    {ERROR_DIRECTORY, NOT_FOLDER},      {ERROR_CANT_RESOLVE_FILENAME, LINKS},
};
#endif

// The source text of an operating-system error's reason, or nullptr for one the window has no words of.
// An invalid argument is the project reader's refusal of what is no regular file (a folder, a pipe, a
// device), when the path it names is such a thing.
const char *system_reason_source(const std::system_error &error) {
    const std::error_code code = error.code();
#ifdef _WIN32
    // The numbers mean Windows errors only in the system category. The same value in the generic
    // category is an errno, so without this check 32, a sharing violation here, could be mistaken
    // for a broken pipe.
    if (code.category() == std::system_category())
        for (const WindowsReason &r : WINDOWS_REASONS)
            if (code.value() == int(r.code))
                return r.text;
#endif
    for (const SystemReason &r : SYSTEM_REASONS)
        if (code == r.code)
            return r.text;
#ifdef EDQUOT
    // EDQUOT is not defined on every platform, hence the guard, and the condition is built from
    // the number because std::errc offers no enumerator for it.
    if (code == std::error_condition(EDQUOT, std::generic_category()))
        return QUOTA;
#endif
    if (code == std::errc::invalid_argument) {
        // Only a filesystem_error carries a path to look at; an invalid argument from any other
        // system error keeps the system's wording.
        if (const auto *fs = dynamic_cast<const std::filesystem::filesystem_error *>(&error)) {
            std::error_code ec;
            // The overload with an error code does not throw, which matters while another error is
            // being described. It follows symbolic links, so a link to a folder is judged as a
            // folder. A path that is gone or turns out to be a regular file gets no special words.
            const auto status = std::filesystem::status(fs->path1(), ec);
            if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
                return NOT_REGULAR;
        }
    }
    return nullptr;
}

// The window's own words for the JSON reader's codes and the tree builder's reasons.
struct ParseReason {
    rapidjson::ParseErrorCode code;
    const char *text;
};
// kParseErrorTermination has no row, because parse_reason handles it before searching here. A code
// without a row yields an empty text, and the detail the error carries then stays in the message.
const ParseReason PARSE_REASONS[] = {
    {rapidjson::kParseErrorDocumentEmpty, QT_TRANSLATE_NOOP("Errors", "fajl je prazan")},
    {rapidjson::kParseErrorDocumentRootNotSingular,
     QT_TRANSLATE_NOOP("Errors", "iza podataka projekta ima još teksta")},
    {rapidjson::kParseErrorValueInvalid, QT_TRANSLATE_NOOP("Errors", "neispravna vrijednost")},
    {rapidjson::kParseErrorObjectMissName, QT_TRANSLATE_NOOP("Errors", "nedostaje ime člana objekta")},
    {rapidjson::kParseErrorObjectMissColon,
     QT_TRANSLATE_NOOP("Errors", "nedostaje dvotačka iza imena člana")},
    {rapidjson::kParseErrorObjectMissCommaOrCurlyBracket,
     QT_TRANSLATE_NOOP("Errors", "u objektu nedostaje zarez ili }")},
    {rapidjson::kParseErrorArrayMissCommaOrSquareBracket,
     QT_TRANSLATE_NOOP("Errors", "u nizu nedostaje zarez ili ]")},
    {rapidjson::kParseErrorStringUnicodeEscapeInvalidHex,
     QT_TRANSLATE_NOOP("Errors", "neispravna oznaka \\u u tekstu")},
    {rapidjson::kParseErrorStringUnicodeSurrogateInvalid,
     QT_TRANSLATE_NOOP("Errors", "neispravan surogatni par u tekstu")},
    {rapidjson::kParseErrorStringEscapeInvalid, QT_TRANSLATE_NOOP("Errors", "neispravna oznaka \\ u tekstu")},
    {rapidjson::kParseErrorStringMissQuotationMark,
     QT_TRANSLATE_NOOP("Errors", "tekst nije zatvoren navodnikom")},
    {rapidjson::kParseErrorStringInvalidEncoding, QT_TRANSLATE_NOOP("Errors", "tekst nije ispravan UTF-8")},
    {rapidjson::kParseErrorNumberTooBig, QT_TRANSLATE_NOOP("Errors", "broj je prevelik")},
    {rapidjson::kParseErrorNumberMissFraction,
     QT_TRANSLATE_NOOP("Errors", "nedostaju cifre iza decimalne tačke")},
    {rapidjson::kParseErrorNumberMissExponent, QT_TRANSLATE_NOOP("Errors", "nedostaje eksponent broja")},
    {rapidjson::kParseErrorUnspecificSyntaxError, QT_TRANSLATE_NOOP("Errors", "greška u sintaksi")},
};
const char *const TOO_DEEP = QT_TRANSLATE_NOOP("Errors", "nizovi i objekti su ugniježđeni preduboko");

// The window's wording of the reader's error that a keyed error holds nested; empty when it holds none
// or the window has no words for it.
QString parse_reason(const std::exception &error) {
    // The cast succeeds only for an error thrown together with a nested one or derived from
    // nested_exception. The pointer can still be null when nothing was being handled at the time,
    // and rethrowing a null pointer is undefined behaviour.
    const auto *nested = dynamic_cast<const std::nested_exception *>(&error);
    if (!nested || !nested->nested_ptr())
        return {};
    // An exception_ptr gives no direct access to its object, so it is rethrown and caught by type.
    // The last handler keeps every other type from escaping while a message is being put together.
    try {
        std::rethrow_exception(nested->nested_ptr());
    } catch (const core::json::ParseError &e) {
        // RapidJSON reports termination when the handler receiving the values stops the parse. The
        // code then says nothing about the cause, so the builder's own reason is asked; one other
        // than too_deep gives an empty text.
        if (e.code() == rapidjson::kParseErrorTermination)
            return e.reason() == core::json::BuilderReason::too_deep ? translated(ERRORS, TOO_DEEP)
                                                                     : QString();
        for (const ParseReason &r : PARSE_REASONS)
            if (r.code == e.code())
                return translated(ERRORS, r.text);
    } catch (...) {
    }
    return {};
}

} // namespace

// Keeps keys unique and in order of first adding: adding "a", "b" and then "a" again leaves "a",
// "b", with the newer text for "a".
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

// The reference points into this table. Taken from a temporary, as in case_titles().at(key), it is
// valid only until the end of that full expression; copy the text to keep it. An unknown key
// throws, so ask contains() first when the key may be absent.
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

// The titles, subtitles and formulas are all built from CASE_ORDER, so one case key works in all
// three tables and their order agrees.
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
// The next three tables read the defaults of their own modules, not those of the report.
LabelTable limit_texts() {
    return from_defaults(core::limit_texts::DEFAULT_STRINGS);
}
LabelTable diagram_texts() {
    return from_defaults(render::diagram::DEFAULT_STRINGS);
}
LabelTable curve_texts() {
    return from_defaults(core::curves::DEFAULT_STRINGS);
}
LabelTable meta_labels() {
    return from_report(core::META_FIELDS, "meta.");
}

// Does not use from_defaults, because these texts belong to the context "Errors" and that helper
// looks them up under "Labels".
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
    // Without a unit the text ends with the upper bound.
    const auto shaped = [&](QString text) {
        // The space goes together with the placeholder, so "0 i 100 {unit}." becomes "0 i 100."
        // and not "0 i 100 .". Both the translation and the source text are shaped, so either one
        // ends correctly when filled.
        if (unit.isEmpty())
            text.replace(QStringLiteral(" {unit}"), QString());
        return text;
    };
    return fill_text(shaped(translated(ERRORS, SOURCE)), shaped(QString::fromUtf8(SOURCE)), {},
                     {{"field", field}, {"low", low}, {"high", high}, {"unit", unit}});
}

QString app_description() {
    return QCoreApplication::translate(
        "Labels", "Program za proračun raspoložive neto pozitivne usisne visine (NPSHa) pumpi");
}

QString system_reason(const std::system_error &error) {
    if (const char *source = system_reason_source(error))
        return translated(ERRORS, source);
    // The message is trimmed because system texts can end in a line break, which would break the
    // line layout of system_error_text. An empty message gives way to what().
    QString reason = QString::fromLocal8Bit(error.code().message()).trimmed();
    return reason.isEmpty() ? QString::fromUtf8(error.what()) : reason;
}

// Lists the paths the error names, one per line, with the reason last. The path in shown_path is
// left out: for a failed rename from a to b with a as shown_path, the result is b and then the
// reason.
QString system_error_text(const std::system_error &error, const QString &shown_path) {
    const QString reason = system_reason(error);
    QStringList lines;
    // Both sides of the comparison below are brought to one spelling, so "dir/./a" and "dir/a"
    // count as the same path.
    const auto clean = [](const QString &p) { return QDir::toNativeSeparators(QDir::cleanPath(p)); };
    const QString shown = shown_path.isEmpty() ? QString() : clean(shown_path);
    if (const auto *fs = dynamic_cast<const std::filesystem::filesystem_error *>(&error)) {
        for (const std::filesystem::path &p : {fs->path1(), fs->path2()}) {
            // An error about a single path leaves the second one empty.
            if (p.empty())
                continue;
#ifdef _WIN32
            const QString text = clean(QString::fromStdWString(p.native()));
#else
            // Native paths are bytes here, decoded by Qt's rule for file names; on Windows they
            // are already wide text.
            const QString text = clean(QFile::decodeName(QByteArray::fromStdString(p.native())));
#endif
            if (text != shown && !lines.contains(text))
                lines << text;
        }
    }
    lines << reason;
    return lines.join(QLatin1Char('\n'));
}

// The key is looked at before the system error, so an error that is both gets its template. An
// empty or unknown key leads to the error's own text.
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
    // The reader's description of a syntax error is English; the window has its own words for it.
    core::NamedArgs params = keyed->params();
    // Only the parameter named "detail" is replaced; an error that carries none is formatted with
    // its parameters as they are.
    if (const QString reason = parse_reason(error); !reason.isEmpty())
        for (auto &[name, value] : params)
            if (name == "detail")
                value = reason.toStdString();
    try {
        return QString::fromStdString(core::format(templates.at(keyed->key()).toStdString(), params));
    } catch (const std::exception &) {
        // A translation that names a field the error does not carry, or is damaged otherwise, must not
        // hide the message: the error's own text still says it right, in the source language.
        return own_message(error);
    }
}

} // namespace kavitar::gui::labels
