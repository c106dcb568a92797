// The report as a whole: a project in, a PDF file out, read back with the poppler tools as a reader sees it.
#include "render/report.h"

#include "core/errors.h"
#include "core/version.h"
#include "render/report_format.h"
#include "support/run_command.h"
#include "support/test_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace kavitar::core;
using namespace kavitar::core::report;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::string read_file(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Report : public FolderTest {
protected:
    Report() : FolderTest("kavitar_report_") {}
    fs::path file(const std::string &name) const { return dir_ / name; }

    std::string info(const fs::path &pdf) const { return run("pdfinfo " + shell_path(pdf) + " 2>&1"); }
    std::string text(const fs::path &pdf, int page = 0) const {
        const std::string range = page ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
        return run("pdftotext -layout" + range + " " + shell_path(pdf) + " - 2>&1");
    }

    static ProjectDocument sample() {
        ProjectDocument p = new_project();
        p.meta.name = "Pumpna stanica <Sjever> & co";
        p.meta.pump_tag = "P-101";
        p.meta.engineer = "Ana Anić";
        p.meta.date = "2024-05-01";
        return p;
    }
};

} // namespace

TEST_F(Report, DocumentInformationFontsAndPageFrame) {
    const fs::path out = file("izvjestaj.pdf");
    const ReportOutcome o = create_report(sample(), out);
    EXPECT_EQ(o.path, out);
    EXPECT_EQ(o.results.npsh_a, calculate(sample().inputs).npsh_a);
    EXPECT_EQ(o.curves.flow_unit, "m3/h");

    const std::string pdfinfo = info(out);
    EXPECT_THAT(pdfinfo,
                HasSubstr("Title:           Proračun raspoložive neto pozitivne usisne visine (NPSHa) — "
                          "Pumpna stanica <Sjever> & co\n"));
    EXPECT_THAT(pdfinfo, HasSubstr("Author:          Ana Anić\n"));
    EXPECT_THAT(pdfinfo, HasSubstr("Creator:         Kavitar 1.0.0\n"));
    EXPECT_THAT(pdfinfo, HasSubstr("Pages:           " + std::to_string(o.pages) + "\n"));
    EXPECT_THAT(pdfinfo, HasSubstr("Page size:       595 x 842 pts (A4)"));
    EXPECT_THAT(pdfinfo, Not(HasSubstr("Error")));

    const std::string meta = run("pdfinfo -meta " + shell_path(out));
    EXPECT_THAT(meta, HasSubstr("<dc:creator><rdf:Seq><rdf:li>Ana Anić</rdf:li></rdf:Seq></dc:creator>"));
    EXPECT_THAT(meta, HasSubstr("Pumpna stanica &lt;Sjever&gt; &amp; co</rdf:li>"));
    EXPECT_THAT(meta, HasSubstr("<xmp:CreatorTool>Kavitar 1.0.0</xmp:CreatorTool>"));

    // Every font of the file is one of the report's faces, embedded.
    const std::string fonts = run("pdffonts " + shell_path(out));
    EXPECT_THAT(fonts, HasSubstr("DejaVuSans "));
    EXPECT_THAT(fonts, HasSubstr("DejaVuSans-Bold "));
    std::istringstream rows(fonts);
    std::string row;
    int listed = 0;
    for (int i = 0; std::getline(rows, row); ++i) {
        if (i < 2 || row.empty())
            continue;
        ++listed;
        EXPECT_THAT(row, ::testing::MatchesRegex(
                             "DejaVuSans(-Bold|-Oblique|-BoldOblique)? +CID TrueType +Identity-H +yes .*"));
    }
    EXPECT_GE(listed, 2);
    EXPECT_LT(fs::file_size(out), 300'000u)
        << "the faces are embedded as subsets, not whole (about 700 kB each)";

    const std::string page1 = text(out, 1);
    EXPECT_THAT(page1, HasSubstr("Kavitar 1.0.0"));
    EXPECT_THAT(page1, HasSubstr("Pumpna stanica <Sjever> & co · P-101")) << "escaped, shows as typed";
    EXPECT_THAT(page1, HasSubstr("Obradio: Ana Anić"));
    EXPECT_THAT(page1, HasSubstr("Kavitar 1.0.0 · " +
                                 fmt_date(QDate::currentDate().toString(Qt::ISODate).toStdString())));
    EXPECT_THAT(page1, HasSubstr("1. Podaci o projektu"));
    EXPECT_THAT(page1, HasSubstr("2. Karakteristični slučaj"));
}

TEST_F(Report, HeaderAndFooterStandAtTheirPlaces) {
    const fs::path out = file("okvir.pdf");
    const ReportOutcome o = create_report(sample(), out);
    // Words with their boxes in points from the upper-left corner, in reading order.
    struct Word {
        double x0, y0, x1, y1;
        std::string text;
    };
    std::vector<Word> words;
    std::istringstream in(run("pdftotext -bbox " + shell_path(out) + " -"));
    std::string row;
    while (std::getline(in, row)) {
        Word w{};
        char text[256] = {};
        if (std::sscanf(row.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%255[^<]",
                        &w.x0, &w.y0, &w.x1, &w.y1, text) == 5) {
            w.text = text;
            words.push_back(w);
        }
    }
    ASSERT_GT(words.size(), 10u);
    const double mm_pt = 72.0 / 25.4;
    const bool logo = fs::exists(logo_path());
    EXPECT_EQ(words.front().text, "Kavitar");
    EXPECT_NEAR(words.front().x0, (logo ? 27.5 : 15.0) * mm_pt, 0.2) << "program line beside the logo";
    const Word &last = words.back();
    EXPECT_EQ(last.text, std::to_string(o.pages)) << "the page count ends the page";
    EXPECT_NEAR(last.x1, 195.0 * mm_pt, 0.3) << "right-aligned at the right margin";
    EXPECT_NEAR(last.y1, 842.0 - 10.0 * mm_pt, 2.5) << "on the footer base line";
}

TEST_F(Report, EveryFooterCountsThePagesOfTheWholeDocument) {
    ProjectDocument p = sample();
    // A name long enough to fill several pages.
    std::string name;
    for (int i = 0; i < 1500; ++i)
        name += "pumpa" + std::to_string(i) + " ";
    p.meta.name = name;
    const fs::path out = file("dugo.pdf");
    const ReportOutcome o = create_report(p, out);
    ASSERT_GE(o.pages, 3);
    EXPECT_THAT(info(out), HasSubstr("Pages:           " + std::to_string(o.pages) + "\n"));
    for (int page = 1; page <= o.pages; ++page) {
        const std::string t = text(out, page);
        EXPECT_THAT(t, HasSubstr("Strana " + std::to_string(page) + " od " + std::to_string(o.pages)))
            << page;
        const std::string header = t.substr(0, t.find("Proračun"));
        EXPECT_THAT(header, ::testing::ContainsRegex("pumpa0 pumpa1 pumpa2 pumpa3 .*…\n"))
            << "the header fits the name, page " << page;
    }
}

TEST_F(Report, CallersTextsOverlayTheDefaults) {
    ProjectDocument p = sample();
    p.meta = ProjectMeta{};
    const TextTable english{{"page", "Page {0} of {1}"}, {"sec_calc", "Calculation"}, {"untitled", ""}};
    const fs::path out = file("en.pdf");
    const int pages = create_report(p, out, &english, "en").pages;
    const std::string t = text(out);
    EXPECT_THAT(t, HasSubstr("Page 1 of " + std::to_string(pages)));
    EXPECT_THAT(t, HasSubstr("Calculation"));
    EXPECT_THAT(t, HasSubstr("Karakteristični slučaj")) << "keys the caller leaves out keep their text";
    EXPECT_THAT(t, Not(HasSubstr("Obradio")));
    EXPECT_THAT(t, Not(HasSubstr("Podaci o projektu"))) << "empty project data: no section";
    EXPECT_THAT(t, HasSubstr("1. Karakteristični slučaj")) << "the next section takes its number";
    const std::string pdfinfo = info(out);
    EXPECT_THAT(pdfinfo,
                HasSubstr("Title:           Proračun raspoložive neto pozitivne usisne visine (NPSHa) —"));
    EXPECT_THAT(pdfinfo, HasSubstr("Author:          Kavitar\n"));

    const TextTable none;
    create_report(p, out, &none);
    EXPECT_THAT(info(out), HasSubstr("(NPSHa) — Proračun NPSHa\n"));
    EXPECT_THAT(text(out), HasSubstr("Strana 1 od "));
}

TEST_F(Report, ControlCharactersOfTheProjectStayOnTheirLine) {
    ProjectDocument p = sample();
    p.meta.name = "Linija 1\nLinija 2\tkraj\x01\x1b";
    p.meta.engineer = "Ana\r\nAnić \x7f";
    const fs::path out = file("kontrola.pdf");
    create_report(p, out);
    const std::string pdfinfo = info(out);
    EXPECT_THAT(pdfinfo, HasSubstr("— Linija 1 Linija 2 kraj  \n"));
    EXPECT_THAT(pdfinfo, HasSubstr("Author:          Ana  Anić  \n"));
    EXPECT_THAT(pdfinfo, Not(HasSubstr("Error")));
    const std::string meta = run("pdfinfo -meta " + shell_path(out));
    EXPECT_THAT(meta, HasSubstr("<rdf:li>Ana  Anić  </rdf:li>"));
    const std::string t = text(out, 1);
    EXPECT_THAT(t, HasSubstr("Linija 1 Linija 2 kraj"));
    EXPECT_THAT(t, ::testing::ContainsRegex("Obradio: Ana +Anić"));
}

// Every string of the document information reads the same in every reader: hex UTF-16BE with its byte-order
// mark. A literal string would carry raw bytes such as the 0x0D of "č" (U+010D), which a reader takes as a
// line end.
TEST_F(Report, DocumentInformationStringsAreHexUtf16) {
    ProjectDocument p = sample();
    p.meta.name = "Proračun (pumpa \\ 2) č";
    const fs::path out = file("info.pdf");
    create_report(p, out);
    const std::string bytes = read_file(out);

    // The dictionary that the last trailer names.
    const std::size_t trailer = bytes.rfind("trailer");
    ASSERT_NE(trailer, std::string::npos);
    const std::size_t info_key = bytes.find("/Info", trailer);
    ASSERT_NE(info_key, std::string::npos);
    const std::string number = std::to_string(std::stoi(bytes.substr(info_key + 5)));
    const std::size_t obj = bytes.rfind("\n" + number + " 0 obj", trailer);
    ASSERT_NE(obj, std::string::npos);
    const std::size_t open = bytes.find("<<", obj), close = bytes.find(">>\nendobj", obj);
    ASSERT_LT(open, close);
    const std::string dict = bytes.substr(open + 2, close - open - 2);

    std::istringstream lines(dict);
    std::string line;
    std::set<std::string> keys;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        EXPECT_THAT(line, ::testing::MatchesRegex("/[A-Za-z]+ <FEFF([0-9A-F]{4})*>")) << line;
        keys.insert(line.substr(1, line.find(' ') - 1));
    }
    for (const char *key : {"Title", "Author", "Creator", "Producer", "CreationDate"})
        EXPECT_TRUE(keys.count(key)) << key;

    // "č" is 010D, "(" 0028 and "\" 005C, each as it stands.
    EXPECT_THAT(dict, HasSubstr("/Title <FEFF"));
    EXPECT_THAT(dict, HasSubstr("00500072006F00720061010D0075006E0020002800700075"));
    EXPECT_THAT(dict, HasSubstr("005C0020003200290020010D>"));
    // No literal string is left anywhere in the file's information dictionaries.
    EXPECT_EQ(bytes.find("/Title ("), std::string::npos);
    EXPECT_EQ(bytes.find("/Producer ("), std::string::npos);

    const std::string pdfinfo = info(out);
    EXPECT_THAT(pdfinfo, HasSubstr("— Proračun (pumpa \\ 2) č\n"));
    EXPECT_THAT(pdfinfo, ::testing::ContainsRegex("CreationDate: +[A-Z][a-z][a-z] "));
    EXPECT_THAT(pdfinfo, Not(HasSubstr("Error")));
}

