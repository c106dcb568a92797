// The example projects that ship in primjeri/: each loads, computes the NPSHa pinned here, and is exactly
// what the program's own save writes. The self-test opens the same files in the window, so a change of a
// number here points at the calculation, while a self-test failure with these passing points at the
// interface.
#include "core/npsh.h"
#include "core/project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace kavitar::core;

namespace {

const std::filesystem::path EXAMPLES = std::filesystem::path(KAVITAR_TEST_SOURCE_DIR) / "primjeri";

struct Case {
    const char *file;
    const char *case_code;
    const char *fluid_kind;
    double
        npsh_a; // m, checked by hand against the standard atmosphere, the liquid's properties and the losses
    double npsh_r; // m
    const char *npsh_r_source;
    const char *status;
};

const Case cases[] = {
    {"01_crpiliste_usisna_visina.npsh", "A", "water", 7.074075933, 2.919975490, "curve", "ok"},
    {"02_napojna_voda_dotok.npsh", "B", "water_iapws", 8.022907087, 2.8, "manual", "ok"},
    {"03_morska_voda_zatvoreni.npsh", "C", "seawater", 11.570632533, 3.2, "curve", "ok"},
    {"04_kondenzat_vakuum.npsh", "D", "water", 7.040324488, 1.5, "manual", "ok"},
    {"05_dizel_gorivo.npsh", "A", "custom", 9.316342163, 1.2, "manual", "ok"},
};

// Names the case by its file in test output.
void PrintTo(const Case &c, std::ostream *os) {
    *os << c.file;
}

std::string read_bytes(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ExampleProject : public testing::TestWithParam<Case> {};

TEST_P(ExampleProject, ComputesItsPinnedNpsha) {
    const Case &c = GetParam();
    const ProjectDocument doc = load_project(EXAMPLES / c.file);
    EXPECT_EQ(doc.inputs.case_, c.case_code);
    EXPECT_EQ(doc.inputs.fluid_kind, c.fluid_kind);

    const CalculationResult r = calculate(doc.inputs);
    EXPECT_NEAR(r.npsh_a, c.npsh_a, 1e-8);
    EXPECT_NEAR(r.npsh_r, c.npsh_r, 1e-8);
    EXPECT_EQ(r.npsh_r_source, c.npsh_r_source);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.warnings.empty());
}

TEST_P(ExampleProject, IsWhatTheProgramsSaveWrites) {
    const std::filesystem::path path = EXAMPLES / GetParam().file;
    EXPECT_EQ(read_bytes(path), project_file_text(load_project(path), "\n"));
}

INSTANTIATE_TEST_SUITE_P(Primjeri, ExampleProject, testing::ValuesIn(cases),
                         [](const auto &info) { return "E" + std::to_string(info.index + 1); });

TEST(ExampleProjects, FolderHoldsExactlyThePinnedProjects) {
    std::set<std::string> found;
    for (const auto &entry : std::filesystem::directory_iterator(EXAMPLES))
        found.insert(entry.path().filename().string());
    std::set<std::string> pinned;
    for (const Case &c : cases)
        pinned.insert(c.file);
    EXPECT_EQ(found, pinned);
}

// Together the examples show every suction case, every liquid, a pump curve, pipelines of several segments
// with fittings, and a closed tank under vacuum.
TEST(ExampleProjects, CoverTheProgramsSituations) {
    std::set<std::string> case_codes, kinds;
    bool curve = false, vacuum = false, multi_segment_with_fittings = false;
    for (const Case &c : cases) {
        const CalculationInputs in = load_project(EXAMPLES / c.file).inputs;
        case_codes.insert(in.case_);
        kinds.insert(in.fluid_kind);
        curve = curve || in.npsh_r_curve.size() >= 2;
        vacuum = vacuum || ((in.case_ == "C" || in.case_ == "D") && in.p_e < 0.0);
        multi_segment_with_fittings = multi_segment_with_fittings ||
                                      (in.segments.size() >= 2 &&
                                       std::all_of(in.segments.begin(), in.segments.end(),
                                                   [](const PipeSegment &s) { return !s.fittings.empty(); }));
    }
    EXPECT_EQ(case_codes, (std::set<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(kinds, (std::set<std::string>{"water", "water_iapws", "seawater", "custom"}));
    EXPECT_TRUE(curve);
    EXPECT_TRUE(vacuum);
    EXPECT_TRUE(multi_segment_with_fittings);
}

} // namespace
