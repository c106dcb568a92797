#include "gui/startup.h"

#include "gui/paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace kavitar::gui::startup {

namespace {

void warn(const QString &why) {
    const QByteArray bytes =
        (QStringLiteral("Upozorenje: stil nije učitan (") + why + QStringLiteral(")\n")).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

QByteArray platform_choice(const std::function<QByteArray(const char *)> &env) {
    const bool wayland = !env("WAYLAND_DISPLAY").isEmpty() || env("XDG_SESSION_TYPE") == "wayland";
    if (env("QT_QPA_PLATFORM").isEmpty() && wayland && !env("DISPLAY").isEmpty())
        return "xcb";
    return {};
}

QString prepare_stylesheet(QString text, QString icons_dir) {
    icons_dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return text.replace(QStringLiteral("@ICONS@"), icons_dir);
}

bool load_stylesheet(QApplication &app, const QString &res_dir, const QString &icons_dir) {
    const QString folder = res_dir.isEmpty() ? gui::res_dir() : res_dir;
    const QString path = QDir(folder).filePath(QStringLiteral("style.qss"));
    QFile file(path);
    if (QFileInfo(path).isDir()) {
        warn(QStringLiteral("Is a directory: ") + path);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        warn(file.errorString() + QStringLiteral(": ") + path);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        warn(file.errorString() + QStringLiteral(": ") + path);
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw std::runtime_error("style.qss is not UTF-8 text: " + path.toStdString());
    app.setStyleSheet(prepare_stylesheet(text, icons_dir.isEmpty() ? gui::icons_dir() : icons_dir));
    return true;
}

std::optional<qsizetype> self_test_position(const QStringList &args) {
    const qsizetype at = args.indexOf(QStringLiteral("--self-test"));
    if (at < 0)
        return std::nullopt;
    return at;
}

QString self_test_folder(const QStringList &args, const QString &res_dir, const QString &cwd) {
    const auto at = self_test_position(args);
    const QString folder =
        at && args.size() > *at + 1 ? args[*at + 1] : QDir(res_dir).filePath(QStringLiteral("../self_test"));
    return QDir::cleanPath(QDir(cwd).absoluteFilePath(folder));
}

std::optional<QString> project_argument(const QStringList &args) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg.toLower().endsWith(QStringLiteral(".npsh")) && QFileInfo(arg).isFile())
            return arg;
    }
    return std::nullopt;
}

bool maximise_on(const QRect &available) {
    return available.width() < WINDOW_SIZE.width() || available.height() < WINDOW_SIZE.height();
}

QPoint centred_position(const QRect &available, const QSize &size) {
    return available.center() - QRect(QPoint(0, 0), size).center();
}

std::string kind_of(const std::exception &e) {
    const char *name = typeid(e).name();
#if defined(__GNUG__)
    int status = 0;
    char *demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status == 0 && demangled != nullptr) {
        std::string out(demangled);
        std::free(demangled);
        return out;
    }
#endif
    return name;
}

} // namespace kavitar::gui::startup
