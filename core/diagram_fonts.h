#pragma once
// The DejaVu Sans faces that lie beside the program (resources/fonts): the diagram and the report set all
// their texts in them, so the window, the PNG picture and the PDF look alike on every machine.
#include <QString>

namespace kavitar::core {

// Registers the four faces with Qt's font database once per process and returns their family name. A face
// that is missing or that Qt refuses throws std::runtime_error naming the file; a later call tries again.
// Needs a QGuiApplication; call it on the GUI thread.
const QString &register_fonts();

} // namespace kavitar::core
