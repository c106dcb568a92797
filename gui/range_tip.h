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

} // namespace kavitar::gui
