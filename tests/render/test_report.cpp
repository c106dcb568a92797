// The report as a whole: a project in, a PDF file out, read back with the poppler tools as a reader sees it.
#include "render/report.h"

#include "core/errors.h"
#include "core/project.h"
#include "core/version.h"
#include "render/report_format.h"
#include "support/run_command.h"
#include "support/test_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace kavitar::core;
using namespace kavitar::render::report;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Reads in binary so that byte positions in a PDF stay exact. A file that cannot be opened gives
// an empty text, not an error.
std::string read_file(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A word of a PDF with its box in points from the upper-left corner of its page.
struct Word {
    double x0, y0, x1, y1;
    std::string text;
};

// The words of every page, in reading order, as pdftotext reads them.
std::vector<std::vector<Word>> page_words(const fs::path &pdf) {
    std::vector<std::vector<Word>> pages;
    // With -bbox pdftotext writes one element per row, so the output can be read row by row
    // without an XML parser.
    std::istringstream in(run("pdftotext -bbox " + shell_path(pdf) + " -"));
    std::string row;
    while (std::getline(in, row)) {
        // A page opens its own list even if no word follows, so the index in the result stays the
        // page number less one.
        if (row.find("<page ") != std::string::npos) {
            pages.emplace_back();
            continue;
        }
        Word w{};
        // The format reads at most 255 bytes and leaves room for the closing zero; a longer word
        // is cut. Reading stops at the next tag, and escaped characters such as &amp; stay as
        // written.
        char text[256] = {};
        // A row counts as a word when all five values were read; headers and closing tags fail
        // this and are skipped. The check for an open page protects the call to back() below.
        if (!pages.empty() &&
            std::sscanf(row.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%255[^<]",
                        &w.x0, &w.y0, &w.x1, &w.y1, text) == 5) {
            w.text = text;
            pages.back().push_back(w);
        }
    }
    return pages;
}

// Points per millimetre, about 2.835. An A4 page of 297 mm is thus 841.89 pt high, the footer
// begins at about 802.2 pt, and the flow runs from about 68.0 to 779.2 pt.
constexpr double MM_PT = 72.0 / 25.4;
constexpr double PAGE_H_PT = 297.0 * MM_PT;
// The footer band starts at its rule, 14 mm above the lower edge; the flow area lies between the margins
// (24 mm above, 20 mm below) less 6 pt.
constexpr double FOOTER_TOP = PAGE_H_PT - 14.0 * MM_PT;
constexpr double FLOW_TOP = 24.0 * MM_PT;
constexpr double FLOW_FOOT = PAGE_H_PT - 20.0 * MM_PT - 6.0;

// Keeps words whose box lies wholly between header and footer. The lower bound is the footer and
// not the foot of the flow, so text that runs a little too low is still seen by the tests.
std::vector<Word> flow_words(const std::vector<Word> &page) {
    std::vector<Word> out;
    for (const Word &w : page)
        if (w.y0 > FLOW_TOP && w.y1 < FOOTER_TOP)
            out.push_back(w);
    return out;
}

// Takes the words from `from` up to but not including `to`, and stops at the end of the list if
// `to` lies beyond it.
std::string joined(const std::vector<Word> &words, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < words.size(); ++i)
        out += (out.empty() ? "" : " ") + words[i].text;
    return out;
}

// The text of each page's flow, its words joined by blanks.
std::vector<std::string> flow_texts(const std::vector<std::vector<Word>> &pages) {
    // A page whose flow is empty still gives an empty text, so the index keeps matching the page.
    std::vector<std::string> texts;
    for (const auto &page : pages) {
        const std::vector<Word> flow = flow_words(page);
        texts.push_back(joined(flow, 0, flow.size()));
    }
    return texts;
}

// White below the last text of the page's flow, in millimetres.
double white_foot_mm(const std::vector<Word> &page) {
    // Starting at the top of the flow makes an empty page count as wholly white, about 251 mm.
    // Text below the foot would give a negative value.
    double lowest = FLOW_TOP;
    for (const Word &w : flow_words(page))
        lowest = std::max(lowest, w.y1);
    return (FLOW_FOOT - lowest) / MM_PT;
}

