// Main window: project files (new, open, save, project data, the question about unsaved changes, the
// window title), the recent-files list with the last folder, the PDF export, the language menu and About.
#include "gui/main_window.h"

#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/npsh.h"
#include "core/project.h"
#include "core/regular_file.h"
#include "core/version.h"
#include "gui/about_dialog.h"
#include "gui/i18n.h"
#include "gui/labels.h"
#include "gui/paths.h"
#include "gui/project_dialog.h"
#include "gui/report_strings.h"
#include "gui/text.h"
#include "render/report.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

using namespace kavitar;
using namespace kavitar::gui;

namespace {

QString app_name() {
    return qs(core::APP_NAME);
}

// The native form of a path: native separators, doubled separators and "." and ".." folded away.
QString native(const QString &path) {
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// A language entry's icon: its flag with the place of a check mark before it, the mark drawn only in the
// icon's "on" state. Under the style sheet a menu entry shows its icon in place of its check mark, so the
// checked entry carries the mark in its icon and keeps its flag. The icon keeps its own size whatever size
// the menu asks for, so neither mark nor flag is squeezed into the menu's square icon place.
class FlagWithCheck : public QIconEngine {
public:
    explicit FlagWithCheck(const QImage &flag) {
        constexpr int height = 16, mark = 14, gap = 6;
        const int flag_width = qMax(1, qRound(double(flag.width()) * height / qMax(1, flag.height())));
        const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
        for (const bool on : {false, true}) {
            QPixmap pixmap(QSize(mark + gap + flag_width, height) * ratio);
            pixmap.setDevicePixelRatio(ratio);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            if (on) {
                painter.setPen(
                    QPen(QColor(0x1a, 0x2a, 0x6c), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                const QPointF tick[] = {{2.5, 8.5}, {5.5, 11.5}, {11.5, 4.5}};
                painter.drawPolyline(tick, 3);
            }
            painter.drawImage(QRectF(mark + gap, 0, flag_width, height), flag);
            painter.end();
            (on ? on_ : off_) = pixmap;
        }
    }
    QPixmap pixmap(const QSize &, QIcon::Mode, QIcon::State state) override {
        return state == QIcon::On ? on_ : off_;
    }
    QSize actualSize(const QSize &, QIcon::Mode, QIcon::State) override {
        return off_.deviceIndependentSize().toSize();
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap p = pixmap(rect.size(), mode, state);
        QRect target(QPoint(), p.deviceIndependentSize().toSize());
        target.moveCenter(rect.center());
        painter->drawPixmap(target, p);
    }
    QIconEngine *clone() const override { return new FlagWithCheck(*this); }

private:
    QPixmap off_, on_;
};

QIcon flag_with_check(const QString &flag_file) {
    const QImage flag = installed_image(flag_file);
    return flag.isNull() ? QIcon() : QIcon(new FlagWithCheck(flag));
}

// The text of a failure for a box: the translated message of a keyed error, the readable form of an
// operating-system error (without the path when the box already shows it), else the error's own text.
QString failure_text(const std::exception &e, const QString &shown_path = {}) {
    if (const auto *system = dynamic_cast<const std::system_error *>(&e))
        return labels::system_error_text(*system, shown_path);
    return labels::error_text(e);
}

QMessageBox::StandardButton ask(MainWindow *window, const MessageRequest &request) {
    if (window->hooks.message)
        return window->hooks.message(window, request);
    return show_message(window, request);
}

QString choose_file(MainWindow *window, const FileRequest &request) {
    if (window->hooks.choose_file)
        return window->hooks.choose_file(window, request);
    return show_file_dialog(window, request);
}

// The folder in which a write through `path` makes its new file (that of the file at the end of its links),
// when this process may not make files there. On Windows Qt tells a folder's write access only by its
// attributes, which do not say it.
std::optional<QString> unwritable_folder(const QString &path) {
    std::filesystem::path target;
    try {
        target = core::write_target(fs_path(path));
    } catch (const std::filesystem::filesystem_error &) {
        return std::nullopt; // a loop of links: the writing itself refuses it
    }
    const QString folder = native(path_text(target.parent_path()));
    if (QFileInfo(folder).isWritable())
        return std::nullopt;
    return folder;
}

// Replacing an existing file needs the user's word, asked in Qt's own words of its save dialog. The
// dialog does not ask itself (its box would lay out a file name as markup), and a suffix added after it
// names a file that it never saw. No question whose Yes cannot be carried out is asked: where the writing
// refuses the target (no regular file, write-protected) or the folder cannot be written, the writing
// gives its error at once.
bool may_write(MainWindow *window, const QString &path) {
    if (!QFileInfo::exists(path) || core::write_refused(fs_path(path)))
        return true;
#ifndef Q_OS_WIN
    if (unwritable_folder(path))
        return true;
#endif
    const char *context = "QFileDialog";
    const char *text = "%1 already exists.\nDo you want to replace it?";
    const QString question = QCoreApplication::translate(context, text).arg(path);
    return ask(window, {QMessageBox::Question, app_name(), question, QMessageBox::Yes | QMessageBox::No,
                        QMessageBox::No}) == QMessageBox::Yes;
}

// Equal keys name the same file: paths with native separators, and on Windows without regard to case.
QString path_key(const QString &path) {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path).toCaseFolded();
#else
    return QDir::toNativeSeparators(path);
#endif
}

// The box of a report that could not be written. A permission error has three causes: a folder that
// cannot be written, where the new file would go; a write-protected report, refused as such; and, on
// Windows, a report that another program (a viewer) holds open. Outside Windows no program holds a file
// against its replacement, so there an unwritable folder is the cause whether the report exists or not.
QString report_failure_text(const std::system_error &error, const QString &path) {
    const bool denied =
        error.code() == std::errc::permission_denied || error.code() == std::errc::operation_not_permitted;
    if (denied && dynamic_cast<const core::WriteProtectedError *>(&error) == nullptr) {
#ifdef Q_OS_WIN
        const bool maybe_held = QFileInfo(path).exists();
#else
        const bool maybe_held = false;
#endif
        const std::optional<QString> folder = maybe_held ? std::nullopt : unwritable_folder(path);
        if (folder)
            return MainWindow::filled(
                QT_TRANSLATE_NOOP("MainWindow",
                                  "PDF nije moguće upisati: u folder {folder} se ne može pisati."),
                {}, {{"folder", *folder}});
        return MainWindow::filled(
            QT_TRANSLATE_NOOP("MainWindow",
                              "PDF nije moguće upisati — fajl je možda otvoren u drugom programu:\n{0}"),
            {path});
    }
    return MainWindow::filled(QT_TRANSLATE_NOOP("MainWindow", "PDF izvještaj nije napravljen:\n\n{0}"),
                              {failure_text(error)});
}

// A file of the program's own (a font, a picture) that the report could not read: named as such, with the
// system's reason, and never taken for a fault of the report's own file or folder.
QString program_file_text(const core::ProgramFileError &error) {
    return MainWindow::filled(
        QT_TRANSLATE_NOOP("MainWindow", "Programski fajl {path} se ne može pročitati: {reason}."), {},
        {{"path", native(path_text(error.path1()))}, {"reason", labels::system_reason(error)}});
}

} // namespace

QMessageBox::StandardButton MainWindow::show_box(const MessageRequest &request) {
    return ask(this, request);
}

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
    // A value typed but not yet confirmed is a change like any other.
    commit_typing(this);
    if (!isWindowModified())
        return true;
    const auto answer =
        show_box({QMessageBox::Question, app_name(), tr("Projekat ima nesnimljene izmjene. Snimiti ih?"),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save});
    if (answer == QMessageBox::Save)
        return save_project();
    return answer == QMessageBox::Discard;
}

QStringList MainWindow::load_into_window(const core::ProjectDocument &data,
                                         const std::optional<QString> &path) {
    meta_ = data.meta;
    path_ = path;
    const QStringList replaced = apply_inputs(data.inputs);
    recalculate();
    tabWidget_inputs->setCurrentIndex(0);
    // Values that the fields replaced by their bounds are changes the file does not hold yet.
    set_modified(!replaced.isEmpty());
    return replaced;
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
        choose_file(this, {FileRequest::Mode::open, tr("Otvori projekat"), last_dir(), project_filter()});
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
    const auto report = [&](const std::exception &e) {
        show_box({QMessageBox::Critical, app_name(),
                  filled(QT_TR_NOOP("Projekat nije moguće otvoriti:\n{0}\n\n{1}"),
                         {path, failure_text(e, path)})});
    };
    // Taken before the file is read: a change made while it is read shows at the next save.
    const FileStamp stamp = file_stamp(path);
    core::ProjectDocument document;
    try {
        document = core::load_project(fs_path(path));
    } catch (const std::exception &e) {
        report(e);
        return;
    }
    // The core reads any number of segments and curve points; the window's editors show only so many,
    // and a project they cannot show whole is not taken in part.
    const auto refuse = [&](const char *source, std::size_t n, int max) {
        const QString text = filled(source, {}, {{"n", QString::number(n)}, {"max", QString::number(max)}});
        show_box({QMessageBox::Critical, app_name(),
                  filled(QT_TR_NOOP("Projekat nije moguće otvoriti:\n{0}\n\n{1}"), {path, text})});
    };
    if (document.inputs.segments.size() > std::size_t(WINDOW_MAX_SEGMENTS)) {
        refuse(QT_TR_NOOP("Projekat ima {n} dionica; prozor prima najviše {max}."),
               document.inputs.segments.size(), WINDOW_MAX_SEGMENTS);
        return;
    }
    if (document.inputs.npsh_r_curve.size() > std::size_t(WINDOW_MAX_CURVE_POINTS)) {
        refuse(QT_TR_NOOP("Kriva NPSHr ima {n} tačaka; prozor prima najviše {max}."),
               document.inputs.npsh_r_curve.size(), WINDOW_MAX_CURVE_POINTS);
        return;
    }
    // A document that the window cannot take leaves the window's own project as it was, modified flag and
    // input page included, instead of a mixture of both; the recent list and the last folder learn of the
    // file only once it is open.
    const core::ProjectDocument previous = current_project();
    const std::optional<QString> previous_path = path_;
    const bool previous_modified = isWindowModified();
    const int previous_page = tabWidget_inputs->currentIndex();
    QStringList replaced;
    try {
        replaced = load_into_window(document, path);
    } catch (const std::exception &e) {
        load_into_window(previous, previous_path);
        set_modified(previous_modified);
        tabWidget_inputs->setCurrentIndex(previous_page);
        report(e);
        return;
    }
    stamp_ = stamp;
    remember_dir(path);
    add_recent(path);
    statusbar->showMessage(filled(QT_TR_NOOP("Otvoren projekat: {0}"), {path}), 5000);
    if (!replaced.isEmpty())
        show_box({QMessageBox::Information, app_name(),
                  tr("Neke vrijednosti iz fajla su izvan opsega svojih polja; program koristi najbližu "
                     "dozvoljenu vrijednost:") +
                      QStringLiteral("\n\n") + replaced.join(QLatin1Char('\n'))});
}

bool MainWindow::save_project() {
    commit_typing(this);
    if (path_ && !path_->isEmpty())
        return write_project(*path_);
    return save_project_as();
}

bool MainWindow::save_project_as() {
    commit_typing(this);
    const QString suggested = QDir(last_dir()).filePath(file_stem() + qs(core::FILE_EXTENSION));
    const QString chosen =
        choose_file(this, {FileRequest::Mode::save, tr("Snimi projekat"), suggested, project_filter()});
    if (chosen.isEmpty())
        return false;
    QString path = chosen;
    if (!path.toLower().endsWith(qs(core::FILE_EXTENSION)))
        path += qs(core::FILE_EXTENSION);
    path = native(path);
    if (!may_write(this, path))
        return false;
    return write_project(path);
}

MainWindow::FileStamp MainWindow::file_stamp(const QString &path) {
    std::error_code time_error, size_error;
    const auto time = std::filesystem::last_write_time(fs_path(path), time_error);
    const auto size = std::filesystem::file_size(fs_path(path), size_error);
    if (time_error || size_error)
        return {};
    return {std::int64_t(time.time_since_epoch().count()), std::int64_t(size)};
}

// Another window, or another program, may have saved the project since this window read it: writing over
// it then is the user's decision. A file that is gone loses nothing by being written.
bool MainWindow::may_write_over(const QString &path) {
    if (!path_ || path_key(*path_) != path_key(path) || stamp_.size < 0)
        return true;
    const FileStamp now = file_stamp(path);
    if (now.size < 0 || (now.time == stamp_.time && now.size == stamp_.size))
        return true;
    const QString question =
        filled(QT_TR_NOOP("Fajl {path} je izmijenjen izvan ovog prozora otkako je otvoren ili posljednji put "
                          "snimljen ovdje. Snimiti preko njega?"),
               {}, {{"path", path}});
    return show_box({QMessageBox::Question, app_name(), question, QMessageBox::Save | QMessageBox::Cancel,
                     QMessageBox::Cancel}) == QMessageBox::Save;
}

bool MainWindow::write_project(const QString &path) {
    if (!may_write_over(path))
        return false;
    try {
        core::save_project(current_project(), fs_path(path));
    } catch (const std::exception &e) {
        // Whatever went wrong, the window keeps its path and stays marked modified: it never claims a
        // project saved that is not in its file.
        show_box({QMessageBox::Critical, app_name(),
                  filled(QT_TR_NOOP("Projekat nije snimljen:\n{0}\n\n{1}"), {path, failure_text(e, path)})});
        return false;
    }
    path_ = path;
    stamp_ = file_stamp(path);
    remember_dir(path);
    add_recent(path);
    set_modified(false);
    statusbar->showMessage(filled(QT_TR_NOOP("Snimljeno: {0}"), {path}), 5000);
    return true;
}

void MainWindow::edit_project_data() {
    ProjectDialog dialog(meta_, this);
    dialog.set_file_size([this](const core::ProjectMeta &meta) {
        core::ProjectDocument project = current_project();
        project.meta = meta;
        project.meta.extra = meta_.extra;
        return core::project_file_text(project).size();
    });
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
    return filled(QT_TR_NOOP("{0} projekat (*{1});;Svi fajlovi (*)"), {app_name(), qs(core::FILE_EXTENSION)});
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
    // The list is capped when it is written; a store that holds more (edited by hand or by another
    // program) is looked at no further than a few lists' worth, so the window never waits on it.
    QStringList files;
    for (qsizetype i = 0; i < std::min<qsizetype>(stored.size(), RECENT_READ_LIMIT); ++i) {
        const QString &p = stored[i];
        if (!p.isEmpty() && QFileInfo(p).isFile())
            files << p;
    }
    while (files.size() > MAX_RECENT)
        files.removeLast();
    return files;
}

void MainWindow::add_recent(const QString &path) {
    QStringList files = recent_files();
    const QString key = path_key(path);
    files.removeIf([&key](const QString &p) { return path_key(p) == key; });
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
        // "&&" shows an ampersand of the file name as itself, not as a second mnemonic.
        QString name = QFileInfo(p).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *entry = menu_recent->addAction(QStringLiteral("&%1  %2").arg(number++).arg(name));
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
    settings_->setValue(QLatin1String(SETTINGS_LAST_DIR),
                        QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

// ---------------------------------------------------------------------------------------------------------
// PDF export

void MainWindow::export_pdf() {
    commit_typing(this);
    const core::ProjectDocument data = current_project();
    try {
        (void)core::calculate(data.inputs);
    } catch (const std::exception &e) {
        show_box({QMessageBox::Warning, app_name(),
                  filled(QT_TR_NOOP("Ispravite ulazne podatke prije izrade izvještaja:\n\n{0}"),
                         {failure_text(e)})});
        return;
    }
    QString suggested;
    if (path_ && !path_->isEmpty()) {
        // Beside the project file, under its name. Leading full stops belong to the name; the extension
        // starts at the last full stop after them.
        const QFileInfo info(*path_);
        QString name = info.fileName();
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
    const QString chosen = choose_file(
        this, {FileRequest::Mode::save, tr("PDF izvještaj"), suggested, tr("PDF dokument (*.pdf)")});
    if (chosen.isEmpty())
        return;
    QString path = chosen;
    if (!path.toLower().endsWith(QStringLiteral(".pdf")))
        path += QStringLiteral(".pdf");
    path = native(path);
    if (!may_write(this, path))
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    render::report::ReportOutcome outcome;
    try {
        const core::TextTable strings = report_strings();
        outcome = render::report::create_report(data, fs_path(path), &strings,
                                                i18n::current_language().toStdString());
    } catch (const core::ProgramFileError &e) {
        show_box({QMessageBox::Critical, app_name(),
                  filled(QT_TR_NOOP("PDF izvještaj nije napravljen:\n\n{0}"), {program_file_text(e)})});
        QApplication::restoreOverrideCursor();
        return;
    } catch (const std::system_error &e) {
        show_box({QMessageBox::Critical, app_name(), report_failure_text(e, path)});
        QApplication::restoreOverrideCursor();
        return;
    } catch (const std::exception &e) {
        // Every other failure of the report (its own calculation, its fonts, the program's data) is told
        // in the same box: the user learns that no report was made and why.
        show_box({QMessageBox::Critical, app_name(),
                  filled(QT_TR_NOOP("PDF izvještaj nije napravljen:\n\n{0}"), {failure_text(e)})});
        QApplication::restoreOverrideCursor();
        return;
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    remember_dir(path);
    statusbar->showMessage(
        filled(QT_TR_NOOP("PDF izvještaj ({0} str.): {1}"), {QString::number(outcome.pages), path}), 6000);
    if (hooks.open_externally)
        hooks.open_externally(path);
    else
        open_with_desktop(path);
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
        // A missing flag leaves the entry without an icon.
        for (const auto &icon : i18n::LANGUAGE_ICONS)
            if (icon.code == lang.code && QFileInfo::exists(icon_path(qs(icon.text))))
                entry->setIcon(flag_with_check(icon_path(qs(icon.text))));
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, code] { guarded([&] { change_language(code); }); });
    }
}

void MainWindow::change_language(const QString &code) {
    if (code == i18n::saved_language())
        return;
    if (!i18n::set_language(code)) {
        show_box({QMessageBox::Warning, tr("Jezik"),
                  tr("Izbor jezika nije sačuvan: podešavanja se ne mogu upisati.")});
        return;
    }
    show_box({QMessageBox::Information, tr("Jezik"),
              tr("Jezik će biti promijenjen nakon ponovnog pokretanja programa.")});
}

void MainWindow::show_about() {
    AboutDialog dialog(this);
    dialog.exec();
}
