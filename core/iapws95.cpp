/*
 * Evaluates the equation of state of water in reduced form, with δ = ρ/ρc and τ = Tc/T, and
 * derives pressure and saturation states from it. An Isotherm is built for one τ and then asked
 * for the residual energy and its first two density derivatives at as many δ as needed.
 * saturation() takes starting densities from auxiliary_start and refines both phases together on
 * one Isotherm, using the second derivatives for its Newton steps. viscosity() is a separate
 * correlation that shares only the critical constants.
 */
#include "core/iapws95.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace kavitar::core::iapws95 {

namespace {

// Residual Helmholtz energy: terms n·δ^d·τ^t.
struct PolyTerm {
    double n;
    int d;
    // Fractional in most terms, so these powers go through std::pow and not through the table of
    // whole powers.
    double t;
};
constexpr std::array<PolyTerm, 7> POLY = {{
    {0.12533547935523e-1, 1, -0.5},
    {0.78957634722828e1, 1, 0.875},
    {-0.87803203303561e1, 1, 1.0},
    {0.31802509345418, 2, 0.5},
    {-0.26145533859358, 2, 0.75},
    {-0.78199751687981e-2, 3, 0.375},
    {0.88089493102134e-2, 4, 1.0},
}};

// Terms n·δ^d·τ^t·exp(−δ^c); every t is a whole number.
struct ExpTerm {
    double n;
    int c;
    int d;
    int t;
};
// clang-format off
constexpr std::array<ExpTerm, 44> EXPO = {{
    {-0.66856572307965, 1, 1, 4},
    {0.20433810950965, 1, 1, 6},
    {-0.66212605039687e-4, 1, 1, 12},
    {-0.19232721156002, 1, 2, 1},
    {-0.25709043003438, 1, 2, 5},
    {0.16074868486251, 1, 3, 4},
    {-0.40092828925807e-1, 1, 4, 2},
    {0.39343422603254e-6, 1, 4, 13},
    {-0.75941377088144e-5, 1, 5, 9},
    {0.56250979351888e-3, 1, 7, 3},
    {-0.15608652257135e-4, 1, 9, 4},
    {0.11537996422951e-8, 1, 10, 11},
    {0.36582165144204e-6, 1, 11, 4},
    {-0.13251180074668e-11, 1, 13, 13},
    {-0.62639586912454e-9, 1, 15, 1},
    {-0.10793600908932, 2, 1, 7},
    {0.17611491008752e-1, 2, 2, 1},
    {0.22132295167546, 2, 2, 9},
    {-0.40247669763528, 2, 2, 10},
    {0.58083399985759, 2, 3, 10},
    {0.49969146990806e-2, 2, 4, 3},
    {-0.31358700712549e-1, 2, 4, 7},
    {-0.74315929710341, 2, 4, 10},
    {0.47807329915480, 2, 5, 10},
    {0.20527940895948e-1, 2, 6, 6},
    {-0.13636435110343, 2, 6, 10},
    {0.14180634400617e-1, 2, 7, 10},
    {0.83326504880713e-2, 2, 9, 1},
    {-0.29052336009585e-1, 2, 9, 2},
    {0.38615085574206e-1, 2, 9, 3},
    {-0.20393486513704e-1, 2, 9, 4},
    {-0.16554050063734e-2, 2, 9, 8},
    {0.19955571979541e-2, 2, 10, 6},
    {0.15870308324157e-3, 2, 10, 9},
    {-0.16388568342530e-4, 2, 12, 8},
    {0.43613615723811e-1, 3, 3, 16},
    {0.34994005463765e-1, 3, 4, 22},
    {-0.76788197844621e-1, 3, 4, 23},
    {0.22446277332006e-1, 3, 5, 23},
    {-0.62689710414685e-4, 4, 14, 10},
    {-0.55711118565645e-9, 6, 3, 50},
    {-0.19905718354408, 6, 6, 44},
    {0.31777497330738, 6, 6, 46},
    {-0.11841182425981, 6, 6, 50},
}};
// clang-format on

// Gaussian bell terms n·δ^d·τ^t·exp(−α(δ−ε)² − β(τ−γ)²).
struct GaussTerm {
    double n;
    int d;
    int t;
    double alpha;
    double beta;
    double gamma;
    double epsilon;
};
constexpr std::array<GaussTerm, 3> GAUSS = {{
    {-0.31306260323435e2, 3, 0, 20.0, 150.0, 1.21, 1.0},
    {0.31546140237781e2, 3, 1, 20.0, 150.0, 1.21, 1.0},
    {-0.25213154341695e4, 3, 4, 20.0, 250.0, 1.25, 1.0},
}};

// Non-analytic terms n·Δ^b·δ·ψ that shape the critical region.
struct CritTerm {
    // With θ = (1−τ) + A·((δ−1)²)^(1/(2β)), the terms use Δ = θ² + B·((δ−1)²)^a and ψ =
    // exp(−C(δ−1)² − D(τ−1)²). Case matters: a and b are exponents, while A and B are factors.
    double n;
    double a;
    double b;
    double B;
    double C;
    double D;
    double A;
    double beta;
};
constexpr std::array<CritTerm, 2> CRIT = {{
    {-0.14874640856724, 3.5, 0.85, 0.2, 28.0, 700.0, 0.32, 0.3},
    {0.31806110878444, 3.5, 0.95, 0.2, 32.0, 800.0, 0.32, 0.3},
}};

// Largest whole exponents of δ and τ in the term tables. They size the power tables below, so a
// term with a higher exponent needs a higher limit here.
constexpr int MAX_D = 15;
constexpr int MAX_T = 50;
// The distinct c values of EXPO. The order must match exp_slot, which sends every value other than
// 1 to 4 to the last slot, so a new exponent needs a change in both places.
constexpr std::array<int, 5> EXP_C = {1, 2, 3, 4, 6};

constexpr int exp_slot(int c) {
    return c == 1 ? 0 : c == 2 ? 1 : c == 3 ? 2 : c == 4 ? 3 : 4;
}

// Everything of the residual energy that depends on the temperature alone, computed once per
// temperature: a saturation solve evaluates many densities on one isotherm.
class Isotherm {
public:
    // Multiplies each term's coefficient by its temperature factor, which leaves at() with work
    // that depends on density. Whole powers of τ come from one running product up to τ^50.
    explicit Isotherm(double tau) : tau_(tau) {
        std::array<double, MAX_T + 1> tp{};
        tp[0] = 1.0;
        for (int k = 1; k <= MAX_T; ++k)
            tp[k] = tp[k - 1] * tau;
        for (std::size_t i = 0; i < POLY.size(); ++i)
            poly_[i] = POLY[i].n * std::pow(tau, POLY[i].t);
        for (std::size_t i = 0; i < EXPO.size(); ++i)
            expo_[i] = EXPO[i].n * tp[EXPO[i].t];
        for (std::size_t i = 0; i < GAUSS.size(); ++i) {
            const GaussTerm &g = GAUSS[i];
            const double dt = tau - g.gamma;
            gauss_[i] = g.n * tp[g.t] * std::exp(-g.beta * dt * dt);
        }
        for (std::size_t i = 0; i < CRIT.size(); ++i) {
            const double dt = tau - 1.0;
            crit_psi_tau_[i] = std::exp(-CRIT[i].D * dt * dt);
        }
    }

