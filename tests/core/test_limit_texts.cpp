// The limit texts: three rows (static height, temperature, tank pressure) and the note, from the source
// texts or the caller's translations, with numbers written by the caller's formatter.
#include "core/format.h"
#include "core/limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace kavitar::core {

// GoogleTest finds this printer by argument-dependent lookup, so it belongs in the namespace of
// LimitRow. Inside the unnamed namespace below it would not be found, and failures would show the
// rows in a generic form.
void PrintTo(const LimitRow &row, std::ostream *os) {
    *os << "(\"" << row.label << "\", \"" << row.value << "\")";
}

namespace {

// The window's kind of formatter: decimal comma, no grouping.
std::string comma(double value, int decimals) {
    // fixed writes a decimal point, which is then exchanged for a comma: 4.567 with two decimals
    // becomes "4,57".
    std::string text = fixed(value, decimals);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}
const NumberFormatter NUM = comma;

// Builds limits as if a required NPSH were known, with the fixed required value 3.456 that the
// note tests see as "3,46". The statuses and their values are taken as given, without a check that
// they fit together; the optional ones stay empty for "not_water" and "open_tank".
LimitValues available(std::string h_s_kind, double h_s_limit, std::string t_status,
                      std::optional<double> t_max, std::string p_e_status, std::optional<double> p_e_min) {
    LimitValues lim;
    lim.available = true;
    lim.required = 3.456;
    // z_min is the same limit as a signed height of the level above the pump axis, so a lift of
    // 4.567 gives -4.567. It is computed first because the next line moves h_s_kind away, after
    // which the comparison could not be relied on.
    lim.z_min = h_s_kind == "max_lift" ? -h_s_limit : h_s_limit;
    lim.h_s_kind = std::move(h_s_kind);
    lim.h_s_limit = h_s_limit;
    lim.t_status = std::move(t_status);
    lim.t_max = t_max;
    lim.p_e_status = std::move(p_e_status);
    lim.p_e_min = p_e_min;
    return lim;
}

// Expected default labels, which must match the source texts byte for byte, markup included.
const std::string H_MAX = "Najveća usisna visina, H<sub>s,max</sub>";
const std::string H_MIN = "Najmanja visina dotoka, H<sub>s,min</sub>";
const std::string T_MAX = "Najveća temperatura vode, T<sub>max</sub>";
const std::string P_MIN = "Najmanji pritisak u rezervoaru, p<sub>e,min</sub>";

TEST(LimitTexts, RowsForEveryStatus) {
    struct Case {
        const char *name;
        LimitValues lim;
        std::vector<LimitRow> rows;
    };
    // Heights and pressures have two decimals, a found temperature one and the end of the range
    // none. The pressure carries a sign even at zero, and its minus is the typographic one, not a
    // hyphen. The sign of the height picks the wording: a lift of -1.5 is reported as impossible
    // with 1,50 m, while 0 and -0.0 are still lifts of 0,00 m. For an inflow head, zero already
    // counts as not needed.
    const Case cases[] = {
        {"suction lift, temperature found, tank pressure above atmosphere",
         available("max_lift", 4.567, "ok", 78.25, "ok", 12.345),
         {{H_MAX, "4,57 m"}, {T_MAX, "78,2 °C"}, {P_MIN, "+12,35 kPa"}}},
        {"suction lift of exactly zero, vacuum in the tank",
         available("max_lift", 0.0, "above_range", 370.0, "ok", -35.2),
         {{H_MAX, "0,00 m"}, {T_MAX, "iznad 370 °C (granica opsega svojstava)"}, {P_MIN, "−35,20 kPa"}}},
        {"lift impossible, no temperature, any vacuum",
         available("max_lift", -1.5, "none", 0.1, "any_vacuum", -150.0),
         {{H_MAX, "usisna visina nije moguća — nivo bar 1,50 m iznad ose pumpe"},
          {T_MAX, "uslov nije ispunjen ni na 0 °C"},
          {P_MIN, "bilo koji, i potpuni vakuum"}}},
        {"inflow head needed, custom liquid, open tank",
         available("min_head", 2.25, "not_water", std::nullopt, "open_tank", std::nullopt),
         {{H_MIN, "2,25 m"}, {T_MAX, "samo kad program računa svojstva vode"}, {P_MIN, "otvoren rezervoar"}}},
        {"inflow head of exactly zero is not needed, pressure exactly zero",
         available("min_head", 0.0, "not_water", std::nullopt, "ok", 0.0),
         {{H_MIN, "dotok nije potreban — dozvoljena usisna visina do 0,00 m"},
          {T_MAX, "samo kad program računa svojstva vode"},
          {P_MIN, "+0,00 kPa"}}},
        {"suction lift of negative zero",
         available("max_lift", -0.0, "ok", 60.0, "open_tank", {}),
         {{H_MAX, "0,00 m"}, {T_MAX, "60,0 °C"}, {P_MIN, "otvoren rezervoar"}}},
        {"inflow head not needed, a lift allowed",
         available("min_head", -0.8, "above_range", 120.0, "open_tank", {}),
         {{H_MIN, "dotok nije potreban — dozvoljena usisna visina do 0,80 m"},
          {T_MAX, "iznad 120 °C (granica opsega svojstava)"},
          {P_MIN, "otvoren rezervoar"}}},
        // An absurd required NPSH from a file overflows the limits: no "inf" in any row.
        {"overflowing lift and tank pressure",
         available("max_lift", -INFINITY, "none", 0.1, "ok", INFINITY),
         {{H_MAX, "—"}, {T_MAX, "uslov nije ispunjen ni na 0 °C"}, {P_MIN, "—"}}},
        {"overflowing inflow head",
         available("min_head", INFINITY, "none", 0.1, "open_tank", {}),
         {{H_MIN, "—"}, {T_MAX, "uslov nije ispunjen ni na 0 °C"}, {P_MIN, "otvoren rezervoar"}}},
    };
    // The empty table leaves every text at its default.
    for (const Case &c : cases)
        EXPECT_EQ(limit_texts::describe(c.lim, {}, NUM), c.rows) << c.name;
}

// Without a required NPSH there are no limits, hence no rows at all, while the note can still be
// written from the required value alone.
TEST(LimitTexts, NothingToDescribeWithoutNpshr) {
    LimitValues lim;
    lim.required = 0.5;
    bool asked = false;
    // Wraps the usual formatter and remembers whether it was called, which shows that describe
    // returns without formatting a single number.
    const NumberFormatter watch = [&](double v, int d) {
        asked = true;
        return comma(v, d);
    };
    EXPECT_TRUE(limit_texts::describe(lim, {}, watch).empty());
    EXPECT_FALSE(asked);
    // The note names the required value all the same.
    EXPECT_EQ(
        limit_texts::note(lim, {}, NUM),
        "Granice za NPSH<sub>a</sub> = NPSH<sub>r</sub> + rezerva = 0,50 m, uz iste ostale podatke; gubici u "
        "cjevovodu se ne mijenjaju sa visinom H<sub>s</sub>.");
    // An infinite value becomes a dash and the unit after it stays, the same rule as in the rows.
    lim.required = INFINITY;
    EXPECT_EQ(
        limit_texts::note(lim, {}, NUM),
        "Granice za NPSH<sub>a</sub> = NPSH<sub>r</sub> + rezerva = — m, uz iste ostale podatke; gubici u "
        "cjevovodu se ne mijenjaju sa visinom H<sub>s</sub>.");
}

TEST(LimitTexts, CallerTextsReplaceTheDefaultsKeyByKey) {
    const LimitValues lim = available("max_lift", -2.0, "above_range", 370.0, "any_vacuum", -200.0);
    // Each key is looked up separately: a text given here replaces the default, a missing one such
    // as lim.t_above falls back to it, and a key the rows do not know is ignored. The mark {0} is
    // the place where the formatted number goes.
    const TextTable english{
        {"lim.h_s_max", "Maximum suction lift, H<sub>s,max</sub>"},
        {"lim.lift_impossible", "suction lift impossible — level at least {0} m above the pump axis"},
        {"lim.any_vacuum", ""},
        {"lim.note", "Limits for NPSH<sub>a</sub> = {0} m."},
        {"report.unrelated", "ignored"},
    };
    const std::vector<LimitRow> rows = limit_texts::describe(lim, english, NUM);
    const std::vector<LimitRow> expected{
        {"Maximum suction lift, H<sub>s,max</sub>",
         "suction lift impossible — level at least 2,00 m above the pump axis"},
        {T_MAX, "iznad 370 °C (granica opsega svojstava)"},
        {P_MIN, ""},
    };
    // Translated and default texts may stand side by side in one result: the temperature row is
    // still in the source language.
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(limit_texts::note(lim, english, NUM), "Limits for NPSH<sub>a</sub> = 3,46 m.");
    // Only the note changed: the rows stay in the defaults.
    EXPECT_EQ(limit_texts::describe(lim, {{"lim.note", "x {0}"}}, NUM), limit_texts::describe(lim, {}, NUM));
}

// Fixes both the set of keys and their positions, so adding, renaming or moving an entry in the
// default table needs the same change here.
TEST(LimitTexts, DefaultTableHoldsEveryKeyInOrder) {
    const std::vector<std::string> keys{
        "lim.title",           "lim.h_s_max",         "lim.h_s_min", "lim.t_max",  "lim.p_e_min",
        "lim.lift_impossible", "lim.head_not_needed", "lim.t_above", "lim.t_none", "lim.not_water",
        "lim.open_tank",       "lim.any_vacuum",      "lim.note"};
    // Must stop the test on a mismatch, since the loop below indexes both tables with the same
    // counter and would run past the end of a shorter one.
    ASSERT_EQ(limit_texts::DEFAULT_STRINGS.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(limit_texts::DEFAULT_STRINGS[i].key, keys[i]);
    EXPECT_EQ(limit_texts::DEFAULT_STRINGS[0].text, "Granične vrijednosti");
}

} // namespace
} // namespace kavitar::core