TEST_F(Report, FailureLeavesAnExistingFileAsItWas) {
    const fs::path out = file("stari.pdf");
    { std::ofstream(out) << "old report"; }
    ProjectDocument p = sample();
    p.inputs.flow = -1.0;
    try {
        create_report(p, out);
        FAIL() << "a negative flow is refused";
    } catch (const InputError &e) {
        EXPECT_EQ(e.key(), "flow_negative");
    }
    EXPECT_EQ(read_file(out), "old report");
    EXPECT_FALSE(fs::exists(file("novi.pdf")));
    EXPECT_THROW(create_report(p, file("novi.pdf")), InputError);
    EXPECT_FALSE(fs::exists(file("novi.pdf")));

    // A target that cannot be replaced: the writing error, and nothing left beside it.
    fs::create_directories(file("zauzet.pdf") / "x");
    EXPECT_THROW(create_report(sample(), file("zauzet.pdf")), fs::filesystem_error);
    int entries = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(dir_))
        ++entries;
    EXPECT_EQ(entries, 2) << "the old report and the folder, no temporary file";
}

TEST(ReportAssembly, TitleShrinksInProportionDownToElevenPoints) {
    EXPECT_EQ(title_size(100.0), 15.0);
    EXPECT_EQ(title_size(TITLE_ROOM), 15.0);
    EXPECT_DOUBLE_EQ(title_size(TITLE_ROOM * 1.2), 12.5);
    EXPECT_EQ(title_size(TITLE_ROOM * 2.0), 11.0);
    EXPECT_NEAR(TITLE_ROOM, 494.24, 0.005);
}

