// The build self-test. Its own texts (check names, details, header and verdict) are fixed Montenegrin texts
// and are never translated; what it copies from the window and the About dialog appears in the language
// that start-up installed.
#include "gui/self_test.h"
#include "gui/startup.h"

#include "core/atomic_file.h"
#include "core/cases.h"
#include "core/fluid.h"
#include "core/npsh.h"
#include "core/paths.h"
#include "core/project.h"
#include "core/version.h"
#include "render/diagram_fonts.h"
#include "render/report.h"

#include "gui/about_dialog.h"
#include "gui/i18n.h"
#include "gui/labels.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/paths.h"
#include "gui/project_dialog.h"
#include "gui/report_strings.h"
#include "gui/splash.h"
#include "gui/text.h"
#include "gui/ui_loader.h"
#include "gui/widgets/npsh_plot.h"
#include "gui/widgets/svg_view.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace kavitar::gui::self_test {

namespace {

// The build writes the water table from the program's own model; a relative difference above this is a
// damaged table.
constexpr double WATER_TABLE_TOLERANCE = 1e-6;

// The form in which the window keeps the path of a project it opened: absolute, native separators, "."
// and ".." folded away.
QString window_form(const QString &path) {
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

// The entries of the example folder whose names end in the project extension (letter case counts), in
// code-point order (the byte order of UTF-8). A folder that cannot be listed throws.
std::vector<std::filesystem::path> example_names(const std::filesystem::path &folder) {
    std::vector<std::u8string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        std::u8string name = entry.path().filename().u8string();
        const std::u8string_view ext(reinterpret_cast<const char8_t *>(core::FILE_EXTENSION.data()),
                                     core::FILE_EXTENSION.size());
        if (name.ends_with(ext))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return {names.begin(), names.end()};
}

// Every modal dialog that the window opens while the test runs is kept off the screen and closed as soon
// as its own event loop runs, with its escape answer (Cancel where there is one, so nothing is saved or
// discarded); its text is kept for the report. An unattended run can thus never wait for a person.
class DialogRecorder : public QObject {
public:
    explicit DialogRecorder(QApplication &app) : app_(app) { app_.installEventFilter(this); }
    ~DialogRecorder() override { app_.removeEventFilter(this); }

    // The texts recorded since the last call.
    QStringList take() { return std::exchange(texts_, {}); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *dialog = qobject_cast<QDialog *>(watched);
            if (dialog != nullptr && (dialog->isModal() || dialog->testAttribute(Qt::WA_ShowModal))) {
                QString text = dialog->windowTitle();
                if (const auto *box = qobject_cast<QMessageBox *>(dialog))
                    text = box->text();
                texts_.push_back(text.simplified());
                // The show event comes before the dialog reaches the screen: it never does.
                dialog->setAttribute(Qt::WA_DontShowOnScreen, true);
                // Queued: the dialog's own loop is not running yet while it is being shown.
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QApplication &app_;
    QStringList texts_;
};

// Every form file the program loads, built as the program builds it but never shown: the dialogs bind the
// elements their code uses, so a form that lacks one fails here too. The main window bound its own form
// when start-up built it; its file is loaded again into a bare window to see that it still loads. Returns
// the names of the forms and one text per form that failed, "<form>: <error>".
std::pair<QStringList, QStringList> form_failures(MainWindow &window) {
    using Build = std::function<void()>;
    const std::pair<const char *, Build> forms[] = {
        {"main_window",
         [] {
             QMainWindow bare;
             load_ui(QStringLiteral("main_window"), &bare,
                     {{QStringLiteral("SvgView"), widget_factory<SvgView>()},
                      {QStringLiteral("NpshPlot"), widget_factory<NpshPlot>()}});
         }},
        {"splash", [] { SplashScreen splash; }},
        {"project_dialog", [&window] { ProjectDialog dialog(core::ProjectMeta{}, &window); }},
        {"about", [&window] { AboutDialog about(&window); }},
    };
    QStringList names;
    QStringList failed;
    for (const auto &[name, build] : forms) {
        names.push_back(QLatin1String(name));
        try {
            build();
        } catch (const std::exception &e) {
            failed.push_back(QLatin1String(name) + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
    }
    return {names, failed};
}

// The case pictures of all four cases as the window (SVG) and the report (PNG) show them, in the interface
// language and in the source language: "<image>.svg" and "<image>.png" for the source language,
// "<image>_<language>.svg" and ".png" for another. The window falls back to the source language's picture
// and the report does too or leaves the picture out, so neither shows such damage; the check names it.
// Returns the number of pictures looked at and the names of those that are missing or do not decode.
std::pair<int, QStringList> case_picture_failures(const QStringList &languages) {
    int looked_at = 0;
    QStringList failed;
    for (const QString &lang : languages) {
        const QString suffix = lang == qs(i18n::SOURCE_LANGUAGE) ? QString() : QLatin1Char('_') + lang;
        for (const core::SuctionCase &c : core::CASES) {
            const QString svg = qs(c.image) + suffix + QStringLiteral(".svg");
            const QString png = qs(c.image) + suffix + QStringLiteral(".png");
            looked_at += 2;
            if (!QSvgRenderer(
                     try_read_installed(image_path(svg), core::MAX_PICTURE_BYTES).value_or(QByteArray()))
                     .isValid())
                failed.push_back(svg);
            if (installed_image(image_path(png)).isNull())
                failed.push_back(png);
        }
    }
    return {looked_at, failed};
}

// How the temperatures of the water table differ from those the build writes (count, first, last, step);
// empty when they are the same.
QStringList water_grid_differences(const std::vector<double> &t) {
    const auto degrees = [](double celsius) { return QString::number(celsius) + QStringLiteral(" °C"); };
    const int first = core::WATER_TABLE_FIRST_CELSIUS, last = core::WATER_TABLE_LAST_CELSIUS,
              step = core::WATER_TABLE_STEP_CELSIUS;
    const std::size_t rows = std::size_t((last - first) / step + 1);
    QStringList out;
    if (t.size() != rows)
        out.push_back(QString::number(t.size()) + QStringLiteral(" redova umjesto ") + QString::number(rows));
    if (!t.empty() && t.front() != first)
        out.push_back(QStringLiteral("počinje na ") + degrees(t.front()) + QStringLiteral(" umjesto ") +
                      degrees(first));
    if (!t.empty() && t.back() != last)
        out.push_back(QStringLiteral("završava na ") + degrees(t.back()) + QStringLiteral(" umjesto ") +
                      degrees(last));
    for (std::size_t i = 1; i < t.size(); ++i)
        if (t[i] - t[i - 1] != step) {
            out.push_back(QStringLiteral("korak ") + degrees(t[i] - t[i - 1]) + QStringLiteral(" iza ") +
                          degrees(t[i - 1]) + QStringLiteral(" umjesto ") + degrees(step));
            break;
        }
    return out;
}

// The program's other pictures: the buttons' and the flags' icons, the window icon, the About dialog's
// logo, the splash picture and those the style sheet `sheet` names. Each that does not load as the program
// loads it (a missing file, one that is no sound regular file, one that does not decode) is named.
// Returns the number of pictures looked at and the names of those that failed.
std::pair<int, QStringList> program_picture_failures(const QString &sheet) {
    QStringList paths;
    for (const message_box::ButtonIcon &row : message_box::BUTTON_ICONS)
        paths.push_back(icon_path(QLatin1String(row.file)));
    for (const i18n::LanguageText &flag : i18n::LANGUAGE_ICONS)
        paths.push_back(icon_path(qs(flag.text)));
    paths.push_back(icon_path(QStringLiteral("app_icon.png")));
    paths.push_back(icon_path(QStringLiteral("logo_about.png")));
    paths.push_back(image_path(QStringLiteral("splash_screen_back.png")));
    static const QRegularExpression named(QStringLiteral(R"(url\(\s*["']?@ICONS@/([^"')]+))"));
    for (QRegularExpressionMatchIterator it = named.globalMatch(sheet); it.hasNext();) {
        const QString path = icon_path(it.next().captured(1).trimmed());
        if (!paths.contains(path))
            paths.push_back(path);
    }
    QStringList failed;
    for (const QString &path : paths)
        if (installed_image(path).isNull())
            failed.push_back(QFileInfo(path).fileName());
    return {int(paths.size()), failed};
}

// Qt tells only on its message channel that it could not parse the application's style sheet, and then
// leaves the window unstyled in part. The sheet is applied anew and a fresh widget polished, with an ear
// on that channel.
bool style_sheet_parses(QApplication &app) {
    static bool refused = false;
    static QtMessageHandler passed_on = nullptr;
    refused = false;
    passed_on =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (text.contains(QLatin1String("Could not parse application stylesheet")))
                refused = true;
            if (passed_on != nullptr)
                passed_on(type, context, text);
        });
    const QString sheet = app.styleSheet();
    app.setStyleSheet(QString());
    app.setStyleSheet(sheet);
    {
        QWidget probe;
        probe.ensurePolished();
    }
    qInstallMessageHandler(passed_on);
    return !refused;
}

// The test's files are written as the program writes the user's: whole or not at all, and never into
// something that is no regular file (a pipe would wait for a reader for ever, a folder or a loop of links
// cannot take the file).
void write_output(const QString &path, const QByteArray &bytes, std::string_view tag, std::string_view noun) {
    core::write_file_atomically(fs_path(path), std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                {tag, noun});
}

// Saves a picture of what the test showed as PNG; the reason it could not be saved, or an empty text.
QString save_picture(const QPixmap &picture, const QString &path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return QStringLiteral("slika se ne može sačuvati kao PNG");
    try {
        write_output(path, png, "png", "picture");
    } catch (const std::system_error &e) {
        return labels::system_reason(e);
    }
    return {};
}

// Writes the report file; the reason it could not be written, or an empty text.
QString write_report(const QString &path, const QStringList &lines) {
#ifdef Q_OS_WIN
    const QString line_end = QStringLiteral("\r\n");
#else
    const QString line_end = QStringLiteral("\n");
#endif
    try {
        write_output(path, (lines.join(line_end) + line_end).toUtf8(), "txt", "self-test report");
    } catch (const std::system_error &e) {
        return labels::system_reason(e);
    }
    return {};
}

} // namespace

const std::filesystem::path &examples_dir() {
    static const std::filesystem::path dir = core::base_dir() / "primjeri";
    return dir;
}

int run(QApplication &app, MainWindow &window, const QString &out_dir) {
    std::filesystem::create_directories(fs_path(out_dir));
    const QDir out(out_dir);

    QStringList lines{qs(core::APP_NAME) + QLatin1Char(' ') + qs(core::version) +
                          QStringLiteral(" — provjera builda"),
                      QStringLiteral("BASE_DIR = ") + path_text(core::base_dir()), QString()};
    QStringList failures;

    const auto check = [&](const QString &name, bool ok, const QString &detail = {}) {
        QString line = QStringLiteral("[") + (ok ? QStringLiteral("OK ") : QStringLiteral("GREŠKA")) +
                       QStringLiteral("] ") + name;
        if (!detail.isEmpty())
            line += QStringLiteral(" — ") + detail;
        lines.push_back(line);
        if (!ok)
            failures.push_back(name);
    };
    // A picture that cannot be saved fails a check of its own; the run goes on.
    const auto save = [&](const QPixmap &picture, const QString &file) {
        const QString path = out.filePath(file);
        const QString why = save_picture(picture, path);
        if (!why.isEmpty())
            check(QStringLiteral("slika ") + file, false,
                  QDir::toNativeSeparators(path) + QStringLiteral(": ") + why);
    };
    const auto pump = [&] {
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
    };

    DialogRecorder dialogs(app);
    // A dialog that no example opened (a failure the application reported on its own) is a failure too.
    const auto report_stray_dialogs = [&] {
        for (const QString &text : dialogs.take())
            check(QStringLiteral("poruka prozora"), false, text);
    };

    try {
        const QString sheet = app.styleSheet();
        const auto characters = sheet.toUcs4().size();
        // Start-up said on standard error why a sheet was not applied; the report names it too.
        QString unread;
        if (characters <= 1000 && !try_read_installed(QDir(res_dir()).filePath(QStringLiteral("style.qss")),
                                                      core::MAX_STYLE_BYTES, &unread))
            unread = QStringLiteral(" — ") + unread;
        const bool parses = characters == 0 || style_sheet_parses(app);
        check(QStringLiteral("stil (resources/style.qss)"), characters > 1000 && parses,
              QString::number(characters) + QStringLiteral(" znakova") + unread +
                  (parses ? QString() : QStringLiteral(" — Qt ga ne može pročitati")));

        const auto [forms, broken_forms] = form_failures(window);
        check(QStringLiteral("forme"), broken_forms.isEmpty(),
              (broken_forms.isEmpty() ? forms : broken_forms).join(QStringLiteral("; ")));

        // Every language's pictures: the user may choose another language for the next start.
        QStringList picture_languages;
        for (const i18n::LanguageText &l : i18n::LANGUAGES)
            picture_languages.push_back(qs(l.code));
        const auto [pictures, broken_pictures] = case_picture_failures(picture_languages);
        check(QStringLiteral("slike slučajeva"), broken_pictures.isEmpty(),
              broken_pictures.isEmpty() ? QString::number(pictures) + QStringLiteral(" slika (") +
                                              picture_languages.join(QStringLiteral(", ")) + QLatin1Char(')')
                                        : QStringLiteral("nedostaju ili su neispravne: ") +
                                              broken_pictures.join(QStringLiteral(", ")));

        const QString lang = i18n::current_language();
        const bool known = std::any_of(i18n::LANGUAGES.begin(), i18n::LANGUAGES.end(),
                                       [&](const i18n::LanguageText &l) { return qs(l.code) == lang; });
        check(QStringLiteral("jezik"), known, lang);

        const QStringList translation_faults = i18n::translation_faults(i18n_dir());
        check(QStringLiteral("prevodi (resources/i18n)"), translation_faults.isEmpty(),
              translation_faults.isEmpty() ? QStringLiteral("SHA-256 kao na spisku ") + qs(i18n::SUM_LIST)
                                           : translation_faults.join(QStringLiteral("; ")));

        const QString style_text = QString::fromUtf8(
            try_read_installed(QDir(res_dir()).filePath(QStringLiteral("style.qss")), core::MAX_STYLE_BYTES)
                .value_or(QByteArray()));
        const auto [icons, broken_icons] = program_picture_failures(style_text);
        check(QStringLiteral("ikone i slike (resources)"), broken_icons.isEmpty(),
              broken_icons.isEmpty() ? QString::number(icons) + QStringLiteral(" slika")
                                     : QStringLiteral("nedostaju ili su neispravne: ") +
                                           broken_icons.join(QStringLiteral(", ")));

        QStringList broken_fonts;
        for (const std::string &fault : render::font_faults(core::fonts_dir()))
            broken_fonts.push_back(QString::fromStdString(fault));
        check(QStringLiteral("fontovi (resources/fonts)"), broken_fonts.isEmpty(),
              broken_fonts.isEmpty() ? QStringLiteral("DejaVu Sans, 4 reza")
                                     : broken_fonts.join(QStringLiteral("; ")));

        const std::shared_ptr<const core::WaterTable> table = core::detail::water_table(core::fluid_db());
        // Rows lost from the table agree with the model where they remain, yet the interpolation between
        // them, or the temperature range, is no longer the build's.
        const QStringList grid = water_grid_differences(table->temperature);
        QStringList deviations;
        for (const core::TableDeviation &d : core::water_table_deviations(*table, WATER_TABLE_TOLERANCE))
            deviations.push_back(qs(d.column) + QStringLiteral(" pri ") + QString::number(d.temperature) +
                                 QStringLiteral(" °C: ") + QString::number(d.value, 'g', 10) +
                                 QStringLiteral(" umjesto ") + QString::number(d.expected, 'g', 10));
        QStringList table_faults;
        if (!grid.isEmpty())
            table_faults.push_back(QStringLiteral("temperature nisu kao iz builda: ") +
                                   grid.join(QStringLiteral("; ")));
        if (!deviations.isEmpty())
            table_faults.push_back(QStringLiteral("odstupa od modela IAPWS-95: ") +
                                   deviations.join(QStringLiteral("; ")));
        check(QStringLiteral("tabela vode (data/fluid_data.db)"), table_faults.isEmpty(),
              table_faults.isEmpty()
                  ? QString::number(table->temperature.size()) + QStringLiteral(" redova kao model IAPWS-95")
                  : table_faults.join(QStringLiteral(" — ")));

        const std::vector<std::filesystem::path> names = example_names(examples_dir());
        check(QStringLiteral("primjeri"), !names.empty(),
              QString::number(names.size()) + QStringLiteral(" fajlova"));

        for (const auto &name : names) {
            report_stray_dialogs();
            const QString path = path_text(examples_dir() / name);
            window.open_file(path);
            pump();
            const QString shown = window.label_npsh_value->text();
            const QStringList messages = dialogs.take();
            // The window must show this very example: after a failed open it still shows the one before,
            // whose NPSHa says nothing about this file.
            const bool opened = window.path() && *window.path() == window_form(path);
            const bool ok = opened && messages.isEmpty() && !shown.contains(QStringLiteral("—"));
            QString detail = shown;
            for (const QString &text : messages)
                detail += QStringLiteral(" — poruka prozora: ") + text;
            check(QStringLiteral("primjer ") + path_text(name), ok, detail);
        }
        report_stray_dialogs();

        window.tabWidget_view->setCurrentWidget(window.tab_diagram);
        pump();
        check(QStringLiteral("dijagram NPSH (QPainter)"), window.plot_npsh->plot_area_count() == 1);
        save(window.grab(), QStringLiteral("window_diagram.png"));

        window.tabWidget_view->setCurrentWidget(window.tab_scheme);
        pump();
        save(window.grab(), QStringLiteral("window_scheme.png"));

        struct Probe {
            const char *kind;
            double temperature;
            std::optional<double> salinity;
        };
        const Probe probes[] = {{"water_iapws", 150.0, std::nullopt}, {"seawater", 25.0, 35.0}};
        for (const Probe &p : probes) {
            core::CalculationInputs inputs = core::default_inputs();
            inputs.fluid_kind = p.kind;
            inputs.temperature = p.temperature;
            if (p.salinity)
                inputs.salinity = *p.salinity;
            const core::CalculationResult r = core::calculate(inputs);
            check(QStringLiteral("model svojstava (") + QLatin1String(p.kind) + QLatin1Char(')'), r.rho > 0.0,
                  QStringLiteral("ρ = ") + QString::number(r.rho, 'f', 2) + QStringLiteral(" kg/m³, p_v = ") +
                      QString::number(r.p_v, 'f', 3) + QStringLiteral(" kPa"));
        }

        const QString pdf = out.filePath(QStringLiteral("self_test.pdf"));
        if (names.empty())
            throw std::out_of_range("nema primjera za izvještaj u " +
                                    path_text(examples_dir()).toStdString());
        const core::ProjectDocument document = core::load_project(examples_dir() / names.front());
        const ReportStrings strings = report_strings();
        const render::report::ReportOutcome outcome = render::report::create_report(
            document, fs_path(pdf), &strings, i18n::current_language().toStdString());
        const qint64 size = QFileInfo(pdf).size();
        check(QStringLiteral("PDF izvještaj (QPdfWriter, fontovi, šema, dijagram)"), size > 10000,
              QString::number(outcome.pages) + QStringLiteral(" str., ") + QString::number(size / 1024) +
                  QStringLiteral(" kB"));

        AboutDialog about(&window);
        about.show();
        pump();
        const auto *version = about.findChild<QLabel *>(QStringLiteral("label_version"));
        if (version == nullptr)
            throw std::runtime_error("O programu: oznaka label_version ne postoji");
        check(QStringLiteral("O programu"), version->text().contains(qs(core::version)), version->text());
        save(about.grab(), QStringLiteral("about.png"));
        about.close();
        report_stray_dialogs();
    } catch (const std::exception &e) {
        report_stray_dialogs();
        failures.push_back(QStringLiteral("izuzetak"));
        lines.push_back(QString::fromStdString(startup::kind_of(e)) + QStringLiteral(": ") +
                        QString::fromUtf8(e.what()) + QLatin1Char('\n'));
    } catch (...) {
        report_stray_dialogs();
        failures.push_back(QStringLiteral("izuzetak"));
        lines.push_back(QStringLiteral("nepoznata greška\n"));
    }

    lines.push_back(QString());
    lines.push_back(QStringLiteral("REZULTAT: ") +
                    (failures.isEmpty() ? QStringLiteral("SVE U REDU")
                                        : QStringLiteral("GREŠKE: ") + failures.join(QStringLiteral(", "))));
    // A report that cannot be written is said on standard error, the only place left to say it.
    const QString report = out.filePath(QStringLiteral("self_test.txt"));
    const QString unwritten = write_report(report, lines);
    if (!unwritten.isEmpty())
        startup::write_stderr(QStringLiteral("Izvještaj samotesta nije upisan: ") +
                              QDir::toNativeSeparators(report) + QStringLiteral(" (") + unwritten +
                              QStringLiteral(")\n"));

    window.setWindowModified(false);
    QSettings settings;
    settings.clear();
    settings.sync();
    return failures.isEmpty() && unwritten.isEmpty() ? 0 : 1;
}

} // namespace kavitar::gui::self_test
