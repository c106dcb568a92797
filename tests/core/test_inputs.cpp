// Calculation inputs: defaults, completion of partial records (as project files give them) and the checks
// of the pipeline segments.
#include "core/errors.h"
#include "core/json.h"
#include "core/npsh.h"
#include "support/keyed_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kavitar::core {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(DefaultInputs, HoldTheValuesOfANewProject) {
    const CalculationInputs d = default_inputs();
    // The member has a trailing underscore because case is a C++ keyword; the record's key is
    // plain "case".
    EXPECT_EQ(d.case_, "A");
    EXPECT_EQ(d.altitude, 40.0);
    EXPECT_EQ(d.h_s, 3.0);
    EXPECT_EQ(d.p_e, 0.0);
    EXPECT_EQ(d.flow, 10.0);
    EXPECT_EQ(d.flow_unit, "m3/h");
    EXPECT_EQ(d.fluid_kind, "water");
    EXPECT_EQ(d.temperature, 20.0);
    EXPECT_EQ(d.salinity, 35.0);
    EXPECT_EQ(d.rho, 998.2);
    EXPECT_EQ(d.nu, 1.0023);
    EXPECT_EQ(d.p_v, 2.337);
    ASSERT_EQ(d.segments.size(), 1u);
    EXPECT_EQ(d.segments[0], default_segment());
    EXPECT_EQ(d.npsh_r, 0.0);
    EXPECT_TRUE(d.npsh_r_curve.empty());
    EXPECT_EQ(d.margin, 1.0);
    EXPECT_TRUE(d.extra.empty());

    const PipeSegment s = default_segment();
    EXPECT_EQ(s.length, 10.0);
    EXPECT_EQ(s.diameter, 100.0);
    EXPECT_EQ(s.roughness, 0.05);
    EXPECT_TRUE(s.fittings.empty());
    EXPECT_EQ(s.zeta_extra, 0.0);
}

TEST(CompleteInputs, EmptyRecordGivesTheDefaults) {
    EXPECT_EQ(complete_inputs(json::Object{}), default_inputs());
}

TEST(CompleteInputs, GivenValuesReplaceDefaults) {
    // Numbers may arrive as integers, numeric text or booleans: " 850 " reads as 850.0, "1e-1" as
    // 0.1 and true as 1.0. Keys left out, such as temperature and segments, keep their defaults.
    const json::Object partial{{"case", "D"},    {"h_s", 2},           {"p_e", "-12.5"},
                               {"flow", 4.5},    {"flow_unit", "l/s"}, {"fluid_kind", "custom"},
                               {"rho", " 850 "}, {"npsh_r", true},     {"margin", "1e-1"},
                               {"altitude", -20}};
    const CalculationInputs d = complete_inputs(partial);
    EXPECT_EQ(d.case_, "D");
    EXPECT_EQ(d.h_s, 2.0);
    EXPECT_EQ(d.p_e, -12.5);
    EXPECT_EQ(d.flow, 4.5);
    EXPECT_EQ(d.flow_unit, "l/s");
    EXPECT_EQ(d.fluid_kind, "custom");
    EXPECT_EQ(d.rho, 850.0);
    EXPECT_EQ(d.npsh_r, 1.0);
    EXPECT_EQ(d.margin, 0.1);
    EXPECT_EQ(d.altitude, -20.0);
    EXPECT_EQ(d.temperature, 20.0);
    EXPECT_EQ(d.segments, default_inputs().segments);
}

