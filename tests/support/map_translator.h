#pragma once
// A translator for the tests: a fixed table from (context, source text) to translation, installed into the
// application for the lifetime of the object. A text it does not hold stays untranslated.
#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <map>
#include <utility>

class MapTranslator : public QTranslator {
public:
    using Entries = std::map<std::pair<QString, QString>, QString>; // (context, source) -> translation

    explicit MapTranslator(Entries entries) : entries_(std::move(entries)) {
        QCoreApplication::installTranslator(this);
    }
    ~MapTranslator() override { QCoreApplication::removeTranslator(this); }

    QString translate(const char *context, const char *source, const char * = nullptr,
                      int = -1) const override {
        const auto it = entries_.find({QString::fromUtf8(context), QString::fromUtf8(source)});
        return it == entries_.end() ? QString() : it->second;
    }
    bool isEmpty() const override { return entries_.empty(); }

private:
    Entries entries_;
};
