// The window as users size it — from a 960 × 500 scaled laptop screen to its own 1400 × 900 — in both
// interface languages, with every example project and in the error state: every control can be reached,
// directly or by scrolling its side, no result or limit value is cut off (a value too long for its column
// is elided with the whole text in its tooltip), no number is parted from its unit, every field shows its
// whole value with its unit, the segment list holds its segments, the diagram keeps its plotting area, no
// text changes the window's size, and the result area stays in place when an input turns wrong. Also the
// menus: one mnemonic per letter, and the language entries with check mark and flag.
#include "gui/main_window.h"

#include "gui/paths.h"
#include "gui/startup.h"
#include "gui/widgets/choice_box.h"
#include "gui/widgets/npsh_plot.h"
#include "gui/widgets/text_label.h"
#include "support/tooltip.h"
#include "support/window_script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTransform>
#include <QTranslator>
#include <QtTest>

#include <cstdlib>
#include <memory>

namespace {

const QString EXAMPLES = QStringLiteral(KAVITAR_TEST_APP_DIR "/primjeri");

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// The labels that carry a result or a limit, with their captions where the window writes those.
QList<QLabel *> value_labels(MainWindow &w) {
    return {w.label_npsh_value,    w.label_reserve,       w.label_status,       w.label_warnings,
            w.label_curve_result,  w.label_p_atm,         w.label_p_surface,    w.label_p_v_value,
            w.label_pressure_head, w.label_static_head,   w.label_h_loss,       w.label_p_inlet,
            w.label_velocity,      w.label_velocity_head, w.label_reynolds,     w.label_regime,
            w.label_lambda,        w.label_h_friction,    w.label_h_local,      w.caption_limit_h_s,
            w.caption_limit_t,     w.caption_limit_p_e,   w.label_limit_h_s,    w.label_limit_t,
            w.label_limit_p_e,     w.label_limits_note,   w.label_diagram_note, w.label_zeta_total};
}

// The smallest window the interface must serve: a 1920 × 1080 screen at scale factor 2 less its task bar.
const QSize SMALLEST(960, 500);

// Where a widget lies uncut: inside every parent up to the window, or inside what a scroll area (the result
// side, a page of the inputs, a table) scrolls to show. Empty when it does, else the parent that cuts it.
QString cut_by(QWidget *widget, MainWindow &w) {
    const QRect rect(widget->mapTo(&w, QPoint(0, 0)), widget->size());
    for (QWidget *p = widget->parentWidget(); p && p != &w; p = p->parentWidget()) {
        const auto *area = qobject_cast<QAbstractScrollArea *>(p->parentWidget());
        if (area && area->viewport() == p)
            return {};
        if (!QRect(p->mapTo(&w, QPoint(0, 0)), p->size()).contains(rect))
            return p->objectName();
    }
    return QRect(QPoint(0, 0), w.size()).contains(rect) ? QString() : QStringLiteral("the window");
}

// A label shows all of its text: a wrapping label is as tall as its text needs at its width, any other
// label as wide and as tall as its text, or shows it elided with the whole text in its tooltip; and no
// parent cuts it.
QStringList clipped(MainWindow &w) {
    QStringList faults;
    for (QLabel *label : value_labels(w)) {
        if (!label->isVisibleTo(&w) || label->text().isEmpty())
            continue;
        const QString name = label->objectName();
        const auto *own = qobject_cast<kavitar::gui::TextLabel *>(label);
        if (label->wordWrap()) {
            const int need = label->heightForWidth(label->width());
            if (label->height() < need)
                faults << QStringLiteral("%1: height %2 < %3 for width %4 (%5)")
                              .arg(name)
                              .arg(label->height())
                              .arg(need)
                              .arg(label->width())
                              .arg(label->text());
        } else if (own && own->elided()) {
            if (!own->tooltip_text().contains(label->text()))
                faults << QStringLiteral("%1: elided without its text in the tooltip").arg(name);
        } else {
            const QSize hint = label->sizeHint();
            if (label->width() < hint.width() || label->height() < label->minimumSizeHint().height())
                faults << QStringLiteral("%1: %2×%3 < %4×%5 (%6)")
                              .arg(name)
                              .arg(label->width())
                              .arg(label->height())
                              .arg(hint.width())
                              .arg(label->minimumSizeHint().height())
                              .arg(label->text());
        }
        if (const QString by = cut_by(label, w); !by.isEmpty())
            faults << QStringLiteral("%1: cut by %2").arg(name, by);
    }
    return faults;
}

// Every control of the current pages, every scroll area and the status bar lie where the user can reach
// them.
QStringList unreachable(MainWindow &w) {
    QStringList faults;
    QList<QWidget *> widgets{static_cast<QWidget *>(w.statusBar()), w.tabWidget_inputs->tabBar(),
                             w.tabWidget_view->tabBar()};
    for (QWidget *child : w.findChildren<QWidget *>())
        if (qobject_cast<QAbstractButton *>(child) || qobject_cast<QAbstractSpinBox *>(child) ||
            qobject_cast<QComboBox *>(child) || qobject_cast<QAbstractItemView *>(child) ||
            qobject_cast<QScrollArea *>(child) || qobject_cast<QLabel *>(child) ||
            qobject_cast<kavitar::gui::NpshPlot *>(child))
            widgets << child;
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(&w) || widget->isWindow()) // a tooltip is a window of its own
            continue;
        if (const QString by = cut_by(widget, w); !by.isEmpty())
            faults << QStringLiteral("%1 (%2): cut by %3")
                          .arg(widget->objectName(), widget->metaObject()->className(), by);
    }
    return faults;
}

// The width from which the inputs never scroll sideways: a 1366 × 768 screen at 125 %.
constexpr int INPUTS_WHOLE_FROM = 1093;