    // Sums φ, ∂φ/∂δ and ∂²φ/∂δ² over the four term groups for one reduced density, which must be
    // above zero.
    Residual at(double delta) const {
        // dp[k + 1] = δ^k for k = −1 … MAX_D
        std::array<double, MAX_D + 2> dp{};
        // The second derivative of an EXPO term with d = 1 needs δ^(−1), so the table starts one
        // power below zero and dpow shifts the index.
        dp[0] = 1.0 / delta;
        dp[1] = 1.0;
        for (int k = 2; k <= MAX_D + 1; ++k)
            dp[k] = dp[k - 1] * delta;
        auto dpow = [&dp](int k) { return dp[k + 1]; };

        // δ^c and exp(−δ^c) are shared by the 44 exponential terms, so five exp calls serve them
        // all.
        std::array<double, EXP_C.size()> dc{};
        std::array<double, EXP_C.size()> ec{};
        for (std::size_t i = 0; i < EXP_C.size(); ++i) {
            dc[i] = dpow(EXP_C[i]);
            ec[i] = std::exp(-dc[i]);
        }

        Residual r;
        for (std::size_t i = 0; i < POLY.size(); ++i) {
            const int d = POLY[i].d;
            const double c = poly_[i];
            r.phi += c * dpow(d);
            r.phi_d += c * d * dpow(d - 1);
            r.phi_dd += c * (d * (d - 1)) * dpow(d - 2);
        }
        for (std::size_t i = 0; i < EXPO.size(); ++i) {
            const ExpTerm &term = EXPO[i];
            const int slot = exp_slot(term.c);
            const double x = term.c * dc[slot]; // c·δ^c
            const double ce = expo_[i] * ec[slot];
            const double d = term.d;
            r.phi += ce * dpow(term.d);
            // Since d(δ^c)/dδ = c·δ^c/δ, differentiating δ^d·exp(−δ^c) brings out the factor (d −
            // x)/δ. With d = c = 1 and δ = 2, x is 2 and the slope is (1 − 2)·exp(−2), as for
            // δ·exp(−δ).
            r.phi_d += ce * dpow(term.d - 1) * (d - x);
            r.phi_dd += ce * dpow(term.d - 2) * ((d - x) * (d - 1.0 - x) - term.c * x);
        }
        for (std::size_t i = 0; i < GAUSS.size(); ++i) {
            const GaussTerm &g = GAUSS[i];
            const double de = delta - g.epsilon;
            // The τ half of the bell and the coefficient are already in gauss_; only the density
            // half is added here.
            const double ge = gauss_[i] * std::exp(-g.alpha * de * de);
            const double d = g.d;
            const double dd = dpow(g.d);
            r.phi += ge * dd;
            r.phi_d += ge * dd * (d / delta - 2.0 * g.alpha * de);
            r.phi_dd += ge * (-2.0 * g.alpha * dd + 4.0 * g.alpha * g.alpha * dd * de * de -
                              4.0 * d * g.alpha * dpow(g.d - 1) * de + d * (d - 1.0) * dpow(g.d - 2));
        }
        for (std::size_t i = 0; i < CRIT.size(); ++i) {
            const CritTerm &k = CRIT[i];
            const double dm = delta - 1.0;
            const double dm2 = dm * dm;
            // Powers of (δ−1)² and of Δ with exponents one and two lower follow by division: one pow
            // call each instead of one per exponent keeps the density evaluations of a solve cheap.
            const double e = 1.0 / (2.0 * k.beta);
            const double q_e = std::pow(dm2, e);
            const double q_e1 = q_e / dm2;
            const double q_e2 = q_e1 / dm2;
            const double q_a = std::pow(dm2, k.a);
            const double q_a1 = q_a / dm2;
            const double q_a2 = q_a1 / dm2;
            const double theta = (1.0 - tau_) + k.A * q_e;
            // A square plus a non-negative term, so Δ cannot be negative and the fractional power
            // Δ^b below stays real.
            const double Delta = theta * theta + k.B * q_a;
            const double psi = std::exp(-k.C * dm2) * crit_psi_tau_[i];
            const double psi_d = -2.0 * k.C * dm * psi;
            const double psi_dd = (2.0 * k.C * dm2 - 1.0) * 2.0 * k.C * psi;

            const double Delta_d = dm * (k.A * theta * (2.0 / k.beta) * q_e1 + 2.0 * k.B * k.a * q_a1);
            // Delta_d has the form (δ−1)·G, so its derivative is G + (δ−1)·G'. Delta_d / dm
            // recovers G, and the bracket times dm2 is (δ−1)·G'.
            const double Delta_dd =
                Delta_d / dm + dm2 * (4.0 * k.B * k.a * (k.a - 1.0) * q_a2 +
                                      2.0 * k.A * k.A * (1.0 / k.beta) * (1.0 / k.beta) * (q_e1 * q_e1) +
                                      k.A * theta * (4.0 / k.beta) * (e - 1.0) * q_e2);
            const double Db = std::pow(Delta, k.b);
            const double Db1 = Db / Delta;
            const double Db2 = Db1 / Delta;
            // Chain rule on Δ^b, with Db1 and Db2 standing for Δ^(b−1) and Δ^(b−2).
            const double Db_d = k.b * Db1 * Delta_d;
            const double Db_dd = k.b * (Db1 * Delta_dd + (k.b - 1.0) * Db2 * Delta_d * Delta_d);

            r.phi += k.n * Db * delta * psi;
            // Product rule on Δ^b·(δ·ψ), where (δψ)' = ψ + δψ' and (δψ)'' = 2ψ' + δψ''.
            r.phi_d += k.n * (Db * (psi + delta * psi_d) + Db_d * delta * psi);
            r.phi_dd += k.n * (Db * (2.0 * psi_d + delta * psi_dd) + 2.0 * Db_d * (psi + delta * psi_d) +
                               Db_dd * delta * psi);
        }
        return r;
    }

private:
    // Kept because θ in the critical terms mixes τ with the density and cannot be computed ahead.
    double tau_;
    std::array<double, POLY.size()> poly_{};
    std::array<double, EXPO.size()> expo_{};
    std::array<double, GAUSS.size()> gauss_{};
    // Only the exponential in τ; unlike the three arrays above, it does not include the
    // coefficient n, which at() applies.
    std::array<double, CRIT.size()> crit_psi_tau_{};
};

// Starting values from the auxiliary saturation equations; they lie within about 1e-4 of the solution,
// close enough for Newton's method on the full equation to converge in a few steps.
struct Start {
    // Both values are densities divided by the critical density, the form Isotherm::at expects.
    double delta_liquid;
    double delta_vapour;
};
Start auxiliary_start(double temperature) {
    // Must not be negative, since the fractional powers below would give NaN; the temperature
    // limit in saturation() ensures this.
    const double t = 1.0 - temperature / T_C;
    const double b = 1.0 + 1.99274064 * std::cbrt(t) + 1.09965342 * std::pow(t, 2.0 / 3.0) -
                     0.510839303 * std::pow(t, 5.0 / 3.0) - 1.75493479 * std::pow(t, 16.0 / 3.0) -
                     45.5170352 * std::pow(t, 43.0 / 3.0) - 6.74694450e5 * std::pow(t, 110.0 / 3.0);
    const double c = -2.03150240 * std::pow(t, 2.0 / 6.0) - 2.68302940 * std::pow(t, 4.0 / 6.0) -
                     5.38626492 * std::pow(t, 8.0 / 6.0) - 17.2991605 * std::pow(t, 18.0 / 6.0) -
                     44.7586581 * std::pow(t, 37.0 / 6.0) - 63.9201063 * std::pow(t, 71.0 / 6.0);
    // The first series gives the liquid density directly, the second the logarithm of the vapour
    // density.
    return {b, std::exp(c)};
}

// Six significant digits without trailing zeros: 273.15 gives "273.15 K" and 700 gives "700 K".
// to_chars writes no terminating zero, so the end of the text comes from res.ptr.
std::string kelvin_text(double temperature) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, temperature, std::chars_format::general, 6);
    return std::string(buf, res.ptr) + " K";
}

} // namespace

