#pragma once
// The interface language: the user's stored choice, the translators installed at start and the languages
// whose translation file lies beside the program. Every text of the program is written in Montenegrin
// ("bs"); another language comes from "kavitar_<code>.qm" in the translation folder. A choice made in the
// menu is only stored and takes effect at the next start. Nothing here touches the number format.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QCoreApplication;
class QSettings;
class QTranslator;

namespace kavitar::gui::i18n {

inline constexpr std::string_view SOURCE_LANGUAGE = "bs";
// File-name prefix of the program's compiled translations.
inline constexpr std::string_view TS_PREFIX = "kavitar_";
// The list of the translation folder's .qm files and their SHA-256 sums, written by the build: one line
// "<64 lower-case hex digits>  <file name>" per file. Qt's translator trusts its file, and a damaged one can
// crash it, so a .qm file of the folder is given to it only when its sum is the listed one.
inline constexpr std::string_view SUM_LIST = "qm.sha256";

struct LanguageText {
    std::string_view code;
    std::string_view text;
};

// Language code -> display name, in menu order. The names are shown as they stand in every language.
inline constexpr std::array<LanguageText, 2> LANGUAGES{{
    {"bs", "Crnogorski"},
    {"en", "English"},
}};

// Language code -> its flag in the icon folder.
inline constexpr std::array<LanguageText, 2> LANGUAGE_ICONS{{
    {"bs", "icon_montenegro_flag.png"},
    {"en", "icon_uk_flag.png"},
}};

// The user's settings store (organisation AUTHOR, application APP_NAME, the platform's native store).
// The names are given explicitly, so a run under another application name uses the same store.
std::unique_ptr<QSettings> settings();

// The stored language ("ui/language"); "bs" when none is stored or the stored value is no code of
// LANGUAGES. Whether its translation file exists is not looked at.
QString saved_language();

// Stores the language for the next start (the code itself is not checked) and writes the store at once.
// False when the store cannot be written (QSettings::status() after the write), or is the throw-away
// store of unsound settings (startup::settings_kept()), so the choice would be lost. The installed
// translators and current_language() stay as they are.
bool set_language(const QString &lang);

// The language installed at start; "bs" until install_translators has run.
QString current_language();

// Removes the translators of an earlier call, then installs the program's translation of `lang` (the saved
// language when `lang` is empty) from the translation folder, followed by Qt's own translation of that
// language (from the translation folder, else from Qt's installed translations). A program translation
// that does not load makes the run use the source language. A file of the translation folder that is
// there but whose sum is not the listed one (or that is not on the list, not a regular file or too large)
// counts as missing, with the warning "Upozorenje: prevod nije učitan (…)" on standard error. Each
// translator's object name is the path of its file. Returns the language installed.
QString install_translators(QCoreApplication &app, const QString &lang = {});

// "bs" followed by the code of each "kavitar_<code>.qm" in the translation folder, in the order the
// operating system lists them. Only "bs" when the folder does not exist.
QStringList available_languages();

// For the self-test: one "<file>: <reason>" per fault of the translation folder (the sum list missing or
// unreadable, a listed file missing or with another sum, a .qm file that is not on the list, a language
// of LANGUAGES other than the source language without its translation). Empty when all is sound.
QStringList translation_faults(const QString &folder);

// The same two operations on another translation folder, and the translators now installed (the program's
// before Qt's); for the tests.
QString install_translators(QCoreApplication &app, const QString &lang, const QString &folder);
QStringList available_languages(const QString &folder);
const std::vector<QTranslator *> &installed_translators();

} // namespace kavitar::gui::i18n
