// Loading form files into existing window objects: root properties, members, promoted classes, errors.
#include "gui/paths.h"
#include "gui/ui_loader.h"
#include "gui/widgets/npsh_plot.h"
#include "gui/widgets/svg_view.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "support/english.h"
#include "support/fifo.h"

using namespace kavitar::gui;

namespace {

// A translator that knows one text in one context, enough to see which context the loader asks for.
class OneTextTranslator : public QTranslator {
public:
    // A null string means "not known here": Qt then asks the next translator and at last falls
    // back to the source text. So "Naslov" becomes "Title" only when it is asked for in the
    // context "ProbeForm".
    QString translate(const char *context, const char *source, const char *, int) const override {
        if (QByteArray(context) == "ProbeForm" && QByteArray(source) == "Naslov")
            return QStringLiteral("Title");
        return {};
    }
    // A QTranslator that has loaded no file counts as empty, which would be the wrong answer for
    // one whose text lives in translate().
    bool isEmpty() const override { return false; }
};

// Each oddity serves a test: two labels share the name "dup", the push button has no name, and the
// window title is the one text without notr, so it alone is open to translation. The connection
// names the root as its receiver.
const char *const DIALOG_FORM = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>ProbeForm</class>
 <widget class="QDialog" name="ProbeForm">
  <property name="geometry"><rect><x>0</x><y>0</y><width>310</width><height>170</height></rect></property>
  <property name="windowTitle"><string>Naslov</string></property>
  <layout class="QVBoxLayout" name="layout_main">
   <item><widget class="QLabel" name="dup"><property name="text"><string notr="true">prvi</string></property></widget></item>
   <item><widget class="QLabel" name="dup"><property name="text"><string notr="true">drugi</string></property></widget></item>
   <item><widget class="QPushButton"><property name="text"><string notr="true">bez imena</string></property></widget></item>
   <item><widget class="QDialogButtonBox" name="buttonBox">
    <property name="standardButtons"><set>QDialogButtonBox::Cancel|QDialogButtonBox::Ok</set></property>
   </widget></item>
  </layout>
 </widget>
 <connections>
  <connection><sender>buttonBox</sender><signal>accepted()</signal><receiver>ProbeForm</receiver><slot>accept()</slot></connection>
 </connections>
</ui>
)";

// Both promoted classes declare QWidget as their base, so the form is still meaningful to a loader
// that knows neither. The action is declared on the window, while the menu only refers to it by
// name.
const char *const PROMOTED_FORM = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>ProbeWindow</class>
 <widget class="QMainWindow" name="ProbeWindow">
  <widget class="QWidget" name="centralwidget">
   <layout class="QVBoxLayout" name="layout_central">
    <item><widget class="SvgView" name="svg_scheme"/></item>
    <item><widget class="NpshPlot" name="plot"/></item>
   </layout>
  </widget>
  <widget class="QMenuBar" name="menubar">
   <widget class="QMenu" name="menu_file">
    <property name="title"><string notr="true">Fajl</string></property>
    <addaction name="action_new"/>
   </widget>
   <addaction name="menu_file"/>
  </widget>
  <widget class="QStatusBar" name="statusbar"/>
  <action name="action_new"><property name="text"><string notr="true">Novi</string></property></action>
 </widget>
 <customwidgets>
  <customwidget><class>SvgView</class><extends>QWidget</extends><header>gui/widgets/svg_view.h</header></customwidget>
  <customwidget><class>NpshPlot</class><extends>QWidget</extends><header>gui/widgets/npsh_plot.h</header></customwidget>
 </customwidgets>
</ui>
)";

} // namespace

// QTest runs each private slot as a test of its own, and the slot ending in _data only supplies
// rows for its namesake. The tests share nothing but the temporary folder; every one creates its
// own window, because loading fills the object it is given.
class TestUiLoader : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // An existing file of the same name is overwritten, so several tests can reuse "probe.ui". The
    // file is closed when this function returns, which puts the whole content on disk before the
    // loader opens the path. A failed write aborts the run, since no later result would mean
    // anything.
    QString write(const QString &name, const QByteArray &content) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write the test form");
        return path;
    }

