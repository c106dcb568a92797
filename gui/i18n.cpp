#include "gui/i18n.h"

#include "core/version.h"
#include "gui/paths.h"
#include "gui/startup.h"
#include "gui/text.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace kavitar::gui::i18n {

namespace {

const QString LANGUAGE_KEY = QStringLiteral("ui/language");

// The translators this module has installed into the application and not yet removed: the program's
// translation first, Qt's own second. The application owns them (their parent) in any case.
std::vector<QTranslator *> &translators() {
    static std::vector<QTranslator *> list;
    return list;
}

QString &current() {
    static QString language = qs(SOURCE_LANGUAGE);
    return language;
}

bool is_language(const QString &code) {
    for (const LanguageText &l : LANGUAGES)
        if (code == qs(l.code))
            return true;
    return false;
}

void warn(const QString &why) {
    startup::write_stderr(QStringLiteral("Upozorenje: prevod nije učitan (") + why + QStringLiteral(")\n"));
}

// A translator of bytes it keeps for its whole life, as Qt's translator needs them.
class HeldTranslator : public QTranslator {
public:
    HeldTranslator(QByteArray bytes, const QString &path, QObject *parent)
        : QTranslator(parent), bytes_(std::move(bytes)) {
        setObjectName(path);
    }
    bool load_held() { return load(reinterpret_cast<const uchar *>(bytes_.constData()), int(bytes_.size())); }

private:
    QByteArray bytes_;
};

// File name -> listed sum (lower-case hex) of the folder's SUM_LIST; no value and the reason in `why`
// when the list cannot be read or holds a line of another form.
std::optional<QHash<QString, QByteArray>> listed_sums(const QString &folder, QString *why) {
    const QString list = qs(SUM_LIST);
    QString reason;
    const std::optional<QByteArray> bytes =
        try_read_installed(QDir(folder).filePath(list), core::MAX_SUM_LIST_BYTES, &reason);
    if (!bytes) {
        *why = list + QStringLiteral(": ") + reason;
        return std::nullopt;
    }
    QHash<QString, QByteArray> sums;
    for (const QByteArray &line : bytes->split('\n')) {
        if (line.isEmpty())
            continue;
        const QByteArray sum = line.left(64);
        const bool hex = sum.size() == 64 && std::all_of(sum.begin(), sum.end(), [](char c) {
                             return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                         });
        if (!hex || line.mid(64, 2) != "  " || line.size() == 66) {
            *why = list + QStringLiteral(": neispravan red");
            return std::nullopt;
        }
        sums.insert(QString::fromUtf8(line.mid(66)), sum);
    }
    return sums;
}

// The folder's sum list, read once for all the files checked against it: the sums, or why there are none.
struct SumList {
    std::optional<QHash<QString, QByteArray>> sums;
    QString why;
};

SumList read_sum_list(const QString &folder) {
    SumList list;
    list.sums = listed_sums(folder, &list.why);
    return list;
}

// The bytes of a file of the translation folder when its SHA-256 sum is the one the list gives for it; else
// no value, with the reason in `why` ("<file>: <reason>"), which stays empty when the file does not exist.
std::optional<QByteArray> verified_translation(const SumList &list, const QString &folder,
                                               const QString &file, QString *why) {
    const QString path = QDir(folder).filePath(file);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(fs_path(path), ec))) {
        why->clear();
        return std::nullopt;
    }
    if (!list.sums) {
        *why = list.why;
        return std::nullopt;
    }
    const auto listed = list.sums->constFind(file);
    if (listed == list.sums->cend()) {
        *why = file + QStringLiteral(": nije na spisku ") + qs(SUM_LIST);
        return std::nullopt;
    }
    QString reason;
    std::optional<QByteArray> bytes = try_read_installed(path, core::MAX_TRANSLATION_BYTES, &reason);
    if (!bytes) {
        *why = file + QStringLiteral(": ") + reason;
        return std::nullopt;
    }
    if (QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex() != *listed) {
        *why = file + QStringLiteral(": SHA-256 nije kao na spisku (oštećen fajl)");
        return std::nullopt;
    }
    return bytes;
}