// The first `n` code points of a UTF-8 text.
std::string code_points(const std::string &text, std::size_t n) {
    // Steps over a lead byte and then its continuation bytes, which have the form 10xxxxxx, so a
    // letter such as č with its two bytes is taken whole or not at all. If n exceeds the length,
    // the whole text is returned.
    std::size_t i = 0;
    for (std::size_t taken = 0; i < text.size() && taken < n; ++taken)
        for (++i; i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;)
            ++i;
    return text.substr(0, i);
}

// A note of about `length` characters of words in Latin and Cyrillic letters and symbols, a line break
// every `line_words` words (0: none).
std::string mixed_note(std::size_t length, int line_words = 0) {
    const char *words[] = {"Usisni", "cjevovod", "Усисни",   "цјевовод", "pumpa",    "Σζ",
                           "λ",      "nivo",     "tečnosti", "ћ",        "rezervoar"};
    std::string note;
    // A fixed start value gives the same note in each run, so page breaks are repeatable. The
    // multiplication wraps around, which is defined for unsigned numbers, and the choice uses the
    // upper bits because the low bits of such a generator repeat quickly.
    unsigned seed = 3;
    // Goes on as long as the note is no longer than the wanted length: code_points then returns
    // all of it and the sizes agree. The first word beyond the length ends the loop, and the
    // return line cuts the surplus.
    for (int count = 1; code_points(note, length).size() == note.size(); ++count) {
        seed = seed * 1103515245u + 12345u;
        note += words[(seed >> 16) % std::size(words)];
        // With line_words = 6 the sixth, twelfth and so on word is followed by a line break in
        // place of the blank.
        note += line_words > 0 && count % line_words == 0 ? "\n" : " ";
    }
    return code_points(note, length);
}

// Works in the folder dir_ of the base class and reads the finished PDFs with command-line tools,
// so the tests check what another reader sees and not the writer's own state.
class Report : public FolderTest {
protected:
    Report() : FolderTest("kavitar_report_") {}
    fs::path file(const std::string &name) const { return dir_ / name; }

    // Error messages are merged into the output, so a test can check that the tool complained
    // about nothing.
    std::string info(const fs::path &pdf) const { return run("pdfinfo " + shell_path(pdf) + " 2>&1"); }
    // Page 0 means the whole document; otherwise first and last page are set to the same number,
    // counted from 1.
    std::string text(const fs::path &pdf, int page = 0) const {
        const std::string range = page ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
        return run("pdftotext -layout" + range + " " + shell_path(pdf) + " - 2>&1");
    }

