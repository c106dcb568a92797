#include "gui/message_box.h"

#include "gui/paths.h"
#include "gui/startup.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace kavitar::gui::message_box {

namespace {

// Room that a box needs beside its text (icon, margins, frame) and below it (title bar, buttons).
constexpr int ROOM_BESIDE_TEXT = 160;
constexpr int ROOM_BELOW_TEXT = 200;

QRect available_area(const QWidget *parent) {
    const QScreen *screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

} // namespace

QString fitted_text(const QString &text, const QFont &font, const QRect &area) {
    if (area.isEmpty())
        return text;
    const QFontMetrics metrics(font);
    const int widest = std::max(area.width() - ROOM_BESIDE_TEXT, 100);
    const int tallest = std::max(area.height() - ROOM_BELOW_TEXT, 3 * metrics.lineSpacing());
    // The width at which Qt's box wraps a long text: half the screen, at most 500 pixels.
    const int wrap = std::min({widest, area.width() / 2, 500});
    const auto height_of = [&](const QString &line) {
        return metrics
            .boundingRect(QRect(0, 0, wrap, std::numeric_limits<int>::max() / 2), Qt::TextWordWrap,
                          line.isEmpty() ? QStringLiteral(" ") : line)
            .height();
    };
    const QString ellipsis(QChar(0x2026));
    QStringList out;
    int height = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // A word wider than the box can be (a path, a long value) cannot wrap: it loses its middle.
        QStringList words = line.split(QLatin1Char(' '));
        for (QString &word : words)
            if (metrics.horizontalAdvance(word) > widest)
                word = metrics.elidedText(word, Qt::ElideMiddle, widest);
        QString shown = words.join(QLatin1Char(' '));
        const int line_height = height_of(shown);
        if (height + line_height <= tallest) {
            out.push_back(shown);
            height += line_height;
            continue;
        }
        // The first line that does not fit ends the text: as much of it as fits, then "…".
        qsizetype low = 0, high = shown.size();
        while (low < high) {
            const qsizetype mid = (low + high + 1) / 2;
            if (height + height_of(shown.left(mid) + ellipsis) <= tallest)
                low = mid;
            else
                high = mid - 1;
        }
        out.push_back(shown.left(low) + ellipsis);
        break;
    }
    return out.join(QLatin1Char('\n'));
}

namespace {

QMessageBox::StandardButton show_box(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                     const QString &text, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton default_button) {
    // No escape button is set: Qt's own choice (Cancel, No, or a lone OK) answers Escape and the close
    // button, which is what the callers expect.
    QMessageBox box(icon, title, QString(), buttons, parent);
    // The texts of a box often come from outside the program (paths, the system's and the reader's words,
    // project texts): laid out as markup, a name could make the box load any file as a picture.
    box.setTextFormat(Qt::PlainText);
    const QString shown = fitted_text(text, box.font(), available_area(parent));
    box.setText(shown);
    // What the box has to leave out is read on standard error.
    if (shown != text)
        startup::write_stderr(title + QStringLiteral(": ") + text + QLatin1Char('\n'));
    if (default_button != QMessageBox::NoButton)
        box.setDefaultButton(default_button);
    // Read at every call, so pictures installed while the program runs show up; a missing file gives a
    // plain button.
    for (const ButtonIcon &row : BUTTON_ICONS) {
        if (QAbstractButton *button = box.button(row.button))
            button->setIcon(installed_icon(icon_path(QString::fromLatin1(row.file))));
    }
    box.exec();
    return box.standardButton(box.clickedButton());
}

} // namespace

QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton default_button) {
    return show_box(QMessageBox::Question, parent, title, text, buttons, default_button);
}

QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton default_button) {
    return show_box(QMessageBox::Information, parent, title, text, buttons, default_button);
}

QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton default_button) {
    return show_box(QMessageBox::Warning, parent, title, text, buttons, default_button);
}

QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton default_button) {
    return show_box(QMessageBox::Critical, parent, title, text, buttons, default_button);
}

} // namespace kavitar::gui::message_box
