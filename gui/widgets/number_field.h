#pragma once
// The window's numeric fields. A typed number outside a field's range stays in the field as typed (the
// field does not refuse the key that takes it out), and committing it (Enter, leaving the field) gives the
// nearer bound, which the field then shows. The window shows the range while such a number stands there.
// A point typed or pasted into a field is its decimal separator, like the comma: no field ever shows a group
// separator, so a point can only be meant as the decimal one. A value reached by stepping (arrow keys, arrow
// buttons, wheel, Page Up/Down) is the number the field shows.
#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QSpinBox>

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

// A QSpinBox or QDoubleSpinBox that takes a number outside its range as an intermediate text and corrects
// it to the nearer bound. Any other text it cannot take goes back to the previous value, as in Qt.
template <class Spin> class NumberField : public Spin {
public:
    explicit NumberField(QWidget *parent = nullptr) : Spin(parent) {}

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
};

using DoubleField = NumberField<QDoubleSpinBox>;
using IntField = NumberField<QSpinBox>;

} // namespace kavitar::gui