    static ProjectDocument sample() {
        ProjectDocument p = new_project();
        // The name holds <, > and &, which have a meaning in markup. They must come out as typed
        // on the page and escaped in the XML metadata.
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
    // The outcome carries the same results as a direct calculation from the same inputs, so a
    // caller need not calculate again.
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

    // Reads the XMP metadata, a second copy of title and author beside the information dictionary.
    // It is XML, so here the name must appear escaped, unlike in the plain pdfinfo output.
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
        // The first two rows of pdffonts are the column titles and a line of dashes.
        if (i < 2 || row.empty())
            continue;
        ++listed;
        // In the pattern a blank followed by a plus sign is a run of blanks. The yes comes from
        // the column that says whether the font is embedded; a row with another face or without
        // embedding fails.
        EXPECT_THAT(row, ::testing::MatchesRegex(
                             "DejaVuSans(-Bold|-Oblique|-BoldOblique)? +CID TrueType +Identity-H +yes .*"));
    }
    // Without this check the loop would pass when no font row was listed at all.
    EXPECT_GE(listed, 2);
    EXPECT_LT(fs::file_size(out), 300'000u)
        << "the faces are embedded as subsets, not whole (about 700 kB each)";

    const std::string page1 = text(out, 1);
    EXPECT_THAT(page1, HasSubstr("Kavitar 1.0.0"));
    EXPECT_THAT(page1, HasSubstr("Pumpna stanica <Sjever> & co · P-101")) << "escaped, shows as typed";
    EXPECT_THAT(page1, HasSubstr("Obradio: Ana Anić"));
    // The footer shows the day the report is made, not the date stored in the project, which is
    // 2024-05-01 in the sample.
    EXPECT_THAT(page1, HasSubstr("Kavitar 1.0.0 · " +
                                 fmt_date(QDate::currentDate().toString(Qt::ISODate).toStdString())));
    EXPECT_THAT(page1, HasSubstr("1. Podaci o projektu"));
    EXPECT_THAT(page1, HasSubstr("2. Karakteristični slučaj"));
}

TEST_F(Report, HeaderAndFooterStandAtTheirPlaces) {
    const fs::path out = file("okvir.pdf");
    const ReportOutcome o = create_report(sample(), out);
    // All pages are joined into one list, so the first word belongs to the header of the first
    // page and the last one to the footer of the last page.
    std::vector<Word> words;
    for (const auto &page : page_words(out))
        words.insert(words.end(), page.begin(), page.end());
    // Fatal, because front() and back() below need words to exist.
    ASSERT_GT(words.size(), 10u);
    const bool logo = fs::exists(logo_path());
    EXPECT_EQ(words.front().text, "Kavitar");
    // With a logo the program line moves right from the 15 mm margin to 27.5 mm. The test follows
    // what is installed and holds in both situations.
    EXPECT_NEAR(words.front().x0, (logo ? 27.5 : 15.0) * MM_PT, 0.2) << "program line beside the logo";
    const Word &last = words.back();
    EXPECT_EQ(last.text, std::to_string(o.pages)) << "the page count ends the page";
    // The right margin is 210 − 15 = 195 mm from the left edge.
    EXPECT_NEAR(last.x1, 195.0 * MM_PT, 0.3) << "right-aligned at the right margin";
    // The box of a word reaches below its base line, hence the wider tolerance here than for the
    // horizontal positions.
    EXPECT_NEAR(last.y1, 842.0 - 10.0 * MM_PT, 2.5) << "on the footer base line";
}

TEST_F(Report, EveryFooterCountsThePagesOfTheWholeDocument) {
    ProjectDocument p = sample();
    // A name long enough to fill several pages.
    std::string name;
    // Numbered words make the text recognisable, so the header check below can tell that the
    // beginning of the name was kept.
    for (int i = 0; i < 1500; ++i)
        name += "pumpa" + std::to_string(i) + " ";
    p.meta.name = name;
    const fs::path out = file("dugo.pdf");
    const ReportOutcome o = create_report(p, out);
    // Three pages are needed for the test to cover a first, a middle and a last page.
    ASSERT_GE(o.pages, 3);
    EXPECT_THAT(info(out), HasSubstr("Pages:           " + std::to_string(o.pages) + "\n"));
    for (int page = 1; page <= o.pages; ++page) {
        const std::string t = text(out, page);
        // The total is known only after the whole document is laid out, yet the footer of page 1
        // must already show it.
        EXPECT_THAT(t, HasSubstr("Strana " + std::to_string(page) + " od " + std::to_string(o.pages)))
            << page;
        // Takes the text up to the document title; on a page without that word find returns npos
        // and substr yields the whole page. The pattern then asks that the name begins as typed
        // and ends its line with an ellipsis.
        const std::string header = t.substr(0, t.find("Proračun"));
        EXPECT_THAT(header, ::testing::ContainsRegex("pumpa0 pumpa1 pumpa2 pumpa3 .*…\n"))
            << "the header fits the name, page " << page;
    }
}

TEST_F(Report, CallersTextsOverlayTheDefaults) {
    ProjectDocument p = sample();
    // Removes the whole project data, so the section about the project must vanish and the
    // numbering must close the gap.
    p.meta = ProjectMeta{};
    // The empty text for untitled is deliberate: an entry that is present but empty still
    // overrides the default, so the title below ends right after its dash.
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
    // Without an engineer the author falls back to the name of the program.
    EXPECT_THAT(pdfinfo, HasSubstr("Author:          Kavitar\n"));

    // An empty table behaves like no table. The same file is written again, and the title now ends
    // with the default text for an untitled project.
    const TextTable none;
    create_report(p, out, &none);
    EXPECT_THAT(info(out), HasSubstr("(NPSHa) — Proračun NPSHa\n"));
    EXPECT_THAT(text(out), HasSubstr("Strana 1 od "));
}

TEST_F(Report, ControlCharactersOfTheProjectStayOnTheirLine) {
    ProjectDocument p = sample();
    // A line break, a tab, other control characters and, in the engineer's name, DEL. Each becomes
    // one blank and none is dropped or merged: the two characters at the end of the name give two
    // blanks, and so does the pair \r\n.
    p.meta.name = "Linija 1\nLinija 2\tkraj\x01\x1b";
    p.meta.engineer = "Ana\r\nAnić \x7f";
    const fs::path out = file("kontrola.pdf");
    create_report(p, out);
    const std::string pdfinfo = info(out);
    EXPECT_THAT(pdfinfo, HasSubstr("— Linija 1 Linija 2 kraj  \n"));
    EXPECT_THAT(pdfinfo, HasSubstr("Author:          Ana  Anić  \n"));
    EXPECT_THAT(pdfinfo, Not(HasSubstr("Error")));
    const std::string meta = run("pdfinfo -meta " + shell_path(out));
    // The same replacement applies to the XMP copy, where most control characters would make the
    // XML invalid.
    EXPECT_THAT(meta, HasSubstr("<rdf:li>Ana  Anić  </rdf:li>"));
    const std::string t = text(out, 1);
    EXPECT_THAT(t, HasSubstr("Linija 1 Linija 2 kraj"));
    // Allows a run of blanks, since the number of blanks in the page text depends on how pdftotext
    // spaces the words.
    EXPECT_THAT(t, ::testing::ContainsRegex("Obradio: Ana +Anić"));
}

// Every string of the document information reads the same in every reader: hex UTF-16BE with its byte-order
// mark. A literal string would carry raw bytes such as the 0x0D of "č" (U+010D), which a reader takes as a
// line end.
TEST_F(Report, DocumentInformationStringsAreHexUtf16) {
    ProjectDocument p = sample();
    // Parentheses and the backslash have a meaning in literal PDF strings, and č needs more than
    // one byte. In hexadecimal form none of them needs escaping.
    p.meta.name = "Proračun (pumpa \\ 2) č";
    const fs::path out = file("info.pdf");
    create_report(p, out);
    const std::string bytes = read_file(out);

    // The dictionary that the last trailer names.
    const std::size_t trailer = bytes.rfind("trailer");
    ASSERT_NE(trailer, std::string::npos);
    const std::size_t info_key = bytes.find("/Info", trailer);
    ASSERT_NE(info_key, std::string::npos);
    // Skips the five characters of the key; stoi then passes over the blank and stops after the
    // number, so "/Info 12 0 R" gives 12.
    const std::string number = std::to_string(std::stoi(bytes.substr(info_key + 5)));
    // The line break in front keeps object 2 from matching inside "12 0 obj". Searching backwards
    // from the trailer finds the newest object with that number.
    const std::size_t obj = bytes.rfind("\n" + number + " 0 obj", trailer);
    ASSERT_NE(obj, std::string::npos);
    const std::size_t open = bytes.find("<<", obj), close = bytes.find(">>\nendobj", obj);
    ASSERT_LT(open, close);
    const std::string dict = bytes.substr(open + 2, close - open - 2);

    // The dictionary is expected with one entry on each line, so a line can be checked as a whole.
    std::istringstream lines(dict);
    std::string line;
    std::set<std::string> keys;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        // The value must be a byte-order mark FEFF followed by complete groups of four digits up
        // to the closing bracket. A half character or a literal string fails the pattern.
        EXPECT_THAT(line, ::testing::MatchesRegex("/[A-Za-z]+ <FEFF([0-9A-F]{4})*>")) << line;
        keys.insert(line.substr(1, line.find(' ') - 1));
    }
    // The loop above checks the form of whatever entries are there; this one makes sure that none
    // of these five is missing.
    for (const char *key : {"Title", "Author", "Creator", "Producer", "CreationDate"})
        EXPECT_TRUE(keys.count(key)) << key;

