#pragma once
// The window's numeric fields. A typed number outside a field's range stays in the field as typed (the
// field does not refuse the key that takes it out), and committing it (Enter, leaving the field) gives the
// nearer bound, which the field then shows. The window shows the range while such a number stands there.
// A point typed or pasted into a field is its decimal separator, like the comma: no field ever shows a group
// separator, so a point can only be meant as the decimal one. A value reached by stepping (arrow keys, arrow
// buttons, wheel, Page Up/Down) is the number the field shows.
//
// A field also keeps what the window needs beyond Qt's value. It shows a value to its decimals and within its
// range, but gives back the exact value written into it until the user changes the field, so that a loaded
// project is never altered by the fields that show it. And it knows while the user has typed into it without
// committing: the window then never rewrites its text, and the typed text counts once it is committed.
#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QSpinBox>

#include <functional>
#include <optional>
#include <type_traits>

namespace kavitar::gui {

// The range of a QSpinBox or QDoubleSpinBox as the field shows it (decimals 0 for whole numbers), with its
// prefix and suffix; no value for other widgets.
struct Bounds {
    double low = 0.0;
    double high = 0.0;
    int decimals = 0;
    QString prefix, suffix;
};
std::optional<Bounds> bounds_of(const QAbstractSpinBox *spin);

// The number that `text` (the field's whole text, prefix and suffix included) gives when it is well formed
// (an optional sign, digits, the field's decimal separator and at most the field's decimals) and lies
// outside the field's range; no value for any other text and for widgets other than QSpinBox and
// QDoubleSpinBox.
std::optional<double> number_outside_range(const QAbstractSpinBox *spin, const QString &text);

// The field's text with its nearer bound in place of such a number; no value for any other text.
std::optional<QString> bounded_text(const QAbstractSpinBox *spin, const QString &text);

// Makes every "." and "," in the number part of `input` (the field's whole text) the field's decimal
// separator. False when the text holds a separator the field cannot take: any of them in a whole-number
// field, or the locale's group separator, which no field reads. Other widgets' text stays as it is.
bool take_decimal_separators(const QAbstractSpinBox *spin, QString &input);

// What a field tells its owner, each as it happens (see NumberField::watch).
struct FieldWatch {
    // The field's value changed, or a typed value took the place of the written one.
    std::function<void()> changed;
    // The user changed the field's text (each keystroke, a paste, a cut).
    std::function<void()> edited;
    // Editing ended (Enter, leaving the field, commit_typing).
    std::function<void()> finished;
};

// A QSpinBox or QDoubleSpinBox that takes a number outside its range as an intermediate text and corrects
// it to the nearer bound. Any other text it cannot take goes back to the previous value, as in Qt.
template <class Spin> class NumberField : public Spin {
public:
    explicit NumberField(QWidget *parent = nullptr) : Spin(parent) {}

    // Shows `value` as the field can (to its decimals and within its range; the minimum for a value that is
    // not finite) and keeps it: exact_value() gives it back until the user changes the field.
    void set_exact_value(double value);
    // The written value while the field still shows what it showed of it, else the field's own value.
    double exact_value() const;
    // Writes `value` as set_exact_value does, unless the user is editing the field or the field already
    // gives that value: writing a field rewrites its text even when the value stays, and never under the
    // user's cursor.
    void show_exact_value(double value);
    // Shows a value the calculation gave, rounded as the field shows it and with no written value behind it,
    // unless the user is editing the field or the field already shows it so.
    void show_computed_value(double value) requires std::is_base_of_v<QDoubleSpinBox, Spin>;
    // Commits typed text (as Enter does); nothing when the user has typed nothing since the last commit.
    void commit_typing();

    // Reports the user's work on the field to `watch`; the one way a keystroke takes to the window. Every
    // change of the value releases the written value before `changed` hears of it. Typed text counts once
    // committed: the field then takes it, and a typed value equal to what the field shows of a written value
    // it cannot show (out of range, or with more decimals) becomes the field's own value, a change too.
    void watch(FieldWatch watch);

    QValidator::State validate(QString &input, int &pos) const override {
        if (!take_decimal_separators(this, input))
            return QValidator::Invalid;
        const QValidator::State state = Spin::validate(input, pos);
        if (state == QValidator::Invalid && number_outside_range(this, input))
            return QValidator::Intermediate;
        return state;
    }

    void fixup(QString &input) const override {
        if (const std::optional<QString> bounded = bounded_text(this, input))
            input = *bounded;
        else
            Spin::fixup(input);
    }

    // Qt adds the step to the value as it is, so that repeated steps drift off the decimals shown (2,50 up
    // three times gives 2.8000000000000003, shown as 2,80). The stepped value is rounded to what the field
    // shows before anyone hears of it, and a step notifies once.
    void stepBy(int steps) override {
        if constexpr (std::is_base_of_v<QDoubleSpinBox, Spin>) {
            const double before = this->value();
            {
                const QSignalBlocker block(this);
                Spin::stepBy(steps);
                this->setValue(this->value()); // setValue rounds to the field's decimals
            }
            if (this->value() != before) {
                emit this->textChanged(this->text());
                emit this->valueChanged(this->value());
            }
        } else {
            Spin::stepBy(steps);
        }
    }

private:
    double own_value() const { return double(this->value()); }
    void finish_typing(const std::function<void()> &changed);

    std::optional<double> exact_; // the written value, while the field keeps it
    double shown_ = 0.0;          // the field's own value when exact_ was written
    bool typed_ = false;          // typed text not yet committed
};

using DoubleField = NumberField<QDoubleSpinBox>;
using IntField = NumberField<QSpinBox>;
extern template class NumberField<QDoubleSpinBox>;
extern template class NumberField<QSpinBox>;

// Commits every number field under `root` that holds typed but uncommitted text.
void commit_typing(QWidget *root);

} // namespace kavitar::gui
