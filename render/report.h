#pragma once
// The PDF calculation report of one project: create_report recomputes the result, the limits and the
// curves from the project's inputs and writes an A4 report with the project data, the case, the inputs,
// the numbered calculation steps, the result with its status, the limits and warnings, and the NPSH
// diagram; every page carries a header, a footer and "page X of Y".
#include "core/curves.h"
#include "core/limits.h"
#include "core/npsh.h"
#include "core/project.h"
#include "core/text_marker.h"
#include "core/text_table.h"
#include "render/report_layout.h"
#include "render/report_sections.h"
#include "render/report_style.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace kavitar::render::report {

// The report's own texts in the source language. The default table (default_strings()) adds the texts of
// the limit descriptions, the diagram and the curve sentences, which the report hands on to those services.
inline constexpr std::array<core::TextEntry, 124> REPORT_STRINGS{{
    {"title", KAVITAR_TRANSLATE_NOOP("Report", "Proračun raspoložive neto pozitivne usisne visine (NPSHa)")},
    {"title_html", KAVITAR_TRANSLATE_NOOP(
                       "Report", "Proračun raspoložive neto pozitivne usisne visine (NPSH<sub>a</sub>)")},
    {"untitled", KAVITAR_TRANSLATE_NOOP("Report", "Proračun NPSHa")},
    {"page", KAVITAR_TRANSLATE_NOOP("Report", "Strana {0} od {1}")},
    {"date_fmt", KAVITAR_TRANSLATE_NOOP("Report", "{d:02d}.{m:02d}.{y}.")},
    {"engineer", KAVITAR_TRANSLATE_NOOP("Report", "Obradio: {0}")},
    {"sec_project", KAVITAR_TRANSLATE_NOOP("Report", "Podaci o projektu")},
    {"sec_case", KAVITAR_TRANSLATE_NOOP("Report", "Karakteristični slučaj")},
    {"sec_inputs", KAVITAR_TRANSLATE_NOOP("Report", "Ulazni podaci")},
    {"sec_calc", KAVITAR_TRANSLATE_NOOP("Report", "Proračun")},
    {"sec_result", KAVITAR_TRANSLATE_NOOP("Report", "Rezultat i ocjena")},
    {"sec_diagram", KAVITAR_TRANSLATE_NOOP("Report", "Dijagram NPSH")},
    {"meta.name", KAVITAR_TRANSLATE_NOOP("Labels", "Naziv projekta")},
    {"meta.pump_tag", KAVITAR_TRANSLATE_NOOP("Labels", "Oznaka pumpe / pozicija")},
    {"meta.client", KAVITAR_TRANSLATE_NOOP("Labels", "Investitor")},
    {"meta.engineer", KAVITAR_TRANSLATE_NOOP("Labels", "Obradio")},
    {"meta.date", KAVITAR_TRANSLATE_NOOP("Labels", "Datum")},
    {"meta.note", KAVITAR_TRANSLATE_NOOP("Labels", "Napomena")},
    {"case_line", KAVITAR_TRANSLATE_NOOP("Report", "<b>Slučaj {code}: {title}</b> — {subtitle}.")},
    {"case.A.title", KAVITAR_TRANSLATE_NOOP("Labels", "Otvoren rezervoar — usisna visina")},
    {"case.A.subtitle", KAVITAR_TRANSLATE_NOOP("Labels", "Nivo tečnosti ispod ose pumpe")},
    {"case.A.formula",
     KAVITAR_TRANSLATE_NOOP(
         "Labels",
         "NPSH<sub>a</sub> = (p<sub>atm</sub> − p<sub>v</sub>) / (ρ·g) − H<sub>s</sub> − h<sub>gub</sub>")},
    {"case.B.title", KAVITAR_TRANSLATE_NOOP("Labels", "Otvoren rezervoar — dotok")},
    {"case.B.subtitle", KAVITAR_TRANSLATE_NOOP("Labels", "Nivo tečnosti iznad ose pumpe")},
    {"case.B.formula",
     KAVITAR_TRANSLATE_NOOP(
         "Labels",
         "NPSH<sub>a</sub> = (p<sub>atm</sub> − p<sub>v</sub>) / (ρ·g) + H<sub>s</sub> − h<sub>gub</sub>")},
    {"case.C.title", KAVITAR_TRANSLATE_NOOP("Labels", "Zatvoren rezervoar — usisna visina")},
    {"case.C.subtitle",
     KAVITAR_TRANSLATE_NOOP("Labels", "Rezervoar pod pritiskom/vakuumom, nivo ispod ose pumpe")},
    {"case.C.formula",
     KAVITAR_TRANSLATE_NOOP("Labels", "NPSH<sub>a</sub> = (p<sub>atm</sub> + p<sub>e</sub> − p<sub>v</sub>) "
                                      "/ (ρ·g) − H<sub>s</sub> − h<sub>gub</sub>")},
    {"case.D.title", KAVITAR_TRANSLATE_NOOP("Labels", "Zatvoren rezervoar — dotok")},
    {"case.D.subtitle",
     KAVITAR_TRANSLATE_NOOP("Labels", "Rezervoar pod pritiskom/vakuumom, nivo iznad ose pumpe")},
    {"case.D.formula",
     KAVITAR_TRANSLATE_NOOP("Labels", "NPSH<sub>a</sub> = (p<sub>atm</sub> + p<sub>e</sub> − p<sub>v</sub>) "
                                      "/ (ρ·g) + H<sub>s</sub> − h<sub>gub</sub>")},
    {"sym.alt", KAVITAR_TRANSLATE_NOOP("Labels", "H<sub>nv</sub>")},
    {"sym.p_s", KAVITAR_TRANSLATE_NOOP("Labels", "p<sub>pov</sub>")},
    {"sym.p_in", KAVITAR_TRANSLATE_NOOP("Labels", "p<sub>ul</sub>")},
    {"sym.h_f", KAVITAR_TRANSLATE_NOOP("Labels", "h<sub>tr</sub>")},
    {"sym.h_m", KAVITAR_TRANSLATE_NOOP("Labels", "h<sub>lok</sub>")},
    {"sym.h_loss", KAVITAR_TRANSLATE_NOOP("Labels", "h<sub>gub</sub>")},
    {"col_quantity", KAVITAR_TRANSLATE_NOOP("Report", "Veličina")},
    {"col_symbol", KAVITAR_TRANSLATE_NOOP("Report", "Oznaka")},
    {"col_value", KAVITAR_TRANSLATE_NOOP("Report", "Vrijednost")},
    {"col_unit", KAVITAR_TRANSLATE_NOOP("Report", "Jedinica")},
    {"in_altitude", KAVITAR_TRANSLATE_NOOP("Report", "Nadmorska visina")},
    {"in_h_s", KAVITAR_TRANSLATE_NOOP("Report", "Visinska razlika nivoa tečnosti i ose pumpe")},
    {"in_level", KAVITAR_TRANSLATE_NOOP("Report", "Položaj nivoa u odnosu na osu pumpe")},
    {"level_above", KAVITAR_TRANSLATE_NOOP("Report", "iznad (dotok)")},
    {"level_below", KAVITAR_TRANSLATE_NOOP("Report", "ispod (usisna visina)")},
    {"in_p_e", KAVITAR_TRANSLATE_NOOP("Report", "Manometarski pritisak u rezervoaru")},
    {"in_flow", KAVITAR_TRANSLATE_NOOP("Report", "Zapreminski protok")},
    {"in_fluid", KAVITAR_TRANSLATE_NOOP("Report", "Fluid")},
    {"fluid.water", KAVITAR_TRANSLATE_NOOP("Labels", "Voda (tabela 0–120 °C)")},
    {"fluid.custom", KAVITAR_TRANSLATE_NOOP("Labels", "Drugi fluid — ručni unos")},
    {"fluid.water_iapws", KAVITAR_TRANSLATE_NOOP("Labels", "Voda (IAPWS-95, 0,1–370 °C)")},
    {"fluid.seawater", KAVITAR_TRANSLATE_NOOP("Labels", "Morska voda (MIT model, 0,1–120 °C)")},
    {"from_table", KAVITAR_TRANSLATE_NOOP("Report", " (tabela, interpolacija)")},
    {"from_iapws", KAVITAR_TRANSLATE_NOOP("Report", " (IAPWS-95, zasićena tečnost)")},
    {"from_seawater", KAVITAR_TRANSLATE_NOOP("Report", " (MIT model morske vode)")},
    {"in_salinity", KAVITAR_TRANSLATE_NOOP("Report", "Salinitet morske vode")},
    {"in_temperature", KAVITAR_TRANSLATE_NOOP("Report", "Temperatura fluida")},
    {"in_rho", KAVITAR_TRANSLATE_NOOP("Report", "Gustina")},
    {"in_nu", KAVITAR_TRANSLATE_NOOP("Report", "Kinematska viskoznost")},
    {"in_p_v", KAVITAR_TRANSLATE_NOOP("Report", "Napon pare")},
    {"sec_segments", KAVITAR_TRANSLATE_NOOP("Report", "Dionice usisnog cjevovoda")},
    {"in_length", KAVITAR_TRANSLATE_NOOP("Report", "Dužina usisnog cjevovoda")},
    {"in_diameter", KAVITAR_TRANSLATE_NOOP("Report", "Unutrašnji prečnik")},
    {"in_roughness", KAVITAR_TRANSLATE_NOOP("Report", "Apsolutna hrapavost zida")},
    {"col_segment", KAVITAR_TRANSLATE_NOOP("Report", "Dionica")},
    {"seg_order",
     KAVITAR_TRANSLATE_NOOP("Report", "Dionice su numerisane redom od rezervoara (1) do pumpe ({0}); lokalni "
                                      "otpori dionice računaju se sa brzinom u toj dionici.")},
    {"sec_minor", KAVITAR_TRANSLATE_NOOP("Report", "Lokalni otpori")},
    {"col_element", KAVITAR_TRANSLATE_NOOP("Report", "Element")},
    {"col_count", KAVITAR_TRANSLATE_NOOP("Report", "Kom.")},
    {"zeta_extra_row", KAVITAR_TRANSLATE_NOOP("Report", "Ostali lokalni otpori (zadato ukupno)")},
    {"zeta_total", KAVITAR_TRANSLATE_NOOP("Report", "Ukupno, Σζ")},
    {"no_minor", KAVITAR_TRANSLATE_NOOP("Report", "Lokalni otpori nisu zadati (Σζ = 0).")},
    {"sec_curve", KAVITAR_TRANSLATE_NOOP("Report", "Kriva NPSH<sub>r</sub> pumpe")},
    {"curve_note",
     KAVITAR_TRANSLATE_NOOP("Report", "Tačke iz kataloga proizvođača pumpe; između tačaka PCHIP "
                                      "interpolacija, van opsega tačaka kriva se ne produžava.")},
    {"fit.foot_valve_strainer", KAVITAR_TRANSLATE_NOOP("Labels", "Usisna korpa sa nepovratnim ventilom")},
    {"fit.check_valve", KAVITAR_TRANSLATE_NOOP("Labels", "Nepovratni ventil")},
    {"fit.gate_valve", KAVITAR_TRANSLATE_NOOP("Labels", "Zasun (potpuno otvoren)")},
    {"fit.globe_valve", KAVITAR_TRANSLATE_NOOP("Labels", "Ovalni zasun (globe), otvoren")},
    {"fit.elbow_90_sharp", KAVITAR_TRANSLATE_NOOP("Labels", "Koljeno 90° oštro")},
    {"fit.elbow_90_smooth", KAVITAR_TRANSLATE_NOOP("Labels", "Koljeno 90° blago (luk)")},
    {"fit.elbow_45", KAVITAR_TRANSLATE_NOOP("Labels", "Koljeno 45°")},
    {"fit.tee_run", KAVITAR_TRANSLATE_NOOP("Labels", "T-komad (prolaz)")},
    {"fit.tee_branch", KAVITAR_TRANSLATE_NOOP("Labels", "T-komad (skretanje)")},
    {"fit.entrance_sharp", KAVITAR_TRANSLATE_NOOP("Labels", "Ulaz u cijev (oštar)")},
    {"fit.entrance_rounded", KAVITAR_TRANSLATE_NOOP("Labels", "Ulaz u cijev (zaobljen)")},
    {"fit.sudden_contraction", KAVITAR_TRANSLATE_NOOP("Labels", "Naglo suženje")},
    {"fit.sudden_expansion", KAVITAR_TRANSLATE_NOOP("Labels", "Naglo proširenje")},
    {"st_patm", KAVITAR_TRANSLATE_NOOP("Report", "Atmosferski pritisak (ISA)")},
    {"st_psurf", KAVITAR_TRANSLATE_NOOP("Report", "Pritisak na površini tečnosti (aps.)")},
    {"st_phead", KAVITAR_TRANSLATE_NOOP("Report", "Pritisna visina")},
    {"st_losses", KAVITAR_TRANSLATE_NOOP("Report", "Hidraulički gubici")},
    {"no_flow", KAVITAR_TRANSLATE_NOOP("Report", "Q = 0 — nema strujanja")},
    {"st_seg_losses", KAVITAR_TRANSLATE_NOOP("Report", "Gubici po dionicama")},
    {"seg_formulas",
     KAVITAR_TRANSLATE_NOOP("Report",
                            "Za svaku dionicu i: v<sub>i</sub> = Q / (π·d<sub>i</sub>²/4), Re<sub>i</sub> = "
                            "v<sub>i</sub>·d<sub>i</sub>/ν, λ<sub>i</sub> po Colebrook-White (laminarno "
                            "64/Re), {0} = λ<sub>i</sub>·(L<sub>i</sub>/d<sub>i</sub>)·v<sub>i</sub>²/(2g), "
                            "{1} = Σζ<sub>i</sub>·v<sub>i</sub>²/(2g) — vrijednosti su u tabeli ispod. "
                            "Brzina v u izrazu za {2} je brzina u posljednjoj dionici (priključak pumpe).")},
    {"st_v", KAVITAR_TRANSLATE_NOOP("Report", "Brzina u usisnom cjevovodu")},
    {"st_vh", KAVITAR_TRANSLATE_NOOP("Report", "Brzinska visina")},
    {"st_re", KAVITAR_TRANSLATE_NOOP("Report", "Reynoldsov broj")},
    {"regime_flow", KAVITAR_TRANSLATE_NOOP("Report", "{0} strujanje")},
    {"regime.none", KAVITAR_TRANSLATE_NOOP("Labels", "nema protoka")},
    {"regime.laminar", KAVITAR_TRANSLATE_NOOP("Labels", "laminarno")},
    {"regime.transitional", KAVITAR_TRANSLATE_NOOP("Labels", "prelazno")},
    {"regime.turbulent", KAVITAR_TRANSLATE_NOOP("Labels", "turbulentno")},
    {"st_lambda", KAVITAR_TRANSLATE_NOOP("Report", "Koeficijent trenja")},
    {"st_hf", KAVITAR_TRANSLATE_NOOP("Report", "Gubici trenja")},
    {"st_hm", KAVITAR_TRANSLATE_NOOP("Report", "Lokalni gubici")},
    {"st_hl", KAVITAR_TRANSLATE_NOOP("Report", "Ukupni gubici")},
    {"st_npsha", KAVITAR_TRANSLATE_NOOP("Report", "Raspoloživi NPSH")},
    {"st_pin", KAVITAR_TRANSLATE_NOOP("Report", "Pritisak na usisu pumpe (aps.)")},
    {"total", KAVITAR_TRANSLATE_NOOP("Report", "Ukupno")},
    {"res_npsha", KAVITAR_TRANSLATE_NOOP("Report", "Raspoloživi NPSH, NPSH<sub>a</sub>")},
    {"res_npshr", KAVITAR_TRANSLATE_NOOP("Report", "Potrebni NPSH pumpe, NPSH<sub>r</sub>")},
    {"not_given", KAVITAR_TRANSLATE_NOOP("Report", "nije zadat")},
    {"from_curve", KAVITAR_TRANSLATE_NOOP("Report", " (sa krive pumpe)")},
    {"res_margin", KAVITAR_TRANSLATE_NOOP("Report", "Tražena rezerva")},
    {"res_reserve", KAVITAR_TRANSLATE_NOOP("Report", "NPSH<sub>a</sub> − NPSH<sub>r</sub>")},
    {"status.ok",
     KAVITAR_TRANSLATE_NOOP("Labels", "✔ Uslov NPSH<sub>a</sub> ≥ NPSH<sub>r</sub> + rezerva je ispunjen.")},
    {"status.fail",
     KAVITAR_TRANSLATE_NOOP(
         "Labels",
         "✖ Uslov NPSH<sub>a</sub> ≥ NPSH<sub>r</sub> + rezerva nije ispunjen — opasnost od kavitacije.")},
    {"status.boiling",
     KAVITAR_TRANSLATE_NOOP("Labels", "✖ NPSH<sub>a</sub> ≤ 0 — tečnost isparava prije ulaska u pumpu.")},
    {"status.unknown",
     KAVITAR_TRANSLATE_NOOP("Report",
                            "NPSH<sub>r</sub> pumpe nije zadat — provjera kavitacije nije urađena.")},
    {"warn.transitional_regime",
     KAVITAR_TRANSLATE_NOOP(
         "Labels", "Prelazni režim strujanja (2300 ≤ Re < 4000) — koeficijent trenja λ je nepouzdan.")},
    {"warn.npsh_negative",
     KAVITAR_TRANSLATE_NOOP("Labels", "NPSH<sub>a</sub> ≤ 0 — tečnost isparava prije ulaska u pumpu; pumpa "
                                      "ne može raditi u ovim uslovima.")},
    {"warn.flow_outside_curve",
     KAVITAR_TRANSLATE_NOOP("Labels", "Radni protok je izvan opsega krive NPSH<sub>r</sub> pumpe — "
                                      "NPSH<sub>r</sub> u radnoj tački nije poznat.")},
    {"warn.inlet_below_vapour",
     KAVITAR_TRANSLATE_NOOP("Labels", "Pritisak na ulazu u pumpu je ispod napona pare — tečnost isparava u "
                                      "usisnom cjevovodu.")},
}};