// Builds a whole Isotherm for a single point; for many densities at one temperature, keeping an
// Isotherm is cheaper.
Residual residual(double delta, double tau) {
    return Isotherm(tau).at(delta);
}

// p = ρRT·(1 + δ·φ_δ). For a density between the saturated vapour and liquid values this is the
// equation's own single-phase value, not the saturation pressure.
double pressure(double rho, double temperature) {
    const double delta = rho / RHO_C;
    const Residual r = residual(delta, T_C / temperature);
    return rho * R * temperature * (1.0 + delta * r.phi_d);
}

// Finds the two densities at which liquid and vapour have equal pressure and equal Gibbs energy at
// the given temperature. Throws SolveError for a temperature out of range or a solve that does not
// converge.
Saturation saturation(double temperature) {
    // 273.15 K, the table's first row, lies just below the triple point; the equation extrapolates
    // smoothly there. Close to the critical point the two phases merge and the solve loses its footing.
    constexpr double T_LOW = 273.15;
    constexpr double T_HIGH = 646.0;
    // Written as a negated range test so that a NaN temperature is rejected too.
    if (!(temperature >= T_LOW && temperature <= T_HIGH))
        throw SolveError("no saturated water at " + kelvin_text(temperature) +
                         " (the equation of state covers " + kelvin_text(T_LOW) + " to " +
                         kelvin_text(T_HIGH) + ")");

    const double tau = T_C / temperature;
    const Isotherm iso(tau);
    Start start = auxiliary_start(temperature);
    double dl = start.delta_liquid;
    double dv = start.delta_vapour;

    constexpr int MAX_STEPS = 100;
    constexpr double STEP_TOLERANCE = 1e-12;
    for (int step = 0; step < MAX_STEPS; ++step) {
        const Residual l = iso.at(dl);
        const Residual v = iso.at(dv);
        // Equal pressure: J(δ') = J(δ''); equal Gibbs energy: K(δ') = K(δ'').
        const double jl = dl * (1.0 + dl * l.phi_d);
        const double jv = dv * (1.0 + dv * v.phi_d);
        const double kl = dl * l.phi_d + l.phi + std::log(dl);
        const double kv = dv * v.phi_d + v.phi + std::log(dv);
        // Derivatives of J = δ + δ²φ_δ and K = δφ_δ + φ + ln δ with respect to δ, the entries of
        // the Newton matrix.
        const double jl_d = 1.0 + 2.0 * dl * l.phi_d + dl * dl * l.phi_dd;
        const double jv_d = 1.0 + 2.0 * dv * v.phi_d + dv * dv * v.phi_dd;
        const double kl_d = 2.0 * l.phi_d + dl * l.phi_dd + 1.0 / dl;
        const double kv_d = 2.0 * v.phi_d + dv * v.phi_dd + 1.0 / dv;
        const double f1 = jl - jv;
        const double f2 = kl - kv;
        // Cramer's rule for jl_d·step_l − jv_d·step_v = −f1 and kl_d·step_l − kv_d·step_v = −f2.
        // The minus signs are already worked into the two numerators, so the steps are added to
        // the densities.
        const double det = jv_d * kl_d - jl_d * kv_d;
        double step_l = (f1 * kv_d - jv_d * f2) / det;
        double step_v = (kl_d * f1 - jl_d * f2) / det;
        // A vanishing determinant shows up here as infinity or NaN; leaving the loop leads to the
        // SolveError at the end.
        if (!std::isfinite(step_l) || !std::isfinite(step_v))
            break;
        // Keep both densities positive and the liquid denser than the vapour.
        double scale = 1.0;
        // Halves both steps together, which keeps the Newton direction. With dv = 0.001 and step_v
        // = −0.0015 the full step would give −0.0005, the half step 0.00025. After at most 20
        // halvings the scale is below 1e-6 and the step is taken as it is.
        while (scale > 1e-6 && !(dl + scale * step_l > 0.0 && dv + scale * step_v > 0.0 &&
                                 dl + scale * step_l > dv + scale * step_v))
            scale *= 0.5;
        step_l *= scale;
        step_v *= scale;
        dl += step_l;
        dv += step_v;
        // Each step is measured against its own density because the two differ widely: near 273.15
        // K, δ is about 3.1 for the liquid and 1.5e-5 for the vapour.
        if (std::abs(step_l) <= STEP_TOLERANCE * dl && std::abs(step_v) <= STEP_TOLERANCE * dv) {
            // The vapour side carries no cancellation at low temperature, where the liquid's
            // 1 + δφ_δ is a small difference of large numbers.
            const double p = dv * RHO_C * R * temperature * (1.0 + dv * iso.at(dv).phi_d);
            // Two equal densities would satisfy both conditions trivially, so the result counts
            // only if the liquid is still the denser phase.
            if (!std::isfinite(p) || !(p > 0.0) || !(dl > dv))
                break;
            return {temperature, p, dl * RHO_C, dv * RHO_C};
        }
    }
    throw SolveError("the saturation state of water at " + kelvin_text(temperature) + " did not converge");
}