TEST(CompleteInputs, FlatSegmentKeysDescribeOneSegment) {
    PipeSegment expected = default_segment();
    expected.length = 25.0;
    // Alone, and with a segment list that the flat keys override.
    const json::Object alone{{"length", 25}};
    // Three listed segments, yet the flat length wins: the result is a single default segment of
    // length 25, and neither the listed length of 1 nor the count of three survives.
    const json::Object with_list{
        {"segments", json::Array{json::Object{{"length", 1}}, json::Object{}, json::Object{}}},
        {"length", 25}};
    for (const json::Object &partial : {alone, with_list}) {
        const CalculationInputs d = complete_inputs(partial);
        ASSERT_EQ(d.segments.size(), 1u);
        EXPECT_EQ(d.segments[0], expected);
        EXPECT_TRUE(d.extra.empty()) << "flat keys never stay at the top level";
    }

    // A fittings record alone is enough; a flat form ignores even a segment list that is no list.
    const CalculationInputs f = complete_inputs(
        json::Object{{"fittings", json::Object{{"gate_valve", 2}}}, {"segments", "not a list"}});
    ASSERT_EQ(f.segments.size(), 1u);
    // The count is given as the integer 2 and stored as a double. The other values of the segment
    // come from the defaults, as the length of 10 shows.
    EXPECT_EQ(f.segments[0].fittings, (FittingCounts{{"gate_valve", 2.0}}));
    EXPECT_EQ(f.segments[0].length, 10.0);
}

TEST(CompleteInputs, SegmentsTakeDefaultsForMissingKeys) {
    // Each record is completed on its own against the default segment, so the diameter of 80 in
    // the first does not carry over to the second.
    const CalculationInputs d = complete_inputs(json::Object{
        {"segments",
         json::Array{json::Object{{"diameter", 80}},
                     json::Object{{"fittings", json::Object{{"elbow_45", 1.5}}}, {"zeta_extra", 0.3}}}}});
    ASSERT_EQ(d.segments.size(), 2u);
    PipeSegment first = default_segment();
    first.diameter = 80.0;
    EXPECT_EQ(d.segments[0], first);
    PipeSegment second = default_segment();
    second.fittings = {{"elbow_45", 1.5}};
    second.zeta_extra = 0.3;
    EXPECT_EQ(d.segments[1], second);

    // An empty list that is given explicitly stays empty and is not replaced by the default
    // segment. Completion accepts it, and check_segments is what refuses it.
    const CalculationInputs none = complete_inputs(json::Object{{"segments", json::Array{}}});
    EXPECT_TRUE(none.segments.empty());
    EXPECT_EQ(error_key([&] { check_segments(none.segments); }), "segments_empty");
}

TEST(CompleteInputs, FurtherKeysPassThroughInOrder) {
    const CalculationInputs d = complete_inputs(json::Object{
        {"zz_note", "pump P-101"},
        {"case", "B"},
        {"a_count", 3},
        {"segments",
         json::Array{json::Object{{"label", "suction line"}, {"length", 4}, {"x", json::Array{1, 2}}}}}});
    // Keys that are known, here case and segments, are taken out; the rest keep their order and
    // their values. The same holds one level down, where each segment has its own extra.
    EXPECT_EQ(d.extra, (json::Object{{"zz_note", "pump P-101"}, {"a_count", 3}}));
    ASSERT_EQ(d.segments.size(), 1u);
    EXPECT_EQ(d.segments[0].length, 4.0);
    EXPECT_EQ(d.segments[0].extra, (json::Object{{"label", "suction line"}, {"x", json::Array{1, 2}}}));
    // A record already complete comes back unchanged.
    EXPECT_EQ(complete_inputs(d), d);
}

