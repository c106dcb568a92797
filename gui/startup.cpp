#include "gui/startup.h"

#include "core/version.h"
#include "gui/message_box.h"
#include "gui/paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace kavitar::gui::startup {

void write_stderr(const QString &text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

namespace {

void warn(const QString &why) {
    write_stderr(QStringLiteral("Upozorenje: stil nije učitan (") + why + QStringLiteral(")\n"));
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
    QString why;
    const std::optional<QByteArray> bytes = try_read_installed(path, core::MAX_STYLE_BYTES, &why);
    if (!bytes) {
        warn(why);
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        throw std::runtime_error("style.qss is not UTF-8 text: " + path.toStdString());
    // The pictures the sheet names are read by Qt itself: one that is no sound file counts as missing.
    QStringList refused;
    app.setStyleSheet(without_unreadable_pictures(
        prepare_stylesheet(text, icons_dir.isEmpty() ? gui::icons_dir() : icons_dir), folder, &refused));
    for (const QString &picture : refused)
        write_stderr(QStringLiteral("Upozorenje: slika stila nije učitana (") + picture +
                     QStringLiteral(")\n"));
    return true;
}

std::optional<QString> settings_store_fault(const QStringList &config_dirs, const QString &org,
                                            const QStringList &apps) {
    QStringList files;
    for (const QString &dir : config_dirs) {
        for (const QString &app : apps)
            files.push_back(dir + QLatin1Char('/') + org + QLatin1Char('/') + app + QStringLiteral(".conf"));
        files.push_back(dir + QLatin1Char('/') + org + QStringLiteral(".conf"));
    }
    // Qt's settings take a lock file beside their file when they write, and would wait on a pipe there for
    // ever, or try for ever to remove a folder that stands in its place.
    const qsizetype stores = files.size();
    for (qsizetype i = 0; i < stores; ++i)
        files.push_back(files[i] + QStringLiteral(".lock"));
    for (const QString &file : files) {
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(fs_path(file), ec);
        if (status.type() == std::filesystem::file_type::not_found)
            continue;
        if (ec)
            return file + QStringLiteral(" (") + QString::fromStdString(ec.message()) + QLatin1Char(')');
        if (status.type() != std::filesystem::file_type::regular)
            return file + QStringLiteral(" (nije običan fajl)");
        std::error_code size_ec;
        const auto size = std::filesystem::file_size(fs_path(file), size_ec);
        if (!size_ec && size > core::MAX_SETTINGS_BYTES)
            return file + QStringLiteral(" (") + QString::number(size) + QStringLiteral(" bajta; najviše ") +
                   QString::number(core::MAX_SETTINGS_BYTES) + QLatin1Char(')');
        // A file that cannot be read would leave Qt's settings at their defaults without a word.
        QFile readable(file);
        if (!readable.open(QIODevice::ReadOnly))
            return file + QStringLiteral(" (") + readable.errorString() + QLatin1Char(')');
    }
    return std::nullopt;
}

namespace {

bool &settings_thrown_away() {
    static bool thrown_away = false;
    return thrown_away;
}

} // namespace

bool settings_kept() {
    return !settings_thrown_away();
}

bool guard_settings_store(const QStringList &apps) {
#ifdef _WIN32
    (void)apps;
    return true;
#else
    const QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    const std::optional<QString> fault =
        settings_store_fault(dirs, QCoreApplication::organizationName(), apps);
    if (!fault)
        return true;
    // Kept until the process ends; removed with everything in it then.
    static QTemporaryDir throw_away;
    for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings::setPath(QSettings::NativeFormat, scope, throw_away.path());
        QSettings::setPath(QSettings::IniFormat, scope, throw_away.path());
    }
    settings_thrown_away() = true;
    write_stderr(QStringLiteral("Upozorenje: podešavanja nisu učitana (") + *fault +
                 QStringLiteral("); program radi s podrazumijevanim podešavanjima i ne čuva ih\n"));
    return false;
#endif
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

namespace {

// The report of a failed start is never translated: it reads the same whatever the chosen language.
const QString CANNOT_START = QStringLiteral("Kavitar se ne može pokrenuti.");

} // namespace

QString start_failure_text(const std::exception &e) {
    return CANNOT_START + QLatin1Char('\n') + QString::fromStdString(kind_of(e)) + QStringLiteral(": ") +
           QString::fromUtf8(e.what());
}

QString start_failure_text() {
    return CANNOT_START + QStringLiteral("\nnepoznata greška");
}

QString start_failure_box_text(const std::exception &e) {
    return CANNOT_START + QLatin1Char('\n') + QString::fromUtf8(e.what());
}

void report_start_failure(bool show_box) {
    QString text;
    QString box_text;
    try {
        throw;
    } catch (const std::exception &e) {
        text = start_failure_text(e);
        box_text = start_failure_box_text(e);
    } catch (...) {
        text = box_text = start_failure_text();
    }
    write_stderr(text + QLatin1Char('\n'));
    if (show_box)
        message_box::critical(
            nullptr, QString::fromUtf8(core::APP_NAME.data(), qsizetype(core::APP_NAME.size())), box_text);
}

Placement placement(const QRect &available, const QMargins &frame) {
    const int frame_width = frame.left() + frame.right();
    const int frame_height = frame.top() + frame.bottom();
    Placement p;
    p.maximised = available.width() < WINDOW_SIZE.width() + frame_width ||
                  available.height() < WINDOW_SIZE.height() + frame_height;
    const QSize client(std::min(WINDOW_SIZE.width(), available.width() - frame_width),
                       std::min(WINDOW_SIZE.height(), available.height() - frame_height));
    const QRect framed(QPoint(0, 0), client + QSize(frame_width, frame_height));
    const QPoint corner = available.center() - framed.center();
    p.normal = QRect(corner + QPoint(frame.left(), frame.top()), client);
    return p;
}

namespace {

void apply(QWidget &window, const Placement &p) {
    window.setGeometry(p.normal);
    if (p.maximised)
        window.showMaximized();
    else
        window.show();
}

// A frame for the time the window system does not tell the real one: borders as wide as the widest usual
// ones (Windows counts its resize margins in) and a title bar of the title font's height with room around
// it.
QMargins estimated_frame(const QWidget &window) {
    const int border = 8;
    const int title = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window),
                               window.fontMetrics().height() + 12);
    return {border, title + border, border, border};
}

// Places a window shown with an estimated frame once more when the real frame is known (the window system
// tells it after it has framed the window), unless the window is maximised or has been sized meanwhile.
class PlacementWatch : public QObject {
public:
    PlacementWatch(QWidget &window, const QRect &available, const QMargins &assumed)
        : QObject(&window), window_(window), available_(available), assumed_(assumed),
          placed_(window.geometry().size()) {
        auto *timer = new QTimer(this);
        QObject::connect(timer, &QTimer::timeout, this, [this] { look(); });
        timer->start(50);
    }

private:
    void look() {
        const QWindow *handle = window_.windowHandle();
        const QMargins frame = handle ? handle->frameMargins() : QMargins();
        if (frame.isNull() && ++looks_ < 60)
            return;
        const bool normal = !(window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
        if (!frame.isNull() && frame != assumed_ && normal && window_.geometry().size() == placed_)
            apply(window_, placement(available_, frame));
        deleteLater();
    }

    QWidget &window_;
    QRect available_;
    QMargins assumed_;
    QSize placed_;
    int looks_ = 0;
};

} // namespace

void show_placed(QWidget &window, const QRect &available) {
    (void)window.winId(); // some window systems know the frame of a native window before it is shown
    const QWindow *handle = window.windowHandle();
    const QMargins known = handle ? handle->frameMargins() : QMargins();
    const QMargins frame = known.isNull() ? estimated_frame(window) : known;
    apply(window, placement(available, frame));
    if (known.isNull())
        new PlacementWatch(window, available, frame);
}

namespace {

// The type's name as the compiler spells it in the source:
// "std::_Nested_exception<kavitar::core::DataError>".
std::string full_type_name(const std::type_info &type) {
    const char *name = type.name();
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

std::string without_tag(std::string name) {
    for (const std::string_view tag : {"class ", "struct "})
        if (name.starts_with(tag))
            name.erase(0, tag.size());
    return name;
}

} // namespace

std::string short_kind(const std::string &full_name) {
    std::string name = without_tag(full_name);
    // The library's wrapper of an error thrown with its cause (std::throw_with_nested) is a template over
    // the error's own type; that type is the kind.
    for (;;) {
        const std::size_t open = name.find('<');
        if (open == std::string::npos || !name.ends_with('>'))
            break;
        std::string outer = name.substr(0, open);
        std::transform(outer.begin(), outer.end(), outer.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (outer.find("nested") == std::string::npos)
            break;
        name = without_tag(name.substr(open + 1, name.size() - open - 2));
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
    }
    // The last name outside any template's arguments: no namespace, no enclosing class.
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name.compare(i, 2, "::") == 0)
            start = i + 2;
    }
    return name.substr(start);
}

std::string kind_of(const std::exception &e) {
    return short_kind(full_type_name(typeid(e)));
}

} // namespace kavitar::gui::startup