    // "č" is 010D, "(" 0028 and "\" 005C, each as it stands.
    EXPECT_THAT(dict, HasSubstr("/Title <FEFF"));
    EXPECT_THAT(dict, HasSubstr("00500072006F00720061010D0075006E0020002800700075"));
    // The closing bracket belongs to the expected text and shows that the title ends with č, with
    // nothing added behind it.
    EXPECT_THAT(dict, HasSubstr("005C0020003200290020010D>"));
    // No literal string is left anywhere in the file's information dictionaries.
    EXPECT_EQ(bytes.find("/Title ("), std::string::npos);
    EXPECT_EQ(bytes.find("/Producer ("), std::string::npos);

    const std::string pdfinfo = info(out);
    EXPECT_THAT(pdfinfo, HasSubstr("— Proračun (pumpa \\ 2) č\n"));
    // A weekday name shows that pdfinfo could read the date in its hexadecimal form; an unreadable
    // date would not be reformatted.
    EXPECT_THAT(pdfinfo, ::testing::ContainsRegex("CreationDate: +[A-Z][a-z][a-z] "));
    EXPECT_THAT(pdfinfo, Not(HasSubstr("Error")));
}

TEST_F(Report, FailureLeavesAnExistingFileAsItWas) {
    const fs::path out = file("stari.pdf");
    { std::ofstream(out) << "old report"; }
    ProjectDocument p = sample();
    // A negative flow is refused by the calculation, so the failure comes before the existing file
    // is replaced.
    p.inputs.flow = -1.0;
    try {
        create_report(p, out);
        FAIL() << "a negative flow is refused";
    } catch (const InputError &e) {
        // The key identifies the error independently of the language of its message.
        EXPECT_EQ(e.key(), "flow_negative");
    }
    EXPECT_EQ(read_file(out), "old report");
    // Makes sure the name is free beforehand, so that the second check proves the failed call
    // created nothing.
    EXPECT_FALSE(fs::exists(file("novi.pdf")));
    EXPECT_THROW(create_report(p, file("novi.pdf")), InputError);
    EXPECT_FALSE(fs::exists(file("novi.pdf")));

    // A target that cannot be replaced: the writing error, and nothing left beside it.
    fs::create_directories(file("zauzet.pdf") / "x");
    // The project is valid here, so the failure comes from the writing itself: a folder that is
    // not empty cannot be replaced by a file.
    EXPECT_THROW(create_report(sample(), file("zauzet.pdf")), fs::filesystem_error);
    // Counts what lies in the folder, so a temporary file left behind under whatever name is
    // noticed.
    int entries = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(dir_))
        ++entries;
    EXPECT_EQ(entries, 2) << "the old report and the folder, no temporary file";
}