// What a value that is no number means depends on whether the calculation reads it: it fails with a
// conversion error (not a keyed one) where it is read, in the order of the checks, and does no harm where it
// is not read.
TEST(CompleteInputs, ValuesThatAreNoNumbersFailWhereTheCalculationReadsThem) {
    struct Case {
        const char *name;
        json::Object partial;
        const char *outcome; // "" a result, "conversion" a conversion error, else the keyed error
    };
    // Rows with two faults fix the order of reading and checking, as the fault met first must be
    // the one reported. With h_s = -1 and margin "x" the outcome is a conversion error, because
    // margin is converted before h_s is compared with its limit. Rows with an empty outcome pin
    // the opposite: the bad value sits in a field that the chosen case or liquid does not use, so
    // a result must still come out.
    const Case cases[] = {
        {"text", {{"h_s", "three"}}, "conversion"},
        {"empty value", {{"flow", nullptr}}, "conversion"},
        {"sequence", {{"margin", json::Array{1}}}, "conversion"},
        {"empty text", {{"temperature", ""}}, "conversion"},
        {"case not a text", {{"case", 1}}, "conversion"},
        {"flow unit not a text", {{"flow_unit", 1}}, "conversion"},
        {"liquid kind not a text", {{"fluid_kind", nullptr}}, "conversion"},
        {"segment value", {{"segments", json::Array{json::Object{{"diameter", "wide"}}}}}, "conversion"},
        {"fitting count", {{"fittings", json::Object{{"gate_valve", "two"}}}}, "conversion"},
        {"fittings not a record", {{"fittings", json::Array{}}}, "conversion"},
        {"tank pressure of a closed tank", {{"case", "C"}, {"p_e", "abc"}}, "conversion"},
        {"salinity of sea water", {{"fluid_kind", "seawater"}, {"salinity", "x"}}, "conversion"},
        {"custom liquid's density", {{"fluid_kind", "custom"}, {"rho", "x"}}, "conversion"},
        {"custom liquid's temperature", {{"fluid_kind", "custom"}, {"temperature", "x"}}, "conversion"},
        // not read
        {"tank pressure of an open tank", {{"case", "A"}, {"p_e", "abc"}}, ""},
        {"salinity of fresh water", {{"salinity", "x"}}, ""},
        {"custom values of table water", {{"rho", "x"}, {"nu", nullptr}, {"p_v", json::Array{1}}}, ""},
        {"custom values of IAPWS water", {{"fluid_kind", "water_iapws"}, {"rho", ""}}, ""},
        {"salinity of a custom liquid", {{"fluid_kind", "custom"}, {"salinity", "x"}}, ""},
        {"segment list beside flat keys", {{"length", 5}, {"segments", json::Array{1}}}, ""},
        // the order of the checks holds
        {"unknown case before a bad altitude", {{"case", "E"}, {"altitude", "x"}}, "case_unknown"},
        {"all five values converted before the first check", {{"h_s", -1}, {"margin", "x"}}, "conversion"},
        {"segment values read before compared",
         {{"segments", json::Array{json::Object{{"length", -1}, {"roughness", "x"}}}}},
         "conversion"},
        {"additional loss coefficient read after the comparisons",
         {{"segments", json::Array{json::Object{{"length", -1}, {"zeta_extra", "x"}}}}},
         "length_negative"},
        {"curve after the margin",
         {{"margin", "x"}, {"npsh_r_curve", json::Array{json::Array{1, "a"}}}},
         "conversion"},
        {"altitude before the tank pressure",
         {{"case", "C"}, {"p_e", "x"}, {"altitude", -600}},
         "altitude_range"},
        {"unknown liquid reads no temperature",
         {{"fluid_kind", "oil"}, {"temperature", "x"}},
         "fluid_kind_unknown"},
        {"custom values checked before its temperature is read",
         {{"fluid_kind", "custom"}, {"rho", 0}, {"temperature", "x"}},
         "rho_positive"},
        {"liquid before the flow unit",
         {{"fluid_kind", "custom"}, {"rho", 0}, {"flow_unit", 5}},
         "rho_positive"},
        {"flow unit before the fittings",
         {{"flow_unit", "gpm"}, {"fittings", json::Object{{"x", "two"}}}},
         "flow_unit_unknown"},
    };
    for (const Case &c : cases) {
        CalculationInputs completed;
        // Completion has its own try block so that an exception thrown this early counts as a
        // failure. Inside the block below it would pass for the expected conversion error.
        try {
            completed = complete_inputs(c.partial);
        } catch (const std::exception &e) {
            ADD_FAILURE() << c.name << ": completion failed: " << e.what();
            // Goes on with the next row, since there is no completed record to calculate.
            continue;
        }
        // Stays empty when calculate returns normally, which is how a row expecting a result is
        // matched.
        std::string outcome;
        try {
            calculate(completed);
        } catch (const KeyedError &e) {
            // The keyed handler comes first, so an error with a key is reported by that key even
            // if its type also derives from std::invalid_argument. Exceptions of other types
            // escape and fail the test.
            outcome = e.key();
        } catch (const std::invalid_argument &) {
            outcome = "conversion";
        }
        EXPECT_EQ(outcome, c.outcome) << c.name;
    }
}