private slots:
    // The actual paths are computed here, while the table is built; paths() then runs once per row
    // and only compares.
    void paths_data() {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("form folder beside resources") << ui_dir() << QDir(base_dir()).filePath("ui");
        QTest::newRow("translations inside resources") << i18n_dir() << QDir(res_dir()).filePath("i18n");
        QTest::newRow("form name gets .ui") << ui_path("about") << QDir(ui_dir()).filePath("about.ui");
        // The name is not inspected for an extension it already has: "about.ui" gives
        // "about.ui.ui". Callers therefore pass the bare form name.
        QTest::newRow("extension is always appended")
            << ui_path("about.ui") << QDir(ui_dir()).filePath("about.ui.ui");
        QTest::newRow("icon keeps its own extension")
            << icon_path("no_such_icon.png") << QDir(icons_dir()).filePath("no_such_icon.png");
        QTest::newRow("picture keeps its own extension")
            << image_path("splash_screen_back.png") << QDir(images_dir()).filePath("splash_screen_back.png");
    }
    void paths() {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        // cleanPath() works on the text alone, so doubled separators or ".." make no difference
        // and the files need not exist.
        QCOMPARE(QDir::cleanPath(actual), QDir::cleanPath(expected));
    }

    // The form's top element must not create a second dialog: its name, title, size and layout
    // have to land on the object passed in.
    void root_becomes_the_existing_dialog() {
        QDialog dialog;
        const Form form = load_ui_file(write("probe.ui", DIALOG_FORM), &dialog);
        QCOMPARE(form.root(), &dialog);
        QCOMPARE(dialog.objectName(), QStringLiteral("ProbeForm"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Naslov"));
        QCOMPARE(dialog.size(), QSize(310, 170));
        QVERIFY(qobject_cast<QVBoxLayout *>(dialog.layout()) != nullptr);
        // The root is the object itself, not a member of itself.
        QCOMPARE(form.find("ProbeForm"), nullptr);
        // An element without a name is built and placed, but no member.
        const auto buttons = dialog.findChildren<QPushButton *>(Qt::FindDirectChildrenOnly);
        // The Ok and Cancel buttons are push buttons too, but they are children of the button box.
        // Searching direct children only leaves the unnamed button, hence exactly one.
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.front()->text(), QStringLiteral("bez imena"));
        // An empty name must not serve as a key that hands out the unnamed button.
        QCOMPARE(form.find(""), nullptr);
    }

    void later_of_two_same_names_is_the_member() {
        QDialog dialog;
        const Form form = load_ui_file(write("probe.ui", DIALOG_FORM), &dialog);
        // Both labels are built. Had the first one kept the name, the text here would be "prvi".
        QCOMPARE(form.get<QLabel>("dup")->text(), QStringLiteral("drugi"));
    }

    void form_connection_reaches_the_root() {
        QDialog dialog;
        const Form form = load_ui_file(write("probe.ui", DIALOG_FORM), &dialog);
        // The click runs the connected slot directly, so neither an event loop nor a visible
        // dialog is needed. A new dialog's result is Rejected, so Accepted can only come from the
        // connection in the form.
        form.get<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void form_texts_use_the_form_class_as_context() {
        OneTextTranslator translator;
        // The translator has to be in place before loading, because the texts are looked up while
        // the form is being built.
        QCoreApplication::installTranslator(&translator);
        QDialog dialog;
        load_ui_file(write("probe.ui", DIALOG_FORM), &dialog);
        // Removed before the check, since a failing QCOMPARE leaves the test at once. The title is
        // already stored in the dialog and does not change back.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Title"));
    }

    void promoted_classes_and_main_window_parts() {
        QMainWindow window;
        // The keys are the class names as written in the form's class attributes; each factory
        // builds the real widget type, which the typed get() calls below depend on.
        const CustomWidgets custom{{"SvgView", widget_factory<SvgView>()},
                                   {"NpshPlot", widget_factory<NpshPlot>()}};
        const Form form = load_ui_file(write("window.ui", PROMOTED_FORM), &window, custom);

        auto *svg = form.get<SvgView>("svg_scheme");
        QCOMPARE(svg->objectName(), QStringLiteral("svg_scheme"));
        // A layout never owns widgets: those placed in layout_central are children of the central
        // widget.
        QCOMPARE(svg->parentWidget(), window.centralWidget());
        QVERIFY(form.get<NpshPlot>("plot") != nullptr);
        QCOMPARE(window.centralWidget(), form.get("centralwidget"));
        // QMainWindow creates an empty menu bar or status bar when asked for one it lacks, so a
        // non-null result would prove nothing. Comparing pointers shows that the bars from the
        // form were adopted.
        QCOMPARE(window.menuBar(), form.get<QMenuBar>("menubar"));
        QCOMPARE(window.statusBar(), form.get<QStatusBar>("statusbar"));
        // Actions are no widget elements: they are found among the window's descendants.
        QCOMPARE(form.get<QAction>("action_new")->text(), QStringLiteral("Novi"));
    }

    void unknown_or_differently_cased_class_goes_to_qt() {
        struct Case {
            const char *name;
            CustomWidgets custom;
        };
        // Lookup in the table is exact: "svgview" does not match the form's "SvgView", so the
        // second row must behave like having no table at all.
        const Case cases[] = {
            {"no table", {}},
            {"key differs in letter case", {{"svgview", widget_factory<SvgView>()}}},
        };
        for (const Case &c : cases) {
            QMainWindow window;
            const Form form = load_ui_file(write("window.ui", PROMOTED_FORM), &window, c.custom);
            QWidget *svg = form.get("svg_scheme");
            // The element still has to yield a widget carrying its name, only not an SvgView. The
            // untyped get() is used because the real class is not the point here.
            QVERIFY2(qobject_cast<SvgView *>(svg) == nullptr, c.name);
            QCOMPARE(svg->objectName(), QStringLiteral("svg_scheme"));
        }
    }

    void missing_object_names_itself() {
        QDialog dialog;
        const Form form = load_ui_file(write("probe.ui", DIALOG_FORM), &dialog);
        struct Case {
            const char *name;
            // The call is wrapped so that it runs inside the try block below and not while the
            // table is being built. The lambdas refer to form, which outlives the table.
            std::function<void()> bind;
            QString expected;
        };
        const Case cases[] = {
            {"absent", [&] { form.get<QLabel>("label_missing"); },
             "nema objekat „label_missing“ klase QLabel"},
            {"other class", [&] { form.get<QLabel>("buttonBox"); }, "objekat „buttonBox“ nije klase QLabel"},
        };
        // The texts end up in the report of a failed start, which is never translated.
        for (const bool english : {false, true}) {
            // Lives for one pass of the loop. The expected texts are the same in both passes, so a
            // message that went through translation would fail the second one.
            const std::optional<English> translation = english_if(english);
            // Without this check, a translation that failed to load would turn the second pass
            // into a repeat of the first.
            QVERIFY(!translation || translation->loaded());
            for (const Case &c : cases) {
                try {
                    c.bind();
                    QFAIL(c.name);
                } catch (const std::runtime_error &e) {
                    // The messages carry typographic quotes, so the bytes have to be read as UTF-8
                    // before comparing.
                    const QString what = QString::fromUtf8(e.what());
                    QVERIFY2(what.contains(c.expected) && what.contains(form.path()), qPrintable(what));
                }
            }
        }
    }

    void unopenable_file_leaves_the_object_untouched() {
        struct Case {
            const char *name;
            QString path;
        };
        // Neither a pipe nor a huge file may hold the start: refused unread.
        const QString fifo = dir_.filePath("fifo.ui");
        const bool with_fifo = make_fifo(fifo); // not on Windows
        const QString huge = dir_.filePath("huge.ui");
        {
            QFile f(huge);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One byte over the limit is the smallest size that must be refused. Resizing sets the
            // length without writing content, and the enclosing block closes the file before the
            // loader sees it.
            QVERIFY(f.resize(qint64(kavitar::core::MAX_FORM_BYTES) + 1));
        }
        const Case cases[] = {
            {"missing", dir_.filePath("nothing_here.ui")},
            {"folder", dir_.path()},
            {"FIFO", fifo},
            {"larger than a form", huge},
        };
        for (const Case &c : cases) {
            // Where no pipe could be made, the path would merely repeat the "missing" case.
            if (c.path == fifo && !with_fifo)
                continue;
            QDialog dialog;
            try {
                load_ui_file(c.path, &dialog);
                QFAIL(c.name);
            } catch (const std::filesystem::filesystem_error &e) {
                // The whole message is compared, so nothing may stand before the prefix or after
                // the path.
                QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Ne mogu otvoriti UI fajl: ") + c.path);
            }
            // The refusal has to come before anything is built: a dialog with some children or a
            // new name would be half loaded.
            QVERIFY2(dialog.children().isEmpty(), c.name);
            QVERIFY(dialog.objectName().isEmpty());
        }
    }

    void missing_form_by_name() {
        QDialog dialog;
        try {
            load_ui("no_such_form", &dialog);
            QFAIL("loaded a missing form");
        } catch (const std::filesystem::filesystem_error &e) {
            // Two error codes are equal only if their categories match as well, so the loader must
            // report the generic category and not just the same number.
            QCOMPARE(e.code(), std::make_error_code(std::errc::no_such_file_or_directory));
            QCOMPARE(QString::fromUtf8(e.what()), "Ne mogu otvoriti UI fajl: " + ui_path("no_such_form"));
        }
    }

    void malformed_form_is_a_runtime_error() {
        const QString path = write("broken.ui", "<ui version=\"4.0\"><widget class=\"QDialog\"");
        QDialog dialog;
        try {
            load_ui_file(path, &dialog);
            QFAIL("loaded a broken form");
        } catch (const std::filesystem::filesystem_error &) {
            // filesystem_error derives from runtime_error, so this handler must come first;
            // otherwise the next one would accept an open error as a parse error.
            QFAIL("an open error for a file that opens");
        } catch (const std::runtime_error &e) {
            const QString what = QString::fromUtf8(e.what());
            QVERIFY2(what.startsWith("Greška pri učitavanju UI fajla " + path + ": "), qPrintable(what));
            // Something must follow the prefix, so that the reason for the failure is not lost.
            QVERIFY(what.size() > QString("Greška pri učitavanju UI fajla " + path + ": ").size());
        }
        // The file is closed again: it can be replaced at once.
        QVERIFY(QFile::remove(path));
    }

    void designer_plugins_stay_out() {
        // Loading a form leaves the plugin folders as they were and loads no Designer plugin (the Qt Quick
        // widget's would bring Qt Quick and QML into the program).
        const QStringList before = QCoreApplication::libraryPaths();
        QDialog dialog;
        load_ui_file(write(QStringLiteral("plugins.ui"), DIALOG_FORM), &dialog);
        QCOMPARE(QCoreApplication::libraryPaths(), before);
#ifdef Q_OS_LINUX
        // Linux lists here the files mapped into the process, shared libraries included. The check
        // covers the whole process, so a library left mapped by an earlier test fails it too.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY2(!mapped.contains("/designer/"), "a Designer plugin is loaded");
        QVERIFY2(!mapped.contains("libQt6Quick"), "Qt Quick is loaded");
#endif
    }

    void program_forms_load() {
        // The forms that ship with the program carry the object names their windows bind.
        struct Case {
            const char *form;
            QStringList names;
        };
        const Case cases[] = {
            {"project_dialog",
             {"buttonBox", "edit_name", "edit_pump_tag", "edit_client", "edit_engineer", "date_edit",
              "edit_note", "label_name", "label_pump_tag", "label_client", "label_engineer", "label_date",
              "label_note"}},
            {"about",
             {"buttonBox", "label_title", "label_subtitle", "label_version", "label_author", "label_email"}},
            {"splash", {"label_version", "label_status", "progressBar"}},
        };
        // Renaming an object in one of these forms fails here with the form and the name, so the
        // form, this list and the window's code have to change together.
        for (const Case &c : cases) {
            QDialog dialog;
            const Form form = load_ui(c.form, &dialog);
            for (const QString &name : c.names)
                QVERIFY2(form.find(name) != nullptr, qPrintable(QString(c.form) + ": " + name));
        }
    }
};

// Widgets need a QApplication, which this macro creates before running the slots. The .moc file is
// included because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestUiLoader)
#include "test_ui_loader.moc"