// Nothing scrolls sideways that must not: the result side never, a page of the inputs not from
// INPUTS_WHOLE_FROM on, and below that only a page with a table. Every result label lies within the width
// the result side shows, so a wrapping text breaks where the user sees it.
QStringList sideways(MainWindow &w) {
    QStringList faults;
    auto *view = w.findChild<QScrollArea *>(QStringLiteral("scroll_view"));
    if (const int over = view->horizontalScrollBar()->maximum(); over > 0)
        faults << QStringLiteral("result side scrolls sideways by %1 px").arg(over);
    for (int i = 0; i < w.tabWidget_inputs->count(); ++i) {
        QWidget *page = w.tabWidget_inputs->widget(i);
        auto *area = page->findChild<QScrollArea *>();
        const bool table = !page->findChildren<QTableWidget *>().isEmpty();
        // A page not shown is laid out when it is shown: measure it at the width of the one shown.
        const int over = area->widget()->minimumSizeHint().width() -
                         w.tabWidget_inputs->currentWidget()->findChild<QScrollArea *>()->viewport()->width();
        if (over > 0 && (w.width() >= INPUTS_WHOLE_FROM || !table))
            faults << QStringLiteral("page \"%1\" scrolls sideways by %2 px")
                          .arg(w.tabWidget_inputs->tabText(i))
                          .arg(over);
    }
    for (QLabel *label : value_labels(w)) {
        if (!label->isVisibleTo(&w) || !view->isAncestorOf(label))
            continue;
        const int left = label->mapTo(view->viewport(), QPoint(0, 0)).x();
        if (left < 0 || left + label->width() > view->viewport()->width())
            faults << QStringLiteral("%1 spans %2 to %3 of the %4 px shown")
                          .arg(label->objectName())
                          .arg(left)
                          .arg(left + label->width())
                          .arg(view->viewport()->width());
    }
    return faults;
}

// Shows the window at the size of a screen, and waits until it is shown.
void show_at(MainWindow &w, const QSize &size) {
    w.resize(size);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// Shows the page of the inputs that holds `widget`.
void show_input_page(MainWindow &w, QWidget *widget) {
    show_page_of(w, widget);
    settle();
}

// The diagram's plotting area, once painted.
int plot_height(MainWindow &w) {
    w.tabWidget_view->setCurrentWidget(w.tab_diagram);
    settle();
    (void)w.plot_npsh->grab();
    return int(w.plot_npsh->frame().plot.height());
}

// A spin box shows its whole text, suffix included, left of its buttons: at its present value and at
// both ends of its range (the values are written with the signals blocked, so nothing recalculates).
QStringList cut_spin_texts(MainWindow &w) {
    QStringList faults;
    for (QTabWidget *tabs : {w.tabWidget_inputs}) {
        const int current = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            settle();
            for (QAbstractSpinBox *spin : tabs->widget(page)->findChildren<QAbstractSpinBox *>()) {
                if (!spin->isVisibleTo(&w))
                    continue;
                auto *dspin = qobject_cast<QDoubleSpinBox *>(spin);
                auto *ispin = qobject_cast<QSpinBox *>(spin);
                const double held = dspin ? dspin->value() : ispin ? ispin->value() : 0.0;
                const QSignalBlocker block(spin);
                for (const int end : {0, 1, 2}) {
                    if (dspin && end)
                        dspin->setValue(end == 1 ? dspin->minimum() : dspin->maximum());
                    if (ispin && end)
                        ispin->setValue(end == 1 ? ispin->minimum() : ispin->maximum());
                    QLineEdit *edit = spin->findChild<QLineEdit *>();
                    const int need = edit->fontMetrics().horizontalAdvance(edit->text());
                    // The text's room as the line edit paints it: its contents less the text margins and
                    // the two-pixel margin on either side.
                    QStyleOptionFrame frame;
                    frame.initFrom(edit);
                    frame.rect = edit->rect();
                    frame.lineWidth =
                        edit->hasFrame()
                            ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit)
                            : 0;
                    const QRect contents = edit->style()
                                               ->subElementRect(QStyle::SE_LineEditContents, &frame, edit)
                                               .marginsRemoved(edit->textMargins());
                    const int room = contents.width() - 4;
                    QStyleOptionSpinBox opt;
                    opt.initFrom(spin);
                    opt.buttonSymbols = spin->buttonSymbols();
                    opt.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
                    opt.frame = spin->hasFrame();
                    const QRect up =
                        spin->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, spin);
                    const bool covered = spin->buttonSymbols() != QAbstractSpinBox::NoButtons &&
                                         !spin->isReadOnly() && up.isValid() && up.width() > 0 &&
                                         edit->geometry().right() >= up.left();
                    if (room < need || covered)
                        faults << QStringLiteral("%1 on %2: \"%3\" needs %4, has %5%6")
                                      .arg(spin->objectName(), tabs->tabText(page), edit->text())
                                      .arg(need)
                                      .arg(room)
                                      .arg(covered ? QStringLiteral(", under the buttons") : QString());
                }
                if (dspin)
                    dspin->setValue(held);
                if (ispin)
                    ispin->setValue(int(held));
            }
        }
        tabs->setCurrentIndex(current);
    }
    return faults;
}

// The width from which the segment list shows usual values whole: a restored window on a 1280 × 720 screen.
constexpr int SEGMENTS_WHOLE_FROM = 1264;

// The tooltip a cell of a table shows when the mouse rests on it; empty when it shows none.
QString cell_tooltip(QTableWidget *table, int row, int column) {
    return shown_tooltip(table->viewport(), table->visualItemRect(table->item(row, column)).center());
}

