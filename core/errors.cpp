/*
 * Turns an error key and its named parameters into a finished exception. InputError and DataError
 * hand both to their KeyedError base, which finds the template in MESSAGES through
 * message_template and fills it in; the same text then goes to the standard exception base, so
 * what() and message() agree. Key and parameters stay stored beside the text, which lets a handler
 * format the message again in another language. A key must therefore stand in the table before an
 * error can be raised with it.
 */
#include "core/errors.h"

#include "core/text_marker.h"

namespace kavitar::core {

// The message templates of the keyed errors, in the source language. The interface translates them under
// the context "Errors" and formats them with the same parameters.
const std::array<Message, MESSAGE_COUNT> MESSAGES{{
    {"altitude_range",
     KAVITAR_TRANSLATE_NOOP("Errors", "Nadmorska visina mora biti između {low:.0f} i {high:.0f} m.")},
    {"water_temperature_range",
     KAVITAR_TRANSLATE_NOOP("Errors",
                            "Temperatura vode mora biti između {low:.0f} i {high:.0f} °C (opseg tabele).")},
    {"fluid_temperature_range",
     KAVITAR_TRANSLATE_NOOP(
         "Errors",
         "Temperatura fluida mora biti između {low:.1f} i {high:.0f} °C (opseg modela svojstava).")},
    {"salinity_range",
     KAVITAR_TRANSLATE_NOOP("Errors", "Salinitet morske vode mora biti između {low:.0f} i {high:.0f} g/kg.")},
    {"rho_positive", KAVITAR_TRANSLATE_NOOP("Errors", "Gustina fluida ρ mora biti veća od nule.")},
    {"nu_positive", KAVITAR_TRANSLATE_NOOP("Errors", "Kinematska viskoznost ν mora biti veća od nule.")},
    {"p_v_negative", KAVITAR_TRANSLATE_NOOP("Errors", "Napon pare p_v ne može biti negativan.")},
    {"fluid_kind_unknown", KAVITAR_TRANSLATE_NOOP("Errors", "Nepoznata vrsta fluida: {kind}")},
    {"fitting_unknown", KAVITAR_TRANSLATE_NOOP("Errors", "Nepoznat fiting: {names}")},
    {"fitting_count_negative",
     KAVITAR_TRANSLATE_NOOP("Errors", "Broj komada fitinga ne može biti negativan.")},
    {"flow_unit_unknown", KAVITAR_TRANSLATE_NOOP("Errors", "Nepoznata jedinica protoka: {unit}")},
    {"case_unknown", KAVITAR_TRANSLATE_NOOP("Errors", "Nepoznat slučaj: {code}")},
    {"h_s_negative",
     KAVITAR_TRANSLATE_NOOP("Errors",
                            "Geodetska visina H_s ne može biti negativna (predznak određuje slučaj).")},
    {"flow_negative", KAVITAR_TRANSLATE_NOOP("Errors", "Protok ne može biti negativan.")},
    {"length_negative", KAVITAR_TRANSLATE_NOOP("Errors", "Dužina cjevovoda ne može biti negativna.")},
    {"diameter_positive",
     KAVITAR_TRANSLATE_NOOP("Errors", "Unutrašnji prečnik cjevovoda mora biti veći od nule.")},
    {"roughness_negative", KAVITAR_TRANSLATE_NOOP("Errors", "Hrapavost cijevi ne može biti negativna.")},
    {"roughness_ge_diameter",
     KAVITAR_TRANSLATE_NOOP("Errors", "Hrapavost cijevi mora biti manja od prečnika.")},
    {"zeta_extra_negative",
     KAVITAR_TRANSLATE_NOOP("Errors", "Dodatni lokalni otpori ne mogu biti negativni.")},
    {"segments_empty", KAVITAR_TRANSLATE_NOOP("Errors", "Usisni cjevovod mora imati bar jednu dionicu.")},
    {"curve_bad_point",
     KAVITAR_TRANSLATE_NOOP("Errors", "Tačka krive NPSHr pumpe nije ispravna (protok ≥ 0, NPSHr > 0).")},
    {"curve_duplicate_flow",
     KAVITAR_TRANSLATE_NOOP("Errors", "Kriva NPSHr pumpe ima dvije tačke sa istim protokom.")},
    {"npsh_r_negative", KAVITAR_TRANSLATE_NOOP("Errors", "NPSHr ne može biti negativan.")},
    {"margin_negative", KAVITAR_TRANSLATE_NOOP("Errors", "Tražena rezerva ne može biti negativna.")},
    {"surface_pressure",
     KAVITAR_TRANSLATE_NOOP("Errors", "Apsolutni pritisak u rezervoaru mora biti veći od nule — vakuum ne "
                                      "može biti veći od atmosferskog pritiska.")},
    {"result_not_finite",
     KAVITAR_TRANSLATE_NOOP("Errors", "Proračun nema konačan rezultat za ove podatke — provjerite gustinu, "
                                      "viskoznost, protok i prečnike.")},
    {"fluid_db_missing", KAVITAR_TRANSLATE_NOOP("Errors", "Ne postoji baza fluida: {path}")},
    {"fluid_db_error", KAVITAR_TRANSLATE_NOOP("Errors", "Greška pri čitanju baze fluida: {detail}")},
    {"fluid_model_error",
     KAVITAR_TRANSLATE_NOOP("Errors", "Svojstva fluida nije moguće izračunati (model svojstava): {detail}")},
    {"project_not_npsh", KAVITAR_TRANSLATE_NOOP("Errors", "Fajl nije projekat programa {app}.")},
    {"project_no_version",
     KAVITAR_TRANSLATE_NOOP("Errors", "Fajl nije projekat programa {app} (nema ispravne oznake verzije).")},
    {"project_newer", KAVITAR_TRANSLATE_NOOP(
                          "Errors", "Projekat je snimljen novijom verzijom programa — nadogradite program.")},
    {"project_damaged",
     KAVITAR_TRANSLATE_NOOP("Errors", "Fajl projekta je oštećen (meta/inputs nisu objekti).")},
    {"project_bad_value",
     KAVITAR_TRANSLATE_NOOP("Errors", "Neispravna vrijednost „{key}“ u fajlu projekta.")},
    {"project_bad_choice",
     KAVITAR_TRANSLATE_NOOP("Errors", "Neispravna vrijednost „{key}“ u fajlu projekta: {value}")},
    {"project_bad_fittings", KAVITAR_TRANSLATE_NOOP("Errors", "Neispravan spisak fitinga u fajlu projekta.")},
    {"project_bad_segments",
     KAVITAR_TRANSLATE_NOOP("Errors", "Neispravan spisak dionica usisnog cjevovoda u fajlu projekta.")},
    {"project_bad_curve", KAVITAR_TRANSLATE_NOOP("Errors", "Neispravna kriva NPSHr pumpe u fajlu projekta.")},
    {"project_fitting_unknown",
     KAVITAR_TRANSLATE_NOOP("Errors", "Nepoznat fiting u fajlu projekta: {fitting}")},
    {"project_fitting_count", KAVITAR_TRANSLATE_NOOP("Errors", "Neispravan broj komada fitinga {fitting}.")},
    {"project_bad_json",
     KAVITAR_TRANSLATE_NOOP("Errors", "Fajl nije ispravan JSON projekat ({detail}, red {line}).")},
    {"project_not_utf8",
     KAVITAR_TRANSLATE_NOOP("Errors", "Fajl nije ispravan projekat (nije tekstualni UTF-8 fajl).")},
    {"project_too_large",
     KAVITAR_TRANSLATE_NOOP("Errors", "Fajl projekta je prevelik ({size} bajta; najviše {max} bajta).")},
    {"project_too_complex",
     KAVITAR_TRANSLATE_NOOP("Errors",
                            "Fajl projekta ima previše podataka ({count} vrijednosti; najviše {max}).")},
}};

// Compares the key with the entries in table order and returns at the first exact, case-sensitive
// match, so of two entries sharing a key the later one would never be found. The KeyedError
// constructor calls it once per error, which keeps a linear scan of 44 entries cheap enough. The
// returned view does not point into the function's own storage and outlives the call.
std::string_view message_template(std::string_view key) {
    for (const auto &m : MESSAGES)
        if (m.key == key)
            return m.text;
    // This is neither a KeyedError nor a std::invalid_argument nor a std::runtime_error, so
    // handlers written for input or data errors let a misspelt key pass through. The copy into
    // std::string is needed to join the view to the text with +.
    throw std::out_of_range("unknown message key '" + std::string(key) + "'");
}

// Members are initialised in the order the class declares them, key_, params_, message_, whatever
// the order written here. The text comes last and reads the members, because the arguments have
// already been moved from. For example, the key case_unknown with a parameter code gives "Nepoznat
// slučaj: " followed by the value of code. If the lookup or the formatting throws, that exception
// leaves the constructor in place of the keyed error.
KeyedError::KeyedError(std::string key, NamedArgs params)
    : key_(std::move(key)), params_(std::move(params)), message_(format(message_template(key_), params_)) {}

// KeyedError is the first base in the class, so message() is already complete when
// std::invalid_argument copies it for what(). Swapping the two bases in the header would read the
// text before it exists.
InputError::InputError(std::string key, NamedArgs params)
    : KeyedError(std::move(key), std::move(params)), std::invalid_argument(message()) {}

// Relies on the same base order as InputError; the std::runtime_error base keeps data failures
// apart from input errors for handlers that catch standard types.
DataError::DataError(std::string key, NamedArgs params)
    : KeyedError(std::move(key), std::move(params)), std::runtime_error(message()) {}

} // namespace kavitar::core
