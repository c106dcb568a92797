/*
 * Reads, corrects and commits the text of the numeric fields, and keeps a written value apart from
 * the rounded one on show. The free functions work on the text alone: the field's validate() and
 * fixup() use them to unify separators, to let an out-of-range number stand and to replace it by a
 * bound. The NumberField methods share three fields: exact_ holds the written value, shown_ what
 * the field made of it, and typed_ marks uncommitted typing. watch() connects the signals that
 * release exact_ and set or clear typed_, so the methods that spare the user's typing depend on it
 * having been called.
 */
#include "gui/widgets/number_field.h"

#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kavitar::gui {

// A null pointer fails both casts and gives no value, like any other kind of spin box.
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
    // The last condition keeps prefix and suffix from claiming the same characters when the text
    // is shorter than both together.
    if (!b->suffix.isEmpty() && input.endsWith(b->suffix) && end - b->suffix.size() >= start)
        end -= b->suffix.size();
    QString number = input.mid(start, end - start);

    const QLocale locale = spin->locale();
    const QString group = locale.groupSeparator();
    if (b->decimals == 0)
        return !number.contains(QLatin1Char('.')) && !number.contains(QLatin1Char(',')) &&
               (group.isEmpty() || !number.contains(group));
    const QString point = locale.decimalPoint();
    // With a decimal comma "1.5" becomes "1,5". Text with two separators, such as "1.2,3", becomes
    // "1,2,3" and is left to the spin box's own validation.
    number.replace(QLatin1Char('.'), point).replace(QLatin1Char(','), point);
    // A group separator that is itself a point or comma has already become the decimal separator
    // above, so this catches others, such as a space.
    if (!group.isEmpty() && group != point && number.contains(group))
        return false;
    // `input` is written only here, so a refused text is left untouched.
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
        // Besides "+", only minus signs get this far, either the plain hyphen or the locale's own.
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
            // The loop's own increment steps over the separator's last character.
            at += point.size() - 1;
        } else {
            // A second decimal separator ends up here as well, as does any separator in a
            // whole-number field.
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
    // The number is known to lie outside the range, so if it is not below the low bound it is
    // above the high one.
    const double bound = *typed < b->low ? b->low : b->high;
    QLocale locale = spin->locale();
    // Otherwise a bound of 1000 could be written with a group separator, which
    // take_decimal_separators() refuses.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return b->prefix + locale.toString(bound, 'f', b->decimals) + b->suffix;
}

template <class Spin> void NumberField<Spin>::set_exact_value(double value) {
    if constexpr (std::is_base_of_v<QDoubleSpinBox, Spin>) {
        this->setValue(std::isfinite(value) ? value : this->minimum());
    } else {
        // Clamped while still a double, because converting a double that does not fit into an int
        // is undefined.
        const double bounded = std::isfinite(value)
                                   ? std::clamp(value, double(this->minimum()), double(this->maximum()))
                                   : double(this->minimum());
        this->setValue(int(std::lround(bounded)));
    }
    // Must follow setValue(), whose change signal empties exact_ in a watched field. Writing
    // 12.346 to a field of two decimals leaves exact_ at 12.346 and shown_ at 12.35.
    exact_ = value;
    shown_ = own_value();
    typed_ = false;
}

template <class Spin> double NumberField<Spin>::exact_value() const {
    const double now = own_value();
    // Comparing with shown_ also detects a changed value in a field that nobody watches.
    return exact_ && shown_ == now ? *exact_ : now;
}

template <class Spin> void NumberField<Spin>::show_exact_value(double value) {
    if (typed_ || exact_value() == value)
        return;
    set_exact_value(value);
}

template <class Spin>
void NumberField<Spin>::show_computed_value(double value) requires std::is_base_of_v<QDoubleSpinBox, Spin> {
    if (typed_)
        return;
    // Formatting to the field's decimals and reading back predicts what the field will hold: 2.346
    // with two decimals gives 2.35.
    const double shown =
        std::isfinite(value)
            ? QString::number(std::clamp(value, this->minimum(), this->maximum()), 'f', this->decimals())
                  .toDouble()
            : this->minimum();
    // A field that still keeps a written value is not left alone even if it looks the same, since
    // that value has to be released.
    if (!exact_ && this->value() == shown)
        return;
    this->setValue(value);
    // Needed even in a watched field: setValue() sends no signal when the rounded value stays the
    // same.
    exact_.reset();
}

template <class Spin> void NumberField<Spin>::commit_typing() {
    // The work is done by the handler that watch() connects to this signal, through
    // finish_typing().
    if (typed_)
        emit this->editingFinished();
}

// To be called once per field, since a further call would add a second set of connections. The
// callbacks are copied into the handlers, so whatever they refer to must live as long as the field
// does.
template <class Spin> void NumberField<Spin>::watch(FieldWatch watch) {
    QObject::connect(this, &Spin::valueChanged, this, [this, changed = watch.changed] {
        exact_.reset();
        changed();
    });
    // textEdited comes only from the user's own edits, not from text set by the program, so
    // writing a value never counts as typing.
    QObject::connect(this->lineEdit(), &QLineEdit::textEdited, this, [this, edited = watch.edited] {
        typed_ = true;
        edited();
    });
    QObject::connect(this, &QAbstractSpinBox::editingFinished, this,
                     [this, changed = watch.changed, finished = watch.finished] {
                         finish_typing(changed);
                         finished();
                     });
}

template <class Spin> void NumberField<Spin>::finish_typing(const std::function<void()> &changed) {
    if (!typed_)
        return;
    // Cleared before the text is interpreted, so that what `changed` calls may already write to
    // this field; the show functions do nothing while it is set.
    typed_ = false;
    // Text the field has not taken yet becomes its value now (a change notifies as usual); text it cannot
    // take goes back to the value.
    this->interpretText();
    // A typed value equal to what the field shows of a written value it cannot show changes nothing in the
    // field, but the user has now entered what it shows.
    if (exact_) {
        // If interpretText() changed the value, the valueChanged handler has already emptied
        // exact_, so `changed` is not called a second time.
        exact_.reset();
        changed();
    }
}

// The member templates defined in this file exist for these two spin boxes only, matching the
// extern declarations in the header.
template class NumberField<QDoubleSpinBox>;
template class NumberField<QSpinBox>;

void commit_typing(QWidget *root) {
    // Searches the descendants of `root`, not `root` itself. NumberField has no meta-object of its
    // own, hence dynamic_cast; plain spin boxes match neither type and are passed over.
    for (QAbstractSpinBox *spin : root->findChildren<QAbstractSpinBox *>()) {
        if (auto *d = dynamic_cast<DoubleField *>(spin))
            d->commit_typing();
        else if (auto *i = dynamic_cast<IntField *>(spin))
            i->commit_typing();
    }
}

} // namespace kavitar::gui
