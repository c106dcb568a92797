// Main window: project files (new, open, save, project data, the question about unsaved changes, the
// window title), the recent-files list with the last folder, the PDF export, the language menu and About.
#include "gui/main_window.h"

#include "core/errors.h"
#include "core/npsh.h"
#include "core/project.h"
#include "core/report.h"
#include "core/version.h"
#include "gui/about_dialog.h"
#include "gui/i18n.h"
#include "gui/labels.h"
#include "gui/message_box.h"
#include "gui/paths.h"
#include "gui/project_dialog.h"
#include "gui/report_strings.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>

#include <filesystem>
#include <system_error>

using namespace kavitar;
using namespace kavitar::gui;

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString app_name() {
    return qs(core::APP_NAME);
}

std::filesystem::path fs_path(const QString &path) {
    return std::filesystem::path(path.toStdU16String());
}

// The native form of a path: native separators, doubled separators and "." and ".." folded away.
QString native(const QString &path) {
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

QString fill1(QString tmpl, const QString &a) {
    return tmpl.replace(QStringLiteral("{0}"), a);
}

QString fill2(QString tmpl, const QString &a, const QString &b) {
    // One pass, so a path that contains "{1}" is not filled again.
    QString out;
    for (qsizetype i = 0; i < tmpl.size(); ++i) {
        if (tmpl.mid(i, 3) == QLatin1String("{0}")) {
            out += a;
            i += 2;
        } else if (tmpl.mid(i, 3) == QLatin1String("{1}")) {
            out += b;
            i += 2;
        } else {
            out += tmpl[i];
        }
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Project files

void MainWindow::set_modified(bool modified) {
    setWindowModified(modified);
    update_title();
}

void MainWindow::update_title() {
    QString name;
    if (path_ && !path_->isEmpty())
        name = QFileInfo(*path_).fileName();
    else if (!meta_.name.empty())
        name = QString::fromStdString(meta_.name);
    else
        name = tr("Novi projekat");
    setWindowTitle(name + QStringLiteral("[*] — ") + app_name() + QLatin1Char(' ') + qs(core::version));
}

bool MainWindow::confirm_discard() {
    if (!isWindowModified())
        return true;
    const auto answer = message_box::question(
        this, app_name(), tr("Projekat ima nesnimljene izmjene. Snimiti ih?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return save_project();
    return answer == QMessageBox::Discard;
}

void MainWindow::load_into_window(const core::ProjectDocument &data, const std::optional<QString> &path) {
    meta_ = data.meta;
    path_ = path;
    apply_inputs(data.inputs);
    recalculate();
    tabWidget_inputs->setCurrentIndex(0);
    set_modified(false);
}

void MainWindow::new_project() {
    if (!confirm_discard())
        return;
    load_into_window(core::new_project(), std::nullopt);
    statusbar->showMessage(tr("Novi projekat."), 4000);
}

void MainWindow::open_project() {
    if (!confirm_discard())
        return;
    const QString chosen =
        QFileDialog::getOpenFileName(this, tr("Otvori projekat"), last_dir(), project_filter());
    if (chosen.isEmpty())
        return;
    open_path(native(chosen));
}

void MainWindow::open_file(const QString &path) {
    open_path(native(QFileInfo(path).absoluteFilePath()));
}

void MainWindow::open_recent(const QString &path) {
    if (confirm_discard())
        open_path(path);
}

void MainWindow::open_path(const QString &path) {
    core::ProjectDocument document;
    try {
        document = core::load_project(fs_path(path));
    } catch (const std::exception &e) {
        message_box::critical(
            this, app_name(),
            fill2(tr("Projekat nije moguće otvoriti:\n{0}\n\n{1}"), path, labels::error_text(e)));
        return;
    }
    remember_dir(path);
    add_recent(path);
    // A document that the window cannot take leaves the window's own project as it was, modified flag
    // included, instead of a mixture of both.
    const core::ProjectDocument previous = current_project();
    const std::optional<QString> previous_path = path_;
    const bool previous_modified = isWindowModified();
    try {
        load_into_window(document, path);
    } catch (const std::exception &e) {
        load_into_window(previous, previous_path);
        set_modified(previous_modified);
        message_box::critical(
            this, app_name(),
            fill2(tr("Projekat nije moguće otvoriti:\n{0}\n\n{1}"), path, labels::error_text(e)));
        return;
    }
    statusbar->showMessage(fill1(tr("Otvoren projekat: {0}"), path), 5000);
}

bool MainWindow::save_project() {
    if (path_ && !path_->isEmpty())
        return write_project(*path_);
    return save_project_as();
}

bool MainWindow::save_project_as() {
    const QString suggested = QDir(last_dir()).filePath(file_stem() + qs(core::FILE_EXTENSION));
    QString chosen = QFileDialog::getSaveFileName(this, tr("Snimi projekat"), suggested, project_filter());
    if (chosen.isEmpty())
        return false;
    if (!chosen.toLower().endsWith(qs(core::FILE_EXTENSION)))
        chosen += qs(core::FILE_EXTENSION);
    return write_project(native(chosen));
}

bool MainWindow::write_project(const QString &path) {
    try {
        core::save_project(current_project(), fs_path(path));
    } catch (const std::exception &e) {
        // Whatever went wrong, the project stays in the window, still marked modified.
        message_box::critical(
            this, app_name(),
            fill2(tr("Projekat nije snimljen:\n{0}\n\n{1}"), path, QString::fromLocal8Bit(e.what())));
        return false;
    }
    path_ = path;
    remember_dir(path);
    add_recent(path);
    set_modified(false);
    statusbar->showMessage(fill1(tr("Snimljeno: {0}"), path), 5000);
    return true;
}

void MainWindow::edit_project_data() {
    ProjectDialog dialog(meta_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    core::ProjectMeta edited = dialog.meta();
    edited.extra = meta_.extra;
    if (edited == meta_)
        return;
    meta_ = std::move(edited);
    set_modified(true);
}

QString MainWindow::project_filter() const {
    return fill1(tr("{0} projekat (*.npsh)"), app_name());
}

QString MainWindow::file_stem() const {
    const QString fallback = tr("NPSH proracun");
    QString stem = meta_.name.empty() ? fallback : QString::fromStdString(meta_.name);
    for (QChar &ch : stem) {
        if (QStringLiteral("<>:\"/\\|?*").contains(ch) || ch.unicode() < 0x20)
            ch = QLatin1Char('_');
    }
    qsizetype begin = 0, end = stem.size();
    const auto trimmed = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('.'); };
    while (begin < end && trimmed(stem[begin]))
        ++begin;
    while (end > begin && trimmed(stem[end - 1]))
        --end;
    stem = stem.mid(begin, end - begin);
    return stem.isEmpty() ? fallback : stem;
}

void MainWindow::closeEvent(QCloseEvent *event) {
    bool close = false;
    try {
        close = confirm_discard();
    } catch (const std::exception &) {
        // The question or the save failed unexpectedly: the window stays open, so nothing is lost.
        close = false;
    }
    if (close)
        event->accept();
    else
        event->ignore();
}

// ---------------------------------------------------------------------------------------------------------
// Recent files and last folder

QStringList MainWindow::recent_files() const {
    const QVariant value = settings_->value(QLatin1String(SETTINGS_RECENT), QStringList());
    QStringList stored;
    if (value.typeId() == QMetaType::QString)
        stored << value.toString();
    else
        stored = value.toStringList();
    QStringList files;
    for (const QString &p : stored)
        if (!p.isEmpty() && QFileInfo(p).isFile())
            files << p;
    return files;
}

void MainWindow::add_recent(const QString &path) {
    QStringList files = recent_files();
    const QString key = QDir::cleanPath(path).toCaseFolded();
    files.removeIf([&key](const QString &p) { return QDir::cleanPath(p).toCaseFolded() == key; });
    files.prepend(path);
    while (files.size() > MAX_RECENT)
        files.removeLast();
    settings_->setValue(QLatin1String(SETTINGS_RECENT), files);
    update_recent_menu();
}

void MainWindow::clear_recent() {
    settings_->setValue(QLatin1String(SETTINGS_RECENT), QStringList());
    update_recent_menu();
}

void MainWindow::update_recent_menu() {
    menu_recent->clear();
    const QStringList files = recent_files();
    menu_recent->setEnabled(!files.isEmpty());
    int number = 1;
    for (const QString &p : files) {
        QAction *entry =
            menu_recent->addAction(QStringLiteral("&%1  %2").arg(number++).arg(QFileInfo(p).fileName()));
        entry->setToolTip(p);
        entry->setStatusTip(p);
        connect(entry, &QAction::triggered, this, [this, p] { guarded([&] { open_recent(p); }); });
    }
    if (!files.isEmpty()) {
        menu_recent->addSeparator();
        QAction *clear = menu_recent->addAction(tr("Očisti listu"));
        connect(clear, &QAction::triggered, this, [this] { guarded([&] { clear_recent(); }); });
    }
}

QString MainWindow::last_dir() const {
    const QString dir = settings_->value(QLatin1String(SETTINGS_LAST_DIR), QString()).toString();
    if (!dir.isEmpty() && QFileInfo(dir).isDir())
        return dir;
    return QDir::homePath();
}

void MainWindow::remember_dir(const QString &path) {
    settings_->setValue(QLatin1String(SETTINGS_LAST_DIR), QFileInfo(path).absolutePath());
}

// ---------------------------------------------------------------------------------------------------------
// PDF export

void MainWindow::export_pdf() {
    const core::ProjectDocument data = current_project();
    try {
        (void)core::calculate(data.inputs);
    } catch (const std::exception &e) {
        message_box::warning(
            this, app_name(),
            fill1(tr("Ispravite ulazne podatke prije izrade izvještaja:\n\n{0}"), labels::error_text(e)));
        return;
    }
    QString suggested;
    if (path_ && !path_->isEmpty()) {
        const QFileInfo info(*path_);
        QString name = info.fileName();
        // Leading full stops belong to the name; the extension starts at the last full stop after them.
        qsizetype lead = 0;
        while (lead < name.size() && name[lead] == QLatin1Char('.'))
            ++lead;
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= lead)
            name = name.left(dot);
        suggested = QDir(info.path()).filePath(name + QStringLiteral(".pdf"));
    } else {
        suggested = last_dir() + QDir::separator() + file_stem() + QStringLiteral(".pdf");
    }
    QString chosen =
        QFileDialog::getSaveFileName(this, tr("PDF izvještaj"), suggested, tr("PDF dokument (*.pdf)"));
    if (chosen.isEmpty())
        return;
    if (!chosen.toLower().endsWith(QStringLiteral(".pdf")))
        chosen += QStringLiteral(".pdf");
    const QString path = native(chosen);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    core::report::ReportOutcome outcome;
    try {
        const core::TextTable strings = report_strings();
        outcome = core::report::create_report(data, fs_path(path), &strings,
                                              i18n::current_language().toStdString());
    } catch (const std::filesystem::filesystem_error &e) {
        const bool denied = e.code() == std::errc::permission_denied;
        message_box::critical(
            this, app_name(),
            denied
                ? fill1(tr("PDF nije moguće upisati — fajl je možda otvoren u drugom programu:\n{0}"), path)
                : fill1(tr("PDF izvještaj nije napravljen:\n\n{0}"), labels::error_text(e)));
        QApplication::restoreOverrideCursor();
        return;
    } catch (const std::exception &e) {
        message_box::critical(this, app_name(),
                              fill1(tr("PDF izvještaj nije napravljen:\n\n{0}"), labels::error_text(e)));
        QApplication::restoreOverrideCursor();
        return;
    }
    QApplication::restoreOverrideCursor();
    remember_dir(path);
    statusbar->showMessage(fill2(tr("PDF izvještaj ({0} str.): {1}"), QString::number(outcome.pages), path),
                           6000);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// ---------------------------------------------------------------------------------------------------------
// Language menu and About

void MainWindow::setup_language_menu() {
    auto *group = new QActionGroup(this);
    const QString installed = i18n::current_language();
    const QStringList available = i18n::available_languages();
    for (const auto &lang : i18n::LANGUAGES) {
        const QString code = qs(lang.code);
        if (!available.contains(code))
            continue;
        QAction *entry = menu_language->addAction(qs(lang.text));
        entry->setCheckable(true);
        entry->setChecked(code == installed);
        for (const auto &icon : i18n::LANGUAGE_ICONS)
            if (icon.code == lang.code)
                entry->setIcon(QIcon(icon_path(qs(icon.text))));
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, code] { guarded([&] { change_language(code); }); });
    }
}

void MainWindow::change_language(const QString &code) {
    if (code == i18n::saved_language())
        return;
    i18n::set_language(code);
    message_box::information(this, tr("Jezik"),
                             tr("Jezik će biti promijenjen nakon ponovnog pokretanja programa."));
}

void MainWindow::show_about() {
    AboutDialog dialog(this);
    dialog.exec();
}
