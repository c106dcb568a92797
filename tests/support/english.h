#pragma once
// The program's English translation, installed for as long as the object lives: for tests that compare
// the texts a user sees in both languages. It is read from the assembled program folder, or from the
// program folder `app_dir`.
#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <optional>

class English {
public:
    explicit English(const QString &app_dir = QStringLiteral(KAVITAR_TEST_APP_DIR))
        : loaded_(translator_.load(app_dir + QStringLiteral("/resources/i18n/kavitar_en.qm"))) {
        if (loaded_)
            QCoreApplication::installTranslator(&translator_);
    }
    ~English() { QCoreApplication::removeTranslator(&translator_); }
    English(const English &) = delete;
    English &operator=(const English &) = delete;

    bool loaded() const { return loaded_; }

private:
    QTranslator translator_;
    bool loaded_;
};

// The English translation installed when `english` is true, else nothing: for checks run in both languages.
inline std::optional<English> english_if(bool english) {
    if (english)
        return std::optional<English>(std::in_place);
    return std::nullopt;
}