TEST(ReportAssembly, SectionsStayWithTheirHeadingAndTheCaseStaysWhole) {
    const Styles st;
    TextTable S = default_strings();
    const auto body = [&](const char *t) { return std::make_shared<Paragraph>(t, st.body); };
    struct Case {
        std::string title;
        bool together;
    };
    const Case cases[] = {
        {text_of(S, "sec_result"), true},
        {text_of(S, "sec_diagram"), true},
        {text_of(S, "sec_inputs"), false},
        {text_of(S, "sec_case"), false},
    };
    for (const Case &c : cases) {
        Flow flow;
        place_section(flow, 4, Section{c.title, {body("a"), body("b")}}, st, S);
        if (c.together) {
            ASSERT_EQ(flow.size(), 1u) << c.title;
            const auto *group = dynamic_cast<KeepTogether *>(flow[0].get());
            ASSERT_NE(group, nullptr);
            ASSERT_EQ(group->content().size(), 3u);
            EXPECT_EQ(static_cast<Paragraph &>(*group->content()[0]).plain_text().toStdString(),
                      "4. " + c.title);
        } else {
            const bool case_section = c.title == text_of(S, "sec_case");
            ASSERT_EQ(flow.size(), case_section ? 3u : 4u) << c.title;
            const auto *brk = dynamic_cast<CondPageBreak *>(flow[0].get());
            ASSERT_NE(brk, nullptr);
            EXPECT_DOUBLE_EQ(brk->needed(), mm(40));
            EXPECT_EQ(static_cast<Paragraph &>(*flow[1]).style().name, "h1");
            EXPECT_TRUE(flow[1]->keep_with_next()) << "the heading goes with what follows it";
            if (case_section) {
                // Case line, picture and formula: one group.
                const auto *group = dynamic_cast<KeepTogether *>(flow[2].get());
                ASSERT_NE(group, nullptr);
                EXPECT_EQ(group->content().size(), 2u);
            }
        }
    }
}

TEST(ReportAssembly, DefaultTextsHoldTheReportsAndTheServicesTexts) {
    const TextTable &S = default_strings();
    EXPECT_EQ(S.size(), 149u);
    EXPECT_EQ(text_of(S, "page"), "Strana {0} od {1}");
    EXPECT_EQ(text_of(S, "warn.transitional_regime"),
              "Prelazni režim strujanja (2300 ≤ Re < 4000) — koeficijent trenja λ je nepouzdan.");
    EXPECT_EQ(text_of(S, "warn.inlet_below_vapour"),
              "Pritisak na ulazu u pumpu je ispod napona pare — tečnost isparava u usisnom cjevovodu.");
    EXPECT_EQ(text_of(S, "from_curve"), " (sa krive pumpe)");
    EXPECT_EQ(text_of(S, "lim.note"), std::string(limit_texts::DEFAULT_STRINGS.back().text));
    EXPECT_EQ(text_of(S, "dg.zone"), "opasnost od kavitacije");
    EXPECT_EQ(text_of(S, "cv.none"), std::string(curves::DEFAULT_STRINGS[1].text));
}
