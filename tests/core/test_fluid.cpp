// Liquid properties of the four kinds and the property model behind the computed ones.
#include "core/errors.h"
#include "core/fluid.h"
#include "core/iapws95.h"
#include "core/props.h"
#include "core/seawater.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <variant>

namespace {

using namespace kavitar::core;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// The reference points into the error's own parameters and is valid only while the error lives, so
// callers use it inside the catch block. An absent name throws, which fails the running test with
// that name in the output.
const FormatArg &param(const KeyedError &e, const std::string &name) {
    for (const auto &[key, value] : e.params())
        if (key == name)
            return value;
    throw std::out_of_range("no parameter " + name);
}

// The key and the (low, high) parameters of the InputError a call raises.
struct RangeFailure {
    std::string key;
    // NaN equals nothing, itself included, so bounds that were never filled in cannot match an
    // expected span by accident.
    double low = NaN;
    double high = NaN;
};

// Only InputError is caught; any other exception passes through and fails the test. The caught
// error must carry "low" and "high" as doubles, otherwise param or std::get throws. A call that
// succeeds returns the key "no error", which matches no expected key.
template <typename F> RangeFailure range_failure(F &&call) {
    try {
        call();
    } catch (const InputError &e) {
        return {e.key(), std::get<double>(param(e, "low")), std::get<double>(param(e, "high"))};
    }
    return {"no error"};
}

// Builds the inputs of the computed kinds and leaves density, viscosity and vapour pressure at
// their defaults. An empty temperature or salinity stays empty, so a case can also test an absent
// value.
FluidInputs inputs(std::string kind, std::optional<double> temperature, std::optional<double> salinity = {}) {
    FluidInputs in;
    in.fluid_kind = std::move(kind);
    in.temperature = temperature;
    in.salinity = salinity;
    return in;
}

TEST(FluidProperties, WaterIsTheKindWhenNoneIsGiven) {
    FluidInputs in;
    in.temperature = 20.0;
    const WorkingFluid w = fluid_properties(in);
    EXPECT_EQ(w.fluid_kind, "water");
    EXPECT_EQ(w.temperature, 20.0);
    EXPECT_FALSE(w.salinity.has_value());
    // Both routes must end in the same table lookup, hence exact equality instead of a tolerance.
    const WorkingFluid table = water_properties(20.0);
    EXPECT_EQ(w.rho, table.rho);
    EXPECT_EQ(w.nu, table.nu);
    EXPECT_EQ(w.p_v, table.p_v);
}

TEST(FluidProperties, IapwsWaterIsComputedOverItsWholeRange) {
    // 0.1 and 370.0 are the two ends of the accepted range, and both must still be computed.
    for (double t : {0.1, 20.0, 100.0, 369.9, 370.0}) {
        SCOPED_TRACE(t);
        const WorkingFluid w = fluid_properties(inputs("water_iapws", t));
        EXPECT_EQ(w.fluid_kind, "water_iapws");
        EXPECT_EQ(w.temperature, t);
        EXPECT_FALSE(w.salinity.has_value());
        const double t_k = t + T_KELVIN;
        const iapws95::Saturation s = iapws95::saturation(t_k);
        EXPECT_EQ(w.rho, s.rho_liquid);
        // Viscosity over density is in m²/s, and 1e6 turns it into mm²/s. The factors stand in the
        // order that gives bit-identical results; regrouping them could change the last digit and
        // break the exact comparison.
        EXPECT_EQ(w.nu, iapws95::viscosity(s.rho_liquid, t_k) / s.rho_liquid * 1e6);
        // The equation of state gives pascals, the working fluid carries kilopascals.
        EXPECT_EQ(w.p_v, s.pressure / 1000.0);
    }
    // The loop above compares the model with itself, so an error in the equations would pass
    // there. These literals catch it; the first two tolerances are half a unit of the last digit
    // written, such as 5e-5 for 998.1618.
    const WorkingFluid w = water_iapws_properties(20.0);
    EXPECT_NEAR(w.rho, 998.1618, 5e-5);
    EXPECT_NEAR(w.p_v, 2.339318, 5e-7);
    EXPECT_NEAR(w.nu, 1.001627e-3 / 998.1618 * 1e6, 1e-6);
}

TEST(FluidProperties, SeaWaterFollowsTheCorrelationsAndRaoultsLaw) {
    struct Case {
        double t, salinity;
    };
    // Besides an ordinary sea water, the cases take the lowest temperature with no salt, the
    // highest salinity, and the highest temperature.
    const Case cases[] = {{20.0, 35.0}, {0.1, 0.0}, {80.0, 120.0}, {120.0, 35.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " °C, " << c.salinity << " g/kg");
        const WorkingFluid w = fluid_properties(inputs("seawater", c.t, c.salinity));
        EXPECT_EQ(w.fluid_kind, "seawater");
        EXPECT_EQ(w.temperature, c.t);
        EXPECT_EQ(w.salinity, c.salinity);
        // Salinity is entered in g/kg, while the correlations take a mass fraction in kg/kg: 35
        // becomes 0.035.
        const double s = c.salinity / 1000.0;
        // The round trip through kelvin drops low-order bits: 0.1 + 273.15 - 273.15 gives about
        // 0.10000000000002, not 0.1. Passing c.t directly would break the exact comparisons of
        // density and viscosity below.
        const double t = (c.t + T_KELVIN) - T_KELVIN; // the model works in kelvin
        const double rho = seawater::density(t, s);
        EXPECT_EQ(w.rho, rho);
        EXPECT_EQ(w.nu, seawater::viscosity(t, s) / rho * 1e6);
        // The vapour pressure is that of pure water at the same temperature, lowered by the salt.
        // A relative tolerance of 1e-12 leaves room for rounding when the steps are grouped
        // differently.
        EXPECT_NEAR(w.p_v,
                    seawater::vapour_pressure(iapws95::saturation(c.t + T_KELVIN).pressure, s) / 1000.0,
                    1e-12 * w.p_v);
    }
    const WorkingFluid w = seawater_properties(20.0, 35.0);
    EXPECT_NEAR(w.rho, 1024.934, 5e-4);
    EXPECT_NEAR(w.nu, 1.07661e-3 / 1024.934 * 1e6, 5e-6);
    // One kilogram of sea water at 35 g/kg holds 35 g of salt and 965 g of water, so the divisor
    // is 1 + 0.57357 x 35 / 965 = 1.0208, and 2.3393 kPa falls to about 2.2916 kPa.
    EXPECT_NEAR(w.p_v, 2.339318 / (1.0 + 0.57357 * 35.0 / 965.0), 1e-6);
}

TEST(FluidProperties, SeaWaterNameCarriesTheSaltMassFractionInSixDigits) {
    struct Case {
        double salinity;
        const char *fluid;
    };
    // The fraction is the salinity over 1000, printed with six significant digits and no trailing
    // zeros. 0.05 g/kg becomes 5e-05, so the reader must accept an exponent. 35.0000049 g/kg
    // rounds to 0.035, so salinities this close share one fluid name.
    const Case cases[] = {
        {35.0, "INCOMP::MITSW[0.035]"},       {0.0, "INCOMP::MITSW[0]"},
        {120.0, "INCOMP::MITSW[0.12]"},       {0.05, "INCOMP::MITSW[5e-05]"},
        {0.1, "INCOMP::MITSW[0.0001]"},       {100.0 / 3.0, "INCOMP::MITSW[0.0333333]"},
        {35.0000049, "INCOMP::MITSW[0.035]"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(detail::seawater_fluid(c.salinity), c.fluid) << c.salinity;
        // The property model reads back the fraction it names.
        EXPECT_NO_THROW(props_si("D", "T", 293.15, "P", 101325.0, c.fluid)) << c.fluid;
    }
}

TEST(FluidProperties, TemperatureAndSalinityOutsideTheirSpansAreRejected) {
    struct Case {
        const char *name;
        FluidInputs in;
        const char *key;
        double low, high;
    };
    // An absent temperature and a NaN are reported as out of range, like a value that is merely
    // too large. With both values wrong, only the temperature is reported. Table water has a key
    // of its own and a span starting at 0 °C, while the computed kinds start at 0.1 °C.
    const Case cases[] = {
        {"IAPWS at 0 °C", inputs("water_iapws", 0.0), "fluid_temperature_range", 0.1, 370.0},
        {"IAPWS at 370.5 °C", inputs("water_iapws", 370.5), "fluid_temperature_range", 0.1, 370.0},
        {"IAPWS at NaN", inputs("water_iapws", NaN), "fluid_temperature_range", 0.1, 370.0},
        {"IAPWS without temperature", inputs("water_iapws", std::nullopt), "fluid_temperature_range", 0.1,
         370.0},
        {"sea water at 120.1 °C", inputs("seawater", 120.1, 35.0), "fluid_temperature_range", 0.1, 120.0},
        {"sea water at 0 °C", inputs("seawater", 0.0, 35.0), "fluid_temperature_range", 0.1, 120.0},
        {"salinity 120.5 g/kg", inputs("seawater", 20.0, 120.5), "salinity_range", 0.0, 120.0},
        {"negative salinity", inputs("seawater", 20.0, -0.1), "salinity_range", 0.0, 120.0},
        {"NaN salinity", inputs("seawater", 20.0, NaN), "salinity_range", 0.0, 120.0},
        {"both out: temperature first", inputs("seawater", 130.0, 130.0), "fluid_temperature_range", 0.1,
         120.0},
        {"table water at 121 °C", inputs("water", 121.0), "water_temperature_range", 0.0, 120.0},
        {"table water at NaN", inputs("water", NaN), "water_temperature_range", 0.0, 120.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RangeFailure f = range_failure([&] { fluid_properties(c.in); });
        EXPECT_EQ(f.key, c.key);
        EXPECT_EQ(f.low, c.low);
        EXPECT_EQ(f.high, c.high);
    }
}

TEST(FluidProperties, CustomLiquidIsTakenAsEnteredOnceItsValuesAreSound) {
    FluidInputs in;
    in.fluid_kind = "custom";
    in.rho = 870.5;
    in.nu = 12.25;
    in.p_v = 0.0;
    WorkingFluid w = fluid_properties(in);
    EXPECT_EQ(w.fluid_kind, "custom");
    // A custom liquid may come without a temperature, and the result then carries 0.0. The three
    // properties pass through unchanged, and a vapour pressure of exactly 0 is allowed.
    EXPECT_EQ(w.temperature, 0.0);
    EXPECT_FALSE(w.salinity.has_value());
    EXPECT_EQ(w.rho, 870.5);
    EXPECT_EQ(w.nu, 12.25);
    EXPECT_EQ(w.p_v, 0.0);

    in.temperature = 500.0; // a custom liquid's temperature is the user's business
    in.salinity = 35.0;
    w = fluid_properties(in);
    EXPECT_EQ(w.temperature, 500.0);
    // Salinity has no meaning for a custom liquid, so an entered one is dropped instead of being
    // carried along.
    EXPECT_FALSE(w.salinity.has_value());
}

TEST(FluidProperties, CustomLiquidWithAnUnsoundValueIsRejected) {
    struct Case {
        const char *name;
        std::optional<double> rho, nu, p_v;
        const char *key;
    };
    // Checks run in the order density, viscosity, vapour pressure, and the first failure ends
    // them. Absent, NaN and infinite values share the key of the sign check, so an infinite vapour
    // pressure is also reported as p_v_negative.
    const Case cases[] = {
        {"zero density", 0.0, 1.0, 2.0, "rho_positive"},
        {"zero viscosity", 1000.0, 0.0, 2.0, "nu_positive"},
        {"slightly negative vapour pressure", 1000.0, 1.0, -1e-12, "p_v_negative"},
        {"density checked first", -1.0, -1.0, -1.0, "rho_positive"},
        {"NaN density", NaN, 1.0, 2.0, "rho_positive"},
        {"infinite density", INF, 1.0, 2.0, "rho_positive"},
        {"missing density", std::nullopt, 1.0, 2.0, "rho_positive"},
        {"NaN viscosity", 1000.0, NaN, 2.0, "nu_positive"},
        {"infinite viscosity", 1000.0, INF, 2.0, "nu_positive"},
        {"NaN vapour pressure", 1000.0, 1.0, NaN, "p_v_negative"},
        {"infinite vapour pressure", 1000.0, 1.0, INF, "p_v_negative"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FluidInputs in;
        in.fluid_kind = "custom";
        in.rho = c.rho;
        in.nu = c.nu;
        in.p_v = c.p_v;
        try {
            fluid_properties(in);
            ADD_FAILURE() << "no error";
        } catch (const InputError &e) {
            EXPECT_EQ(e.key(), c.key);
            // The key alone names the faulty value. With no "low" and "high" to look up,
            // range_failure cannot be used in this test.
            EXPECT_TRUE(e.params().empty());
        }
    }
}

TEST(FluidProperties, UnknownKindIsNamedInQuotes) {
    // Kinds are matched with their case, so "Water" is not taken for "water".
    for (const char *kind : {"oil", "Water", ""}) {
        SCOPED_TRACE(kind);
        try {
            fluid_properties(inputs(kind, 20.0));
            ADD_FAILURE() << "no error";
        } catch (const InputError &e) {
            EXPECT_EQ(e.key(), "fluid_kind_unknown");
            EXPECT_EQ(std::get<std::string>(param(e, "kind")), "'" + std::string(kind) + "'");
        }
    }
}

TEST(FluidProperties, TemperatureRangeOfEachKind) {
    EXPECT_EQ(temperature_range("water"), (TemperatureSpan{0.0, 120.0}));
    EXPECT_EQ(temperature_range("water_iapws"), (TemperatureSpan{0.1, 370.0}));
    EXPECT_EQ(temperature_range("seawater"), (TemperatureSpan{0.1, 120.0}));
    // A custom liquid has no temperature limits. An unknown kind gives the same empty result
    // instead of an error, so an empty span does not prove that a kind exists.
    EXPECT_EQ(temperature_range("custom"), std::nullopt);
    EXPECT_EQ(temperature_range("oil"), std::nullopt);
    EXPECT_EQ(FLUID_KINDS.size(), 4u);
    EXPECT_EQ(FLUID_KINDS[0], "water");
    EXPECT_EQ(COMPUTED_KINDS.back(), "seawater");
}

// Whatever the property model cannot deliver, it says so instead of returning a number.
TEST(PropertyModel, RefusesWhatItCannotComputeWithAClearMessage) {
    struct Case {
        const char *output;
        const char *name1;
        double value1;
        const char *name2;
        double value2;
        const char *fluid;
        const char *message;
    };
    // Water takes T with Q = 0 for its outputs. The sea-water fluid takes T with P for D and V,
    // but T with Q for its vapour pressure P. Its model reaches 0.15 kg/kg and 453.15 K (180 °C),
    // beyond the 120 g/kg and 120 °C that fluid_properties accepts, so those limits are tested
    // here by calling props_si directly.
    const Case cases[] = {
        {"D", "T", 293.15, "Q", 0.0, "Brine", "the property model knows no fluid 'Brine'"},
        {"H", "T", 293.15, "Q", 0.0, "Water", "the output 'H' is not available for Water"},
        {"D", "T", 293.15, "Q", 1.0, "Water", "only saturated liquid (Q = 0) is available, not Q = 1"},
        {"D", "T", 293.15, "P", 101325.0, "Water", "the output 'D' of Water needs the inputs T and Q"},
        {"D", "T", 293.15, "X", 0.0, "Water", "the property model takes no input named 'X'"},
        {"D", "T", 293.15, "T", 300.0, "Water", "the input 'T' is given twice"},
        {"D", "T", NaN, "Q", 0.0, "Water", "the temperature is not a finite number"},
        {"P", "T", 200.0, "Q", 0.0, "Water",
         "no saturated water at 200 K (the equation of state covers 273.15 K to 646 K)"},
        {"D", "T", 293.15, "P", 1e5, "INCOMP::MITSW[abc]",
         "the salt mass fraction of the fluid INCOMP::MITSW[abc] is not a number"},
        {"D", "T", 293.15, "P", 1e5, "INCOMP::MITSW[]",
         "the salt mass fraction of the fluid INCOMP::MITSW[] is not a number"},
        {"D", "T", 293.15, "P", 1e5, "INCOMP::MITSW[0.5]",
         "the salt mass fraction 0.5 kg/kg of the fluid INCOMP::MITSW[0.5] lies outside the sea-water model "
         "(0 to 0.15 kg/kg)"},
        {"D", "T", 500.0, "P", 1e5, "INCOMP::MITSW[0.035]",
         "the temperature 500 K lies outside the sea-water model (273.15 to 453.15 K)"},
        {"V", "T", 293.15, "P", -1.0, "INCOMP::MITSW[0.035]", "the pressure -1 Pa is no state of a liquid"},
        {"P", "T", 293.15, "P", 1e5, "INCOMP::MITSW[0.035]",
         "the output 'P' of INCOMP::MITSW[0.035] needs the inputs T and Q"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        try {
            props_si(c.output, c.name1, c.value1, c.name2, c.value2, c.fluid);
            ADD_FAILURE() << "no error";
        } catch (const PropsError &e) {
            // The whole text is compared, so the formatting of numbers counts too: 200.0 must
            // appear as "200" and -1.0 as "-1".
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(PropertyModel, InputsMayComeInEitherOrder) {
    // The values are matched to their names, not to their positions, so swapping the pairs must
    // not change a single bit.
    EXPECT_EQ(props_si("D", "Q", 0.0, "T", 300.0, "Water"), props_si("D", "T", 300.0, "Q", 0.0, "Water"));
    EXPECT_EQ(props_si("V", "P", 101325.0, "T", 300.0, "INCOMP::MITSW[0.035]"),
              props_si("V", "T", 300.0, "P", 101325.0, "INCOMP::MITSW[0.035]"));
}

// Repeated evaluations at one temperature, in any order and interleaved with others, give the same bits.
TEST(PropertyModel, ResultsDoNotDependOnEarlierCalls) {
    const double fresh = props_si("P", "T", 350.0, "Q", 0.0, "Water");
    props_si("D", "T", 300.0, "Q", 0.0, "Water");
    // The vapour pressure of sea water rests on pure-water saturation, so this call works the same
    // saturation code at a different temperature.
    props_si("P", "T", 400.0, "Q", 0.0, "INCOMP::MITSW[0.035]");
    EXPECT_EQ(props_si("P", "T", 350.0, "Q", 0.0, "Water"), fresh);
    EXPECT_EQ(props_si("P", "T", 350.0, "Q", 0.0, "Water"), iapws95::saturation(350.0).pressure);
    // A failed evaluation must leave nothing behind that changes the next good one, which the last
    // line checks.
    EXPECT_THROW(props_si("P", "T", 100.0, "Q", 0.0, "Water"), PropsError);
    EXPECT_EQ(props_si("P", "T", 350.0, "Q", 0.0, "Water"), fresh);
}

} // namespace