TEST(CompleteInputs, SegmentsThatAreNoRecordsFailAtOnce) {
    // A wrong number is kept until the calculation reads it, but a wrong structure is not:
    // complete_inputs itself must throw when segments is no list or holds something other than
    // records.
    for (const json::Object &partial :
         {json::Object{{"segments", 5}}, json::Object{{"segments", json::Array{1}}}}) {
        try {
            complete_inputs(partial);
            ADD_FAILURE() << "accepted";
        } catch (const KeyedError &) {
            // Only a plain std::invalid_argument passes; the empty handler below is the success
            // path.
            ADD_FAILURE() << "a keyed error";
        } catch (const std::invalid_argument &) {
        }
    }
}

TEST(CompleteInputs, NumbersAreReadFromNumericTexts) {
    struct Case {
        const char *text;
        bool reads;
        double value;
    };
    // Overflow reads as infinity and underflow as zero, and the words inf and nan are accepted as
    // numbers. Surrounding spaces and one sign are fine. A decimal comma, a second sign, a
    // hexadecimal prefix or a trailing unit makes the whole text unreadable; no leading part of it
    // is used.
    const Case cases[] = {
        {"3.5", true, 3.5},   {" 4 ", true, 4.0},     {"+2", true, 2.0},     {"-1.5e2", true, -150.0},
        {"1e999", true, Inf}, {"-1e999", true, -Inf}, {"1e-999", true, 0.0}, {"inf", true, Inf},
        {"nan", true, NaN},   {"", false, 0.0},       {"abc", false, 0.0},   {"1,5", false, 0.0},
        {"--1", false, 0.0},  {"+-1", false, 0.0},    {"0x10", false, 0.0},  {"1.5.2", false, 0.0},
        {"2 m", false, 0.0},
    };
    for (const Case &c : cases) {
        const CalculationInputs d = complete_inputs(json::Object{{"h_s", c.text}});
        // raw holds the values that could not be converted, so the absence of the key is the sign
        // that the text was read.
        EXPECT_EQ(!d.raw.contains("h_s"), c.reads) << "'" << c.text << "'";
        // NaN does not compare equal even to itself, so it needs this branch.
        if (c.reads && std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(d.h_s)) << c.text;
        } else if (c.reads) {
            EXPECT_EQ(d.h_s, c.value) << c.text;
        }
    }
}

