// Writes the example projects that ship in primjeri/ with the program's own project writer, so that they
// are exactly what a user's save produces. Run by hand after a change of the project format:
//   make_examples <folder>
// The examples together show every suction case, every liquid kind, a pump curve, pipelines of several
// segments with fittings and a closed tank under vacuum; each one computes a valid NPSHa.
#include "core/npsh.h"
#include "core/project.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace kavitar::core;

struct Example {
    const char *file;
    ProjectDocument document;
};

ProjectMeta meta(std::string name, std::string pump_tag, std::string client, std::string engineer,
                 std::string date, std::string note) {
    ProjectMeta m;
    m.name = std::move(name);
    m.pump_tag = std::move(pump_tag);
    m.client = std::move(client);
    m.engineer = std::move(engineer);
    m.date = std::move(date);
    m.note = std::move(note);
    return m;
}

PipeSegment segment(double length, double diameter, double roughness, FittingCounts fittings,
                    double zeta_extra = 0.0) {
    PipeSegment s;
    s.length = length;
    s.diameter = diameter;
    s.roughness = roughness;
    s.fittings = std::move(fittings);
    s.zeta_extra = zeta_extra;
    return s;
}

std::vector<Example> examples() {
    std::vector<Example> out;

    // A: a well pump lifting cold water from an open sump, three segments, catalogue NPSHr curve.
    {
        CalculationInputs in = default_inputs();
        in.case_ = "A";
        in.altitude = 320.0;
        in.h_s = 2.5;
        in.flow = 45.0;
        in.flow_unit = "m3/h";
        in.fluid_kind = "water";
        in.temperature = 15.0;
        in.segments = {
            segment(4.0, 150.0, 0.05, {{"foot_valve_strainer", 1}, {"elbow_90_smooth", 1}}),
            segment(12.0, 150.0, 0.05, {{"elbow_90_smooth", 2}, {"gate_valve", 1}}),
            segment(1.5, 125.0, 0.05, {{"sudden_contraction", 1}}, 0.1),
        };
        in.npsh_r = 0.0;
        in.npsh_r_curve = {{10.0, 1.6}, {20.0, 1.8}, {30.0, 2.1}, {40.0, 2.6}, {50.0, 3.3}, {60.0, 4.3}};
        in.margin = 1.0;
        out.push_back({"01_crpiliste_usisna_visina.npsh",
                       {meta("Crpilište Kraljske bare — usisni vod", "P-101", "Vodovod Dolina d.o.o.",
                             "ing. M. Petrović", "2026-03-12",
                             "Pumpa iznad nivoa u crpnom bazenu; NPSHr prema katalogu proizvođača."),
                        in}});
    }

    // B: hot boiler feed water by IAPWS-95, flooded suction from an open tank.
    {
        CalculationInputs in = default_inputs();
        in.case_ = "B";
        in.altitude = 50.0;
        in.h_s = 4.0;
        in.flow = 8.0;
        in.flow_unit = "l/s";
        in.fluid_kind = "water_iapws";
        in.temperature = 85.0;
        in.segments = {
            segment(6.0, 100.0, 0.05, {{"entrance_rounded", 1}, {"gate_valve", 1}, {"elbow_90_smooth", 2}}),
            segment(2.0, 80.0, 0.05, {{"check_valve", 1}, {"sudden_contraction", 1}}),
        };
        in.npsh_r = 2.8;
        in.margin = 0.5;
        out.push_back({"02_napojna_voda_dotok.npsh",
                       {meta("Kotlarnica — napojna pumpa", "NP-2", "Toplana Sjever", "ing. A. Vuković",
                             "2026-04-02", "Vrela voda 85 °C iz otvorenog napojnog rezervoara."),
                        in}});
    }

    // C: sea water drawn from a pressurised closed tank whose level lies below the pump.
    {
        CalculationInputs in = default_inputs();
        in.case_ = "C";
        in.altitude = 5.0;
        in.h_s = 1.8;
        in.p_e = 40.0;
        in.flow = 120.0;
        in.flow_unit = "m3/h";
        in.fluid_kind = "seawater";
        in.temperature = 25.0;
        in.salinity = 38.0;
        in.segments = {
            segment(8.0, 200.0, 0.1, {{"entrance_sharp", 1}, {"elbow_90_sharp", 2}, {"gate_valve", 1}}),
            segment(3.0, 200.0, 0.1, {{"tee_run", 1}, {"check_valve", 1}}),
        };
        in.npsh_r_curve = {{60.0, 2.2}, {90.0, 2.6}, {120.0, 3.2}, {150.0, 4.1}};
        in.margin = 1.0;
        out.push_back({"03_morska_voda_zatvoreni.npsh",
                       {meta("Desalinizacija — dovod morske vode", "SW-01", "Luka Bar", "ing. J. Đurović",
                             "2026-05-20", "Zatvoreni rezervoar pod nadpritiskom 40 kPa, salinitet 38 g/kg."),
                        in}});
    }

    // D: condensate from a closed tank under vacuum, level above the pump: the classic hard case.
    {
        CalculationInputs in = default_inputs();
        in.case_ = "D";
        in.altitude = 200.0;
        in.h_s = 5.0;
        in.p_e = -70.0;
        in.flow = 600.0;
        in.flow_unit = "l/min";
        in.fluid_kind = "water";
        in.temperature = 40.0;
        in.segments = {
            segment(3.0, 125.0, 0.05, {{"entrance_rounded", 1}, {"elbow_90_smooth", 1}}),
            segment(5.0, 125.0, 0.05, {{"gate_valve", 1}, {"elbow_90_smooth", 2}, {"tee_run", 1}}),
            segment(1.0, 100.0, 0.05, {{"sudden_contraction", 1}}, 0.2),
        };
        in.npsh_r = 1.5;
        in.margin = 0.5;
        out.push_back(
            {"04_kondenzat_vakuum.npsh",
             {meta("Kondenzatna pumpa — rezervoar pod vakuumom", "KP-3", "Termoelektrana Jug",
                   "ing. S. Radović", "2026-06-08", "Podpritisak u rezervoaru −70 kPa (manometarski)."),
              in}});
    }

    // Custom liquid: diesel fuel entered by hand, lifted from an open day tank.
    {
        CalculationInputs in = default_inputs();
        in.case_ = "A";
        in.altitude = 650.0;
        in.h_s = 1.2;
        in.flow = 2.5;
        in.flow_unit = "l/s";
        in.fluid_kind = "custom";
        in.temperature = 20.0;
        in.rho = 840.0;
        in.nu = 4.0;
        in.p_v = 0.4;
        in.segments = {
            segment(2.0, 50.0, 0.05, {{"foot_valve_strainer", 1}, {"elbow_90_smooth", 1}}),
            segment(6.0, 50.0, 0.05, {{"elbow_90_smooth", 3}, {"gate_valve", 1}}),
        };
        in.npsh_r = 1.2;
        in.margin = 0.6;
        out.push_back(
            {"05_dizel_gorivo.npsh",
             {meta("Agregat — pretakanje dizel goriva", "G-1", "Hotel Planinski vrh", "ing. D. Kovačević",
                   "2026-07-15", "Svojstva goriva unesena ručno (ρ, ν, pᵥ na 20 °C)."),
              in}});
    }
    // The window shows the computed properties of a computed liquid in its property fields, and its save
    // writes them as shown.
    for (Example &e : out) {
        CalculationInputs &in = e.document.inputs;
        if (in.fluid_kind != "custom") {
            const CalculationResult r = calculate(in);
            in.rho = r.rho;
            in.nu = r.nu;
            in.p_v = r.p_v;
        }
    }
    return out;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "upotreba: make_examples <fascikla>\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        for (const Example &e : examples()) {
            const std::filesystem::path path =
                folder / std::filesystem::path(std::u8string(reinterpret_cast<const char8_t *>(e.file)));
            save_project(e.document, path);
            const CalculationResult r = calculate(load_project(path).inputs);
            std::printf("%s  NPSHa = %.9f m  NPSHr = %.9f m  status %s\n", path.string().c_str(), r.npsh_a,
                        r.npsh_r, r.status.c_str());
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