// Installs a translator of the folder's file when the file is sound; a file that is there but unsound is
// warned about.
bool install_verified(QCoreApplication &app, const SumList &list, const QString &folder,
                      const QString &file) {
    QString why;
    std::optional<QByteArray> bytes = verified_translation(list, folder, file, &why);
    if (!bytes) {
        if (!why.isEmpty())
            warn(why);
        return false;
    }
    auto *translator = new HeldTranslator(std::move(*bytes), QDir(folder).filePath(file), &app);
    if (!translator->load_held()) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    translators().push_back(translator);
    return true;
}

} // namespace

std::unique_ptr<QSettings> settings() {
    return std::make_unique<QSettings>(qs(core::AUTHOR), qs(core::APP_NAME));
}

QString saved_language() {
    const QVariant stored = settings()->value(LANGUAGE_KEY, qs(SOURCE_LANGUAGE));
    if (stored.typeId() == QMetaType::QString && is_language(stored.toString()))
        return stored.toString();
    return qs(SOURCE_LANGUAGE);
}

bool set_language(const QString &lang) {
    // A throw-away store takes the choice, but loses it when the program ends.
    if (!startup::settings_kept())
        return false;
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

    // Without its translation the program speaks its source language; Qt's texts follow it.
    const SumList list = read_sum_list(folder);
    if (language != qs(SOURCE_LANGUAGE)) {
        const QString file = qs(TS_PREFIX) + language + QStringLiteral(".qm");
        if (!install_verified(app, list, folder, file)) {
            // The user chose this language: speaking another one needs a word, whatever the cause.
            if (!QFileInfo::exists(QDir(folder).filePath(file)))
                warn(file + QStringLiteral(": nedostaje"));
            language = qs(SOURCE_LANGUAGE);
        }
    }

    if (!install_verified(app, list, folder, QStringLiteral("qtbase_") + language + QStringLiteral(".qm"))) {
        // Qt's installed translations are Qt's own, not a file of the program's folder.
        auto *base = new QTranslator(&app);
        if (base->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            base->setObjectName(base->filePath());
            QCoreApplication::installTranslator(base);
            translators().push_back(base);
        } else {
            delete base;
        }
    }

    current() = language;
    return language;
}

QStringList available_languages() {
    return available_languages(i18n_dir());
}

QStringList available_languages(const QString &folder) {
    QStringList codes{qs(SOURCE_LANGUAGE)};
    const std::filesystem::path dir = fs_path(folder);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return codes;
    const QString prefix = qs(TS_PREFIX);
    const QString suffix = QStringLiteral(".qm");
    // A folder that exists but cannot be read is an error of the installation, not "no languages".
    for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(dir)) {
        const QString name = path_text(entry.path().filename());
        if (name.startsWith(prefix, Qt::CaseSensitive) && name.endsWith(suffix, Qt::CaseSensitive) &&
            name.size() >= prefix.size() + suffix.size())
            codes.append(name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()));
    }
    return codes;
}

QStringList translation_faults(const QString &folder) {
    QStringList faults;
    const SumList list = read_sum_list(folder);
    if (!list.sums)
        return {list.why};
    QStringList files = list.sums->keys();
    const QStringList present =
        QDir(folder).entryList({QStringLiteral("*.qm")}, QDir::AllEntries | QDir::System | QDir::Hidden);
    for (const QString &file : present)
        if (!files.contains(file))
            files.push_back(file);
    for (const LanguageText &l : LANGUAGES) {
        const QString file = qs(TS_PREFIX) + qs(l.code) + QStringLiteral(".qm");
        if (l.code != SOURCE_LANGUAGE && !files.contains(file))
            files.push_back(file);
    }
    files.sort();
    QString why;
    for (const QString &file : files)
        if (!verified_translation(list, folder, file, &why))
            faults.push_back(why.isEmpty() ? file + QStringLiteral(": nedostaje") : why);
    return faults;
}

const std::vector<QTranslator *> &installed_translators() {
    return translators();
}

} // namespace kavitar::gui::i18n
