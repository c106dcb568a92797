#pragma once
// The liquid property model behind one call: props_si(output, name1, value1, name2, value2, fluid) gives
// one property in SI units from two named state inputs, for the fluids the program computes:
//
//   "Water"               ordinary water by IAPWS-95 (viscosity IAPWS 2008):
//                           outputs "D" (kg/m³), "V" (Pa·s), "P" (Pa) of saturated liquid from "T" (K) and
//                           "Q" = 0 (vapour quality)
//   "INCOMP::MITSW[x]"    sea water of salt mass fraction x (kg/kg), Sharqawy et al.:
//                           "P" (Pa) from "T" and "Q" = 0; "D", "V" from "T" and "P" (Pa)
//
// The two inputs may come in either order. Whatever the model cannot deliver (an unknown fluid, output or
// input, a state outside the model's reach, a solve that fails, a non-finite value) throws PropsError whose
// what() says why in plain words; no NaN is ever returned.
#include <stdexcept>
#include <string_view>

namespace kavitar::core {

class PropsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

double props_si(std::string_view output, std::string_view name1, double value1, std::string_view name2,
                double value2, std::string_view fluid);

} // namespace kavitar::core
