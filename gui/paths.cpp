/*
 * Builds the full paths of the interface's files and reads those files with a size limit. The
 * folder texts are computed once and joined with a name on each request. Reading goes through one
 * throwing function; a second turns its file errors into an empty result with a reason, and images
 * and icons turn that into null objects. Pictures that a form or style sheet names are only
 * checked beforehand, and unsuitable names are cut out of the text.
 */
#include "gui/paths.h"

#include "core/paths.h"
#include "core/regular_file.h"

#include <QDir>
#include <QPixmap>
#include <QRegularExpression>

#include <filesystem>
#include <system_error>

namespace kavitar::gui {

QString path_text(const std::filesystem::path &path) {
    // UTF-16 in both directions keeps non-ASCII names independent of the system's 8-bit encoding.
    return QString::fromStdU16String(path.u16string());
}

std::filesystem::path fs_path(const QString &text) {
    return std::filesystem::path(text.toStdU16String());
}

QString base_dir() {
    // Set on the first call and kept for the run.
    static const QString dir = path_text(core::base_dir());
    return dir;
}

QString res_dir() {
    static const QString dir = path_text(core::res_dir());
    return dir;
}

QString icons_dir() {
    static const QString dir = path_text(core::icons_dir());
    return dir;
}

QString images_dir() {
    static const QString dir = path_text(core::images_dir());
    return dir;
}

QString ui_dir() {
    static const QString dir = path_text(core::base_dir() / "ui");
    return dir;
}

QString i18n_dir() {
    static const QString dir = path_text(core::res_dir() / "i18n");
    return dir;
}

QString ui_path(const QString &name) {
    return path_text(fs_path(ui_dir()) / fs_path(name + QStringLiteral(".ui")));
}

QString icon_path(const QString &name) {
    return path_text(fs_path(icons_dir()) / fs_path(name));
}

QString image_path(const QString &name) {
    return path_text(fs_path(images_dir()) / fs_path(name));
}

QByteArray read_installed(const QString &path, std::size_t max_bytes) {
    return QByteArray::fromStdString(core::read_regular_file(fs_path(path), max_bytes));
}

// Only filesystem errors become an empty result; other exceptions still reach the caller. On
// success `why` is left untouched.
std::optional<QByteArray> try_read_installed(const QString &path, std::size_t max_bytes, QString *why) {
    try {
        return read_installed(path, max_bytes);
    } catch (const std::filesystem::filesystem_error &e) {
        // The reader refuses what is no regular file (a folder, a pipe) with "invalid argument".
        if (why)
            *why = (e.code() == std::errc::invalid_argument ? QStringLiteral("Not a regular file")
                                                            : QString::fromStdString(e.code().message())) +
                   QStringLiteral(": ") + path;
        return std::nullopt;
    }
}

namespace {

// Whether the path names a regular file (through links) of at most `max_bytes`: what Qt may be left to read
// itself, for the pictures that a form or the style sheet names. Nothing is opened.
bool readable_installed(const QString &path, std::size_t max_bytes) {
    std::error_code ec;
    const std::filesystem::path file = fs_path(path);
    // The error_code overloads turn a failed query into false instead of an exception.
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    const auto size = std::filesystem::file_size(file, ec);
    return !ec && size <= max_bytes;
}

} // namespace

QString without_unreadable_pictures(const QString &text, const QString &folder, QStringList *refused) {
    // A form's picture elements, and a style sheet's url(…) with or without quotes.
    static const QRegularExpression names(
        QStringLiteral(R"(<(pixmap|iconset|normaloff|normalon|disabledoff|disabledon|activeoff|activeon|)"
                       R"(selectedoff|selectedon)>([^<]+)</\1>|url\(\s*(["']?)([^"')]+)\3\s*\))"));
    QString out;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = names.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A group that took no part in the match starts at -1, so this picks the element's text or
        // the url's name.
        const int group = m.capturedStart(2) >= 0 ? 2 : 4;
        const QString name = m.captured(group).trimmed();
        if (name.startsWith(QLatin1Char(':')) || name.startsWith(QStringLiteral("qrc:")))
            continue;
        // A missing picture Qt handles itself.
        const QString path = QDir(folder).absoluteFilePath(name);
        std::error_code ec;
        // symlink_status does not follow links: a dangling link exists here, fails the next test
        // and is refused, while a plainly missing file is skipped.
        if (!std::filesystem::exists(std::filesystem::symlink_status(fs_path(path), ec)) ||
            readable_installed(path, core::MAX_PICTURE_BYTES))
            continue;
        if (refused)
            refused->push_back(path);
        // Copies everything up to the name and resumes after it: "url(a.png)" with a folder a.png
        // gives "url(" plus ")", hence "url()".
        out += text.mid(done, m.capturedStart(group) - done);
        done = m.capturedEnd(group);
    }
    // A captured name ends past position 0, so zero means that nothing was cut.
    return done == 0 ? text : out + text.mid(done);
}

QImage installed_image(const QString &path) {
    const std::optional<QByteArray> bytes = try_read_installed(path, core::MAX_PICTURE_BYTES);
    return bytes ? QImage::fromData(*bytes) : QImage();
}

QIcon installed_icon(const QString &path) {
    // Goes through the checked reader; an icon made from the path would have Qt open the file
    // itself, without the size limit.
    const QImage image = installed_image(path);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

} // namespace kavitar::gui