// Viscosity in Pa·s as the product of a dilute-gas factor in T and a density factor. The
// enhancement close to the critical point is not part of the product.
double viscosity(double rho, double temperature) {
    constexpr std::array<double, 4> H0 = {1.67752, 2.20462, 0.6366564, -0.241605};
    // H1[i][j] multiplies (1/T̄ − 1)^i · (ρ̄ − 1)^j.
    constexpr double H1[6][7] = {
        {0.520094, 0.222531, -0.281378, 0.161913, -0.325372e-1, 0.0, 0.0},
        {0.850895e-1, 0.999115, -0.906851, 0.257399, 0.0, 0.0, 0.0},
        {-0.108374e1, 0.188797e1, -0.772479, 0.0, 0.0, 0.0, 0.0},
        {-0.289555, 0.126613e1, -0.489837, 0.0, 0.698452e-1, 0.0, -0.435673e-2},
        {0.0, 0.0, -0.257040, 0.0, 0.0, 0.872102e-2, 0.0},
        {0.0, 0.120573, 0.0, 0.0, 0.0, 0.0, -0.593264e-3},
    };
    const double tr = temperature / T_C;
    const double dr = rho / RHO_C;

    double s0 = 0.0;
    double tp = 1.0;
    // Sums H0[i] / T̄^i. At T̄ = 1 the sum is 4.2772, so mu0 is 100 / 4.2772 ≈ 23.38 µPa·s.
    for (double h : H0) {
        s0 += h / tp;
        tp *= tr;
    }
    const double mu0 = 100.0 * std::sqrt(tr) / s0;

    const double x = 1.0 / tr - 1.0;
    const double y = dr - 1.0;
    double s1 = 0.0;
    double xi = 1.0;
    // The position in the table is the exponent, so the zeros in H1 are placeholders that must
    // stay.
    for (const auto &row : H1) {
        double inner = 0.0;
        double yj = 1.0;
        for (double h : row) {
            inner += h * yj;
            yj *= y;
        }
        s1 += xi * inner;
        xi *= x;
    }
    // At zero density the exponent is 0 and the factor 1, which leaves the dilute-gas value mu0.
    const double mu1 = std::exp(dr * s1);
    return 1e-6 * mu0 * mu1;
}

} // namespace kavitar::core::iapws95
