// The build self-test. Its own texts (check names, details, header and verdict) are fixed Montenegrin texts
// and are never translated; what it copies from the window and the About dialog appears in the language
// that start-up installed.
#include "gui/self_test.h"
#include "gui/startup.h"

#include "core/cases.h"
#include "core/fluid.h"
#include "core/npsh.h"
#include "core/paths.h"
#include "core/project.h"
#include "core/version.h"
#include "render/report.h"

#include "gui/about_dialog.h"
#include "gui/i18n.h"
#include "gui/main_window.h"
#include "gui/paths.h"
#include "gui/project_dialog.h"
#include "gui/report_strings.h"
#include "gui/splash.h"
#include "gui/ui_loader.h"
#include "gui/widgets/npsh_plot.h"
#include "gui/widgets/svg_view.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QSettings>
#include <QSvgRenderer>
#include <QTabWidget>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kavitar::gui::self_test {

namespace {

// The build writes the water table from the program's own model; a relative difference above this is a
// damaged table.
constexpr double WATER_TABLE_TOLERANCE = 1e-6;

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::filesystem::path fs_path(const QString &path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString q_path(const std::filesystem::path &path) {
#ifdef _WIN32
    return QString::fromStdWString(path.wstring());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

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

void write_report(const QString &path, const QStringList &lines) {
    QFile file(path);
    // Text mode: the platform's line end (CR LF on Windows).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw std::runtime_error(
            ("Izvještaj samotesta nije upisan: " + path + " (" + file.errorString() + ")").toStdString());
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error(
            ("Izvještaj samotesta nije upisan: " + path + " (" + file.errorString() + ")").toStdString());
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
                      QStringLiteral("BASE_DIR = ") + q_path(core::base_dir()), QString()};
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
        check(QStringLiteral("stil (resources/style.qss)"), characters > 1000,
              QString::number(characters) + QStringLiteral(" znakova") + unread);

        const auto [forms, broken_forms] = form_failures(window);
        check(QStringLiteral("forme"), broken_forms.isEmpty(),
              (broken_forms.isEmpty() ? forms : broken_forms).join(QStringLiteral("; ")));

        QStringList picture_languages{i18n::current_language()};
        if (!picture_languages.contains(qs(i18n::SOURCE_LANGUAGE)))
            picture_languages.push_back(qs(i18n::SOURCE_LANGUAGE));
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

        const std::shared_ptr<const core::WaterTable> table = core::detail::water_table(core::fluid_db());
        QStringList deviations;
        for (const core::TableDeviation &d : core::water_table_deviations(*table, WATER_TABLE_TOLERANCE))
            deviations.push_back(qs(d.column) + QStringLiteral(" pri ") + QString::number(d.temperature) +
                                 QStringLiteral(" °C: ") + QString::number(d.value, 'g', 10) +
                                 QStringLiteral(" umjesto ") + QString::number(d.expected, 'g', 10));
        check(QStringLiteral("tabela vode (data/fluid_data.db)"), deviations.isEmpty(),
              deviations.isEmpty()
                  ? QString::number(table->temperature.size()) + QStringLiteral(" redova kao model IAPWS-95")
                  : QStringLiteral("odstupa od modela IAPWS-95: ") + deviations.join(QStringLiteral("; ")));

        const std::vector<std::filesystem::path> names = example_names(examples_dir());
        check(QStringLiteral("primjeri"), !names.empty(),
              QString::number(names.size()) + QStringLiteral(" fajlova"));

        for (const auto &name : names) {
            report_stray_dialogs();
            const QString path = q_path(examples_dir() / name);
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
            check(QStringLiteral("primjer ") + q_path(name), ok, detail);
        }
        report_stray_dialogs();

        window.tabWidget_view->setCurrentWidget(window.tab_diagram);
        pump();
        check(QStringLiteral("dijagram NPSH (QPainter)"), window.plot_npsh->plot_area_count() == 1);
        window.grab().save(out.filePath(QStringLiteral("window_diagram.png")));

        window.tabWidget_view->setCurrentWidget(window.tab_scheme);
        pump();
        window.grab().save(out.filePath(QStringLiteral("window_scheme.png")));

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
            throw std::out_of_range("nema primjera za izvještaj u " + q_path(examples_dir()).toStdString());
        const core::ProjectDocument document = core::load_project(examples_dir() / names.front());
        const ReportStrings strings = report_strings();
        const core::report::ReportOutcome outcome = core::report::create_report(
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
        about.grab().save(out.filePath(QStringLiteral("about.png")));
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
    write_report(out.filePath(QStringLiteral("self_test.txt")), lines);

    window.setWindowModified(false);
    QSettings settings;
    settings.clear();
    settings.sync();
    return failures.isEmpty() ? 0 : 1;
}

} // namespace kavitar::gui::self_test
