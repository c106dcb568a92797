#include "gui/i18n.h"

#include "core/version.h"
#include "gui/paths.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <QVariant>

#include <filesystem>
#include <system_error>

namespace kavitar::gui::i18n {

namespace {

const QString LANGUAGE_KEY = QStringLiteral("ui/language");

QString text_of(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The translators this module has installed into the application and not yet removed: the program's
// translation first, Qt's own second. The application owns them (their parent) in any case.
std::vector<QTranslator *> &translators() {
    static std::vector<QTranslator *> list;
    return list;
}

QString &current() {
    static QString language = text_of(SOURCE_LANGUAGE);
    return language;
}

bool is_language(const QString &code) {
    for (const LanguageText &l : LANGUAGES)
        if (code == text_of(l.code))
            return true;
    return false;
}

} // namespace

std::unique_ptr<QSettings> settings() {
    return std::make_unique<QSettings>(text_of(core::AUTHOR), text_of(core::APP_NAME));
}

QString saved_language() {
    const QVariant stored = settings()->value(LANGUAGE_KEY, text_of(SOURCE_LANGUAGE));
    if (stored.typeId() == QMetaType::QString && is_language(stored.toString()))
        return stored.toString();
    return text_of(SOURCE_LANGUAGE);
}

bool set_language(const QString &lang) {
    const std::unique_ptr<QSettings> store = settings();
    store->setValue(LANGUAGE_KEY, lang);
    store->sync();
    return store->status() == QSettings::NoError;
}

QString current_language() {
    return current();
}

QString install_translators(QCoreApplication &app, const QString &lang) {
    return install_translators(app, lang, i18n_dir());
}

QString install_translators(QCoreApplication &app, const QString &lang, const QString &folder) {
    QString language = lang.isEmpty() ? saved_language() : lang;

    for (QTranslator *t : translators())
        QCoreApplication::removeTranslator(t);
    translators().clear();

    if (language != text_of(SOURCE_LANGUAGE)) {
        auto *program = new QTranslator(&app);
        if (program->load(text_of(TS_PREFIX) + language, folder)) {
            QCoreApplication::installTranslator(program);
            translators().push_back(program);
        } else {
            // Without its translation the program speaks its source language; Qt's texts follow it.
            delete program;
            language = text_of(SOURCE_LANGUAGE);
        }
    }

    auto *base = new QTranslator(&app);
    if (base->load(QStringLiteral("qtbase_") + language, folder) ||
        base->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(base);
        translators().push_back(base);
    } else {
        delete base;
    }

    current() = language;
    return language;
}

QStringList available_languages() {
    return available_languages(i18n_dir());
}

QStringList available_languages(const QString &folder) {
    QStringList codes{text_of(SOURCE_LANGUAGE)};
    const std::filesystem::path dir(folder.toStdU16String());
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return codes;
    const QString prefix = text_of(TS_PREFIX);
    const QString suffix = QStringLiteral(".qm");
    // A folder that exists but cannot be read is an error of the installation, not "no languages".
    for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(dir)) {
        const QString name = QString::fromStdU16String(entry.path().filename().u16string());
        if (name.startsWith(prefix, Qt::CaseSensitive) && name.endsWith(suffix, Qt::CaseSensitive) &&
            name.size() >= prefix.size() + suffix.size())
            codes.append(name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()));
    }
    return codes;
}

const std::vector<QTranslator *> &installed_translators() {
    return translators();
}

} // namespace kavitar::gui::i18n