// Every text of a report, keyed: REPORT_STRINGS with the limit, diagram and curve texts merged in.
const core::TextTable &default_strings();

// What a report computed and wrote.
struct ReportOutcome {
    std::filesystem::path path; // the path argument, unchanged
    int pages = 0;              // pages of the written document
    core::CalculationResult results;
    core::LimitValues limits;
    core::NpshCurves curves;
};

// Writes the report of `project` to `path` (used as given). `strings` overlays the default texts (null or
// empty: all default); `lang` picks the case picture's language. Every failure passes to the caller:
// keyed calculation errors before anything is drawn, FontError / filesystem_error for the fonts, errors of
// pictures and of writing. The file is written once, complete, through a temporary file beside it; on any
// failure an existing file at `path` stays as it was.
ReportOutcome create_report(const core::ProjectDocument &project, const std::filesystem::path &path,
                            const core::TextTable *strings = nullptr, std::string_view lang = "bs");

// Size of the title paragraph for a title `width_at_15` points wide at 15 pt: 15 pt when it fits the
// room of the title line, else smaller in proportion, but never below 11 pt.
inline constexpr double TITLE_ROOM = CONTENT_W - 12.0 - 4.0;
double title_size(double width_at_15);

// Appends a numbered section to the flow: the result and diagram sections (recognised by their titles)
// stay on one page with their heading; every other section may start only where 40 mm remain.
void place_section(Flow &flow, int number, Section section, const Styles &st, const core::TextTable &S);

} // namespace kavitar::render::report
