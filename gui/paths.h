#pragma once
// The interface's files beside the program: forms, icons, pictures and translations. Every folder comes from
// the program's folder (core/paths.h), is fixed for the run, and is never created or checked here.
#include "core/paths.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <filesystem>
#include <optional>

namespace kavitar::gui {

// A path as Qt text and back, the same on every platform.
QString path_text(const std::filesystem::path &path);
std::filesystem::path fs_path(const QString &path);

QString base_dir();   // the program's folder
QString res_dir();    // base_dir()/resources: style sheet, fonts, icons, pictures, translations
QString icons_dir();  // res_dir()/icons
QString images_dir(); // res_dir()/images
QString ui_dir();     // base_dir()/ui: the form files, beside resources, not inside it
QString i18n_dir();   // res_dir()/i18n: the compiled translation files

// Form file of a form name given without extension: ui_dir()/<name>.ui (".ui" is always appended).
QString ui_path(const QString &name);
// A file of the icon folder; the name carries its extension. The file need not exist.
QString icon_path(const QString &name);
// A file of the picture folder; the name carries its extension. The file need not exist.
QString image_path(const QString &name);

// The bytes of a file of the program's folder (or of its settings): a regular file of at most `max_bytes`,
// else std::filesystem::filesystem_error, as core::read_regular_file. Never blocks on a pipe. The limits of
// the kinds are core::MAX_…_BYTES.
QByteArray read_installed(const QString &path, std::size_t max_bytes);
// The same, or no value and the reason in `why` (the operating system's text and the path).
std::optional<QByteArray> try_read_installed(const QString &path, std::size_t max_bytes,
                                             QString *why = nullptr);

// The picture files that a text names (a form's <pixmap> and icon elements, or a style sheet's url(…)),
// resolved against `folder`, each one that exists but is no regular file (through links) of at most
// core::MAX_PICTURE_BYTES replaced by an empty name, so that it counts as missing; `refused` receives those
// paths. Names of Qt resources (":…") and of missing files stay.
QString without_unreadable_pictures(const QString &text, const QString &folder, QStringList *refused);

// A picture of the program's folder (at most core::MAX_PICTURE_BYTES), decoded; a null image when the file
// cannot be read or decoded.
QImage installed_image(const QString &path);
// The same picture as an icon; a null icon when it cannot be read or decoded.
QIcon installed_icon(const QString &path);

} // namespace kavitar::gui