TEST(ReportAssembly, TitleShrinksInProportionDownToElevenPoints) {
    // The size is 15 pt as long as the title fits and then shrinks by the ratio of room to width:
    // 1.2 times too wide gives 15 / 1.2 = 12.5. Twice too wide would give 7.5, so the lower bound
    // of 11 takes over.
    EXPECT_EQ(title_size(100.0), 15.0);
    EXPECT_EQ(title_size(TITLE_ROOM), 15.0);
    EXPECT_DOUBLE_EQ(title_size(TITLE_ROOM * 1.2), 12.5);
    EXPECT_EQ(title_size(TITLE_ROOM * 2.0), 11.0);
    EXPECT_NEAR(TITLE_ROOM, 494.24, 0.005);
}

TEST(ReportAssembly, SectionsStayWithTheirHeadingAndTheCaseStaysWhole) {
    const Styles st;
    TextTable S = default_strings();
    // Builds a simple paragraph as content, so the test can count the elements of a section
    // without real tables or pictures.
    const auto body = [&](const char *t) { return std::make_shared<Paragraph>(t, st.body); };
    struct Case {
        std::string title;
        bool together;
    };
    // The four cases differ in nothing but their titles, so the title text is what selects the
    // layout. The titles come from the same table that is passed to place_section.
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
            // A section kept together is one element of the flow: a group with the heading,
            // numbered as given, and the two paragraphs.
            ASSERT_EQ(flow.size(), 1u) << c.title;
            const auto *group = dynamic_cast<KeepTogether *>(flow[0].get());
            ASSERT_NE(group, nullptr);
            ASSERT_EQ(group->content().size(), 3u);
            EXPECT_EQ(static_cast<Paragraph &>(*group->content()[0]).plain_text().toStdString(),
                      "4. " + c.title);
        } else {
            const bool case_section = c.title == text_of(S, "sec_case");
            // The case section has three elements: page break, heading and one group for its
            // content. Another section that may be divided has four, since its paragraphs stand
            // singly and can move to the next page one by one.
            ASSERT_EQ(flow.size(), case_section ? 3u : 4u) << c.title;
            const auto *brk = dynamic_cast<CondPageBreak *>(flow[0].get());
            ASSERT_NE(brk, nullptr);
            // The break takes effect when less than 40 mm are left on the page, so a heading does
            // not start at the very foot.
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
    // The number of texts is pinned, so adding or removing a key in one of the tables that feed
    // the defaults means changing this number as well.
    EXPECT_EQ(S.size(), 149u);
    EXPECT_EQ(text_of(S, "page"), "Strana {0} od {1}");
    EXPECT_EQ(text_of(S, "warn.transitional_regime"),
              "Prelazni režim strujanja (2300 ≤ Re < 4000) — koeficijent trenja λ je nepouzdan.");
    EXPECT_EQ(text_of(S, "warn.inlet_below_vapour"),
              "Pritisak na ulazu u pumpu je ispod napona pare — tečnost isparava u usisnom cjevovodu.");
    EXPECT_EQ(text_of(S, "from_curve"), " (sa krive pumpe)");
    // Here and for cv.none the entry is taken by its place in the source table, the last one and
    // the second one, so reordering those tables breaks the test.
    EXPECT_EQ(text_of(S, "lim.note"), std::string(limit_texts::DEFAULT_STRINGS.back().text));
    EXPECT_EQ(text_of(S, "dg.zone"), "opasnost od kavitacije");
    EXPECT_EQ(text_of(S, "cv.none"), std::string(curves::DEFAULT_STRINGS[1].text));
}

