/*
 * Converts UTF-8 strings to Qt text and fills message templates: fill() looks up the translation,
 * and fill_text() turns the values into UTF-8 for the core's formatter.
 */
#include "gui/text.h"

#include <QCoreApplication>

#include <exception>

namespace kavitar::gui {

namespace {

// core::format takes the named values before the positional ones, the reverse of the order here.
QString filled(const QString &tmpl, const core::PositionalArgs &positional, const core::NamedArgs &named) {
    return QString::fromStdString(core::format(tmpl.toStdString(), named, positional));
}

} // namespace

QString qs(std::string_view text) {
    // The length is passed because a string_view need not end in a null byte.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString fill(const char *context, const char *source, const QStringList &positional,
             const std::vector<std::pair<std::string, QString>> &named) {
    // Qt returns the source itself when it finds no translation; both templates are then equal.
    return fill_text(QCoreApplication::translate(context, source), QString::fromUtf8(source), positional,
                     named);
}

QString fill_text(const QString &translation, const QString &source, const QStringList &positional,
                  const std::vector<std::pair<std::string, QString>> &named) {
    core::PositionalArgs p;
    for (const QString &a : positional)
        p.emplace_back(a.toStdString());
    core::NamedArgs n;
    for (const auto &[key, value] : named)
        n.emplace_back(key, value.toStdString());
    // Both attempts share p and n; an exception from the second one reaches the caller.
    try {
        return filled(translation, p, n);
    } catch (const std::exception &) {
        // The source text's fields are the program's own: they fit.
        return filled(source, p, n);
    }
}

} // namespace kavitar::gui
