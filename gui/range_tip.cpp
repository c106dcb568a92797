#include "gui/range_tip.h"
#include "gui/widgets/number_field.h"

#include "core/format.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextDocument>
#include <QVariant>

#include <exception>

namespace kavitar::gui {

namespace {

constexpr const char *TIP_BASE_PROPERTY = "tip_base";

} // namespace

QString range_tip_number(double value, int decimals) {
    // Integers have no decimal separator and keep their zeros.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', decimals);
    if (text.contains(locale.decimalPoint())) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(locale.decimalPoint()))
            text.chop(locale.decimalPoint().size());
    }
    return text;
}

QString with_unit(const QString &number, const QString &unit) {
    const QString u = unit.trimmed();
    if (u.isEmpty())
        return number;
    return u == QStringLiteral("°") ? number + u : number + QLatin1Char(' ') + u;
}

void range_tip(QAbstractSpinBox *spin, const std::optional<QString> &unit) {
    const std::optional<Bounds> bounds = bounds_of(spin);
    if (!bounds)
        return;
    const double minimum = bounds->low;
    const double maximum = bounds->high;
    const int decimals = bounds->decimals;
    const QString &suffix = bounds->suffix;

    // The first tooltip is the field's own text; later calls rebuild from it, so exactly one range line
    // stays however often the range or the unit changes.
    QVariant stored = spin->property(TIP_BASE_PROPERTY);
    if (!stored.isValid()) {
        stored = spin->toolTip();
        spin->setProperty(TIP_BASE_PROPERTY, stored);
    }
    const QString base = stored.toString();

    const std::string low = range_tip_number(minimum, decimals).toStdString();
    const std::string high = range_tip_number(maximum, decimals).toStdString();

    static constexpr const char *SOURCE = QT_TRANSLATE_NOOP("Labels", "Dozvoljeno od {0} do {1}");
    const core::PositionalArgs args{low, high};
    std::string filled;
    try {
        filled = core::format(QCoreApplication::translate("Labels", SOURCE).toStdString(), {}, args);
    } catch (const std::exception &) {
        // A damaged translation must not take the tooltip (or the slot that set it) down with it.
        filled = core::format(SOURCE, {}, args);
    }
    const QString line = with_unit(QString::fromStdString(filled), unit ? *unit : suffix);

    // A rich-text tooltip ignores line feeds: there the range line starts after a line break of its own.
    if (base.isEmpty())
        spin->setToolTip(line);
    else if (Qt::mightBeRichText(base))
        spin->setToolTip(base + QStringLiteral("<br>") + line.toHtmlEscaped());
    else
        spin->setToolTip(base + QLatin1Char('\n') + line);
}

} // namespace kavitar::gui
