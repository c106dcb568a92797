#pragma once
// Loads a Qt Designer form file into a window or dialog object that already exists: the form's root becomes
// the object itself (its properties, layout, menu bar and connections land on it), every other element is
// created inside it, and promoted classes of the program's own are built by the given factories. The form's
// texts are translated while it loads, with the form's class name as context.
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

namespace kavitar::gui {

// Builds one promoted widget with its parent as the only argument.
using WidgetFactory = std::function<QWidget *(QWidget *parent)>;
// Promoted class name, exactly as the form names it (letter case included), to its factory.
using CustomWidgets = QHash<QString, WidgetFactory>;

template <class W> WidgetFactory widget_factory() {
    return [](QWidget *parent) -> QWidget * { return new W(parent); };
}

// The form file cannot be opened. what() is exactly "Ne mogu otvoriti UI fajl: <path>"; code() tells why.
class FormFileError : public std::filesystem::filesystem_error {
public:
    FormFileError(const std::string &message, const std::filesystem::path &path, std::error_code code);
    const char *what() const noexcept override;

private:
    std::string message_;
};

// The named objects of one loaded form. A widget element with a name is a member under that name (of two
// with one name, the later one); objects that are not widget elements (actions, layouts, button groups)
// are found among the root's descendants by their object name.
class Form {
public:
    Form(QWidget *root, QString path) : root_(root), path_(std::move(path)) {}

    QWidget *root() const { return root_; }
    const QString &path() const { return path_; }

    // The named object, or null when the form has none.
    QObject *find(const QString &name) const;

    // The named object as T; std::runtime_error naming the form, the object and the class when the form
    // has no such object or it is of another class. Windows bind their children with this right after
    // loading, so a form that lacks one of them fails at once with a clear message. T may be a class without
    // a meta-object of its own (a number field), named in the message by the Qt class it derives from.
    template <class T = QWidget> T *get(const QString &name) const {
        QObject *object = find(name);
        if (T *typed = dynamic_cast<T *>(object))
            return typed;
        fail_missing(name, QString::fromLatin1(T::staticMetaObject.className()), object != nullptr);
    }

    // Used by the loader while the form is built.
    void add_member(const QString &name, QWidget *widget) { members_.insert(name, widget); }

private:
    [[noreturn]] void fail_missing(const QString &name, const QString &class_name, bool wrong_class) const;

    QWidget *root_;
    QString path_;
    QHash<QString, QPointer<QWidget>> members_;
};

// Loads the form ui_path(name) into base_instance (see above). Errors: FormFileError when the file cannot
// be opened (nothing loaded, base_instance unchanged); std::runtime_error "Greška pri učitavanju UI fajla
// <path>: <Qt's message>" when the file is not a readable form. The file is closed in every case. These
// texts end up in the report of a failed start, which is never translated: they stand in every language.
Form load_ui(const QString &name, QWidget *base_instance, const CustomWidgets &custom_widgets = {});

// The same for a form file given by its full path (relative paths inside it still resolve against ui_dir()).
Form load_ui_file(const QString &path, QWidget *base_instance, const CustomWidgets &custom_widgets = {});

} // namespace kavitar::gui
