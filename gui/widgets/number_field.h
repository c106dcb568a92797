#pragma once
// The window's numeric fields. A typed number outside a field's range stays in the field as typed (the
// field does not refuse the key that takes it out), and committing it (Enter, leaving the field) gives the
// nearer bound, which the field then shows. The window shows the range while such a number stands there.
#include <QDoubleSpinBox>
#include <QSpinBox>

#include <optional>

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

// A QSpinBox or QDoubleSpinBox that takes a number outside its range as an intermediate text and corrects
// it to the nearer bound. Any other text it cannot take goes back to the previous value, as in Qt.
template <class Spin> class NumberField : public Spin {
public:
    explicit NumberField(QWidget *parent = nullptr) : Spin(parent) {}

    QValidator::State validate(QString &input, int &pos) const override {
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
};

using DoubleField = NumberField<QDoubleSpinBox>;
using IntField = NumberField<QSpinBox>;

} // namespace kavitar::gui
