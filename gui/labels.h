#pragma once
// Display texts of the calculation's keys in the interface language: suction cases, symbols, liquid kinds,
// flow regimes, fittings, statuses, warnings, limit and curve sentences, diagram labels, project data
// captions and error messages.
//
// The calculation core holds every source text once, in its default tables and messages; these functions
// walk those tables and ask the installed translators for each text (context "Labels", the error templates
// "Errors"). So a source-language text here is always the core's own text. Nothing is cached: each call
// reflects the translators installed at that moment.
#include "core/text_table.h"

#include <QString>

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace kavitar::gui::labels {

// One display text under its key.
struct Label {
    std::string key;
    QString text;

    friend bool operator==(const Label &, const Label &) = default;
};

// A table of display texts in its own order, looked up by key. Every table function returns a new one,
// which the caller owns.
class LabelTable {
public:
    using const_iterator = std::vector<Label>::const_iterator;

    // Adds an entry at the end; an existing entry under the same key takes the new text in its place.
    void add(std::string key, QString text);

    bool contains(std::string_view key) const;
    // The text of a key; std::out_of_range naming the key when the table lacks it.
    const QString &at(std::string_view key) const;

    std::vector<std::string> keys() const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // The table as the calculation's sentence builders and the report take it (UTF-8 texts).
    core::TextTable text_table() const;

    friend bool operator==(const LabelTable &, const LabelTable &) = default;

private:
    std::vector<Label> entries_;
};

// Context "Labels". Keys: the case codes A to D.
LabelTable case_titles(); // tank " — " situation; the separator survives translation
LabelTable case_subtitles();
LabelTable case_formulas(); // rich text
// Symbols of the report's input table and calculation steps: alt, p_s, p_in, h_f, h_m, h_loss (rich text).
LabelTable symbols();
LabelTable fluid_kinds(); // keys of core::FLUID_KINDS
LabelTable regimes();     // keys of core::REGIMES
LabelTable fittings();    // identifiers of core::FITTINGS
// ok, fail (the calculation's statuses with NPSHr given) and boiling (status fail without NPSHr); rich text.
LabelTable statuses();
// The calculation's warning keys: transitional_regime, npsh_negative, flow_outside_curve, inlet_below_vapour;
// rich text.
LabelTable warnings();
LabelTable limit_texts();   // keys of the limit texts' defaults ("lim.")
LabelTable diagram_texts(); // keys of the diagram's defaults ("dg.")
LabelTable curve_texts();   // keys of the curve sentences' defaults ("cv.")
LabelTable meta_labels();   // keys of core::META_FIELDS
// Context "Errors": the message templates of the keyed errors under their message keys.
LabelTable error_templates();

// The window's own keyed text (context "Errors", key field_out_of_range) for a field whose typed number lies
// outside its range: the field's caption, both bounds as the range tooltips write them, and the unit (none:
// the text ends with the upper bound).
QString field_out_of_range(const QString &field, const QString &low, const QString &high,
                           const QString &unit);

// The program's one-line description (context "Labels").
QString app_description();

// The display text of a caught error. A keyed error gets its template in the current language, filled with
// its own parameters (the JSON reader's description of a syntax error, when the error holds the reader's
// error nested, in the window's own words for its code); an operating-system error (std::system_error,
// std::filesystem::filesystem_error) reads as system_error_text() gives it; an error without a key, with a
// key that has no template, or whose translated template cannot be filled with its parameters shows its own
// message (what()).
QString error_text(const std::exception &error);

// The reason of an operating-system error in the interface language: the window's own words (context
// "Errors") for the errors that files meet most (permission denied, no such file or folder, a folder, a
// part of the path that is no folder, a full disk, a read-only disk, a name too long, a file in use,
// too many symbolic links, a disk quota exceeded, and the project reader's refusal of what is no regular
// file); the system's wording for any other.
QString system_reason(const std::system_error &error);

// The one readable form of an operating-system error for the user: the path the error concerns on one
// line (native separators), then system_reason(). No library prefix, every path once: a path equal to
// `shown_path`, which the surrounding text already shows, is left out. An error without a path gives the
// reason alone.
QString system_error_text(const std::system_error &error, const QString &shown_path = {});

} // namespace kavitar::gui::labels
