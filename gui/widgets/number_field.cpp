#include "gui/widgets/number_field.h"

#include <QLocale>

namespace kavitar::gui {

std::optional<Bounds> bounds_of(const QAbstractSpinBox *spin) {
    if (const auto *d = qobject_cast<const QDoubleSpinBox *>(spin))
        return Bounds{d->minimum(), d->maximum(), d->decimals(), d->prefix(), d->suffix()};
    if (const auto *i = qobject_cast<const QSpinBox *>(spin))
        return Bounds{double(i->minimum()), double(i->maximum()), 0, i->prefix(), i->suffix()};
    return std::nullopt;
}

bool take_decimal_separators(const QAbstractSpinBox *spin, QString &input) {
    const std::optional<Bounds> b = bounds_of(spin);
    if (!b)
        return true;
    const qsizetype start = !b->prefix.isEmpty() && input.startsWith(b->prefix) ? b->prefix.size() : 0;
    qsizetype end = input.size();
    if (!b->suffix.isEmpty() && input.endsWith(b->suffix) && end - b->suffix.size() >= start)
        end -= b->suffix.size();
    QString number = input.mid(start, end - start);

    const QLocale locale = spin->locale();
    const QString group = locale.groupSeparator();
    if (b->decimals == 0)
        return !number.contains(QLatin1Char('.')) && !number.contains(QLatin1Char(',')) &&
               (group.isEmpty() || !number.contains(group));
    const QString point = locale.decimalPoint();
    number.replace(QLatin1Char('.'), point).replace(QLatin1Char(','), point);
    if (!group.isEmpty() && group != point && number.contains(group))
        return false;
    input.replace(start, end - start, number);
    return true;
}

std::optional<double> number_outside_range(const QAbstractSpinBox *spin, const QString &text) {
    const std::optional<Bounds> b = bounds_of(spin);
    if (!b)
        return std::nullopt;
    QString number = text;
    if (!b->prefix.isEmpty() && number.startsWith(b->prefix))
        number.remove(0, b->prefix.size());
    if (!b->suffix.isEmpty() && number.endsWith(b->suffix))
        number.chop(b->suffix.size());
    number = number.trimmed();

    const QLocale locale = spin->locale();
    const QString point = locale.decimalPoint();
    qsizetype at = 0;
    bool negative = false;
    if (at < number.size() && (number[at] == QLatin1Char('+') || number[at] == QLatin1Char('-') ||
                               QString(number[at]) == locale.negativeSign())) {
        negative = number[at] != QLatin1Char('+');
        ++at;
    }
    QString digits;
    int whole = 0, fraction = 0;
    bool in_fraction = false;
    for (; at < number.size(); ++at) {
        const QChar c = number[at];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
            (in_fraction ? fraction : whole) += 1;
        } else if (!in_fraction && b->decimals > 0 && number.mid(at, point.size()) == point) {
            in_fraction = true;
            digits += QLatin1Char('.');
            at += point.size() - 1;
        } else {
            return std::nullopt;
        }
    }
    if (whole + fraction == 0 || fraction > b->decimals)
        return std::nullopt;
    bool ok = false;
    double value = digits.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    if (negative)
        value = -value;
    if (value >= b->low && value <= b->high)
        return std::nullopt;
    return value;
}

std::optional<QString> bounded_text(const QAbstractSpinBox *spin, const QString &text) {
    const std::optional<double> typed = number_outside_range(spin, text);
    const std::optional<Bounds> b = bounds_of(spin);
    if (!typed || !b)
        return std::nullopt;
    const double bound = *typed < b->low ? b->low : b->high;
    QLocale locale = spin->locale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return b->prefix + locale.toString(bound, 'f', b->decimals) + b->suffix;
}

} // namespace kavitar::gui