TEST(CompleteInputs, CurvePointsThatAreNoPairsOfNumbersFailAsBadPoints) {
    struct Case {
        const char *name;
        json::Value curve;
        std::size_t rows; // rows of the validated curve when valid
        const char *key;
    };
    // A null curve counts as an empty one, not as an error. Numeric text is accepted inside a
    // point, so [0, "2"] is a valid pair, while a flat [5, 3] fails because its elements are no
    // pairs.
    const Case cases[] = {
        {"in entry order", json::Array{json::Array{20, 4}, json::Array{0, "2"}}, 2, ""},
        {"no value", nullptr, 0, ""},
        {"empty", json::Array{}, 0, ""},
        {"flat pair", json::Array{5, 3}, 0, "curve_bad_point"},
        {"three values", json::Array{json::Array{1, 2, 3}}, 0, "curve_bad_point"},
        {"one value", json::Array{json::Array{1}}, 0, "curve_bad_point"},
        {"empty point", json::Array{json::Array{}}, 0, "curve_bad_point"},
        {"text value", json::Array{json::Array{1, "abc"}}, 0, "curve_bad_point"},
        {"not a sequence", "abc", 0, "curve_bad_point"},
    };
    for (const Case &c : cases) {
        // Completion runs outside error_key: a malformed curve must get through it and be refused
        // only by points.
        const CalculationInputs d = complete_inputs(json::Object{{"npsh_r_curve", c.curve}});
        // Reset for each row, and still 0 if points throws, which is why the failing rows expect
        // 0.
        std::size_t rows = 0;
        EXPECT_EQ(error_key([&] { rows = points(d.npsh_r_curve).size(); }), c.key) << c.name;
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

TEST(CheckSegments, FirstBadValueDecides) {
    // Builds a segment from the four checked numbers and leaves the fittings at their initial
    // state.
    const auto seg = [](double length, double diameter, double roughness, double zeta_extra) {
        PipeSegment s;
        s.length = length;
        s.diameter = diameter;
        s.roughness = roughness;
        s.zeta_extra = zeta_extra;
        return s;
    };
    struct Case {
        const char *name;
        std::vector<PipeSegment> segments;
        const char *key;
    };
    // Within a segment the order is length, diameter, roughness, then extra loss, and one segment
    // is finished before the next begins. So a negative roughness in the first segment wins over a
    // zero diameter in the second. NaN and infinity get the key of their own field even where its
    // wording does not fit: an infinite roughness gives "roughness_negative", not
    // "roughness_ge_diameter". Roughness and diameter are compared directly, in the same unit, and
    // equality is already refused.
    const Case cases[] = {
        {"zero length and roughness, no extra loss", {seg(0.0, 100.0, 0.0, 0.0)}, ""},
        {"roughness just below the diameter", {seg(1.0, 10.0, 9.999, 0.0)}, ""},
        {"negative length", {seg(-1.0, 100.0, 0.05, 0.0)}, "length_negative"},
        {"zero diameter", {seg(10.0, 0.0, 0.05, 0.0)}, "diameter_positive"},
        {"negative roughness", {seg(10.0, 100.0, -0.01, 0.0)}, "roughness_negative"},
        {"roughness equal to the diameter", {seg(10.0, 5.0, 5.0, 0.0)}, "roughness_ge_diameter"},
        {"negative extra loss", {seg(10.0, 100.0, 0.05, -0.1)}, "zeta_extra_negative"},
        {"length before diameter", {seg(-1.0, 0.0, 0.05, 0.0)}, "length_negative"},
        {"first segment first",
         {seg(10.0, 100.0, -0.05, 0.0), seg(10.0, 0.0, 0.05, 0.0)},
         "roughness_negative"},
        {"second segment", {seg(10.0, 100.0, 0.05, 0.0), seg(10.0, 50.0, 0.05, -1.0)}, "zeta_extra_negative"},
        {"NaN length", {seg(NaN, 100.0, 0.05, 0.0)}, "length_negative"},
        {"infinite length", {seg(Inf, 100.0, 0.05, 0.0)}, "length_negative"},
        {"NaN diameter", {seg(10.0, NaN, 0.05, 0.0)}, "diameter_positive"},
        {"infinite diameter", {seg(10.0, Inf, 0.05, 0.0)}, "diameter_positive"},
        {"NaN roughness", {seg(10.0, 100.0, NaN, 0.0)}, "roughness_negative"},
        {"infinite roughness", {seg(10.0, 100.0, Inf, 0.0)}, "roughness_negative"},
        {"NaN extra loss", {seg(10.0, 100.0, 0.05, NaN)}, "zeta_extra_negative"},
        {"infinite extra loss", {seg(10.0, 100.0, 0.05, Inf)}, "zeta_extra_negative"},
        {"no segment", {}, "segments_empty"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(error_key([&] { check_segments(c.segments); }), c.key) << c.name;
}

TEST(Check, RaisesTheKeyWithoutParameters) {
    EXPECT_NO_THROW(check(true, "margin_negative"));
    try {
        check(false, "margin_negative");
        FAIL() << "no error";
    } catch (const InputError &e) {
        EXPECT_EQ(e.key(), "margin_negative");
        EXPECT_TRUE(e.params().empty());
        // EXPECT_STREQ compares the characters; the message is looked up from the key alone, as no
        // parameters are passed.
        EXPECT_STREQ(e.what(), "Tražena rezerva ne može biti negativna.");
    }
}

} // namespace
} // namespace kavitar::core
