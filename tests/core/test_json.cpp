/*
 * Pins down the JSON value model, reader and writer, mostly through tables of inputs and expected
 * outcomes. Text goes through parse into a Value tree that is compared with one built by hand; in
 * the other direction to_text and real_text produce text that is parsed again to show that nothing
 * was lost. Refusals are told apart by exception type: ParseError for syntax and depth,
 * TooManyValues for the count limit, TypeError for an accessor that does not fit the value. The
 * tests share no mutable state, so their order does not matter.
 */
#include "core/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace kavitar::core::json;

namespace {

const double INF = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Arrays inside one another with the innermost empty: depth 3 gives "[[[]]]". Opening and closing
// brackets match, so the depth is the one thing a reader can object to.
std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

} // namespace

TEST(JsonParse, TellsIntegersFromRealsAndKeepsEveryValueForm) {
    struct Case {
        const char *name;
        std::string text;
        Value expected;
    };
    const Case cases[] = {
        {"integer", "2", Value(2)},
        {"negative integer", "-17", Value(-17)},
        {"real with point", "2.0", Value(2.0)},
        {"real with exponent", "1e3", Value(1000.0)},
        {"largest 64-bit integer", "9223372036854775807", Value(9223372036854775807LL)},
        {"smallest 64-bit integer", "-9223372036854775808", Value(std::numeric_limits<long long>::min())},
        {"beyond 64 bits kept as digits", "1000000000000000000000000000000",
         Value::integer_from_digits("1000000000000000000000000000000")},
        {"negative beyond 64 bits", "-99999999999999999999",
         Value::integer_from_digits("-99999999999999999999")},
        {"literal beyond the reals is infinity", "1e400", Value(INF)},
        {"negative literal beyond the reals", "-1e400", Value(-INF)},
        {"literal below the subnormals is zero", "1e-400", Value(0.0)},
        {"smallest subnormal", "5e-324", Value(5e-324)},
        {"NaN token", "NaN", Value(NaN)},
        {"Infinity token", "Infinity", Value(INF)},
        {"-Infinity token", "-Infinity", Value(-INF)},
        {"text with escapes", R"("a\"b\\c\n\u00e8\ud83d\ude00")", Value("a\"b\\c\n\xc3\xa8\xf0\x9f\x98\x80")},
        {"text with NUL", R"("a\u0000b")", Value(std::string("a\0b", 3))},
        {"non-ASCII as itself", "\"\xc4\x8d \xc2\xb0 \xe2\x80\x94\"",
         Value("\xc4\x8d \xc2\xb0 \xe2\x80\x94")},
        {"literals", "[true, false, null]", Value(Array{true, false, nullptr})},
        {"white space around", " \r\n\t{}\r\n ", Value(Object{})},
        {"members in file order", R"({"b": 1, "a": 2, "c": 3})", Value(Object{{"b", 1}, {"a", 2}, {"c", 3}})},
        {"repeated member: last value wins", R"({"a": 1, "b": 2, "a": 3})",
         Value(Object{{"a", 3}, {"b", 2}})},
        {"scalar root", "\"x\"", Value("x")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Value v = parse(c.text);
        // The NaN row passes only if Value's comparison takes two NaNs as equal, unlike the
        // comparison of plain doubles.
        EXPECT_EQ(v, c.expected) << to_text(v);
        // The type is checked on its own, so a number that kept its size but changed between
        // integer and real is reported as such.
        EXPECT_EQ(v.type(), c.expected.type());
    }
}

