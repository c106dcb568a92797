#pragma once
// The interface's files beside the program: forms, icons, pictures and translations. Every folder comes from
// the program's folder (core/paths.h), is fixed for the run, and is never created or checked here.
#include <QString>

namespace kavitar::gui {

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

} // namespace kavitar::gui
