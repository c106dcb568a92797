#pragma once
// Answers the main window's boxes and file dialogs from a script and records what the window asked, so that
// the tests drive New, Open, Save, the PDF export and the language menu without a person.
//
// A question takes the next scripted answer; an information, warning or error box is closed with OK. A file
// dialog takes the next scripted path ("" cancels it). A question or dialog with nothing scripted counts as
// unexpected and is cancelled.
#include "gui/main_window.h"

#include "core/project.h"
#include "support/fifo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct WindowScript {
    QList<QMessageBox::StandardButton> answers;
    QStringList files;

    QList<kavitar::gui::MessageRequest> boxes;
    QList<kavitar::gui::FileRequest> dialogs;
    QList<std::optional<Qt::CursorShape>> box_cursors; // the override cursor while each box was shown
    QStringList opened;                                // files handed to the desktop's viewer
    int unexpected = 0;

    void attach(MainWindow &window) {
        window.hooks.message = [this](QWidget *, const kavitar::gui::MessageRequest &request) {
            boxes << request;
            const QCursor *cursor = QApplication::overrideCursor();
            box_cursors << (cursor ? std::optional(cursor->shape()) : std::nullopt);
            if (request.icon != QMessageBox::Question)
                return QMessageBox::Ok;
            if (answers.isEmpty()) {
                ++unexpected;
                return QMessageBox::Cancel;
            }
            return answers.takeFirst();
        };
        window.hooks.choose_file = [this](QWidget *, const kavitar::gui::FileRequest &request) {
            dialogs << request;
            if (files.isEmpty()) {
                ++unexpected;
                return QString();
            }
            return files.takeFirst();
        };
        window.hooks.open_externally = [this](const QString &path) { opened << path; };
    }

    QStringList texts() const {
        QStringList out;
        for (const auto &box : boxes)
            out << box.text;
        return out;
    }
};

// Settings of the window tests go to the tests' own store, emptied before every test.
inline void use_test_settings(const char *application) {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Dravenko");
    QCoreApplication::setApplicationName(application);
}

inline void clear_test_settings() {
    QSettings().clear();
}

// The native form in which the window stores and shows a path.
inline QString native_path(const QString &path) {
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// A new project with the given flow (and project name and date, when given), saved where a test opens it.
inline void write_project_file(const QString &path, double flow = 10.0, const std::string &name = {},
                               std::optional<std::string_view> date = std::nullopt) {
    kavitar::core::ProjectDocument doc = kavitar::core::new_project();
    doc.inputs.flow = flow;
    doc.meta.name = name;
    if (date)
        doc.meta.date = std::string(*date);
    kavitar::core::save_project(doc, path.toStdString());
}

// Shows the page of the inputs that holds the widget.
inline void show_page_of(MainWindow &w, QWidget *field) {
    for (int i = 0; i < w.tabWidget_inputs->count(); ++i)
        if (w.tabWidget_inputs->widget(i)->isAncestorOf(field))
            w.tabWidget_inputs->setCurrentIndex(i);
}

// What the window tests share: a throw-away folder, the window under test and the script that answers its
// boxes and dialogs. A test class derives from it in place of QObject.
class WindowTest : public QObject {
protected:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MainWindow> window;
    WindowScript script;

    QString file(const QString &name) const { return native_path(dir->filePath(name)); }

    void make_window() {
        window = std::make_unique<MainWindow>();
        script = {};
        script.attach(*window);
    }

    // Before a test: an empty settings store, a new folder and a new window.
    void fresh_window() {
        clear_test_settings();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        make_window();
    }

    // Shows the window and waits until it has the keyboard.
    void show_active() {
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // Saves the project under the name in the folder and opens it in the window; returns its path.
    QString open_document(const QString &name, const kavitar::core::ProjectDocument &doc) {
        const QString path = file(name);
        kavitar::core::save_project(doc, path.toStdString());
        window->open_file(path);
        return path;
    }

    // After a test: the window goes without asking about unsaved changes.
    void close_window() {
        window->setWindowModified(false);
        window.reset();
    }

    // Every entry of the test's folder, by name.
    QStringList entries() const {
        return QDir(dir->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // Puts at `path` what a write refuses, of the `kind` "read_only" (a file of `bytes` that no one may
    // write), "fifo" (a FIFO) or "link" (a link to a FIFO beside it); false where that cannot be made (no
    // FIFOs).
    bool make_unreplaceable(const QString &kind, const QString &path, const QByteArray &bytes) const {
        if (kind == "read_only") {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush() &&
                   QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                   QFileDevice::ReadOther);
        }
        if (!make_fifo(file("cijev")))
            return false;
        return kind == "fifo" ? QFile::rename(file("cijev"), path) : QFile::link("cijev", path);
    }

    // True while `path` still holds what make_unreplaceable put there.
    static bool unreplaced(const QString &kind, const QString &path, const QByteArray &bytes) {
        if (kind != "read_only")
            return std::filesystem::is_fifo(std::filesystem::status(path.toStdString()));
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.readAll() == bytes;
    }
};