// The footer's three texts, on every page and in both languages, whatever the engineer's length: the left
// text and the page count at their places and whole, the engineer on one line at least 4 mm from both,
// centred on the page while it can be, else centred between them and shortened with "…" when too long.
TEST_F(Report, EngineerInTheFooterKeepsClearOfTheTextsBesideIt) {
    const std::string engineer = "dipl. ing. maš. Aleksandar-Konstantin Radulović-Vukčević, ovlašćeni "
                                 "inženjer za hidrotehniku i mašinstvo, licenca br. 12345/2026, ";
    // Holds what differs between the languages. An empty table stands for the built-in texts, and
    // the date pattern must match the table's own entry because the test builds the expected date
    // itself.
    struct Language {
        const char *name;
        TextTable texts;
        std::string prefix, page_word, of_word, date_pattern;
    };
    const Language languages[] = {
        {"bs", {}, "Obradio: ", "Strana", "od", std::string(DEFAULT_DATE_PATTERN)},
        {"en",
         {{"engineer", "Prepared by: {0}"}, {"page", "Page {0} of {1}"}, {"date_fmt", "{y}-{m:02d}-{d:02d}"}},
         "Prepared by: ",
         "Page",
         "of",
         "{y}-{m:02d}-{d:02d}"},
    };
    const double gap = 4.0 * MM_PT - 0.3; // the boxes of pdftotext round to a few tenths of a point
    for (const Language &lang : languages)
        for (std::size_t length : {40u, 80u, 130u, 300u}) {
            ProjectDocument p = sample();
            // The name has about 130 characters, so three copies are enough for the longest case
            // of 300. The cut goes by code points and does not split a letter.
            p.meta.engineer = code_points(engineer + engineer + engineer, length);
            while (p.meta.engineer.back() == ' ') // a blank at the end would print, unseen
                p.meta.engineer.pop_back();
            const std::string full = lang.prefix + p.meta.engineer;
            const fs::path out = file("inzenjer.pdf");
            const ReportOutcome o = create_report(p, out, &lang.texts);
            const auto pages = page_words(out);
            ASSERT_EQ(pages.size(), static_cast<std::size_t>(o.pages));
            const std::string what = std::string(lang.name) + ", " + std::to_string(length) + " characters";
            const std::string date =
                fmt_date(QDate::currentDate().toString(Qt::ISODate).toStdString(), lang.date_pattern);
            std::set<std::string> shown_texts;
            for (int page = 1; page <= o.pages; ++page) {
                std::vector<Word> footer;
                for (const Word &w : pages[static_cast<std::size_t>(page - 1)])
                    if (w.y0 > FOOTER_TOP)
                        footer.push_back(w);
                // Four words belong to the left text and four to the page count, so at least one
                // must lie between them. The indices 4 and n − 5 below depend on this.
                ASSERT_GT(footer.size(), 8u) << what;
                const std::size_t n = footer.size();
                // The left text splits into the program name, the version, the dot and the date.
                EXPECT_EQ(joined(footer, 0, 4), "Kavitar 1.0.0 · " + date) << what;
                EXPECT_NEAR(footer[0].x0, 15.0 * MM_PT, 0.3) << what;
                EXPECT_EQ(joined(footer, n - 4, n), lang.page_word + " " + std::to_string(page) + " " +
                                                        lang.of_word + " " + std::to_string(o.pages))
                    << what << ": the page count is whole";
                EXPECT_NEAR(footer[n - 1].x1, 195.0 * MM_PT, 0.3) << what;

                // What lies between the four words on either side is the engineer's text, whole or
                // shortened.
                const std::string shown = joined(footer, 4, n - 4);
                shown_texts.insert(shown);
                const double left_end = footer[3].x1, right_start = footer[n - 4].x0;
                const double x0 = footer[4].x0, x1 = footer[n - 5].x1, centre = (x0 + x1) / 2.0;
                EXPECT_GE(x0 - left_end, gap) << what << ", page " << page;
                EXPECT_GE(right_start - x1, gap) << what << ", page " << page;
                const bool whole = shown == full;
                // A shortened text must consist of a leading part of the full one and the
                // ellipsis. The ellipsis has three bytes in UTF-8, so its size is taken from the
                // string and not assumed to be 1.
                if (!whole) {
                    ASSERT_GT(shown.size(), std::string("…").size()) << what;
                    const std::string stem = shown.substr(0, shown.size() - std::string("…").size());
                    EXPECT_EQ(shown.substr(stem.size()), "…") << what;
                    EXPECT_EQ(full.substr(0, stem.size()), stem) << what << ": a leading part of the text";
                }
                // Forty characters fit, so the text must be whole and centred at 105 mm, half the
                // page width.
                if (length == 40u) {
                    EXPECT_TRUE(whole) << what;
                    EXPECT_NEAR(centre, 105.0 * MM_PT, 0.5) << what << ": centred on the page";
                } else if (std::abs(centre - 105.0 * MM_PT) > 0.5) {
                    EXPECT_NEAR(centre, (left_end + right_start) / 2.0, 0.5) << what << ": centred between";
                }
                // From 130 characters on the text is wider than its room and must be shortened; a
                // whole text here would mean that it ran into its neighbours.
                if (length >= 130u) {
                    EXPECT_FALSE(whole) << what << ": shortened";
                }
            }
            // The text may not change from page to page, for example by being cut at a different
            // letter.
            EXPECT_EQ(shown_texts.size(), 1u) << what << ": the same on every page";
        }
}

