#include "gui/ui_loader.h"

#include "gui/paths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QUiLoader>

#include <optional>
#include <stdexcept>
#include <system_error>

namespace kavitar::gui {

namespace {

// A QUiLoader whose first widget, the form's root, is the existing window object instead of a new widget.
class InstanceLoader : public QUiLoader {
public:
    InstanceLoader(QWidget *base, const CustomWidgets &custom, Form &form)
        : QUiLoader(base), base_(base), custom_(custom), form_(form) {
        setWorkingDirectory(QDir(ui_dir()));
    }

    QWidget *createWidget(const QString &class_name, QWidget *parent, const QString &name) override {
        // Qt's loader creates the root element before any other, and each loader serves one form.
        if (!root_done_) {
            root_done_ = true;
            return base_;
        }
        QWidget *widget = nullptr;
        if (const auto found = custom_.constFind(class_name); found != custom_.constEnd()) {
            widget = (*found)(parent);
            if (widget != nullptr)
                widget->setObjectName(name);
        } else {
            widget = QUiLoader::createWidget(class_name, parent, name);
        }
        if (widget != nullptr && !name.isEmpty())
            form_.add_member(name, widget);
        return widget;
    }

private:
    QWidget *base_;
    const CustomWidgets &custom_;
    Form &form_;
    bool root_done_ = false;
};

// The forms use Qt's own widgets and the program's (made by the factories handed in), never one of a
// Designer plugin. Qt's loader loads every plugin of the "designer" plugin folders as it is made, and the Qt
// Quick widget's plugin brings Qt Quick and QML with it, some 6 MB of memory for nothing; so the loader is
// made while no plugin folder is known, and the folders are given back at once.
class NoPluginFolders {
public:
    NoPluginFolders() : kept_(QCoreApplication::libraryPaths()) { QCoreApplication::setLibraryPaths({}); }
    ~NoPluginFolders() { QCoreApplication::setLibraryPaths(kept_); }
    NoPluginFolders(const NoPluginFolders &) = delete;
    NoPluginFolders &operator=(const NoPluginFolders &) = delete;

private:
    QStringList kept_;
};

} // namespace

FormFileError::FormFileError(const std::string &message, const std::filesystem::path &path,
                             std::error_code code)
    : std::filesystem::filesystem_error(message, path, code), message_(message) {}

const char *FormFileError::what() const noexcept {
    return message_.c_str();
}

QObject *Form::find(const QString &name) const {
    if (const auto member = members_.constFind(name); member != members_.constEnd() && !member->isNull())
        return member->data();
    if (root_ == nullptr || name.isEmpty())
        return nullptr;
    return root_->findChild<QObject *>(name);
}

void Form::fail_missing(const QString &name, const QString &class_name, bool wrong_class) const {
    const QString text = wrong_class
                             ? QStringLiteral("UI fajl ") + path_ + QStringLiteral(": objekat „") + name +
                                   QStringLiteral("“ nije klase ") + class_name
                             : QStringLiteral("UI fajl ") + path_ + QStringLiteral(" nema objekat „") + name +
                                   QStringLiteral("“ klase ") + class_name;
    throw std::runtime_error(text.toStdString());
}

Form load_ui(const QString &name, QWidget *base_instance, const CustomWidgets &custom_widgets) {
    return load_ui_file(ui_path(name), base_instance, custom_widgets);
}

Form load_ui_file(const QString &path, QWidget *base_instance, const CustomWidgets &custom_widgets) {
    // Read whole, as bytes: the form parser handles the encoding and the line ends itself. Only a regular
    // file of a form's size is read, so a pipe or a huge file in the form's place cannot hold the start.
    QByteArray bytes;
    try {
        if (QFileInfo(path).isDir())
            throw std::filesystem::filesystem_error("", std::make_error_code(std::errc::is_a_directory));
        bytes = read_installed(path, core::MAX_FORM_BYTES);
    } catch (const std::filesystem::filesystem_error &e) {
        throw FormFileError("Ne mogu otvoriti UI fajl: " + path.toStdString(), fs_path(path), e.code());
    }
    // The pictures a form names are read by Qt's form builder itself: one that is no sound file counts as
    // missing, never as a pipe to wait on.
    QStringList refused;
    const QString text = QString::fromUtf8(bytes);
    const QString kept = without_unreadable_pictures(text, ui_dir(), &refused);
    if (!refused.isEmpty())
        bytes = kept.toUtf8();
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);

    Form form(base_instance, path);
    std::optional<NoPluginFolders> no_plugins(std::in_place);
    InstanceLoader loader(base_instance, custom_widgets, form);
    no_plugins.reset();
    QWidget *root = loader.load(&file, base_instance->parentWidget());
    file.close();
    if (root == nullptr) {
        throw std::runtime_error("Greška pri učitavanju UI fajla " + path.toStdString() + ": " +
                                 loader.errorString().toStdString());
    }
    QMetaObject::connectSlotsByName(base_instance);
    return form;
}

} // namespace kavitar::gui