// Every header of the segment list shows its whole text; so does every cell from SEGMENTS_WHOLE_FROM on,
// and a narrower window's elided cell gives its whole text in its tooltip (the inlet row's tooltip after
// it).
QStringList elided_segment_cells(MainWindow &w) {
    QStringList faults;
    QTableWidget *table = w.table_segments;
    if (!table->isVisibleTo(&w))
        return faults;
    // The columns fill the list's width, and share it where the headers fit.
    if (const int over = table->horizontalHeader()->length() - table->viewport()->width();
        over != 0 && (over < 0 || w.width() >= INPUTS_WHOLE_FROM))
        faults << QStringLiteral("segment columns %1 px wider than the list").arg(over);
    QFont bold = table->horizontalHeader()->font();
    bold.setBold(true);
    for (int column = 0; column < table->columnCount(); ++column) {
        const int width = table->columnWidth(column);
        const QString header = table->horizontalHeaderItem(column)->text();
        if (width < QFontMetrics(bold).horizontalAdvance(header) + 8)
            faults << QStringLiteral("segment header \"%1\" in %2 px").arg(header).arg(width);
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString text = table->item(row, column)->text();
            if (width >= table->fontMetrics().horizontalAdvance(text) + 6)
                continue;
            if (w.width() >= SEGMENTS_WHOLE_FROM) {
                faults << QStringLiteral("segment cell \"%1\" in %2 px").arg(text).arg(width);
                continue;
            }
            const QString own = table->item(row, column)->toolTip();
            const QString tip = cell_tooltip(table, row, column);
            if (tip != (own.isEmpty() ? text : text + QLatin1Char('\n') + own))
                faults << QStringLiteral("segment cell \"%1\" in %2 px has the tooltip \"%3\"")
                              .arg(text)
                              .arg(width)
                              .arg(tip);
        }
    }
    return faults;
}

// The text a label lays out, markup taken away and every other character as it stands.
QString laid_out_text(const QLabel *label) {
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toRawText();
}

// Where the line breaking rules let a line of `text` break inside a unit, or between a number and its unit;
// empty when nowhere. The units with a "/" must hold together whole; every unit must keep to its number.
QStringList unit_breaks(const QString &text) {
    static const QRegularExpression unit(QStringLiteral(
        "(?<![\\p{L}\\d])(m³/\\x{2060}?h|m³/\\x{2060}?s|l/\\x{2060}?min|l/\\x{2060}?s|kg/\\x{2060}?m³|"
        "mm²/\\x{2060}?s|m/\\x{2060}?s|kPa|°C|m)(?![\\p{L}\\d])"));
    QList<qsizetype> breaks;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary())
        breaks << at;
    QStringList faults;
    for (auto it = unit.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype start = match.capturedStart();
        const qsizetype end = match.capturedEnd();
        qsizetype from = start + 1;
        // A number before the unit, with one space (of whatever kind) or none between them.
        if (start >= 2 && text[start - 1].isSpace() && text[start - 2].isDigit())
            from = start - 1;
        else if (start >= 1 && text[start - 1].isDigit())
            from = start;
        const bool whole = match.captured(1).contains(u'/');
        for (const qsizetype at : breaks)
            if (at >= from && at < end && (at <= start || whole))
                faults << QStringLiteral("break at %1 in \"%2\"").arg(at).arg(text.mid(from, end - from));
    }
    return faults;
}

// No window text that carries a unit lets a line break inside the unit or part it from its number.
QStringList parted_units(MainWindow &w) {
    QStringList faults;
    for (QLabel *label : value_labels(w))
        for (const QString &fault : unit_breaks(laid_out_text(label)))
            faults << label->objectName() + QStringLiteral(": ") + fault + QStringLiteral(" of ") +
                          label->text();
    return faults;
}

// The mnemonic letter of a menu text, lower case; none when the text has no single "&".
QChar mnemonic(const QString &text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// The rows of a test at window sizes: each size in both languages.
void add_sizes(const QList<QSize> &sizes) {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QSize>("size");
    for (const bool english : {false, true})
        for (const QSize size : sizes)
            QTest::addRow("%s %dx%d", english ? "en" : "bs", size.width(), size.height()) << english << size;
}

// The first example project with its pipeline made of `count` segments, its own repeated in turn, written
// into `dir`.
QString project_with_segments(const QTemporaryDir &dir, int count) {
    const QString example =
        QDir(EXAMPLES).filePath(QDir(EXAMPLES).entryList({"*.npsh"}, QDir::Files, QDir::Name).first());
    QFile in(example);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QJsonObject project = QJsonDocument::fromJson(in.readAll()).object();
    QJsonObject inputs = project.value(QStringLiteral("inputs")).toObject();
    const QJsonArray own = inputs.value(QStringLiteral("segments")).toArray();
    QJsonArray segments;
    for (int i = 0; i < count; ++i)
        segments.append(own.at(i % own.size()));
    inputs.insert(QStringLiteral("segments"), segments);
    project.insert(QStringLiteral("inputs"), inputs);
    const QString path = dir.filePath(QStringLiteral("dionice_%1.npsh").arg(count));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(QJsonDocument(project).toJson());
    return path;
}

// Where a widget lies outside the width its page of the inputs shows: the page would have to scroll
// sideways to show it whole. Empty when it shows whole across.
QString beyond_page(QWidget *widget) {
    for (QWidget *p = widget->parentWidget(); p != nullptr; p = p->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(p);
        if (area == nullptr)
            continue;
        const int left = widget->mapTo(area->viewport(), QPoint(0, 0)).x();
        if (left < 0 || left + widget->width() > area->viewport()->width())
            return QStringLiteral("%1 spans %2 to %3 of the %4 px shown")
                .arg(widget->objectName())
                .arg(left)
                .arg(left + widget->width())
                .arg(area->viewport()->width());
        return {};
    }
    return {};
}

// The cells of a table's column whose text the column cannot show whole and whose tooltip does not give it
// whole, before the cell's own tooltip.
QStringList elided_without_tip(QTableWidget *table, int column) {
    QStringList faults;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *item = table->item(row, column);
        if (item == nullptr ||
            table->columnWidth(column) >= table->fontMetrics().horizontalAdvance(item->text()) + 6)
            continue;
        const QString own = item->toolTip();
        const QString tip = cell_tooltip(table, row, column);
        if (tip != (own.isEmpty() ? item->text() : item->text() + QLatin1Char('\n') + own))
            faults << QStringLiteral("%1: \"%2\" in %3 px has the tooltip \"%4\"")
                          .arg(table->objectName(), item->text())
                          .arg(table->columnWidth(column))
                          .arg(tip);
    }
    return faults;
}