// Where pages break in whole reports: no page but the last ends with more than 60 mm of white, except
// before what stays together (the case group, the result and the diagram sections, each with its heading);
// a section heading stays with the start of its table, not its whole table; a note taller than a page starts
// right after the rows before it.
TEST_F(Report, NoPageEndsWithAWhiteFoot) {
    const fs::path examples = fs::path(KAVITAR_TEST_SOURCE_DIR) / "primjeri";
    struct Case {
        std::string name;
        ProjectDocument project;
    };
    std::vector<Case> cases;
    // The example projects are read from their folder, so a new one is covered without a change
    // here.
    for (const auto &entry : fs::directory_iterator(examples))
        if (entry.path().extension() == ".npsh")
            cases.push_back({entry.path().filename().string(), load_project(entry.path())});
    const ProjectDocument first = load_project(examples / "01_crpiliste_usisna_visina.npsh");
    ProjectDocument ten = first;
    ten.inputs.segments.resize(10);
    cases.push_back({"ten segments", ten});
    // Growing notes push the following tables down in steps, so that page breaks fall at different
    // places in them.
    for (int lines : {20, 25, 30, 35, 40}) {
        ProjectDocument noted = first;
        noted.meta.note.clear();
        for (int i = 1; i <= lines; ++i)
            noted.meta.note += "Red napomene " + std::to_string(i) + "\n";
        cases.push_back({std::to_string(lines) + "-line note", noted});
    }
    ProjectDocument tall = first;
    tall.meta.note = mixed_note(4000, 6); // short lines: taller than a page
    cases.push_back({"note taller than a page", tall});
    ProjectDocument closed = new_project();
    closed.inputs.case_ = "C";
    cases.push_back({"closed tank", closed});
    ProjectDocument high = new_project();
    high.inputs.altitude = 11000.0;
    cases.push_back({"11 000 m", high});

    const TextTable S = default_strings();
    // The reports below are written without a text table, so these default titles are the ones
    // that appear in them.
    const std::string kept[] = {text_of(S, "sec_case"), text_of(S, "sec_result"), text_of(S, "sec_diagram")};
    for (const Case &c : cases) {
        const fs::path out = file("prelomi.pdf");
        const ReportOutcome o = create_report(c.project, out);
        const auto pages = page_words(out);
        ASSERT_EQ(pages.size(), static_cast<std::size_t>(o.pages)) << c.name;
        const std::vector<std::string> texts = flow_texts(pages);
        // Stops before the last page, which may end anywhere.
        for (std::size_t i = 0; i + 1 < pages.size(); ++i) {
            const double white = white_foot_mm(pages[i]);
            if (white <= 60.0)
                continue;
            // A break with much white is accepted when a heading of a section that stays together
            // opens the next page, so just the beginning of its text is searched.
            const std::string next = texts[i + 1].substr(0, 60);
            EXPECT_TRUE(std::any_of(std::begin(kept), std::end(kept),
                                    [&](const std::string &t) { return next.find(t) != std::string::npos; }))
                << c.name << ": " << white << " mm white on page " << i + 1 << " before \"" << next << "\"";
        }
        // A section whose table is longer than the rest of its page: the heading, the table's header and
        // its first two rows on one page.
        const auto page_of = [&](const std::string &what) {
            // Returns the index of the first page with the text, counted from 0, or −1 if none has
            // it.
            for (std::size_t i = 0; i < texts.size(); ++i)
                if (texts[i].find(what) != std::string::npos)
                    return static_cast<int>(i);
            return -1;
        };
        const int calc = page_of(". " + text_of(S, "sec_calc"));
        ASSERT_GE(calc, 0) << c.name;
        const std::string &calc_page = texts[static_cast<std::size_t>(calc)];
        const std::size_t heading = calc_page.find(". " + text_of(S, "sec_calc"));
        // Takes the section number between the blank before it and its full stop. If the heading
        // opens the page there is no blank; rfind then returns npos, and the unsigned additions
        // wrap around to position 0 and the right length.
        const std::string number =
            calc_page.substr(calc_page.rfind(' ', heading) + 1, heading - calc_page.rfind(' ', heading) - 1);
        // Looks for the first two rows, for example 4.1 and 4.2 in section 4, after the heading on
        // the same page. The blanks around the number keep 4.1 from matching inside 14.1 or 4.10.
        for (const char *step : {".1 ", ".2 "})
            EXPECT_NE(calc_page.find(" " + number + step, heading), std::string::npos)
                << c.name << ": step " << number << step << "on the page of its heading";
        // The note taller than a page starts on the first page, right below the rows before it.
        if (c.name == "note taller than a page") {
            ASSERT_GE(texts.size(), 2u);
            EXPECT_THAT(texts[0], HasSubstr("Napomena"));
            // Finding the first 20 characters of the note on page one shows that its row was begun
            // there and not moved to the next page as a whole.
            EXPECT_THAT(texts[0], HasSubstr(code_points(c.project.meta.note, 20)));
        }
    }
}

