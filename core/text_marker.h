#pragma once
// Marks a source text for the translation tools without translating it here: the calculation core has no
// Qt, so the interface looks these texts up under the same context. lupdate is told that this macro is an
// alias of QT_TRANSLATE_NOOP.
#define KAVITAR_TRANSLATE_NOOP(context, text) text
