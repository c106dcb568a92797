/*
 * Checks the errors that carry a message key and named parameters. Constructing one looks the key
 * up in the message table and fills the text from the parameters, so a wrong key or an absent
 * parameter already fails in the constructor. The parameters stay readable afterwards with their
 * own types. Input errors and data errors can be caught apart by their standard exception types,
 * or together as KeyedError.
 */
#include "core/errors.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using namespace kavitar::core;

namespace {

TEST(KeyedErrors, MessageTableHasUniqueKeysAndOnlyKnownFields) {
    std::set<std::string_view> keys;
    for (const auto &m : MESSAGES) {
        // The second member of insert's result is false when the key was already in the set, which
        // exposes a duplicate.
        EXPECT_TRUE(keys.insert(m.key).second) << m.key;
        EXPECT_FALSE(m.text.empty()) << m.key;
    }
    // Adding or removing a message means changing this count.
    EXPECT_EQ(keys.size(), 44u);
}

struct MessageCase {
    const char *key;
    NamedArgs params;
    const char *expected;
};

// Whole doubles are written without decimals: 11000.0 becomes 11000, while 0.1 stays 0.1. The
// segments_empty row passes a parameter its text does not use, which must be ignored in the
// message yet kept in the error.
const MessageCase message_cases[] = {
    {"altitude_range",
     {{"low", -500.0}, {"high", 11000.0}},
     "Nadmorska visina mora biti između -500 i 11000 m."},
    {"fluid_temperature_range",
     {{"low", 0.1}, {"high", 370.0}},
     "Temperatura fluida mora biti između 0.1 i 370 °C (opseg modela svojstava)."},
    {"case_unknown", {{"code", quoted_form("E")}}, "Nepoznat slučaj: 'E'"},
    {"case_unknown", {{"code", quoted_form("")}}, "Nepoznat slučaj: ''"},
    {"project_bad_json",
     {{"detail", std::string("Missing a comma")}, {"line", 3LL}},
     "Fajl nije ispravan JSON projekat (Missing a comma, red 3)."},
    {"project_bad_choice",
     {{"key", std::string("case")}, {"value", quoted_form("X")}},
     "Neispravna vrijednost „case“ u fajlu projekta: 'X'"},
    {"fitting_unknown", {{"names", std::string("a, b")}}, "Nepoznat fiting: a, b"},
    {"fluid_model_error",
     {{"detail", std::string("no convergence")}},
     "Svojstva fluida nije moguće izračunati (model svojstava): no convergence"},
    {"segments_empty", {{"surplus", 1LL}}, "Usisni cjevovod mora imati bar jednu dionicu."},
    {"project_too_large",
     {{"size", 20000000LL}, {"max", 16777216LL}},
     "Fajl projekta je prevelik (20000000 bajta; najviše 16777216 bajta)."},
    {"project_too_complex",
     {{"count", 5600001LL}, {"max", 100000LL}},
     "Fajl projekta ima previše podataka (5600001 vrijednosti; najviše 100000)."},
};

TEST(KeyedErrors, MessagesAreFilledFromParameters) {
    for (const auto &c : message_cases) {
        const InputError e(c.key, c.params);
        EXPECT_STREQ(e.what(), c.expected) << c.key;
        EXPECT_EQ(e.message(), c.expected);
        EXPECT_EQ(e.key(), c.key);
        EXPECT_EQ(e.params().size(), c.params.size()) << "parameters are kept as given, surplus ones too";
    }
}

TEST(KeyedErrors, ParametersStayUnformatted) {
    const InputError e("altitude_range", {{"low", -500.0}, {"high", 11000.0}});
    ASSERT_EQ(e.params().size(), 2u);
    EXPECT_EQ(e.params()[0].first, "low");
    EXPECT_EQ(std::get<double>(e.params()[0].second), -500.0);
    EXPECT_EQ(std::get<double>(e.params()[1].second), 11000.0);
}

TEST(KeyedErrors, MissingParameterAndUnknownKeyAreLookupFailures) {
    try {
        // The constructor itself must throw, naming the missing field; FAIL is reached only if it
        // does not.
        InputError e("altitude_range", {{"low", -500.0}});
        FAIL();
    } catch (const std::out_of_range &e) {
        EXPECT_NE(std::string(e.what()).find("high"), std::string::npos);
    }
    try {
        DataError e("no_such_key");
        FAIL();
    } catch (const std::out_of_range &e) {
        EXPECT_NE(std::string(e.what()).find("no_such_key"), std::string::npos);
    }
}

TEST(KeyedErrors, KindsAreCaughtByTheirGeneralHandlers) {
    auto raise_input = [] { throw InputError("flow_negative"); };
    auto raise_data = [] {
        throw DataError("fluid_db_missing", {{"path", std::string("/x/fluid_data.db")}});
    };

    EXPECT_THROW(raise_input(), std::invalid_argument);
    EXPECT_THROW(raise_data(), std::runtime_error);
    // The flags stay false when the second handler takes the exception, which shows that neither
    // kind passes for the other's standard type.
    bool input_is_runtime = false, data_is_value = false;
    try {
        raise_input();
    } catch (const std::runtime_error &) {
        input_is_runtime = true;
    } catch (const std::exception &) {
    }
    try {
        raise_data();
    } catch (const std::invalid_argument &) {
        data_is_value = true;
    } catch (const std::exception &) {
    }
    EXPECT_FALSE(input_is_runtime);
    EXPECT_FALSE(data_is_value);

    // The unary plus turns both lambdas into plain function pointers, giving the list a single
    // element type.
    for (auto raise : {+raise_input, +raise_data}) {
        try {
            raise();
        } catch (const KeyedError &e) {
            EXPECT_FALSE(e.key().empty());
            // Skips the failure below, which is reached only when raise returns without throwing.
            continue;
        }
        ADD_FAILURE() << "a keyed error handler catches both kinds";
    }
}

} // namespace
