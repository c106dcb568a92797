// The sections of the calculation report: each builder on its own (rows, steps, boxes and their colours as
// the builder hands them to the layout), and whole reports of typical projects read back with pdftotext.
#include "render/report.h"

#include "core/atmosphere.h"
#include "core/errors.h"
#include "core/paths.h"
#include "render/diagram.h"
#include "render/report_format.h"
#include "render/report_sections.h"
#include "support/run_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace kavitar::core;
using namespace kavitar::render;
using namespace kavitar::render::report;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The text of an element as it prints: markup resolved.
std::string plain(const ElementPtr &e) {
    // The cast gives null for an empty pointer and for another kind of element alike. Both come
    // back as a marker text, so a comparison fails with a readable value instead of a crash.
    const auto *p = dynamic_cast<const Paragraph *>(e.get());
    return p ? p->plain_text().toStdString() : std::string("<not a paragraph>");
}

// Throws instead of returning null, so an element of the wrong kind ends the test with a message.
// The reference points into the element itself, so the section that owns it must outlive its use.
const Table &table(const ElementPtr &e) {
    const auto *t = dynamic_cast<const Table *>(e.get());
    if (!t)
        throw std::runtime_error("not a table");
    return *t;
}

// Every row of a table as printed texts.
std::vector<std::vector<std::string>> cells(const ElementPtr &e) {
    const Table &t = table(e);
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < t.row_count(); ++r) {
        std::vector<std::string> row;
        // The column loop has no bound of its own: it runs until cell() throws std::out_of_range
        // past the last column. Rows are bounded by row_count(), so the exception can stand for
        // the end of a row.
        for (int c = 0;; ++c) {
            try {
                const ElementPtr &cell = t.cell(r, c);
                // A cell without an element reads as empty text, which keeps it apart from a cell
                // holding something other than a paragraph.
                row.push_back(cell ? plain(cell) : "");
            } catch (const std::out_of_range &) {
                break;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// One column of a table.
std::vector<std::string> column(const ElementPtr &e, int col) {
    // Rows too short for the column give an empty text, so the result has one entry per row,
    // header included, and the indexes match those of cells().
    std::vector<std::string> out;
    for (const auto &row : cells(e))
        out.push_back(col < static_cast<int>(row.size()) ? row[col] : "");
    return out;
}

// What a box holds and how it looks.
struct BoxLook {
    std::string text;
    QColor text_colour, background;
};
// A box is read as a table whose cell (0, 0) holds the text. The text colour comes from the
// paragraph's style, the background from the table's look for that cell. Where either is absent
// the result is an invalid QColor, which equals none of the valid colours the tests compare with.
BoxLook box_look(const ElementPtr &e) {
    const Table &t = table(e);
    const auto *p = dynamic_cast<const Paragraph *>(t.cell(0, 0).get());
    return {plain(t.cell(0, 0)), p ? p->style().text_color : QColor(),
            t.look(0, 0).background.value_or(QColor())};
}

// The no-break space that groups thousands in printed numbers: 1500 is expected as "1", NB, "500".
// An ordinary blank in an expected text would not match.
const std::string NB = "\u00a0";

// The elbows are entered before the foot valve, while the report is expected to list the foot
// valve first, so the order of entry is visibly not what decides. The local losses add up to 2 ·
// 1,10 + 3,00 = 5,20.
CalculationInputs one_segment() {
    CalculationInputs in = default_inputs();
    in.segments[0].fittings = {{"elbow_90_sharp", 2}, {"foot_valve_strainer", 1}};
    return in;
}

// Three segments that differ in how their local losses arise: the first has fittings worth 1,00 +
// 3,00 = 4,00, the second has none, and the third has 0,35 entered directly without a fitting.
// Lengths and diameters not set here keep the defaults, 10 m and 100 mm.
CalculationInputs three_segments() {
    CalculationInputs in = default_inputs();
    in.case_ = "D";
    in.p_e = -20.0;
    in.segments = {PipeSegment{}, PipeSegment{}, PipeSegment{}};
    in.segments[0].fittings = {{"sudden_expansion", 1}, {"foot_valve_strainer", 1}};
    in.segments[1].diameter = 80.0;
    in.segments[2].length = 2.5;
    in.segments[2].diameter = 65.0;
    in.segments[2].zeta_extra = 0.35;
    return in;
}

class Sections : public ::testing::Test {
protected:
    // Runs once before the first fixture object is built, so the fonts are registered before the
    // members below are constructed. Those members are made anew for each test, so a test may
    // change them without affecting the next.
    static void SetUpTestSuite() { register_fonts(); }
    // Supplies the measure() that wrap() and draw() need; the tests of this fixture put no pages
    // into it.
    PdfDocument doc{{"t", "a", "c"}};
    Styles st;
    TextTable S = default_strings();
};

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Project data and case

TEST_F(Sections, ProjectDataListsOnlyFieldsWithTextEscapedAndInLines) {
    // Four fields are filled but three rows are expected: the client holds nothing but white space
    // and drops out. The angle brackets and the ampersand in the name must come back as typed,
    // which fails if they reach the paragraph as markup.
    ProjectMeta meta;
    meta.name = "  Pumpa <P1> & co \n";
    meta.client = " \t ";
    meta.date = "2024-05-01";
    meta.note = "\n\nprvi red\n\ntreći red\n";
    const Section s = section_project(meta, st, S);
    EXPECT_EQ(s.title, "Podaci o projektu");
    ASSERT_EQ(s.elements.size(), 1u);
    const auto rows = cells(s.elements[0]);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_THAT(rows[0], ElementsAre("Naziv projekta", "Pumpa <P1> & co"));
    EXPECT_THAT(rows[1], ElementsAre("Datum", "01.05.2024."));
    // Line breaks at both ends of the note go away, while the blank line between the two texts
    // survives as two U+2028 separators, the line break used inside a paragraph.
    EXPECT_THAT(rows[2], ElementsAre("Napomena", "prvi red\u2028\u2028treći red"));
    EXPECT_NEAR(table(s.elements[0]).width(0), CONTENT_W, 1e-9);

    meta.date = "1. maj <2024>";
    EXPECT_EQ(cells(section_project(meta, st, S).elements[0])[1][1], "1. maj <2024>")
        << "not a date: as written";

    ProjectMeta blank;
    // A no-break space counts as blank too. With no field left the section has no elements at all,
    // not an empty table.
    blank.pump_tag = "\u00a0 ";
    blank.date = "";
    EXPECT_TRUE(section_project(blank, st, S).elements.empty());
}

// Walks one open and two closed tanks. The formula shows what changes: pe enters for a closed
// tank, and Hs is subtracted with the level below the pump and added with the level above it.
TEST_F(Sections, CaseLinePictureAndFormula) {
    struct Case {
        std::string_view code;
        std::string line;
        std::string formula_start;
    };
    const Case cases[] = {
        {"A", "Slučaj A: Otvoren rezervoar — usisna visina — nivo tečnosti ispod ose pumpe.",
         "NPSHa = (patm − pv) / (ρ·g) − Hs"},
        {"C",
         "Slučaj C: Zatvoren rezervoar — usisna visina — rezervoar pod pritiskom/vakuumom, nivo ispod ose "
         "pumpe.",
         "NPSHa = (patm + pe − pv) / (ρ·g) − Hs"},
        {"D",
         "Slučaj D: Zatvoren rezervoar — dotok — rezervoar pod pritiskom/vakuumom, nivo iznad ose pumpe.",
         "NPSHa = (patm + pe − pv) / (ρ·g) + Hs"},
    };
    for (const Case &c : cases) {
        const Section s = section_case(get_case(c.code), st, S, "bs");
        EXPECT_EQ(s.title, "Karakteristični slučaj");
        // Line, picture, one element in between and the formula box. The indexes below rest on
        // this count, so it is asserted before they are used.
        ASSERT_EQ(s.elements.size(), 4u) << c.code;
        EXPECT_EQ(plain(s.elements[0]), c.line);
        const auto *image = dynamic_cast<const Image *>(s.elements[1].get());
        ASSERT_NE(image, nullptr);
        EXPECT_NEAR(image->width(0), mm(120.0), 1e-9);
        // wrap() returns the height taken at the given width. The picture is 120 mm wide and 75 mm
        // high, a ratio of 8 to 5, although the whole text width is on offer.
        EXPECT_NEAR(s.elements[1]->wrap(doc.measure(), CONTENT_W), mm(75.0), 1e-9);
        const BoxLook formula = box_look(s.elements[3]);
        EXPECT_THAT(formula.text, ::testing::StartsWith(c.formula_start));
        EXPECT_EQ(formula.background, C_LIGHT);
    }
}

TEST_F(Sections, CasePictureFollowsTheReportLanguage) {
    const SuctionCase &b = get_case("B");
    EXPECT_EQ(case_image(b, "bs"), images_dir() / "case_b.png");
    EXPECT_EQ(case_image(b, "en"), images_dir() / "case_b_en.png");
    EXPECT_EQ(case_image(b, "de"), images_dir() / "case_b.png") << "no German picture: the source language's";
    {
        // Windows resolves "x/.." without looking for x; here the folder must exist for the same effect.
        const fs::path folder = images_dir() / "case_b_zz";
        // With this folder present, "case_b_" + "zz/../case_b_en" + ".png" is a path that leads to
        // the existing case_b_en.png. A lookup that merely joined the strings and asked whether
        // the file exists would accept it.
        fs::create_directory(folder);
        EXPECT_EQ(case_image(b, "zz/../case_b_en"), images_dir() / "case_b.png")
            << "a language code never names another file than a picture of that language";
        // Reached even when the check above fails, because EXPECT does not leave the test. A
        // folder left behind would make create_directory in a later run a no-op, not an error.
        fs::remove(folder);
    }
    // A picture that does not exist gives an empty path, and the section then leaves the picture
    // out instead of failing. The formula moves up by one, from index 3 to index 2.
    const SuctionCase missing{"B", false, true, "no_such_picture"};
    EXPECT_EQ(case_image(missing, "en"), fs::path());
    const Section s = section_case(missing, st, S, "bs");
    ASSERT_EQ(s.elements.size(), 3u) << "line, gap, formula";
    EXPECT_NE(dynamic_cast<const Spacer *>(s.elements[1].get()), nullptr);
}

// ---------------------------------------------------------------------------------------------------------
// Inputs

TEST_F(Sections, InputsOfOneSegmentEndWithThePipeAndATotalOfLocalLosses) {
    // Inputs and result both go into the builder: entered values are printed from the first,
    // derived ones such as density and viscosity from the second. Expected texts for derived
    // values are therefore formatted from r and follow the property tables if those change.
    const CalculationInputs in = one_segment();
    const CalculationResult r = calculate(in);
    const Section s = section_inputs(in, r, get_case("A"), st, S);
    EXPECT_EQ(s.title, "Ulazni podaci");
    ASSERT_EQ(s.elements.size(), 3u) << "table, local-loss heading, local-loss table";
    const auto rows = cells(s.elements[0]);
    EXPECT_THAT(rows[0], ElementsAre("Veličina", "Oznaka", "Vrijednost", "Jedinica"));
    // Pins the order of the rows by their symbols. Rows without a symbol, such as the level's
    // position and the fluid, hold an empty text here, and the pipe's L, d and ε close the table
    // because there is a single segment.
    EXPECT_THAT(column(s.elements[0], 1),
                ElementsAre("Oznaka", "Hnv", "Hs", "", "Q", "", "T", "ρ", "ν", "pv", "L", "d", "ε"));
    EXPECT_THAT(rows[3], ElementsAre("Položaj nivoa u odnosu na osu pumpe", "", "ispod (usisna visina)", ""));
    EXPECT_THAT(rows[4], ElementsAre("Zapreminski protok", "Q", "10,000", "m³/h"));
    EXPECT_THAT(rows[5], ElementsAre("Fluid", "", "Voda (tabela 0–120 °C)", ""));
    EXPECT_THAT(rows[7], ElementsAre("Gustina (tabela, interpolacija)", "ρ", fmt(r.rho, 2), "kg/m³"));
    EXPECT_THAT(rows[8],
                ElementsAre("Kinematska viskoznost (tabela, interpolacija)", "ν", fmt(r.nu, 4), "mm²/s"));
    EXPECT_THAT(rows[12], ElementsAre("Apsolutna hrapavost zida", "ε", "0,050", "mm"));

    EXPECT_EQ(plain(s.elements[1]), "Lokalni otpori");
    const auto minor = cells(s.elements[2]);
    // Header, two fittings and the total. The last column is ζ times the number of pieces: 3,00 ·
    // 1 = 3,00 and 1,10 · 2 = 2,20, which makes 5,20.
    ASSERT_EQ(minor.size(), 4u);
    EXPECT_THAT(minor[0], ElementsAre("Element", "ζ", "Kom.", "ζ · n"));
    EXPECT_THAT(minor[1], ElementsAre("Usisna korpa sa nepovratnim ventilom", "3,00", "1", "3,00"))
        << "in the order of the fittings table";
    EXPECT_THAT(minor[2], ElementsAre("Koljeno 90° oštro", "1,10", "2", "2,20"));
    EXPECT_THAT(minor[3], ElementsAre("Ukupno, Σζ", "", "", "5,20"));
    // The total row is set apart by its paragraph style alone, so the style name is compared here
    // and the row above serves as the counterpart.
    EXPECT_EQ(static_cast<const Paragraph &>(*table(s.elements[2]).cell(3, 0)).style().name, "cell_b");
    EXPECT_EQ(static_cast<const Paragraph &>(*table(s.elements[2]).cell(2, 0)).style().name, "cell");
}

TEST_F(Sections, InputsOfThreeSegmentsInAClosedTank) {
    const CalculationInputs in = three_segments();
    const CalculationResult r = calculate(in);
    const Section s = section_inputs(in, r, get_case("D"), st, S);
    // Input table, segment heading, segment table, gap, note, local-loss heading and local-loss
    // table, in this order. Compared with a single segment, the pipe's rows have left the input
    // table and become a table of their own.
    ASSERT_EQ(s.elements.size(), 7u);
    const auto rows = cells(s.elements[0]);
    EXPECT_THAT(rows[3], ElementsAre("Položaj nivoa u odnosu na osu pumpe", "", "iznad (dotok)", ""));
    EXPECT_THAT(rows[4], ElementsAre("Manometarski pritisak u rezervoaru", "pe", "−20,00", "kPa"));
    EXPECT_EQ(rows.back()[0], "Napon pare (tabela, interpolacija)") << "no pipe rows for several segments";

    EXPECT_EQ(plain(s.elements[1]), "Dionice usisnog cjevovoda");
    EXPECT_THAT(cells(s.elements[2]), ElementsAre(ElementsAre("Dionica", "L [m]", "d [mm]", "ε [mm]", "Σζ"),
                                                  ElementsAre("1", "10,00", "100,0", "0,050", "4,00"),
                                                  ElementsAre("2", "10,00", "80,0", "0,050", "0,00"),
                                                  ElementsAre("3", "2,50", "65,0", "0,050", "0,35")));
    EXPECT_NE(dynamic_cast<const Spacer *>(s.elements[3].get()), nullptr);
    EXPECT_THAT(plain(s.elements[4]), HasSubstr("od rezervoara (1) do pumpe (3);"));
    EXPECT_EQ(plain(s.elements[5]), "Lokalni otpori");
    // The second segment has no local losses and so no row. The value entered directly for the
    // third segment has neither a ζ nor a number of pieces, so those cells show a dash and just
    // the product column is filled.
    const auto minor = cells(s.elements[6]);
    EXPECT_THAT(minor,
                ElementsAre(ElementsAre("Dionica", "Element", "ζ", "Kom.", "ζ · n"),
                            ElementsAre("1", "Usisna korpa sa nepovratnim ventilom", "3,00", "1", "3,00"),
                            ElementsAre("1", "Naglo proširenje", "1,00", "1", "1,00"),
                            ElementsAre("3", "Ostali lokalni otpori (zadato ukupno)", "—", "—", "0,35")));
    // Row 3 is the last row. Its plain style shows that it is an ordinary entry and that the sums
    // stand in the segment table instead.
    EXPECT_EQ(static_cast<const Paragraph &>(*table(s.elements[6]).cell(3, 1)).style().name, "cell")
        << "no total row";
}

TEST_F(Sections, InputsShowTheLiquidAsTheCalculationUsedIt) {
    struct Case {
        std::string name;
        std::string fluid_kind;
        std::string fluid_text;
        std::string density_row; // quantity name of the density row
        bool salinity;
    };
    const Case cases[] = {
        {"iapws", "water_iapws", "Voda (IAPWS-95, 0,1–370 °C)", "Gustina (IAPWS-95, zasićena tečnost)",
         false},
        {"sea_water", "seawater", "Morska voda (MIT model, 0,1–120 °C)", "Gustina (MIT model morske vode)",
         true},
        {"custom", "custom", "Drugi fluid — ručni unos", "Gustina", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CalculationInputs in = default_inputs();
        in.fluid_kind = c.fluid_kind;
        // These values are set whatever the fluid kind. The density shown is compared with r.rho,
        // not with the 850 entered here, so printing the input where the calculation derives its
        // own density would fail.
        in.salinity = 40.0;
        in.rho = 850.0;
        in.nu = 5.0;
        in.p_v = 10.0;
        const CalculationResult r = calculate(in);
        const auto rows = cells(section_inputs(in, r, get_case("A"), st, S).elements[0]);
        EXPECT_EQ(rows[5][2], c.fluid_text);
        EXPECT_EQ(rows[6][0], "Temperatura fluida");
        // Salinity takes a row of its own after the temperature, for sea water alone, and pushes
        // the density from row 7 to row 8.
        const std::size_t d = c.salinity ? 8 : 7;
        if (c.salinity) {
            EXPECT_THAT(rows[7], ElementsAre("Salinitet morske vode", "S", "40,0", "g/kg"));
        }
        EXPECT_EQ(rows[d][0], c.density_row);
        EXPECT_EQ(rows[d][2], fmt(r.rho, 2));
    }
    CalculationInputs custom = default_inputs();
    custom.fluid_kind = "custom";
    custom.rho = 850.0;
    custom.p_v = 10.0;
    const auto rows = cells(section_inputs(custom, calculate(custom), get_case("A"), st, S).elements[0]);
    EXPECT_EQ(rows[7][2], "850,00") << "the entered density";
    // For a custom liquid the quantity name carries no source in brackets, since the value was
    // entered and not taken from a table or a model.
    EXPECT_EQ(rows[9], (std::vector<std::string>{"Napon pare", "pv", "10,000", "kPa"}));
}

TEST_F(Sections, InputsNumbersCurveAndMissingLocalLosses) {
    // A closed tank at exactly zero gauge pressure, a site at 1500 m, a flow in l/s, no fittings
    // and an unsorted pump curve: several number formats and optional parts checked in one
    // section.
    CalculationInputs in = default_inputs();
    in.case_ = "C";
    in.altitude = 1500.0;
    in.p_e = 0.0;
    in.flow_unit = "l/s";
    in.flow = 3.0;
    // Entered as 30, 10, 20 and expected in the table as 10, 20, 30. The flows are printed in the
    // project's flow unit as they stand, with that unit in the column header.
    in.npsh_r_curve = {{30.0, 4.1}, {10.0, 2.2}, {20.0, 3.0}};
    const Section s = section_inputs(in, calculate(in), get_case("C"), st, S);
    ASSERT_EQ(s.elements.size(), 7u);
    const auto rows = cells(s.elements[0]);
    EXPECT_EQ(rows[1][2], "1" + NB + "500");
    EXPECT_EQ(rows[4][2], "+0,00") << "zero gauge pressure with its plus sign";
    EXPECT_THAT(rows[5], ElementsAre("Zapreminski protok", "Q", "3,000", "l/s"));
    // Without any local loss a sentence takes the place of the heading and table, so a reader can
    // tell "none entered" from "left out".
    EXPECT_EQ(plain(s.elements[2]), "Lokalni otpori nisu zadati (Σζ = 0).");
    EXPECT_EQ(plain(s.elements[3]), "Kriva NPSHr pumpe");
    EXPECT_THAT(cells(s.elements[4]),
                ElementsAre(ElementsAre("Q [l/s]", "NPSHr [m]"), ElementsAre("10,000", "2,20"),
                            ElementsAre("20,000", "3,00"), ElementsAre("30,000", "4,10")));
    EXPECT_THAT(plain(s.elements[6]), ::testing::StartsWith("Tačke iz kataloga"));

    // A curve needs at least two points. With one, its heading, table and note all disappear,
    // which brings the section from seven elements down to three.
    in.npsh_r_curve = {{10.0, 2.2}};
    EXPECT_EQ(section_inputs(in, calculate(in), get_case("C"), st, S).elements.size(), 3u)
        << "one point is no curve";
}

// ---------------------------------------------------------------------------------------------------------
// Calculation

namespace {

// Three parallel lists: index i in each belongs to the same step.
struct Steps {
    std::vector<std::string> numbers, names, expressions;
};
// Step tables have no header row, so the first row is already a step. at() throws when a row has
// fewer than three cells, which ends the test instead of reading past the row.
Steps steps_of(const ElementPtr &e) {
    Steps s;
    for (const auto &row : cells(e)) {
        s.numbers.push_back(row.at(0));
        s.names.push_back(row.at(1));
        s.expressions.push_back(row.at(2));
    }
    return s;
}

} // namespace

TEST_F(Sections, OneSegmentWritesOutEveryHydraulicStep) {
    const CalculationInputs in = one_segment();
    const CalculationResult r = calculate(in);
    // The 4 is the number the section has in the report; the steps take it as their prefix and
    // count on from 4.1.
    const Section s = section_calculation(in, r, get_case("A"), st, 4, S);
    EXPECT_EQ(s.title, "Proračun");
    ASSERT_EQ(s.elements.size(), 1u);
    const Steps steps = steps_of(s.elements[0]);
    EXPECT_THAT(steps.numbers, ElementsAre("4.1", "4.2", "4.3", "4.4", "4.5", "4.6", "4.7", "4.8", "4.9",
                                           "4.10", "4.11", "4.12"));
    EXPECT_THAT(steps.names,
                ElementsAre("Atmosferski pritisak (ISA)", "Pritisak na površini tečnosti (aps.)",
                            "Pritisna visina", "Brzina u usisnom cjevovodu", "Brzinska visina",
                            "Reynoldsov broj", "Koeficijent trenja", "Gubici trenja", "Lokalni gubici",
                            "Ukupni gubici", "Raspoloživi NPSH", "Pritisak na usisu pumpe (aps.)"));
    // The expressions are compared as plain text, so subscripts and exponents run on without a
    // mark: the exponent g·M/(R·LT) follows its bracket directly, and so does its value 5,2559.
    const std::vector<std::string> &x = steps.expressions;
    EXPECT_EQ(x[0], "patm = p0 · (1 − LT·Hnv/T0)g·M/(R·LT) = 101,325 · (1 − 0,0065 · 40 / 288,15)5,2559 = "
                    "100,845 kPa");
    EXPECT_EQ(x[1], "ppov = patm = 100,845 kPa");
    // Pressures are kept in kPa but put into this formula in Pa, hence 100,845 kPa appearing as
    // 100 845 and the vapour pressure multiplied by 1000 before it is formatted.
    EXPECT_EQ(x[2], "(ppov − pv) / (ρ·g) = (100" + NB + "845 − " + fmt(r.p_v * 1000, 0) + ") / (" +
                        fmt(r.rho, 2) + " · 9,80665) = " + fmt(r.pressure_head, 3) + " m");
    // The flow is converted first: 10 m³/h / 3600 = 0,00278 m³/s. Through the 100 mm pipe, with an
    // area of 0,00785 m², that gives 0,354 m/s.
    EXPECT_EQ(x[3], "v = Q / (π·d²/4) = 0,00278 / (π · 0,1000² / 4) = 0,354 m/s");
    EXPECT_EQ(x[4], "v²/(2g) = 0,354² / (2 · 9,80665) = 0,0064 m");
    // Viscosity and Reynolds number depend on the water table, so the pattern leaves their last
    // digits open: 0,354 · 0,1 / (1,00·10−6) is a little over 35 000. The thousands separator is
    // spelled out here as an escape because the whole text is a pattern.
    EXPECT_THAT(x[5], ::testing::MatchesRegex("Re = v·d/ν = 0,354 · 0,1000 / \\(1,00[0-9][0-9]·10−6\\) = "
                                              "35\u00a0[0-9]{3} — turbulentno strujanje"));
    // The relative roughness is 0,05 mm / 100 mm = 0,0005. Just the first digits of λ are fixed,
    // as the rest comes from solving an equation that has λ on both sides.
    EXPECT_THAT(x[6], ::testing::StartsWith("Colebrook-White: 1/√λ = −2·log10( (ε/d)/3,7 + 2,51/(Re·√λ) ), "
                                            "ε/d = 0,000500 → λ = 0,0"));
    EXPECT_EQ(x[7], "htr = λ · (L/d) · v²/(2g) = " + fmt(r.friction_factor, 5) +
                        " · (10,00 / 0,1000) · 0,0064 = " + fmt(r.h_friction, 4) + " m");
    EXPECT_EQ(x[8], "hlok = Σζ · v²/(2g) = 5,20 · 0,0064 = " + fmt(r.h_local, 4) + " m");
    EXPECT_EQ(x[9], "hgub = htr + hlok = " + fmt(r.h_friction, 4) + " + " + fmt(r.h_local, 4) + " = " +
                        fmt(r.h_loss, 3) + " m");
    // Case A has the level below the pump, so the suction height of 3 m is subtracted. The other
    // two terms repeat the results of the earlier steps to the same three decimals, which lets a
    // reader follow the sum by hand.
    EXPECT_EQ(x[10], "NPSHa = " + fmt(r.pressure_head, 3) + " − 3,000 − " + fmt(r.h_loss, 3) + " = " +
                         fmt(r.npsh_a, 3) + " m");
    EXPECT_EQ(x[11], "pul = ppov + ρ·g·(−Hs − hgub − v²/2g) = " + fmt(r.p_inlet, 3) + " kPa");
}

TEST_F(Sections, StepsFollowTheCaseAndTheFlowRegime) {
    struct Case {
        std::string name;
        std::string code;
        double p_e;
        double altitude;
        double nu; // custom liquid when above 0
        // Zero-based index into the twelve expressions, so 6 means the seventh step, the friction
        // factor.
        std::size_t step;
        std::string expected; // start of that step's expression
    };
    // Zero gauge pressure is still written out as "+ 0,000" for a closed tank, whereas an open
    // tank drops even an entered 50 kPa. In the laminar row, 100 mm²/s gives Re = 0,354 · 0,1 /
    // 0,0001 ≈ 354, and 64 / 354 ≈ 0,18.
    const Case cases[] = {
        {"closed_tank_under_vacuum", "C", -20.0, 40.0, 0.0, 1,
         "ppov = patm + pe = 100,845 − 20,000 = 80,845 kPa"},
        {"closed_tank_at_zero", "D", 0.0, 40.0, 0.0, 1, "ppov = patm + pe = 100,845 + 0,000 = 100,845 kPa"},
        {"open_tank_ignores_gauge", "B", 50.0, 40.0, 0.0, 1, "ppov = patm = 100,845 kPa"},
        {"below_sea_level", "A", 0.0, -300.0, 0.0, 0,
         "patm = p0 · (1 − LT·Hnv/T0)g·M/(R·LT) = 101,325 · (1 − 0,0065 · −300 / 288,15)"},
        {"level_above_adds", "B", 0.0, 40.0, 0.0, 10, "NPSHa = "},
        {"laminar", "A", 0.0, 40.0, 100.0, 6, "λ = 64 / Re = 64 / 354 = 0,18"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CalculationInputs in = default_inputs();
        in.case_ = c.code;
        in.p_e = c.p_e;
        in.altitude = c.altitude;
        // Zero means "leave the default water". A viscosity can be entered just for a custom
        // liquid, so the fluid kind has to change along with it.
        if (c.nu > 0) {
            in.fluid_kind = "custom";
            in.nu = c.nu;
        }
        const CalculationResult r = calculate(in);
        // The section is a temporary that dies at the end of this statement; steps_of copies the
        // texts out, so nothing is left pointing into it.
        const Steps steps = steps_of(section_calculation(in, r, get_case(c.code), st, 3, S).elements.at(0));
        ASSERT_EQ(steps.expressions.size(), 12u);
        EXPECT_THAT(steps.expressions[c.step], ::testing::StartsWith(c.expected));
        const bool above = get_case(c.code).level_above;
        // The sign of the suction height is checked in all rows, not just in the one written for
        // it: it must agree between the NPSHa step and the inlet pressure step, and both follow
        // level_above.
        EXPECT_THAT(steps.expressions[10], HasSubstr(std::string(above ? " + " : " − ") + "3,000 − "));
        EXPECT_THAT(steps.expressions[11], HasSubstr(above ? "·(+Hs − hgub" : "·(−Hs − hgub"));
        if (c.nu > 0) {
            EXPECT_THAT(steps.expressions[5], ::testing::EndsWith("— laminarno strujanje"));
        }
    }
}

TEST_F(Sections, SeveralSegmentsPutTheirValuesInATableBetweenTwoStepTables) {
    const CalculationInputs in = three_segments();
    const CalculationResult r = calculate(in);
    const Section s = section_calculation(in, r, get_case("D"), st, 4, S);
    // Steps, gap, segment table, gap, steps. The wide segment table does not fit the three columns
    // of a step table, so the steps are split around it while their numbers run on from 4.4 to
    // 4.5.
    ASSERT_EQ(s.elements.size(), 5u);
    EXPECT_NE(dynamic_cast<const Spacer *>(s.elements[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<const Spacer *>(s.elements[3].get()), nullptr);
    const Steps first = steps_of(s.elements[0]), second = steps_of(s.elements[4]);
    EXPECT_THAT(first.numbers, ElementsAre("4.1", "4.2", "4.3", "4.4"));
    EXPECT_THAT(second.numbers, ElementsAre("4.5", "4.6", "4.7"));
    EXPECT_EQ(first.names[3], "Gubici po dionicama");
    EXPECT_THAT(first.expressions[3], HasSubstr(", htr,i = λi·(Li/di)·vi²/(2g), hlok,i = Σζi·vi²/(2g) —"));
    // With several diameters "the velocity" would be ambiguous, so the text names the last
    // segment, the one that leads into the pump.
    EXPECT_THAT(first.expressions[3], HasSubstr("Brzina v u izrazu za pul je brzina u posljednjoj dionici"));
    EXPECT_THAT(second.names,
                ElementsAre("Ukupni gubici", "Raspoloživi NPSH", "Pritisak na usisu pumpe (aps.)"));
    EXPECT_EQ(second.expressions[0], "hgub = Σ(htr,i + hlok,i) = " + fmt(r.h_friction, 4) + " + " +
                                         fmt(r.h_local, 4) + " = " + fmt(r.h_loss, 3) + " m");

    const auto rows = cells(s.elements[2]);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_THAT(rows[0],
                ElementsAre("Dionica", "v [m/s]", "v²/2g [m]", "Re", "λ", "htr [m]", "hlok [m]", "hgub [m]"));
    for (std::size_t i = 0; i < 3; ++i) {
        // Segment i stands in row i + 1, below the header. The losses have four decimals here and
        // in the total row, while the sum in the step after the table is given with three.
        const SegmentResult &g = r.segments[i];
        EXPECT_THAT(rows[i + 1],
                    ElementsAre(std::to_string(i + 1), fmt(g.velocity, 3), fmt(g.velocity_head, 4),
                                fmt(g.reynolds, 0), fmt(g.friction_factor, 5), fmt(g.h_friction, 4),
                                fmt(g.h_local, 4), fmt(g.h_loss, 4)));
        EXPECT_THAT(rows[i + 1][3], HasSubstr(NB)) << "Reynolds numbers above 1000 group their thousands";
    }
    // Velocities, Reynolds numbers and friction factors of different segments have no meaningful
    // sum, so their cells stay empty and just the three loss columns are totalled.
    EXPECT_THAT(rows[4], ElementsAre("Ukupno", "", "", "", "", fmt(r.h_friction, 4), fmt(r.h_local, 4),
                                     fmt(r.h_loss, 4)));
    EXPECT_EQ(static_cast<const Paragraph &>(*table(s.elements[2]).cell(4, 5)).style().name, "cell_b");
    EXPECT_NEAR(table(s.elements[2]).width(0), CONTENT_W, 1e-9);
}

TEST_F(Sections, NoFlowShowsNoLossesWhateverThePipeline) {
    CalculationInputs in = three_segments();
    // Zero flow has no Reynolds number or friction factor to show. One sentence replaces the loss
    // steps and the segment table, which leaves three pressure steps, that sentence, NPSHa and the
    // inlet pressure: six in all.
    in.flow = 0.0;
    const CalculationResult r = calculate(in);
    const Section s = section_calculation(in, r, get_case("D"), st, 2, S);
    ASSERT_EQ(s.elements.size(), 1u) << "no segment table";
    const Steps steps = steps_of(s.elements[0]);
    EXPECT_THAT(steps.numbers, ElementsAre("2.1", "2.2", "2.3", "2.4", "2.5", "2.6"));
    EXPECT_EQ(steps.names[3], "Hidraulički gubici");
    EXPECT_EQ(steps.expressions[3], "Q = 0 — nema strujanja, hgub = 0 m");
    EXPECT_EQ(steps.expressions[4],
              "NPSHa = " + fmt(r.pressure_head, 3) + " + 3,000 − 0,000 = " + fmt(r.npsh_a, 3) + " m");
}

TEST_F(Sections, SegmentIndexGoesInsideEverySubscriptOfTheLossSymbols) {
    // A copy of the texts, so the fixture's own table stays as it is. The template is cut down to
    // its three placeholders, which makes the inserted symbols the whole expression.
    TextTable T = S;
    T["seg_formulas"] = "{0}|{1}|{2}";
    // Two subscripts in one symbol: ",i" has to be put before each closing tag, giving "ha,i" and
    // "xb,i". A symbol without a subscript, like the next one, stays unchanged.
    T["sym.h_f"] = "h<sub>a</sub>x<sub>b</sub>";
    T["sym.h_m"] = "hm";
    const CalculationInputs in = three_segments();
    const Section s = section_calculation(in, calculate(in), get_case("D"), st, 1, T);
    EXPECT_EQ(steps_of(s.elements[0]).expressions[3], "ha,ixb,i|hm|pul");
}

// ---------------------------------------------------------------------------------------------------------
// Result and limits

TEST_F(Sections, StatusDecidesSentenceAndColours) {
    struct Case {
        std::string name;
        std::string status;
        double npsh_r;
        // Empty when there is no reserve to compare; the table then shows a dash. A reserve of
        // exactly zero is a value, counts as fulfilled in the first case and is printed with its
        // plus sign.
        std::optional<double> reserve;
        std::string sentence_key;
        QColor colour, background;
        std::string reserve_text;
    };
    // The status alone does not pick the sentence: "fail" with a required NPSH gives the
    // cavitation text, "fail" without one can come from boiling and gives that text. The colours
    // are the same for both.
    const Case cases[] = {
        {"ok", "ok", 2.0, 0.0, "status.ok", C_GREEN, C_GREEN_BG, "+0,00 m"},
        {"reserve_too_small", "fail", 3.0, -0.45, "status.fail", C_RED, C_RED_BG, "−0,45 m"},
        {"boiling_without_npshr", "fail", 0.0, std::nullopt, "status.boiling", C_RED, C_RED_BG, "—"},
        {"npshr_not_given", "unknown", 0.0, std::nullopt, "status.unknown", C_GRAY, C_LIGHT, "—"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Filled by hand, not by calculate(), so each status can be paired with exactly the values
        // under test. The 1234.5 m is there to show the thousands group in the box and in the
        // table.
        CalculationResult r;
        r.status = c.status;
        r.npsh_a = 1234.5;
        r.npsh_r = c.npsh_r;
        r.npsh_r_source = "manual";
        r.margin = 0.5;
        r.reserve = c.reserve;
        // Default limit values count as "no limits", which leaves the five basic elements: NPSHa
        // box, gap, table, gap, status box.
        const Section s = section_result(r, LimitValues{}, st, S);
        EXPECT_EQ(s.title, "Rezultat i ocjena");
        ASSERT_EQ(s.elements.size(), 5u) << "no limits, no warnings";
        const BoxLook npsh_a = box_look(s.elements[0]);
        EXPECT_EQ(npsh_a.text, "NPSHa = 1" + NB + "234,50 m");
        EXPECT_EQ(npsh_a.background, C_LIGHT);
        const auto rows = cells(s.elements[2]);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_THAT(rows[0], ElementsAre("Raspoloživi NPSH, NPSHa", "1" + NB + "234,50 m"));
        EXPECT_EQ(rows[1][1], c.npsh_r > 0 ? fmt(c.npsh_r, 2) + " m" : "nije zadat");
        EXPECT_THAT(rows[2], ElementsAre("Tražena rezerva", "0,50 m"));
        EXPECT_THAT(rows[3], ElementsAre("NPSHa − NPSHr", c.reserve_text));
        const BoxLook status = box_look(s.elements[4]);
        // The expected sentence goes through a paragraph as well, so that markup in the text table
        // is resolved in the same way on both sides.
        EXPECT_EQ(status.text, plain(std::make_shared<Paragraph>(text_of(S, c.sentence_key), st.body)));
        EXPECT_EQ(status.text_colour, c.colour);
        EXPECT_EQ(status.background, c.background);
    }
}

TEST_F(Sections, LimitsAndWarningsFollowTheStatus) {
    struct Case {
        std::string name;
        CalculationInputs in;
        // The basic part has five elements, the limits add four and the warnings two. That gives 9
        // with limits, 7 with warnings and 11 with both.
        std::size_t elements;
        std::string npsh_r_text; // start of the NPSHr row's value
        std::string first_warning;
    };
    CalculationInputs manual = default_inputs();
    manual.npsh_r = 2.0;
    CalculationInputs from_curve = default_inputs();
    // The default flow of 10 m³/h falls on the middle point, so the required NPSH is exactly 2,00
    // m without interpolation.
    from_curve.npsh_r_curve = {{5.0, 1.5}, {10.0, 2.0}, {20.0, 3.5}};
    CalculationInputs outside_curve = from_curve;
    // The curve ends at 20 and is not extended: at 25 there is no required NPSH, and a warning
    // says why.
    outside_curve.flow = 25.0;
    CalculationInputs boiling = default_inputs();
    // Water at 90 °C has a vapour pressure of roughly 70 kPa, so only some 3 m of pressure head
    // remain, far less than the 9,5 m of suction height. NPSHa becomes negative.
    boiling.h_s = 9.5;
    boiling.temperature = 90.0;
    // NPSHa covers NPSHr and the reserve, but the pressure at the connection lies below the vapour pressure.
    CalculationInputs flashing = default_inputs();
    flashing.altitude = 0.0;
    flashing.h_s = 7.8;
    // 36 m³/h through 50 mm flows at about 5,1 m/s, a velocity head of about 1,3 m. The inlet
    // pressure lies above the vapour pressure by NPSHa less that head, so an NPSHa between the
    // required 0,3 + 0,3 = 0,6 m and 1,3 m passes the check and still boils at the inlet.
    flashing.flow = 36.0;
    flashing.segments[0].length = 3.0;
    flashing.segments[0].diameter = 50.0;
    flashing.npsh_r = 0.3;
    flashing.margin = 0.3;
    const Case cases[] = {
        {"manual_npshr", manual, 9, "2,00 m", ""},
        {"npshr_from_curve", from_curve, 9, "2,00 m (sa krive pumpe)", ""},
        {"flow_outside_curve", outside_curve, 7, "nije zadat",
         "⚠ Radni protok je izvan opsega krive NPSHr pumpe"},
        {"boiling", boiling, 7, "nije zadat", "⚠ NPSHa ≤ 0 — tečnost isparava"},
        {"flashing_at_the_inlet", flashing, 11, "0,30 m",
         "⚠ Pritisak na ulazu u pumpu je ispod napona pare — tečnost isparava u usisnom cjevovodu."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CalculationResult r = calculate(c.in);
        const LimitValues lim = limits(c.in);
        const Section s = section_result(r, lim, st, S);
        ASSERT_EQ(s.elements.size(), c.elements);
        EXPECT_THAT(cells(s.elements[2])[1][1], ::testing::StartsWith(c.npsh_r_text));
        // The element count tells whether the limits are there; without them the indexes 6 and 8
        // would not exist or would mean something else.
        if (c.elements >= 9) {
            EXPECT_EQ(plain(s.elements[5]), "Granične vrijednosti");
            const auto rows = cells(s.elements[6]);
            ASSERT_EQ(rows.size(), 3u);
            EXPECT_EQ(rows[0][0], "Najveća usisna visina, Hs,max");
            EXPECT_THAT(plain(s.elements[8]), ::testing::StartsWith("Granice za NPSHa = NPSHr + rezerva = " +
                                                                    fmt(r.npsh_r + r.margin, 2) + " m"));
        }
        if (!c.first_warning.empty()) {
            // Warnings come last, with or without the limits before them, so they are found from
            // the back.
            const BoxLook warnings = box_look(s.elements.back());
            EXPECT_THAT(warnings.text, ::testing::StartsWith(c.first_warning));
            EXPECT_EQ(warnings.background, C_WARN_BG);
            // The warnings share one box and are parted by U+2028, not by a newline: n warnings
            // give n − 1 separators.
            EXPECT_EQ(std::count(warnings.text.begin(), warnings.text.end(), '\n'), 0);
            EXPECT_EQ(QString::fromStdString(warnings.text).count(QChar::LineSeparator),
                      static_cast<qsizetype>(r.warnings.size()) - 1)
                << "one line per warning";
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Diagram

TEST_F(Sections, DiagramFillsTheTextWidthAndStatesTheRange) {
    struct Case {
        std::string name;
        RawCurve curve;
        std::string unit;
        std::vector<std::string> starts; // start of each sentence
    };
    // The curve of the second case falls from 9 m to 1 m and rises again, so the free range is
    // bounded on both sides and two sentences appear. In the third it starts at 50 m, more than
    // atmospheric pressure can supply, and no flow qualifies.
    const Case cases[] = {
        {"no_curve", {}, "m3/h", {"Kriva NPSHr pumpe nije zadata"}},
        {"range_inside_curve",
         {{0.0, 9.0}, {2.0, 1.0}, {4.0, 9.0}},
         "l/min",
         {"Najmanji protok bez kavitacije: Qmin = ", "Najveći protok bez kavitacije"}},
        {"never_free", {{0.0, 50.0}, {40.0, 60.0}}, "m3/h", {"Uslov NPSHa ≥ NPSHr + rezerva ne važi"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CalculationInputs in = default_inputs();
        in.flow_unit = c.unit;
        in.flow = 2.0;
        in.npsh_r_curve = c.curve;
        const Section s = section_diagram(npsh_curves(in), st, S);
        EXPECT_EQ(s.title, "Dijagram NPSH");
        // The picture and the element after it, then one paragraph per sentence from index 2 on.
        ASSERT_EQ(s.elements.size(), 2 + c.starts.size());
        const auto *image = dynamic_cast<const Image *>(s.elements[0].get());
        ASSERT_NE(image, nullptr);
        EXPECT_NEAR(image->width(0), CONTENT_W, 1e-9);
        EXPECT_NEAR(s.elements[0]->wrap(doc.measure(), CONTENT_W), mm(100.0), 1e-9);
        for (std::size_t i = 0; i < c.starts.size(); ++i)
            EXPECT_THAT(plain(s.elements[2 + i]), ::testing::StartsWith(c.starts[i]));
        // Limits of the range are stated in the project's flow unit, not in the unit the
        // calculation works in.
        if (c.unit == "l/min") {
            EXPECT_THAT(plain(s.elements[2]), ::testing::EndsWith(" l/min."));
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Whole reports, read back as a reader sees them

namespace {

struct ReportCase {
    std::string name;
    // Changes a project that already has its general data, so a case states just what is special
    // about it.
    std::function<void(ProjectDocument &)> edit;
    std::vector<std::string> headings; // in order
    std::string last_step;             // number of the last calculation step
    std::vector<std::string> texts;    // further texts the report holds
};

ProjectDocument project_with(const ReportCase &c) {
    ProjectDocument p = new_project();
    p.meta.name = "Crpna stanica Sjever";
    p.meta.pump_tag = "P-101";
    p.meta.engineer = "Ana Anić";
    p.meta.date = "2024-05-01";
    // Runs last, after the project data is filled in, which is what allows a case to wipe that
    // data again.
    c.edit(p);
    return p;
}

// Has to stay above REPORT_CASES: the cases copy this list while the file's static objects are
// initialised, and that happens in order of definition.
const std::vector<std::string> ALL_HEADINGS{"1. Podaci o projektu", "2. Karakteristični slučaj",
                                            "3. Ulazni podaci",     "4. Proračun",
                                            "5. Rezultat i ocjena", "6. Dijagram NPSH"};

// Together the cases cover each status, one and several segments, zero flow, laminar flow and the
// kinds of liquid that add or rename rows. The last step number follows from the pipeline: 12
// steps for one segment, 7 for several, 6 without flow.
const ReportCase REPORT_CASES[] = {
    {"no_flow",
     [](ProjectDocument &p) {
         p.inputs = three_segments();
         p.inputs.flow = 0.0;
     },
     ALL_HEADINGS,
     "4.6",
     {"Q = 0 — nema strujanja", "Dionice usisnog cjevovoda", "hgub = 0 m"}},
    {"one_segment_ok",
     [](ProjectDocument &p) {
         p.inputs = one_segment();
         p.inputs.npsh_r = 2.0;
     },
     ALL_HEADINGS,
     "4.12",
     {"100,845 kPa", "turbulentno strujanje", "Uslov NPSHa ≥ NPSHr + rezerva je ispunjen.",
      "Granične vrijednosti", "Ukupno, Σζ"}},
    {"three_segments_with_curve",
     [](ProjectDocument &p) {
         p.inputs = three_segments();
         // The curve spans 2 to 20 m³/h and so contains the default flow of 10, where it gives 2,0
         // m; that is why "(sa krive pumpe)" is expected.
         p.inputs.npsh_r_curve = {{2.0, 1.2}, {10.0, 2.0}, {16.0, 3.4}, {20.0, 5.0}};
     },
     ALL_HEADINGS,
     "4.7",
     {"Gubici po dionicama", "(sa krive pumpe)", "Kriva NPSHr pumpe", "Q [m³/h]", "80,845 kPa"}},
    {"fail",
     [](ProjectDocument &p) { p.inputs.npsh_r = 9.0; },
     ALL_HEADINGS,
     "4.12",
     {"nije ispunjen — opasnost od kavitacije", "Najveća usisna visina"}},
    {"boiling_without_project_data",
     [](ProjectDocument &p) {
         // Empty project data removes the first section, and all later ones move up by one. The
         // calculation becomes section 3 and its steps end at 3.12 instead of 4.12.
         p.meta = ProjectMeta{};
         p.inputs.h_s = 9.5;
         p.inputs.temperature = 90.0;
     },
     {"1. Karakteristični slučaj", "2. Ulazni podaci", "3. Proračun", "4. Rezultat i ocjena",
      "5. Dijagram NPSH"},
     "3.12",
     {"tečnost isparava prije ulaska u pumpu.", "⚠"}},
    {"unknown_sea_water",
     [](ProjectDocument &p) {
         p.inputs.fluid_kind = "seawater";
         p.inputs.case_ = "B";
     },
     ALL_HEADINGS,
     "4.12",
     {"Salinitet morske vode", "35,0", "(MIT model morske vode)", "provjera kavitacije nije urađena"}},
    {"custom_liquid_laminar",
     [](ProjectDocument &p) {
         p.inputs.fluid_kind = "custom";
         p.inputs.rho = 870.0;
         // 120 mm²/s brings the Reynolds number down to about 0,354 · 0,1 / 0,00012 ≈ 295, well
         // inside the laminar range.
         p.inputs.nu = 120.0;
         p.inputs.p_v = 1.5;
         p.inputs.npsh_r = 1.0;
     },
     ALL_HEADINGS,
     "4.12",
     {"— ručni unos", "870,00", "λ = 64 / Re", "laminarno strujanje",
      "samo kad program računa svojstva vode"}},
    {"curve_in_litres_per_second",
     [](ProjectDocument &p) {
         p.inputs.flow_unit = "l/s";
         p.inputs.flow = 3.0;
         p.inputs.npsh_r_curve = {{1.0, 1.0}, {3.0, 1.6}, {5.0, 5.0}, {7.0, 9.0}};
     },
     ALL_HEADINGS,
     "4.12",
     {"Q [l/s]", "Najveći protok bez kavitacije", "l/s."}},
};

class WholeReport : public ::testing::TestWithParam<ReportCase> {
protected:
    void SetUp() override {
        // Process number and case name together keep test processes that run side by side out of
        // each other's folders.
        dir_ = fs::temp_directory_path() /
               ("kavitar_sections_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The overload with an error code does not throw, so trouble while cleaning up cannot turn
        // a passed test into a failed one.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

} // namespace

TEST_P(WholeReport, HeadingsStepsNumbersAndPageCount) {
    const ReportCase &c = GetParam();
    const fs::path out = dir_ / (c.name + ".pdf");
    // Writes the PDF and returns the results and the page count; the checks below hold the printed
    // text against both.
    const ReportOutcome o = create_report(project_with(c), out);
    // A folder named here keeps the reports for a look at their pages.
    if (const char *keep = std::getenv("KAVITAR_REPORT_SAMPLES"))
        fs::copy_file(out, fs::path(keep) / out.filename(), fs::copy_options::overwrite_existing);

    // The path is quoted for the shell. Error output is merged into the text, so a failing
    // pdftotext shows up in the messages of the checks below.
    const std::string text = run("pdftotext '" + out.string() + "' - 2>&1");
    std::size_t at = 0;
    for (const std::string &heading : c.headings) {
        // The newlines on both sides demand that the heading is a line of its own, and starting at
        // the previous hit demands the right order.
        const std::size_t found = text.find("\n" + heading + "\n", at);
        ASSERT_NE(found, std::string::npos) << heading << " after offset " << at;
        // This is the heading's last character, since the hit began one earlier at the newline.
        // The newline after it is still ahead and can serve as the one before the next heading.
        at = found + heading.size();
    }
    EXPECT_THAT(text, Not(HasSubstr(std::to_string(c.headings.size() + 1) + ". Dijagram")));

    // The calculation is the third section from the end, whether or not the project data comes
    // first. Searching from there keeps equal numbers in earlier sections from standing in for a
    // step.
    const std::string calc = text.substr(text.find(c.headings[c.headings.size() - 3]));
    // "4.12" splits into the prefix "4." and the last number 12. Steps 4.1 to 4.12 must then each
    // stand on a line of their own, and 4.13 must not appear.
    const std::string prefix = c.last_step.substr(0, c.last_step.find('.') + 1);
    const int last = std::stoi(c.last_step.substr(prefix.size()));
    for (int i = 1; i <= last; ++i)
        EXPECT_THAT(calc, HasSubstr("\n" + prefix + std::to_string(i) + "\n")) << "step " << i;
    EXPECT_THAT(calc, Not(HasSubstr("\n" + prefix + std::to_string(last + 1) + "\n")));

    EXPECT_THAT(text, HasSubstr("NPSHa = " + fmt(o.results.npsh_a, 2) + " m"));
    EXPECT_THAT(text, HasSubstr(fmt(o.results.npsh_a, 3) + " m")) << "the NPSHa step";
    for (const std::string &t : c.texts)
        EXPECT_THAT(text, HasSubstr(t));
    // Words read back as typed: no "fi"/"fl" ligature glyphs that a search for "fluid" would miss.
    EXPECT_THAT(text, AllOf(Not(HasSubstr("\uFB01")), Not(HasSubstr("\uFB02")), HasSubstr("fluida")));

    // Every page names the same total, and that total is the outcome's page count.
    const std::regex footer("Strana ([0-9]+) od ([0-9]+)");
    // Counts the footers in reading order, so a missing, repeated or misnumbered page shows as a
    // mismatch between the counter and the printed number.
    int pages = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), footer); it != std::sregex_iterator();
         ++it) {
        ++pages;
        EXPECT_EQ(std::stoi((*it)[1]), pages);
        EXPECT_EQ(std::stoi((*it)[2]), o.pages);
    }
    EXPECT_EQ(pages, o.pages);
    EXPECT_GE(o.pages, 2);
}

// The case name becomes part of the test name, so it must be unique and may consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Projects, WholeReport, ::testing::ValuesIn(REPORT_CASES),
                         [](const auto &info) { return info.param.name; });

TEST_F(Sections, DiagramPictureIsThePictureOfTheDiagramService) {
    CalculationInputs in = default_inputs();
    in.npsh_r_curve = {{2.0, 1.0}, {10.0, 2.0}, {16.0, 4.0}};
    const NpshCurves c = npsh_curves(in);
    const Section s = section_diagram(c, st, S);
    // Drawn on a page of its own, the picture must show exactly what the service's PNG holds.
    QImage expected;
    ASSERT_TRUE(expected.loadFromData(diagram::png_bytes(c, &S, fmt, QSizeF(180.0, 100.0))));
    PdfDocument one({"t", "a", "c"});
    const auto *image = dynamic_cast<const Image *>(s.elements[0].get());
    ASSERT_NE(image, nullptr);
    // Takes its size from the expected picture, so one pixel of the service's PNG falls on one
    // pixel here. With any other size the scaling would blend pixels and an exact comparison would
    // be impossible.
    QImage shown(expected.size(), QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is compared.
        QPainter p(&shown);
        p.scale(expected.width() / CONTENT_W, expected.height() / mm(100.0));
        image->draw(p, one.measure(), 0.0, 0.0, CONTENT_W);
    }
    // Both sides are brought to the same pixel format first, because images in different formats
    // do not compare as equal.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

TEST_F(Sections, CasePictureIsReadAnewWhenItsFileChanges) {
    // A picture of a language of its own, so that no other report can meet it.
    const fs::path file = images_dir() / "case_a_zz.png";
    // Deletes the picture when the test is left, including by a failed ASSERT or an exception; a
    // leftover file would give the "zz" language a picture in later runs.
    struct Remove {
        fs::path file;
        ~Remove() {
            std::error_code ec;
            fs::remove(file, ec);
        }
    } remove{file};
    // Builds the section afresh on each call, since that is where the file is looked up, and
    // returns the middle pixel. The 32 by 20 pixels have the same ratio as the 120 by 75 mm
    // picture, so it covers the whole image.
    const auto colour_shown = [&] {
        const Section s = section_case(get_case("A"), st, S, "zz");
        QImage shown(32, 20, QImage::Format_RGB32);
        QPainter p(&shown);
        p.scale(32 / mm(120.0), 20 / mm(75.0));
        s.elements.at(1)->draw(p, doc.measure(), 0.0, 0.0, mm(120.0));
        // The painter must let go of the image before its pixels are read.
        p.end();
        return shown.pixelColor(16, 10);
    };

    { std::ofstream(file, std::ios::binary) << "no picture"; }
    // A file that exists but cannot be decoded is an error, unlike a missing file, which just
    // leaves the picture out.
    EXPECT_THROW(section_case(get_case("A"), st, S, "zz"), std::runtime_error)
        << "a broken picture stops the report";

    // Both pictures go to the same path, one after the other, and differ in width as well as in
    // colour. A picture remembered by its path alone would still show red the second time.
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue)}) {
        QImage picture(colour == Qt::red ? 64 : 80, 40, QImage::Format_ARGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG"));
        EXPECT_EQ(colour_shown(), colour);
    }
    QImage transparent(64, 40, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    ASSERT_TRUE(transparent.save(QString::fromStdString(file.string()), "PNG"));
    // The image drawn on starts with undefined contents, so the white has to be painted along with
    // the picture and cannot come from the background.
    EXPECT_EQ(colour_shown(), QColor(Qt::white)) << "transparent parts show the page's white";
}

// Values a project file may hold, far beyond any real pump, that the calculation still accepts: whatever
// overflows on the way shows as "—" or stops the report with a message, never as "inf" or "nan".
TEST(WholeReportNumbers, AbsurdButAcceptedInputsPrintNoInfinityOrNaN) {
    struct Case {
        const char *name;
        void (*change)(CalculationInputs &);
    };
    // Each case aims at a different overflow. Two values of 1e308 are valid doubles, but their sum
    // exceeds the largest one of about 1.8e308 and becomes infinite; 5e-324 is the smallest
    // positive double, and dividing a pressure by it overflows as well.
    const Case cases[] = {
        {"required NPSH near the double limit, closed tank",
         [](CalculationInputs &in) { in.case_ = "D", in.npsh_r = 1.7e308; }},
        {"NPSHr and reserve that overflow together",
         [](CalculationInputs &in) { in.case_ = "C", in.npsh_r = 1e308, in.margin = 1e308; }},
        {"a curve point of huge flow and NPSHr",
         [](CalculationInputs &in) {
             in.npsh_r_curve = {{1.0, 1.0}, {1e300, 1.7e308}};
         }},
        {"huge flow through a huge pipe",
         [](CalculationInputs &in) {
             in.segments[0].diameter = 1e300, in.flow = 1e300, in.npsh_r_curve = {{1.0, 1.0}, {1e300, 3.0}};
         }},
        {"density near zero", [](CalculationInputs &in) { in.fluid_kind = "custom", in.rho = 5e-324; }},
    };
    const fs::path out =
        fs::temp_directory_path() / ("kavitar_absurd_" + std::to_string(::getpid()) + ".pdf");
    // Matches "inf" and "nan" in any letter case but just as separate words, so that they may
    // occur inside longer words of the report.
    const std::regex word("(^|[^A-Za-z])(inf|nan)([^A-Za-z]|$)", std::regex::icase);
    for (const Case &c : cases) {
        ProjectDocument project = new_project();
        // Set before the change, so cases that do not touch the required NPSH still have a status
        // to work out, and the others overwrite it.
        project.inputs.npsh_r = 2.0;
        c.change(project.inputs);
        try {
            create_report(project, out);
        } catch (const KeyedError &) {
            // The output path is shared by all cases, so after a refusal the file may be missing
            // or belong to an earlier case; it must not be read.
            continue; // refused with a message of its own
        }
        const std::string text = run("pdftotext '" + out.string() + "' - 2>&1");
        std::smatch m;
        EXPECT_FALSE(std::regex_search(text, m, word)) << c.name << ": " << m.str();
    }
    std::error_code ec;
    fs::remove(out, ec);
}

// The atmospheric pressure step of sites from below sea level to the highest the program takes: however the
// expression wraps in its column, no number breaks across lines, nor does the exponent.
TEST(AltitudeStep, EveryNumberStaysWholeOnItsLine) {
    const fs::path dir = fs::temp_directory_path() / ("kavitar_altitude_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<double> altitudes{ALTITUDE_MIN, -120.0, 0.0, 40.0, 1450.0};
    // Steps of 500 m are exact in a double, so the highest altitude is included whenever it is a
    // multiple of 500.
    for (double a = 500.0; a <= ALTITUDE_MAX; a += 500.0)
        altitudes.push_back(a);
    for (double altitude : altitudes) {
        ProjectDocument p = new_project();
        p.inputs.altitude = altitude;
        const fs::path out = dir / "visina.pdf";
        const ReportOutcome o = create_report(p, out);
        const std::string text = run("pdftotext '" + out.string() + "' - 2>&1");
        const std::size_t from = text.find("101,325");
        ASSERT_NE(from, std::string::npos) << altitude;
        const std::size_t to = text.find(" kPa", from);
        ASSERT_NE(to, std::string::npos) << altitude;
        // The numeric half of the expression, from the sea-level pressure up to the unit of the
        // result. Line breaks inside it are kept, and a number broken across two lines will
        // therefore not be found below.
        const std::string step = text.substr(from, to - from);
        for (const std::string &number :
             {fmt(L, 4), fmt(altitude, 0), fmt(T0, 2), fmt(EXPONENT, 4), fmt(o.results.p_atm, 3)})
            // pdftotext gives the no-break space of a thousands group as a blank.
            EXPECT_THAT(step, HasSubstr(std::regex_replace(number, std::regex(NB), " ")))
                << "altitude " << altitude << " in:\n"
                << step;
    }
    fs::remove_all(dir);
}

// Where the pages of whole reports break: a section heading goes with what follows it, the case line, its
// picture and its formula stay on one page, and no step row stands alone at the top of a page.
TEST(PageBreaks, HeadingsCaseAndStepsStayTogether) {
    const fs::path dir = fs::temp_directory_path() / ("kavitar_breaks_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        std::string name;
        ProjectDocument project;
    };
    std::vector<Case> cases;
    // Notes of different length push the following sections down by different amounts, so the page
    // breaks fall at different places in the report.
    for (int lines : {20, 25, 30, 35, 40}) {
        ProjectDocument p =
            load_project(fs::path(KAVITAR_TEST_SOURCE_DIR) / "primjeri" / "01_crpiliste_usisna_visina.npsh");
        // The example's own note is removed first, so the number of lines is exactly the one named
        // in the case.
        p.meta.note.clear();
        for (int i = 1; i <= lines; ++i)
            p.meta.note += "Red napomene " + std::to_string(i) + "\n";
        cases.push_back({std::to_string(lines) + " lines of note", p});
    }
    cases.push_back({"example 01", load_project(fs::path(KAVITAR_TEST_SOURCE_DIR) / "primjeri" /
                                                "01_crpiliste_usisna_visina.npsh")});
    for (const Case &c : cases) {
        const fs::path out = dir / "prelomi.pdf";
        const ReportOutcome o = create_report(c.project, out);
        std::vector<std::string> pages;
        // First and last page are the same, so each call returns one page. Pages count from 1 for
        // pdftotext and from 0 in the vector.
        for (int page = 1; page <= o.pages; ++page)
            pages.push_back(run("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                " '" + out.string() + "' - 2>&1"));
        // Gives the index of the first page that holds the text, or −1 when none does.
        const auto page_of = [&](const std::string &what) {
            for (std::size_t i = 0; i < pages.size(); ++i)
                if (pages[i].find(what) != std::string::npos)
                    return static_cast<int>(i);
            return -1;
        };
        const int heading = page_of("2. Karakteristični slučaj");
        // Must come before the comparisons: if heading and case line were both missing, −1 would
        // equal −1 and the checks would pass.
        ASSERT_GE(heading, 0) << c.name;
        EXPECT_EQ(page_of("Slučaj A:"), heading) << c.name;
        EXPECT_EQ(page_of("NPSHa = (patm − pv)"), heading) << c.name << ": the formula below the picture";
        for (const char *h : {"3. Ulazni podaci", "4. Proračun"}) {
            const int p = page_of(h);
            ASSERT_GE(p, 0) << c.name;
            const std::string &text = pages[static_cast<std::size_t>(p)];
            EXPECT_NE(text.find_first_not_of("\n\f ", text.find(h) + std::string(h).size()),
                      std::string::npos)
                << c.name << ": " << h << " is followed on its page";
        }
        // A page that starts inside the step table holds at least two of its rows.
        const std::regex step("\n4\\.([0-9]+)\n");
        // Starts with the second page, as the first cannot continue a table from the page before.
        for (std::size_t i = 1; i < pages.size(); ++i) {
            const std::string &text = pages[i];
            // Where the section begins, a single row below the heading is at the foot of the page
            // and not a leftover at the top of it.
            if (text.find("4. Proračun") != std::string::npos)
                continue;
            const auto n = std::distance(std::sregex_iterator(text.begin(), text.end(), step), {});
            // Zero is fine, as the page then holds no steps, and so are two or more; exactly one
            // means the break has cut off a single row.
            EXPECT_NE(n, 1) << c.name << ": a lone step row on page " << i + 1;
        }
    }
    fs::remove_all(dir);
}