// A note of about 4 000 characters that fits on a page but not in the rest of the first one: its row is never
// divided, and the section's heading stays on the first page with the table's first rows instead of going
// with the whole table and leaving the title alone.
TEST_F(Report, NoteThatFitsOnAPageIsNeverDivided) {
    ProjectDocument p =
        load_project(fs::path(KAVITAR_TEST_SOURCE_DIR) / "primjeri" / "01_crpiliste_usisna_visina.npsh");
    p.meta.note = mixed_note(3800); // with the section's heading and all its rows, just one page high
    const fs::path out = file("napomena.pdf");
    create_report(p, out);
    const auto pages = page_words(out);
    ASSERT_GE(pages.size(), 2u);
    const std::vector<std::string> texts = flow_texts(pages);
    // The heading followed directly by the label of the first row shows that the table starts on
    // the first page below it.
    EXPECT_THAT(texts[0], HasSubstr("1. Podaci o projektu Naziv projekta"));
    // The tail is cut by bytes and may begin inside a letter. That does no harm, because it is
    // used just for a search on bytes.
    const std::string head = code_points(p.meta.note, 30), tail = p.meta.note.substr(p.meta.note.size() - 20);
    int head_page = -1, tail_page = -1;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Takes the first page that holds the beginning and, below, the last page that holds the
        // end, so a row divided over two pages gives two different numbers.
        if (head_page < 0 && texts[i].find(head) != std::string::npos)
            head_page = static_cast<int>(i);
        if (texts[i].find(tail) != std::string::npos)
            tail_page = static_cast<int>(i);
    }
    // Index 1 is the second page: the note moves there whole, while the rows before it stay on the
    // first.
    EXPECT_EQ(head_page, 1) << "the note does not fit below the title and the first rows";
    EXPECT_EQ(tail_page, head_page) << "the note's row stays whole";
}
