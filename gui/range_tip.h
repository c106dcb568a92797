#pragma once
// The allowed range of a numeric field, appended as one line to the field's own tooltip.
#include <QString>

#include <optional>

class QAbstractSpinBox;

namespace kavitar::gui {

// Rebuilds the tooltip of a QSpinBox or QDoubleSpinBox from its first tooltip (kept in the dynamic property
// "tip_base") and a line with the field's current minimum and maximum. The unit is the given text, or the
// field's suffix when none is given; an empty text given as unit shows no unit. Other widgets are left alone.
void range_tip(QAbstractSpinBox *spin, const std::optional<QString> &unit = std::nullopt);

// A number followed by its unit as the range line writes it: "°" right after the number, any other unit
// after a space, no unit when `unit` is blank.
QString with_unit(const QString &number, const QString &unit);

// A bound as the range line writes it: fixed decimals in the default locale without group separators,
// then trailing zeros dropped ("0,50" -> "0,5", "200,00" -> "200").
QString range_tip_number(double value, int decimals);

} // namespace kavitar::gui
