#include "gui/paths.h"

#include "core/paths.h"

#include <filesystem>

namespace kavitar::gui {

namespace {

QString text_of(const std::filesystem::path &path) {
    return QString::fromStdU16String(path.u16string());
}

std::filesystem::path path_of(const QString &text) {
    return std::filesystem::path(text.toStdU16String());
}

} // namespace

QString base_dir() {
    static const QString dir = text_of(core::base_dir());
    return dir;
}

QString res_dir() {
    static const QString dir = text_of(core::res_dir());
    return dir;
}

QString icons_dir() {
    static const QString dir = text_of(core::icons_dir());
    return dir;
}

QString images_dir() {
    static const QString dir = text_of(core::images_dir());
    return dir;
}

QString ui_dir() {
    static const QString dir = text_of(core::base_dir() / "ui");
    return dir;
}

QString i18n_dir() {
    static const QString dir = text_of(core::res_dir() / "i18n");
    return dir;
}

QString ui_path(const QString &name) {
    return text_of(path_of(ui_dir()) / path_of(name + QStringLiteral(".ui")));
}

QString icon_path(const QString &name) {
    return text_of(path_of(icons_dir()) / path_of(name));
}

QString image_path(const QString &name) {
    return text_of(path_of(images_dir()) / path_of(name));
}

} // namespace kavitar::gui