// The columns of a table with cells that hold a value but paint no text: among the painted pixels of such a
// cell (the table scrolled to show it), inside its edges, none stands out from the cell's background.
QStringList blank_cells(QTableWidget *table) {
    QStringList faults;
    for (int column = 0; column < table->columnCount(); ++column) {
        QImage shown;
        QStringList blank;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem *item = table->item(row, column);
            if (item == nullptr || item->text().isEmpty())
                continue;
            if (shown.isNull() || !table->viewport()->rect().contains(table->visualItemRect(item))) {
                table->scrollToItem(item, QAbstractItemView::PositionAtTop);
                settle();
                shown = table->viewport()->grab().toImage();
            }
            const qreal scale = shown.devicePixelRatio();
            const QRect cell = QTransform::fromScale(scale, scale)
                                   .mapRect(table->visualItemRect(item).adjusted(2, 2, -2, -2))
                                   .intersected(shown.rect());
            // The background is the colour most of the cell has; text is what differs from it clearly.
            QHash<QRgb, int> colours;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    ++colours[shown.pixel(x, y)];
            QRgb background = 0;
            for (auto it = colours.cbegin(); it != colours.cend(); ++it)
                if (it.value() > colours.value(background))
                    background = it.key();
            bool text = false;
            for (auto it = colours.cbegin(); it != colours.cend() && !text; ++it)
                text = std::abs(qGray(it.key()) - qGray(background)) > 60;
            if (!text)
                blank << QStringLiteral("\"%1\" (row %2)").arg(item->text()).arg(row + 1);
        }
        if (!blank.isEmpty())
            faults << QStringLiteral("column \"%1\" of %2 px paints nothing for %3 and %4 more")
                          .arg(table->horizontalHeaderItem(column)->text())
                          .arg(table->columnWidth(column))
                          .arg(blank.first())
                          .arg(blank.size() - 1);
    }
    return faults;
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

    QTranslator english_;

    // The English interface while the returned guard lives, the source language without one.
    [[nodiscard]] auto in_language(bool english) {
        if (english)
            QCoreApplication::installTranslator(&english_);
        return qScopeGuard([this] { QCoreApplication::removeTranslator(&english_); });
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Bosnian, QLocale::BosniaAndHerzegowina));
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName("Dravenko");
        QCoreApplication::setApplicationName("Kavitar layout test");
        QVERIFY(kavitar::gui::startup::load_stylesheet(*qApp));
        QVERIFY(english_.load(kavitar::gui::i18n_dir() + "/kavitar_en.qm"));
        QVERIFY(!QDir(EXAMPLES).entryList({"*.npsh"}).isEmpty());
    }

    void values_are_never_clipped_data() {
        // 960 × 500: a 1920 × 1080 screen at scale factor 2 less a task bar; 1280 × 650: what a window
        // maximised on a 1280 × 720 screen keeps under a title bar and above a task bar; 960 × 540 and
        // 1093 × 614: 1920 × 1080 at 200 % and 1366 × 768 at 125 %, whole screens; 1264 × 678: a restored
        // window on a 1280 × 720 screen.
        add_sizes({SMALLEST, QSize(960, 540), QSize(1024, 560), QSize(1093, 614), QSize(1264, 678),
                   QSize(1280, 650), QSize(1280, 720), QSize(1400, 900)});
    }
    void values_are_never_clipped() {
        QFETCH(bool, english);
        QFETCH(QSize, size);
        const auto restore = in_language(english);
        MainWindow w;
        show_at(w, size);

        QStringList faults;
        const auto check = [&](const QString &situation) {
            settle();
            // The window keeps its size, and its contents would let it be as small as the smallest screen.
            const QSize least = w.minimumSizeHint().expandedTo(w.minimumSize());
            if (w.size() != size || least.width() > SMALLEST.width() || least.height() > SMALLEST.height())
                faults << situation + QStringLiteral(": window %1×%2, needs at least %3×%4")
                                          .arg(w.width())
                                          .arg(w.height())
                                          .arg(least.width())
                                          .arg(least.height());
            if (const int plot = plot_height(w); plot < 200)
                faults << situation + QStringLiteral(": plotting area %1 px high").arg(plot);
            for (QWidget *page : {w.tab_scheme, w.tab_diagram}) {
                w.tabWidget_view->setCurrentWidget(page);
                for (int i = 0; i < w.tabWidget_inputs->count(); ++i) {
                    w.tabWidget_inputs->setCurrentIndex(i);
                    settle();
                    for (const QString &f : unreachable(w))
                        faults << situation + QStringLiteral(", page %1: ").arg(i) + f;
                }
            }
            show_input_page(w, w.table_segments);
            for (const QString &f :
                 clipped(w) + sideways(w) + parted_units(w) + cut_spin_texts(w) + elided_segment_cells(w))
                faults << situation + QStringLiteral(": ") + f;
        };
        for (const QString &name : QDir(EXAMPLES).entryList({"*.npsh"}, QDir::Files, QDir::Name)) {
            w.open_file(QDir(EXAMPLES).filePath(name));
            QVERIFY2(w.path().has_value(), qPrintable(name));
            check(name);
        }
        // The error state: a roughness not below the diameter.
        w.spin_roughness->setValue(w.spin_diameter->value());
        QVERIFY(!w.last_result().has_value());
        check(QStringLiteral("error state"));

        w.setWindowModified(false);
        for (const QString &f : faults)
            qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // A result of some −10⁹ m (a diameter of 1 mm) and a segment 1e300 m long, with some 300 digits
    // in the results, leave the window's size and its minimum size as they were, and so does a normal
    // project opened after them; the values they cannot show whole are elided with their text in the tooltip.
    void long_values_keep_the_window_size_data() { values_are_never_clipped_data(); }
    void long_values_keep_the_window_size() {
        QFETCH(bool, english);
        QFETCH(QSize, size);
        const auto restore = in_language(english);
        MainWindow w;
        WindowScript script;
        script.attach(w);
        show_at(w, size);
        const QString example =
            QDir(EXAMPLES).filePath(QDir(EXAMPLES).entryList({"*.npsh"}, QDir::Files, QDir::Name).first());
        w.open_file(example);
        settle();
        const QSize least = w.minimumSizeHint();
        const auto unchanged = [&](const QString &what) {
            settle();
            QVERIFY2(w.size() == size && w.minimumSizeHint() == least,
                     qPrintable(QStringLiteral("%1: window %2×%3, minimum %4×%5")
                                    .arg(what)
                                    .arg(w.width())
                                    .arg(w.height())
                                    .arg(w.minimumSizeHint().width())
                                    .arg(w.minimumSizeHint().height())));
            const QStringList faults = clipped(w) + sideways(w);
            QVERIFY2(faults.isEmpty(), qPrintable(what + QStringLiteral(": ") + faults.join('\n')));
        };

        // A diameter as the user begins to type it anew: 1 mm.
        show_input_page(w, w.spin_diameter);
        w.spin_diameter->setValue(1.0);
        QVERIFY(w.last_result().has_value() && w.last_result()->npsh_a < -1e9);
        unchanged(QStringLiteral("diameter 1 mm"));

        QFile in(example);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        QVERIFY(text.contains("\"length\": 4.0"));
        text.replace("\"length\": 4.0", "\"length\": 1e300");
        QTemporaryDir dir;
        const QString long_pipe = dir.filePath(QStringLiteral("dugacak.npsh"));
        QFile out(long_pipe);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        // The length lies beyond its field: the window takes the field's largest length and says so in a box.
        w.open_file(long_pipe);
        QVERIFY(w.path().has_value() && w.path()->endsWith(QStringLiteral("dugacak.npsh")));
        QCOMPARE(script.boxes.size(), qsizetype(1));
        QCOMPARE(w.spin_length->value(), w.spin_length->maximum());
        unchanged(QStringLiteral("segment 1e300 m long"));

        w.open_file(example);
        unchanged(QStringLiteral("the example again"));
        w.setWindowModified(false);
    }

    // With ten segments the caption of the segment form stays on one line, and at the window's own size the
    // list shows all ten without scrolling.
    void segment_editor_data() { values_are_never_clipped_data(); }
    void segment_editor() {
        QFETCH(bool, english);
        QFETCH(QSize, size);
        const auto restore = in_language(english);
        MainWindow w;
        show_at(w, size);
        show_input_page(w, w.table_segments);
        while (w.button_add_segment->isEnabled())
            w.button_add_segment->click();
        QCOMPARE(w.table_segments->rowCount(), kavitar::gui::MAX_SEGMENTS);
        settle();
        QCOMPARE(w.size(), size);
        // The last segment is the pump connection: the longest caption, on one line.
        QVERIFY(w.label_segment_selected->text().contains(QString::number(kavitar::gui::MAX_SEGMENTS)));
        QVERIFY(!w.label_segment_selected->wordWrap());
        QVERIFY2(w.label_segment_selected->width() >= w.label_segment_selected->sizeHint().width(),
                 qPrintable(w.label_segment_selected->text()));
        QVERIFY(w.minimumSizeHint().width() <= size.width());
        w.setWindowModified(false);
        if (size.height() < 900)
            return; // a smaller screen shares the page between the list and the fittings, both scrolling
        QTableWidget *table = w.table_segments;
        const int last =
            table->rowViewportPosition(table->rowCount() - 1) + table->rowHeight(table->rowCount() - 1);
        QVERIFY2(
            last <= table->viewport()->height(),
            qPrintable(
                QStringLiteral("rows end at %1, list shows %2").arg(last).arg(table->viewport()->height())));
        QVERIFY(!table->verticalScrollBar()->isVisible());
        // The fittings table below takes the rest of the page, not a fixed strip with empty space under it.
        QVERIFY(w.table_fittings->height() > 150);
    }

    // Turning an input wrong and back moves nothing in the result area: the values, their captions and the
    // diagram keep their places while the dashes and the message stand in for the results.
    void error_state_keeps_places_data() { values_are_never_clipped_data(); }
    void error_state_keeps_places() {
        QFETCH(bool, english);
        QFETCH(QSize, size);
        const auto restore = in_language(english);
        MainWindow w;
        show_at(w, size);
        const QStringList examples = QDir(EXAMPLES).entryList({"*.npsh"}, QDir::Files, QDir::Name);
        w.open_file(QDir(EXAMPLES).filePath(examples.first()));
        settle();
        QList<QWidget *> watched{w.tabWidget_view, w.caption_limit_h_s, w.caption_limit_t,
                                 w.caption_limit_p_e};
        for (QLabel *label : value_labels(w))
            if (label->isVisible() && !label->text().isEmpty() && label != w.label_diagram_note)
                watched << label;
        const auto places = [&] {
            QStringList out;
            for (QWidget *widget : watched)
                out << QStringLiteral("%1 at %2,%3")
                           .arg(widget->objectName())
                           .arg(widget->mapTo(&w, QPoint(0, 0)).x())
                           .arg(widget->mapTo(&w, QPoint(0, 0)).y());
            return out;
        };
        const QStringList before = places();
        const double roughness = w.spin_roughness->value();
        w.spin_roughness->setValue(w.spin_diameter->value());
        QVERIFY(!w.last_result().has_value());
        settle();
        QCOMPARE(places(), before);
        w.spin_roughness->setValue(roughness);
        QVERIFY(w.last_result().has_value());
        settle();
        QCOMPARE(places(), before);
        w.setWindowModified(false);
    }

    // A segment value too long for its column shows elided, and its tooltip gives it whole, on the inlet
    // row before the inlet's own tooltip (a 1 mm pipe at 2000 m³/h: velocities, Reynolds numbers and
    // losses of many digits). From the width of a 1280 × 720 screen on, the columns hold Reynolds numbers
    // up to 10 000 000 and losses up to 1000 m whole (a 500 mm pipe at 2000 m³/h: Re of some 1 400 000).
    void segment_cells_give_their_whole_values_data() {
        add_sizes({QSize(960, 540), QSize(1093, 614), QSize(1264, 678), QSize(1280, 650)});
    }
    void segment_cells_give_their_whole_values() {
        QFETCH(bool, english);
        QFETCH(QSize, size);
        const auto restore = in_language(english);
        MainWindow w;
        show_at(w, size);
        show_input_page(w, w.table_segments);
        w.button_add_segment->click();
        w.spin_diameter->setValue(size.width() < SEGMENTS_WHOLE_FROM ? 1.0 : 500.0);
        w.spin_flow->setValue(2000.0);
        QVERIFY(w.last_result().has_value());
        settle();
        QTableWidget *table = w.table_segments;
        int elided = 0;
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                elided += table->columnWidth(column) <
                          table->fontMetrics().horizontalAdvance(table->item(row, column)->text()) + 6;
        if (size.width() < SEGMENTS_WHOLE_FROM) {
            QVERIFY(elided > 0);
        } else {
            QCOMPARE(elided, 0);
            const int reynolds = table->fontMetrics().horizontalAdvance(kavitar::gui::reynolds_text(1e7));
            const int loss = table->fontMetrics().horizontalAdvance(QStringLiteral("1000,000"));
            QVERIFY(table->columnWidth(kavitar::gui::SEG_COL_RE) >= reynolds + 6);
            QVERIFY(table->columnWidth(kavitar::gui::SEG_COL_LOSS) >= loss + 6);
        }
        const QStringList faults = elided_segment_cells(w);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        w.setWindowModified(false);
    }

    // With 1, 3 and 100 segments (the most a project may bring) and the segment at the pump selected, whose
    // caption is the longest: from the width of a 1366 × 768 screen at 125 % no page of the inputs scrolls
    // sideways; on a 960 × 540 screen the caption and the two buttons still show whole across the page, the
    // segment numbers are whole up to 100, and the segment values whole or elided with their tooltips.
    void segment_counts_data() { add_sizes({QSize(960, 540), QSize(INPUTS_WHOLE_FROM, 614)}); }
    void segment_counts() {
        QFETCH(bool, english);
        QFETCH(QSize, size);
        const auto restore = in_language(english);
        QTemporaryDir dir;
        MainWindow w;
        show_at(w, size);
        show_input_page(w, w.table_segments);
        for (const int count : {1, 3, kavitar::gui::WINDOW_MAX_SEGMENTS}) {
            const QString path = project_with_segments(dir, count);
            w.open_file(path);
            QCOMPARE(int(w.segments().size()), count);
            show_input_page(w, w.table_segments);
            QTableWidget *table = w.table_segments;
            for (const int row : {count - 1, 0, count - 1}) {
                table->setCurrentCell(row, kavitar::gui::SEG_COL_LENGTH);
                settle();
                QCOMPARE(w.segment_index(), row);
                QVERIFY(w.label_segment_selected->text().contains(QString::number(row + 1)));
                const QString situation =
                    QStringLiteral("%1 segments, segment %2 selected: ").arg(count).arg(row + 1);
                QStringList faults;
                for (QWidget *widget : {static_cast<QWidget *>(w.label_segment_selected),
                                        static_cast<QWidget *>(w.button_add_segment),
                                        static_cast<QWidget *>(w.button_remove_segment)}) {
                    if (widget->width() < widget->sizeHint().width())
                        faults << QStringLiteral("%1 %2 px wide, needs %3")
                                      .arg(widget->objectName())
                                      .arg(widget->width())
                                      .arg(widget->sizeHint().width());
                    if (const QString beyond = beyond_page(widget); !beyond.isEmpty())
                        faults << beyond;
                }
                const int number = table->columnWidth(kavitar::gui::SEG_COL_NUMBER);
                for (int r = 0; r < table->rowCount(); ++r) {
                    const QString text = table->item(r, kavitar::gui::SEG_COL_NUMBER)->text();
                    if (number < table->fontMetrics().horizontalAdvance(text) + 6)
                        faults << QStringLiteral("segment number %1 in %2 px").arg(text).arg(number);
                }
                faults << sideways(w) << elided_segment_cells(w);
                QVERIFY2(faults.isEmpty(), qPrintable(situation + faults.join('\n')));
            }
        }
        w.setWindowModified(false);
    }

    // On a 960 × 540 screen the liquid box shows each liquid's name whole, or elided with "…" and the whole
    // name first in its tooltip; a fitting name its column cuts gives its whole name in its tooltip.
    void names_show_whole_or_elided_data() { add_sizes({QSize(960, 540), QSize(1400, 900)}); }
    void names_show_whole_or_elided() {
        QFETCH(bool, english);
        QFETCH(QSize, size);
        const auto restore = in_language(english);
        MainWindow w;
        show_at(w, size);
        show_input_page(w, w.combo_fluid);
        auto *box = qobject_cast<kavitar::gui::ChoiceBox *>(w.combo_fluid);
        QVERIFY(box != nullptr);
        QStringList faults;
        for (int i = 0; i < box->count(); ++i) {
            box->setCurrentIndex(i);
            settle();
            const QString name = box->currentText();
            const QString shown = box->shown_text();
            const QString tip = shown_tooltip(box, box->rect().center());
            if (shown == name) {
                // Whole: the text fits the field the style gives it.
                QStyleOptionComboBox option;
                option.initFrom(box);
                option.editable = false;
                option.subControls = QStyle::SC_All;
                const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                 QStyle::SC_ComboBoxEditField, box);
                if (box->fontMetrics().horizontalAdvance(name) > field.width())
                    faults << QStringLiteral("\"%1\" shown whole in a field of %2 px")
                                  .arg(name)
                                  .arg(field.width());
                if (tip != box->toolTip())
                    faults << QStringLiteral("\"%1\" whole with the tooltip \"%2\"").arg(name, tip);
            } else if (!shown.endsWith(QChar(0x2026)) || !name.startsWith(shown.chopped(1))) {
                faults << QStringLiteral("\"%1\" shown as \"%2\"").arg(name, shown);
            } else if (tip != name + QLatin1Char('\n') + box->toolTip()) {
                faults << QStringLiteral("\"%1\" elided with the tooltip \"%2\"").arg(name, tip);
            }
        }
        show_input_page(w, w.table_fittings);
        faults << elided_without_tip(w.table_fittings, 0);
        w.setWindowModified(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // In a window as narrow as a 1366 × 768 screen at 125 % or a 1920 × 1080 one at 200 % gives it, the flow
    // unit box shows every unit whole, in both languages.
    void flow_units_show_whole_data() { add_sizes({QSize(960, 540), QSize(INPUTS_WHOLE_FROM, 614)}); }
    void flow_units_show_whole() {
        QFETCH(bool, english);
        QFETCH(QSize, size);
        const auto restore = in_language(english);
        MainWindow w;
        show_at(w, size);
        const QStringList examples = QDir(EXAMPLES).entryList({"04_*.npsh"}, QDir::Files);
        QVERIFY(!examples.isEmpty());
        w.open_file(QDir(EXAMPLES).filePath(examples.first()));
        show_input_page(w, w.combo_flow_unit);
        auto *box = qobject_cast<kavitar::gui::ChoiceBox *>(w.combo_flow_unit);
        QVERIFY(box != nullptr);
        QVERIFY(box->findText(QStringLiteral("l/min")) >= 0);
        QStringList faults;
        for (int i = 0; i < box->count(); ++i) {
            box->setCurrentIndex(i);
            settle();
            if (box->elided() || box->shown_text() != box->currentText())
                faults << QStringLiteral("\"%1\" shown as \"%2\" in a box %3 px wide")
                              .arg(box->currentText(), box->shown_text())
                              .arg(box->width());
        }
        w.setWindowModified(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // With the segment list as narrow as it can be, every column at its least width, each cell that holds a
    // value paints text, elided where it must be, never nothing: 100 segments on a 1366 × 768 screen at 125 %
    // with the splitter dragged to the left, in both languages.
    void narrowest_segment_cells_show_text_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("bs") << false;
        QTest::newRow("en") << true;
    }
    void narrowest_segment_cells_show_text() {
        QFETCH(bool, english);
        const auto restore = in_language(english);
        QTemporaryDir dir;
        MainWindow w;
        show_at(w, QSize(INPUTS_WHOLE_FROM, 614));
        w.open_file(project_with_segments(dir, kavitar::gui::WINDOW_MAX_SEGMENTS));
        QCOMPARE(int(w.segments().size()), kavitar::gui::WINDOW_MAX_SEGMENTS);
        w.splitter->setSizes({0, w.width()});
        show_input_page(w, w.table_segments);
        // Where the page's other fields hold the list wider, it is held to its least width.
        QTableWidget *table = w.table_segments;
        table->setMaximumWidth(table->minimumWidth());
        settle();
        QCOMPARE(table->width(), table->minimumWidth());
        QStringList faults = blank_cells(table);
        // The values elided stay whole in their tooltips.
        for (int column = 0; column < table->columnCount(); ++column)
            faults << elided_without_tip(table, column);
        w.setWindowModified(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // In every example and in every flow unit, in both languages and in the error state, no window text lets
    // a line break inside a unit or between a number and its unit.
    void units_hold_together_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("bs") << false;
        QTest::newRow("en") << true;
    }
    void units_hold_together() {
        QFETCH(bool, english);
        const auto restore = in_language(english);
        MainWindow w;
        show_at(w, QSize(1400, 900));
        QStringList faults;
        int checked = 0;
        const auto check = [&](const QString &situation) {
            settle();
            for (QLabel *label : value_labels(w))
                checked +=
                    laid_out_text(label).remove(QChar(0x2060)).contains(w.combo_flow_unit->currentText());
            for (const QString &fault : parted_units(w))
                faults << situation + QStringLiteral(": ") + fault;
        };
        for (const QString &name : QDir(EXAMPLES).entryList({"*.npsh"}, QDir::Files, QDir::Name)) {
            w.open_file(QDir(EXAMPLES).filePath(name));
            for (int unit = 0; unit < w.combo_flow_unit->count(); ++unit) {
                w.combo_flow_unit->setCurrentIndex(unit);
                check(name + QStringLiteral(" in ") + w.combo_flow_unit->currentText());
            }
        }
        w.spin_roughness->setValue(w.spin_diameter->value());
        QVERIFY(!w.last_result().has_value());
        check(QStringLiteral("error state"));
        w.setWindowModified(false);
        // The flow units stand in the window's texts, so the rules above were put to the test.
        QVERIFY(checked > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // The line breaking rules break after the "/" of a unit, and between a number and its unit at an ordinary
    // space: the check above finds both, and passes the window's way of joining them.
    void unit_breaks_are_found_data() {
        const QString nbsp(QChar(0x00A0));
        const QString joiner(QChar(0x2060));
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parted");
        QTest::newRow("m³/h without a joiner")
            << QStringLiteral("do kraja krive (Q = 150,00") + nbsp + QStringLiteral("m³/h) — dalje") << true;
        QTest::newRow("m³/h after a space")
            << QStringLiteral("do kraja krive (Q = 150,00 m³/") + joiner + QStringLiteral("h) — dalje")
            << true;
        QTest::newRow("m³/h joined") << QStringLiteral("do kraja krive (Q = 150,00") + nbsp +
                                            QStringLiteral("m³/") + joiner + QStringLiteral("h) — dalje")
                                     << false;
        QTest::newRow("m/s without a joiner")
            << QStringLiteral("1,234") + nbsp + QStringLiteral("m/s") << true;
        QTest::newRow("m/s joined") << QStringLiteral("1,234") + nbsp + QStringLiteral("m/") + joiner +
                                           QStringLiteral("s")
                                    << false;
        QTest::newRow("m joined") << QStringLiteral("nivo bar 1,09") + nbsp + QStringLiteral("m iznad ose")
                                  << false;
        QTest::newRow("m after a space") << QStringLiteral("nivo bar 1,09 m iznad ose") << true;
    }
    void unit_breaks_are_found() {
        QFETCH(QString, text);
        QFETCH(bool, parted);
        QCOMPARE(!unit_breaks(text).isEmpty(), parted);
    }

    // On a 960 × 540 screen Tab and Shift+Tab reach every field of every page of the inputs, and each
    // field that takes the focus shows whole: inside the visible part of its page, and of its table.
    void focused_fields_show_whole() {
        MainWindow w;
        show_at(w, QSize(960, 540));
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QStringList faults;
        for (int page = 0; page < w.tabWidget_inputs->count(); ++page) {
            w.tabWidget_inputs->setCurrentIndex(page);
            settle();
            QWidget *contents = w.tabWidget_inputs->widget(page);
            QList<QWidget *> fields;
            for (QWidget *child : contents->findChildren<QWidget *>())
                if ((qobject_cast<QAbstractSpinBox *>(child) || qobject_cast<QComboBox *>(child)) &&
                    child->isVisibleTo(&w) && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus))
                    fields << child;
            QVERIFY(!fields.isEmpty());
            for (const bool forward : {true, false}) {
                (forward ? fields.first() : fields.last())->setFocus(Qt::TabFocusReason);
                QList<QWidget *> reached;
                // Round the whole window: through the other side and the cells of the segment list too.
                for (int step = 0; step < 4 * fields.size() + 60; ++step) {
                    if (step > 0)
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                                        forward ? Qt::NoModifier : Qt::ShiftModifier);
                    settle();
                    QWidget *focused = QApplication::focusWidget();
                    while (focused != nullptr && !fields.contains(focused))
                        focused = focused->parentWidget();
                    if (focused == nullptr || reached.contains(focused))
                        continue;
                    reached << focused;
                    for (QWidget *p = focused->parentWidget(); p != nullptr; p = p->parentWidget()) {
                        auto *area = qobject_cast<QAbstractScrollArea *>(p);
                        if (area == nullptr || !area->viewport()->isAncestorOf(focused))
                            continue;
                        const QRect rect(focused->mapTo(area->viewport(), QPoint(0, 0)), focused->size());
                        if (!area->viewport()->rect().contains(rect))
                            faults << QStringLiteral("%1 on page %2 at %3,%4 %5×%6 in %7×%8 of %9")
                                          .arg(focused->objectName())
                                          .arg(page)
                                          .arg(rect.x())
                                          .arg(rect.y())
                                          .arg(rect.width())
                                          .arg(rect.height())
                                          .arg(area->viewport()->width())
                                          .arg(area->viewport()->height())
                                          .arg(area->objectName());
                    }
                }
                for (QWidget *field : fields)
                    if (!reached.contains(field))
                        faults << QStringLiteral("%1 on page %2 not reached by %3")
                                      .arg(field->objectName())
                                      .arg(page)
                                      .arg(forward ? "Tab" : "Shift+Tab");
            }
        }
        w.setWindowModified(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // Alt and a letter reaches every menu of the menu bar and every entry of a menu, in both languages.
    void mnemonics_are_unique() {
        for (const bool english : {false, true}) {
            const auto restore = in_language(english);
            MainWindow w;
            QList<QMenu *> menus;
            QList<QAction *> bar = w.menuBar()->actions();
            for (QAction *a : bar)
                if (a->menu())
                    menus << a->menu();
            for (int i = 0; i < menus.size(); ++i)
                for (QAction *a : menus[i]->actions())
                    if (a->menu())
                        menus << a->menu();
            QList<QList<QAction *>> groups{bar};
            for (QMenu *m : menus)
                groups << m->actions();
            for (const QList<QAction *> &group : groups) {
                QMap<QChar, QString> seen;
                for (QAction *a : group) {
                    const QChar key = mnemonic(a->text());
                    if (key.isNull())
                        continue;
                    QVERIFY2(!seen.contains(key),
                             qPrintable(QStringLiteral("%1: \"%2\" and \"%3\"")
                                            .arg(english ? "en" : "bs", seen.value(key), a->text())));
                    seen.insert(key, a->text());
                }
            }
            // The menus the issue found clashing: the bar's second menu and the last entries of the first.
            QVERIFY(!mnemonic(w.menuBar()->actions().at(1)->text()).isNull());
            w.setWindowModified(false);
        }
    }

    // The language menu shows the check mark on the running language and the flags of all of them.
    void language_entries_show_check_mark_and_flag() {
        MainWindow w;
        const QList<QAction *> entries = w.menu_language->actions();
        QVERIFY(!entries.isEmpty());
        int checked = 0;
        for (QAction *entry : entries) {
            QVERIFY(entry->isCheckable());
            if (entry->icon().isNull())
                continue; // a flag file that is missing leaves the entry without an icon
            const QImage on = entry->icon().pixmap(QSize(64, 16), QIcon::Normal, QIcon::On).toImage();
            const QImage off = entry->icon().pixmap(QSize(64, 16), QIcon::Normal, QIcon::Off).toImage();
            // Both states show the flag at full height, beside the place of the mark; only "on" has the mark.
            QCOMPARE(on.size(), off.size());
            QVERIFY(on.width() > on.height());
            QVERIFY(on != off);
            checked += entry->isChecked();
        }
        QCOMPARE(checked, 1);
        w.setWindowModified(false);
    }
};

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