// An integer of 30 digits is far above the 64-bit maximum of about 9.2e18. It still counts as an
// integer, held as its digits, and is written back unchanged.
TEST(JsonParse, BigIntegersStayExactAndApart) {
    Value v = parse("123456789012345678901234567890");
    ASSERT_TRUE(v.is_integer());
    EXPECT_TRUE(v.is_big_integer());
    EXPECT_EQ(v.integer_digits(), "123456789012345678901234567890");
    // Asking for a 64-bit integer throws instead of returning a wrapped or cut value; as_number
    // below accepts the loss of digits and rounds to the nearest double.
    EXPECT_THROW(v.as_integer(), TypeError);
    EXPECT_DOUBLE_EQ(v.as_number(), 1.2345678901234568e29);
    // A 1 followed by 400 zeros exceeds the largest double, about 1.8e308, so its approximate
    // value is infinity while the parse itself succeeds.
    EXPECT_EQ(parse("1" + std::string(400, '0')).as_number(), INF);
    EXPECT_EQ(to_text(v), "123456789012345678901234567890");
}

// Every error names the reader's code (or, where the tree builder stopped the reader, its reason), so that
// the interface can word it; the description is the reader's own.
TEST(JsonParse, SyntaxErrorsGiveCodeDescriptionAndLine) {
    using namespace rapidjson;
    struct Case {
        const char *name;
        std::string text;
        long line;
        ParseErrorCode code;
        // Stays at none for faults the reader finds itself; the two rows that run into the depth
        // limit set it, together with the termination code.
        BuilderReason reason = BuilderReason::none;
    };
    // Some codes follow from where the reader stands. "01" is a complete root 0 followed by a
    // second value, hence the root error and not a number error. In the run of opening braces the
    // second one stands where a member name must come, so the fault is found at depth 1 and the
    // depth limit plays no part. The NUL row gives its length, 5, to keep the bytes after the NUL
    // in the text.
    const Case cases[] = {
        {"empty text", "", 1, kParseErrorDocumentEmpty},
        {"only blanks", "  \n  ", 2, kParseErrorDocumentEmpty},
        {"byte-order mark", "\xef\xbb\xbf{}", 1, kParseErrorValueInvalid},
        {"trailing comma on line 3", "{\n  \"a\": 1,\n}", 3, kParseErrorObjectMissName},
        {"CR LF ends one line", "{\r\n  \"a\": 1,\r\n}", 3, kParseErrorObjectMissName},
        {"CR alone ends one line", "{\r  \"a\": 1,\r}", 3, kParseErrorObjectMissName},
        {"second value", "{}\n\n[]", 3, kParseErrorDocumentRootNotSingular},
        {"NUL byte after the value", std::string("{}\n\0x", 5), 2, kParseErrorDocumentRootNotSingular},
        {"Inf is not a token of the format", "[\nInf]", 2, kParseErrorValueInvalid},
        {"-Inf is not a token of the format", "-Inf", 1, kParseErrorValueInvalid},
        {"-NaN is not a token of the format", "-NaN", 1, kParseErrorValueInvalid},
        {"nan in lower case", "nan", 1, kParseErrorValueInvalid},
        {"single quotes", "{'a': 1}", 1, kParseErrorObjectMissName},
        {"comment", "// x\n{}", 1, kParseErrorValueInvalid},
        {"leading zero", "01", 1, kParseErrorDocumentRootNotSingular},
        {"member without colon", "{\"a\" 1}", 1, kParseErrorObjectMissColon},
        {"members without comma", "{\"a\": 1 \"b\": 2}", 1, kParseErrorObjectMissCommaOrCurlyBracket},
        {"elements without comma", "[1 2]", 1, kParseErrorArrayMissCommaOrSquareBracket},
        {"unterminated text", "\"abc", 1, kParseErrorStringMissQuotationMark},
        {"escape of bad hex digits", R"("\u00zz")", 1, kParseErrorStringUnicodeEscapeInvalidHex},
        {"unknown escape", R"("\q")", 1, kParseErrorStringEscapeInvalid},
        {"lone high surrogate escape", R"("\ud800")", 1, kParseErrorStringUnicodeSurrogateInvalid},
        {"lone low surrogate escape", "[\n\"\\ude00\"]", 2, kParseErrorStringUnicodeSurrogateInvalid},
        {"lone surrogate in a member name", R"({"\udfff": 1})", 1, kParseErrorStringUnicodeSurrogateInvalid},
        {"raw control character in text", "\"a\tb\"", 1, kParseErrorStringEscapeInvalid},
        {"point without digits", "[1.]", 1, kParseErrorNumberMissFraction},
        {"exponent without digits", "[1e]", 1, kParseErrorNumberMissExponent},
        {"nesting one level too deep", "\n" + nested(MAX_DEPTH + 1), 2, kParseErrorTermination,
         BuilderReason::too_deep},
        {"very deep nesting ends the read, not the stack", nested(1'000'000), 1, kParseErrorTermination,
         BuilderReason::too_deep},
        {"deep objects", std::string(100'000, '{'), 1, kParseErrorObjectMissName},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parse(c.text);
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const ParseError &e) {
            EXPECT_EQ(e.line(), c.line) << e.detail();
            EXPECT_EQ(e.code(), c.code) << e.detail();
            EXPECT_EQ(e.reason(), c.reason) << e.detail();
            EXPECT_FALSE(e.detail().empty());
            // The description has no closing full stop, which lets a caller set it inside a longer
            // sentence.
            EXPECT_NE(e.detail().back(), '.');
        }
    }
}

// Counterpart of the row that nests one level deeper and is refused: together they fix the limit
// at exactly MAX_DEPTH, inclusive.
TEST(JsonParse, NestingUpToTheLimitIsRead) {
    Value v = parse(nested(MAX_DEPTH));
    int depth = 0;
    // Follows the first element of each array downwards. The break on an empty array comes before
    // the step expression, so p is not null when the condition reads it.
    for (const Value *p = &v; p->is_array(); p = p->as_array().empty() ? nullptr : &p->as_array()[0]) {
        ++depth;
        if (p->as_array().empty())
            break;
    }
    EXPECT_EQ(depth, MAX_DEPTH);
}

// The second argument of parse is the largest number of values accepted. Each row is read once
// with exactly its own count, which must pass, and once with one less, which must throw.
TEST(JsonParse, ValuesBeyondTheLimitAreCountedNotBuilt) {
    struct Case {
        const char *text;
        std::size_t values; // objects and arrays count, member names do not
    };
    // The third row counts the outer object, the array, 1, the inner object, null and "x", which
    // makes 6; the names a, b and c add nothing.
    const Case cases[] = {
        {"7", 1},
        {"[1, 2, 3]", 4},
        {R"({"a": [1, {"b": null}], "c": "x"})", 6},
        {R"({"a": 1, "a": 2})", 3},                        // a repeated name still read its value
        {"[1e999999, 123456789012345678901234567890]", 3}, // numbers read on the second attempt
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NO_THROW(parse(c.text, c.values));
        try {
            parse(c.text, c.values - 1);
            ADD_FAILURE() << "no error";
        } catch (const TooManyValues &e) {
            // The exception carries both numbers, the count found and the limit given: for the
            // text "7" read with a limit of 0 they are 1 and 0.
            EXPECT_EQ(e.count(), c.values);
            EXPECT_EQ(e.max(), c.values - 1);
        }
    }
    // A syntax error is the text's first fault, whatever was counted before it.
    EXPECT_THROW(parse("[1, 2, 3, 4,", 2), ParseError);
}

// real_text writes the fewest digits that read back as the same double, and keeps a point or an
// exponent in finite values so that the reader does not take them for integers: 10.0 gives "10.0",
// not "10".
TEST(JsonRealText, ShortestRoundTripWithPointOrExponent) {
    struct Case {
        double value;
        const char *text;
    };
    // Small and large values switch to an exponent: 0.0001 is still written plainly but 1e-06 is
    // not, and 9999999999999998.0 is plain while 1e16 becomes "1e+16". Exponents have a sign and
    // at least two digits.
    const Case cases[] = {
        {10.0, "10.0"},
        {0.05, "0.05"},
        {998.2, "998.2"},
        {1e-06, "1e-06"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {2.5, "2.5"},
        {-2.5, "-2.5"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.0023, "1.0023"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e16, "1e+16"},
        {1.5e16, "1.5e+16"},
        {9999999999999998.0, "9999999999999998.0"},
        {123456789012345.6, "123456789012345.6"},
        {1e100, "1e+100"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {INF, "Infinity"},
        {-INF, "-Infinity"},
        {NaN, "NaN"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(real_text(c.value), c.text);
        // Infinity and NaN are compared as text here; their way back through the reader is covered
        // by the test of every value form.
        if (std::isfinite(c.value)) {
            Value back = parse(real_text(c.value));
            ASSERT_TRUE(back.is_real()) << c.text;
            EXPECT_EQ(back, Value(c.value)) << c.text;
        }
    }
}

// read_real takes a looser number syntax than the JSON reader, accepting ".5" and "5.", but the
// whole text must be the number: a trailing blank, a leading plus or a decimal comma gives no
// value. Too large a number is not a failure; it yields infinity, as 1e400 shows.
TEST(JsonReadReal, DecimalTextOnly) {
    struct Case {
        const char *text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12", 12.0},           {"-0.5", -0.5},        {".5", 0.5},          {"5.", 5.0},
        {"2.5E-3", 2.5e-3},     {"1e400", INF},        {"-1e400", -INF},     {"1e-400", 0.0},
        {"", std::nullopt},     {".", std::nullopt},   {"e3", std::nullopt}, {"1e", std::nullopt},
        {"inf", std::nullopt},  {"nan", std::nullopt}, {"+1", std::nullopt}, {"1 ", std::nullopt},
        {"0x10", std::nullopt}, {"1,5", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(read_real(c.text), c.value) << c.text;
}

TEST(JsonEmit, ProjectFileLayout) {
    Value v(Object{
        {"n", 2},
        {"empty_object", Object{}},
        {"empty_array", Array{}},
        {"pair", Array{0.0, 3.1}},
        {"nested", Object{{"t", "\xc4\x8d\"\\\x01\x1f\n\r\t\b\f\x7f"}, {"b", false}, {"z", nullptr}}},
    });
    const char *expected = "{\n"
                           "  \"n\": 2,\n"
                           "  \"empty_object\": {},\n"
                           "  \"empty_array\": [],\n"
                           "  \"pair\": [\n"
                           "    0.0,\n"
                           "    3.1\n"
                           "  ],\n"
                           "  \"nested\": {\n"
                           "    \"t\": \"\xc4\x8d\\\"\\\\\\u0001\\u001f\\n\\r\\t\\b\\f\x7f\",\n"
                           "    \"b\": false,\n"
                           "    \"z\": null\n"
                           "  }\n"
                           "}";
    EXPECT_EQ(to_text(v), expected);
    std::string crlf;
    // Every newline in the expected text belongs to the layout, because the one inside the member
    // t is already written as a backslash and an n. Replacing them all therefore gives the exact
    // CR LF form.
    for (const char *p = expected; *p; ++p)
        crlf += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    EXPECT_EQ(to_text(v, "\r\n"), crlf);
    EXPECT_EQ(parse(to_text(v)), v);
    EXPECT_EQ(parse(to_text(v, "\r\n")), v);
}

TEST(JsonEmit, EveryValueFormReadsBackTheSame) {
    // The numbers sit at the edges: both 64-bit limits, the smallest normal double and the
    // smallest subnormal. The text with a NUL states its 11 bytes: 1 for NUL, 1 for 0x7f, then
    // characters of 2, 3 and 4 bytes.
    const Value forms[] = {
        Value(nullptr),
        Value(true),
        Value(false),
        Value(0),
        Value(-1),
        Value(std::numeric_limits<long long>::max()),
        Value(std::numeric_limits<long long>::min()),
        Value::integer_from_digits("-123456789012345678901234567890"),
        Value(0.1),
        Value(-0.0),
        Value(1e-300),
        Value(2.2250738585072014e-308),
        Value(4.9e-324),
        Value(INF),
        Value(-INF),
        Value(NaN),
        Value(""),
        Value(std::string("\0\x7f\xc4\x8d\xe2\x80\x94\xf0\x9f\x98\x80", 11)),
        Value(Array{}),
        Value(Object{}),
        Value(Array{Array{Array{}}, Object{{"", Object{}}}}),
    };
    for (const auto &v : forms) {
        Value back = parse(to_text(v));
        EXPECT_EQ(back, v) << to_text(v);
        EXPECT_EQ(back.type(), v.type());
    }
    // All the forms once more as elements of one array, so that each is also read and written
    // between separators and one level down.
    Value all(Array(std::begin(forms), std::end(forms)));
    EXPECT_EQ(parse(to_text(all)), all);
}

TEST(JsonObject, OrderedMembersWithReplaceInPlace) {
    Object o{{"a", 1}, {"b", 2}};
    // set on an existing name replaces the value, here an integer by a text, and the member is not
    // doubled.
    o.set("a", "x");
    // Indexing with an unknown name creates the member.
    o["c"] = 3.5;
    EXPECT_TRUE(o.erase("b"));
    // erase tells whether there was something to remove, so the second call returns false instead
    // of failing.
    EXPECT_FALSE(o.erase("b"));
    EXPECT_EQ(Value(o), Value(Object{{"a", "x"}, {"c", 3.5}}));
    EXPECT_EQ(o.at("c").as_real(), 3.5);
    EXPECT_THROW(o.at("b"), std::out_of_range);
    EXPECT_EQ(o.find("b"), nullptr);
    Value v(o);
    EXPECT_EQ(v.find("a")->as_string(), "x");
    // find on a value that is not an object answers null like a missing member, whereas the typed
    // accessors below throw.
    EXPECT_EQ(Value(1).find("a"), nullptr);
    EXPECT_THROW(v.as_array(), TypeError);
    // as_real does not convert: an integer 1 is refused, and as_number is the accessor that takes
    // either kind.
    EXPECT_THROW(Value(1).as_real(), TypeError);
    EXPECT_DOUBLE_EQ(Value(1).as_number(), 1.0);
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_EQ(Value(std::size_t{3}), Value(3));
    // This is 2^64 - 1, above the signed 64-bit maximum. It must be kept as digits; a plain
    // conversion to a signed integer would turn it into -1.
    EXPECT_EQ(Value(18446744073709551615ULL).integer_digits(), "18446744073709551615");
    EXPECT_TRUE(Value(18446744073709551615ULL).is_big_integer());
}

TEST(JsonUtf8, StrictValidation) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"plain", true},
        {"\xc4\x8d\xc5\xa1\xc5\xbe", true}, // čšž
        {"\xef\xbb\xbf", true},             // a byte-order mark is a character
        {"\xf4\x8f\xbf\xbf", true},         // U+10FFFF
        {"\xe8", false},                    // č in a single-byte code page
        {"\xc0\xaf", false},                // overlong '/'
        {"\xe0\x80\xaf", false},            // overlong
        {"\xed\xa0\x80", false},            // surrogate
        {"\xf4\x90\x80\x80", false},        // above U+10FFFF
        {"\xc4", false},                    // cut short
        {"\x80", false},                    // continuation without lead
        {"\xf8\x88\x80\x80\x80", false},    // five-byte form
    };
    // The bytes are printed through GoogleTest, which escapes what is not printable and so keeps
    // malformed input legible in the message.
    for (const auto &c : cases)
        EXPECT_EQ(valid_utf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}
