#pragma once
// Texts between the program's UTF-8 strings and Qt, and the filling of translated templates.
#include "core/format.h"

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavitar::gui {

// A UTF-8 text of the core or the painters as Qt text.
QString qs(std::string_view text);

// The translation of `source` in `context`, its fields ("{0}", "{path}") filled by the core's template
// formatter. A translation whose fields do not fit the values gives way to the source text, so a damaged
// translation never costs the user a message. `source` is marked for extraction where it is written
// (QT_TR_NOOP or QT_TRANSLATE_NOOP in `context`).
QString fill(const char *context, const char *source, const QStringList &positional,
             const std::vector<std::pair<std::string, QString>> &named = {});

// The same for a translation already looked up: `translation` filled, or else `source`.
QString fill_text(const QString &translation, const QString &source, const QStringList &positional,
                  const std::vector<std::pair<std::string, QString>> &named = {});

} // namespace kavitar::gui
