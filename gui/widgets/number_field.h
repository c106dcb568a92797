#pragma once
// The window's numeric fields. A typed number outside a field's range stays in the field as typed (the
// field does not refuse the key that takes it out), and committing it (Enter, leaving the field) gives the
// nearer bound, which the field then shows. The window shows the range while such a number stands there.
#include <QDoubleSpinBox>
#include <QSpinBox>

#include <optional>

namespace kavitar::gui {

// The number that `text` (the field's whole text, prefix and suffix included) gives when it is well formed
// (an optional sign, digits, the field's decimal separator and at most the field's decimals) and lies
// outside the field's range; no value for any other text and for widgets other than QSpinBox and
// QDoubleSpinBox.
std::optional<double> number_outside_range(const QAbstractSpinBox *spin, const QString &text);

class DoubleField : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit DoubleField(QWidget *parent = nullptr);
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};

class IntField : public QSpinBox {
    Q_OBJECT
public:
    explicit IntField(QWidget *parent = nullptr);
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};

} // namespace kavitar::gui
