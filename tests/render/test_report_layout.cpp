// The report's page layout on its own: how paragraphs, tables, boxes, groups and conditional breaks fall
// on pages, measured on the same PDF device that draws them.
#include "render/report_layout.h"

#include "render/report_page.h"
#include "render/report_style.h"
#include "render/report_tables.h"

#include "support/run_command.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <regex>
#include <string>

namespace fs = std::filesystem;
using namespace kavitar::core;
using namespace kavitar::render;
using namespace kavitar::render::report;

namespace {

class Layout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { register_fonts(); }

    PdfDocument doc{DocumentInfo{"t", "a", "c"}};
    const Measure &m = doc.measure();
    Styles st;
    // A small frame makes page ends easy to reach.
    Frame frame{50, 60, 300, 200};

    std::vector<Page> lay(const Flow &flow) { return layout(flow, frame, m); }

    ParagraphStyle lines_style(double leading, bool keep = false) {
        ParagraphStyle s = st.body.derived("lines");
        s.leading = leading;
        s.space_after = 0;
        s.keep_with_next = keep;
        return s;
    }
    // One short line, `leading` high.
    ElementPtr line(double leading = 20, bool keep = false) {
        return std::make_shared<Paragraph>("x", lines_style(leading, keep));
    }
    // A paragraph of `n` lines, 20 pt each.
    ElementPtr lines(int n) {
        std::string text = "1";
        for (int i = 2; i <= n; ++i)
            text += "<br/>" + std::to_string(i);
        return std::make_shared<Paragraph>(text, lines_style(20));
    }
    static ElementPtr space(double h) { return std::make_shared<Spacer>(h); }

    // A grid table whose rows are 16 pt high (one 11 pt line and 2.5 pt above and below).
    std::shared_ptr<Table> grid(int body_rows) {
        std::vector<Row> rows;
        for (int i = 1; i <= body_rows; ++i)
            rows.push_back({std::to_string(i), "v"});
        return grid_table({"n", "v"}, rows, st, {60, 100});
    }
};

int page_of(const std::vector<Page> &pages, const Element *e) {
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const auto &item : pages[p].items)
            if (item.element.get() == e)
                return static_cast<int>(p);
    return -1;
}

std::vector<int> table_rows(const Placement &p) {
    const auto *t = dynamic_cast<const Table *>(p.element.get());
    return t ? t->rows() : std::vector<int>{};
}

} // namespace

TEST_F(Layout, MarkupResolvesTagsEntitiesAndControlCharacters) {
    struct Case {
        const char *markup;
        const char16_t *plain;
    };
    const Case cases[] = {
        {"NPSH<sub>a</sub> = x<super>2</super> + <b>b</b><i>i</i>", u"NPSHa = x2 + bi"},
        {"2300 \u2264 Re < 4000", u"2300 \u2264 Re < 4000"},
        {"A &amp; B &lt;x&gt; &quot;q&quot;", u"A & B <x> \"q\""},
        {"1&nbsp;234", u"1\u00a0234"},
        {"&#8722;5 &#x2212;6", u"\u22125 \u22126"},
        {"R&D &bogus; <unknown> <b", u"R&D &bogus; <unknown> <b"},
        {"a<br/>b<br />c<br>d", u"a\u2028b\u2028c\u2028d"},
        {"tab\there\nline\rend\x01\x7f", u"tab here line end  "},
        {"sep\u2028par\u2029", u"sep par "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Paragraph(c.markup, st.body).plain_text(), QString::fromUtf16(c.plain)) << c.markup;
}

TEST_F(Layout, ParagraphWrapsAtTheWidthAndSplitsBetweenLines) {
    auto p = std::make_shared<Paragraph>(std::string(60, 'w') + " " + std::string(10, 'a'), lines_style(20));
    const double one_line_height = p->wrap(m, 5000);
    EXPECT_DOUBLE_EQ(one_line_height, 20);
    EXPECT_GT(p->wrap(m, 200), 40) << "a word longer than the line breaks inside";

    Flow flow{space(150), lines(6)};
    const auto pages = lay(flow);
    ASSERT_EQ(pages.size(), 2u);
    const auto *first = dynamic_cast<const Paragraph *>(pages[0].items.back().element.get());
    const auto *rest = dynamic_cast<const Paragraph *>(pages[1].items.front().element.get());
    ASSERT_TRUE(first && rest);
    EXPECT_EQ(first->line_count(), 2) << "50 pt left hold two lines of 20 pt";
    EXPECT_EQ(rest->line_count(), 4);
    EXPECT_EQ(rest->plain_text(), QStringLiteral("3\u20284\u20285\u20286"));
    EXPECT_DOUBLE_EQ(pages[1].items.front().y, frame.y);
}

TEST_F(Layout, SpaceBeforeIsDroppedAtTheTopOfAPage) {
    ParagraphStyle s = lines_style(20);
    s.space_before = 30;
    auto a = std::make_shared<Paragraph>("a", s), b = std::make_shared<Paragraph>("b", s);
    const auto pages = lay({a, b});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_DOUBLE_EQ(pages[0].items[0].y, frame.y);
    EXPECT_DOUBLE_EQ(pages[0].items[1].y, frame.y + 20 + 30);
}

TEST_F(Layout, TableSplitsBetweenRowsAndRepeatsItsHeader) {
    auto t = grid(20);
    EXPECT_DOUBLE_EQ(t->wrap(m, frame.width), 21 * 16.0);
    const auto pages = lay({t});
    ASSERT_EQ(pages.size(), 2u);
    std::vector<int> first{0}, second{0};
    for (int r = 1; r <= 11; ++r)
        first.push_back(r); // 200 pt hold the header and 11 rows of 16 pt
    for (int r = 12; r <= 20; ++r)
        second.push_back(r);
    EXPECT_EQ(table_rows(pages[0].items[0]), first);
    EXPECT_EQ(table_rows(pages[1].items[0]), second);
    // The rows keep their white / light cycle across the break.
    EXPECT_EQ(t->look(1, 0).background, C_WHITE);
    EXPECT_EQ(t->look(2, 0).background, C_LIGHT);
    EXPECT_EQ(t->look(12, 0).background, C_LIGHT);
    EXPECT_EQ(t->look(0, 1).background, C_PRIMARY);
}

TEST_F(Layout, TableWhoseFirstRowDoesNotFitMovesWhole) {
    auto t = grid(3);
    const auto pages = lay({space(170), t}); // 30 pt left: the header alone would fit, not with a row
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(table_rows(pages[1].items[0]), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Layout, BoxMovesWholeToTheNextPage) {
    auto b = box(std::make_shared<Paragraph>("NPSH<sub>a</sub> = 5,00 m", st.big), C_LIGHT, C_BORDER, mm(3));
    const double h = b->wrap(m, frame.width);
    EXPECT_DOUBLE_EQ(h, 24 + 2 * mm(3));
    const auto pages = lay({space(200 - h + 1), b});
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[1].items.size(), 1u);
    EXPECT_EQ(pages[1].items[0].element, b);
    EXPECT_DOUBLE_EQ(pages[1].items[0].x, frame.x + (frame.width - CONTENT_W) / 2) << "centred";

    const auto fits = lay({space(200 - h), b});
    EXPECT_EQ(fits.size(), 1u);
}

TEST_F(Layout, KeepTogetherGroupMovesAsAWhole) {
    auto a = line(), b = line(), c = line();
    auto group = std::make_shared<KeepTogether>(Flow{a, b, c});

    const auto fits = lay({space(140), group});
    ASSERT_EQ(fits.size(), 1u);

    const auto moves = lay({space(150), group});
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(page_of(moves, a.get()), 1);
    EXPECT_EQ(page_of(moves, c.get()), 1);
    EXPECT_DOUBLE_EQ(moves[1].items[0].y, frame.y);
}

TEST_F(Layout, GroupTallerThanAPageFlowsFromTheTopOfANewPage) {
    Flow content;
    for (int i = 0; i < 15; ++i)
        content.push_back(line()); // 300 pt, the frame holds 200
    auto first = content.front(), last = content.back();
    auto before = line();
    const auto pages = lay({before, std::make_shared<KeepTogether>(content)});
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(page_of(pages, before.get()), 0);
    EXPECT_EQ(page_of(pages, first.get()), 1);
    EXPECT_DOUBLE_EQ(pages[1].items[0].y, frame.y);
    EXPECT_EQ(pages[1].items.size(), 10u);
    EXPECT_EQ(page_of(pages, last.get()), 2);
    EXPECT_EQ(pages[2].items.size(), 5u);

    // Already at the top of a page: no empty page before it.
    EXPECT_EQ(lay({std::make_shared<KeepTogether>(content)}).size(), 2u);
}

TEST_F(Layout, ConditionalBreakStartsANewPageOnlyWhenTooLittleRemains) {
    struct Case {
        double left_mm;
        int page_of_next;
    };
    const Case cases[] = {{39.9, 1}, {40.1, 0}};
    Frame tall{50, 60, 300, mm(200)};
    for (const Case &c : cases) {
        auto next = line();
        const auto pages = layout(
            {space(tall.height - mm(c.left_mm)), std::make_shared<CondPageBreak>(mm(40)), next}, tall, m);
        EXPECT_EQ(page_of(pages, next.get()), c.page_of_next) << c.left_mm << " mm left";
    }
    // At the top of a page the break does nothing.
    EXPECT_EQ(lay({std::make_shared<CondPageBreak>(mm(400)), line()}).size(), 1u);
}

TEST_F(Layout, HeadingIsNeverLeftAloneAtThePageFoot) {
    struct Case {
        const char *what;
        int table_rows;
        double filled;
        int heading_page;
        std::size_t rows_on_first_page; // of the table, header included; 0 when it starts on page 2
    };
    // The heading is 20 pt, the table's header and rows 16 pt each; the frame is 200 pt high.
    const Case cases[] = {
        {"long table: heading and the table's start (two rows) fit", 30, 200 - 20 - 48, 0, 3},
        {"long table: heading and one row fit, the second not", 30, 200 - 20 - 47, 1, 0},
        {"not even the heading fits", 30, 190, 1, 0},
        {"short table fits with its heading", 3, 200 - 20 - 64, 0, 4},
        {"short table moves whole with its heading", 3, 200 - 20 - 63, 1, 0},
    };
    for (const Case &c : cases) {
        auto heading = line(20, true);
        auto t = grid(c.table_rows);
        const auto pages = lay({space(c.filled), heading, t});
        const int hp = page_of(pages, heading.get());
        EXPECT_EQ(hp, c.heading_page) << c.what;
        ASSERT_GE(hp, 0);
        const auto &items = pages[static_cast<std::size_t>(hp)].items;
        EXPECT_NE(items.back().element.get(), heading.get())
            << c.what << ": the table follows on the same page";
        if (c.rows_on_first_page) {
            EXPECT_EQ(table_rows(pages[0].items.back()).size(), c.rows_on_first_page) << c.what;
        }
    }
}

// A table divides only where two body rows or more stand on each side of the break; one that cannot moves
// whole. Header and body rows are 16 pt; the frame is 200 pt, so a fresh page holds the header and 11 rows.
TEST_F(Layout, TableBreakLeavesTwoRowsOnEachSide) {
    struct Case {
        const char *what;
        int body_rows;
        double filled;
        std::vector<std::size_t> body_per_page; // body rows of the table on each page it uses
    };
    const Case cases[] = {
        {"room for three rows", 10, 200 - 16 * 4, {3, 7}},
        {"room for one row: the table starts on the next page", 10, 200 - 16 * 2, {0, 10}},
        {"all but one would fit: two go over", 5, 200 - 16 * 5, {3, 2}},
        {"three rows cannot divide two and two", 3, 200 - 16 * 3, {0, 3}},
        {"four rows divide two and two", 4, 200 - 16 * 4, {2, 2}},
        {"a long table leaves two rows for its last page", 12, 0, {10, 2}},
    };
    for (const Case &c : cases) {
        auto t = grid(c.body_rows);
        const auto pages = lay({space(c.filled), t});
        std::vector<std::size_t> per_page;
        for (const auto &page : pages) {
            std::size_t body = 0;
            for (const auto &item : page.items)
                for (int r : table_rows(item))
                    body += r > 0;
            per_page.push_back(body);
        }
        EXPECT_EQ(per_page, c.body_per_page) << c.what;
    }
}

TEST_F(Layout, RowTallerThanAPageIsDividedBetweenLines) {
    // A box divides only when it could never fit on a page; then it starts where it stands, right after
    // what comes before it, and is divided from its first lines that fit there.
    auto big = box(lines(15), C_LIGHT, C_BORDER); // 300 pt of text and 2 × 4 mm padding
    auto after = line();
    const auto pages = lay({line(), big, after});
    ASSERT_EQ(pages.size(), 3u);
    ASSERT_EQ(pages[0].items.size(), 2u) << "the box starts on the first page";
    ASSERT_EQ(pages[1].items.size(), 1u);
    EXPECT_EQ(page_of(pages, after.get()), 2);
    int shown = 0;
    for (std::size_t p = 0; p <= 1; ++p) {
        const auto &part = dynamic_cast<const Table &>(*pages[p].items.back().element);
        EXPECT_LE(pages[p].items.back().y + pages[p].items.back().height, frame.y + frame.height + 1e-6)
            << "page " << p;
        const int row = part.rows().front();
        shown += dynamic_cast<const Paragraph &>(*part.cell(row, 0)).line_count();
        EXPECT_EQ(part.look(row, 0).background, C_LIGHT);
    }
    EXPECT_EQ(shown, 15) << "every line on some page";

    // A name / value row with a very long value: the name stays in the first part.
    auto kv = kv_table({{"Napomena", std::string(3000, 'n')}, {"Datum", "01.05.2024."}}, st, {60, 200});
    const auto kv_pages = lay({kv});
    ASSERT_GE(kv_pages.size(), 2u);
    for (const auto &page : kv_pages)
        for (const auto &item : page.items)
            EXPECT_LE(item.height, frame.height);

    auto t = grid(1);
    auto huge = std::make_shared<Paragraph>("x", lines_style(500)); // one line taller than the frame
    const auto tall_pages = lay({huge, t});
    EXPECT_EQ(tall_pages.size(), 2u);
}

TEST_F(Layout, SpacerAtThePageFootGoesWithTheBreak) {
    auto next = line();
    const auto pages = lay({space(190), space(30), next});
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_DOUBLE_EQ(pages[1].items[0].y, frame.y);
    EXPECT_EQ(pages[1].items[0].element, next);
}

// Base lines of the printed letters, read back from the PDF: a run inside another keeps the raise of the
// run around it, and a number or a raised run never ends a line in its middle.
TEST_F(Layout, NestedRunsKeepTheRaiseAroundThemAndNumbersStayWhole) {
    // Blanks between the letters make each a word of its own for pdftotext.
    const Flow flow{std::make_shared<Paragraph>("x <super>A <sub>b</sub></super> y <sub>c</sub> "
                                                "z <sub>D <super>e</super></sub>",
                                                st.body)};
    const fs::path out =
        fs::temp_directory_path() / ("kavitar_nested_" + std::to_string(::getpid()) + ".pdf");
    {
        std::ofstream f(out, std::ios::binary);
        const QByteArray pdf = doc.render(layout(flow, report_frame(), m), {}, {});
        f.write(pdf.constData(), pdf.size());
    }
    const std::string bbox = run("pdftotext -bbox '" + out.string() + "' -");
    fs::remove(out);
    std::map<std::string, double> bottom; // of each letter's box: the lower, the further down the page
    const std::regex word(R"re(yMax="([0-9.]+)">([^<]+)</word>)re");
    for (auto it = std::sregex_iterator(bbox.begin(), bbox.end(), word); it != std::sregex_iterator(); ++it)
        for (char c : (*it)[2].str())
            bottom[std::string(1, c)] = std::stod((*it)[1]);
    for (const char *letter : {"x", "A", "b", "c", "D", "e"})
        ASSERT_TRUE(bottom.count(letter)) << letter << " in\n" << bbox;
    EXPECT_LT(bottom["A"], bottom["x"]) << "a superscript stands higher";
    EXPECT_LT(bottom["b"], bottom["x"]) << "a subscript in a superscript stays above the base line";
    EXPECT_GT(bottom["b"], bottom["A"]) << "and below the superscript";
    EXPECT_GT(bottom["c"], bottom["x"]) << "a subscript stands lower";
    EXPECT_LT(bottom["e"], bottom["D"]) << "a superscript in a subscript stands above the subscript";

    // Numbers of every form and a raised run, at widths that bring each to the end of a line: none is
    // divided. A frame one line high puts every line on a page of its own.
    const std::vector<QString> whole{QStringLiteral("1\u00a0234,5"), QStringLiteral("\u22120,0065"),
                                     QStringLiteral("12.5"), QStringLiteral("288,15)5,2559")};
    for (double width = 70; width <= 240; width += 1.5) {
        const Flow one{std::make_shared<Paragraph>(
            "a 1&nbsp;234,5 b &#8722;0,0065 c 12.5 d 288,15)<super>5,2559</super> e", st.body)};
        const auto pages = layout(one, Frame{0, 0, width, st.body.leading}, m);
        QStringList lines;
        for (const auto &page : pages)
            for (const auto &item : page.items)
                lines << dynamic_cast<const Paragraph &>(*item.element).plain_text();
        for (const QString &w : whole)
            EXPECT_TRUE(
                std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(w); }))
                << w.toStdString() << " at " << width << " pt: " << lines.join(u'|').toStdString();
    }
}

// A long paragraph is wrapped a piece at a time; its lines must be those of the text wrapped as a whole,
// and every line must reach some page once, in order.
TEST_F(Layout, LongParagraphWrapsAsOneAndLosesNothing) {
    const char *vocabulary[] = {"usisni", "cjevovod", "pumpa",    "rezervoar", "ventil", "koljeno",
                                "Σζ",     "nivo",     "tečnosti", "izmjereno", "zasun",  "a"};
    std::string markup;
    unsigned seed = 7;
    while (markup.size() < 60000) {
        seed = seed * 1103515245u + 12345u;
        markup += vocabulary[(seed >> 16) % std::size(vocabulary)];
        markup += (seed >> 8) % 97 == 0 ? "<br/>" : " ";
    }
    const double width = 300;
    ParagraphStyle style = lines_style(20);
    const Flow flow{std::make_shared<Paragraph>(markup, style)};
    const auto pages = layout(flow, Frame{0, 0, width, 20}, m); // one line per page
    std::vector<QString> got;
    for (const auto &page : pages)
        for (const auto &item : page.items)
            got.push_back(dynamic_cast<const Paragraph &>(*item.element).plain_text());

    const QString text = Paragraph(markup, style).plain_text();
    QTextLayout whole(text, qt_font(style.font, style.size), m.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    whole.setTextOption(option);
    whole.beginLayout();
    std::vector<QString> expected;
    for (QTextLine line = whole.createLine(); line.isValid(); line = whole.createLine()) {
        line.setLineWidth(width * m.scale());
        expected.push_back(text.mid(line.textStart(), line.textLength()));
    }
    whole.endLayout();
    ASSERT_GT(expected.size(), 300u);
    EXPECT_EQ(got, expected);
}

TEST_F(Layout, BoldAndItalicMarkupSwitchBetweenTheFourFaces) {
    Flow flow{std::make_shared<Paragraph>("plain <b>bold</b>", st.body),
              std::make_shared<Paragraph>("bold <i>bold oblique</i>", st.title)};
    const QByteArray pdf = doc.render(layout(flow, report_frame(), m), {}, {});
    EXPECT_TRUE(pdf.contains("/BaseFont /DejaVuSans\n") || pdf.contains("/BaseFont /DejaVuSans "));
    EXPECT_TRUE(pdf.contains("/DejaVuSans-Bold"));
    EXPECT_TRUE(pdf.contains("/DejaVuSans-BoldOblique"));
    EXPECT_FALSE(pdf.contains("/DejaVuSans-Oblique")) << "no plain italic was asked for";
}

TEST(ReportPage, NameFitsTheHeaderOrIsCutWithAnEllipsis) {
    // Ten points per code point make the widths easy to follow.
    const auto width = [](const QString &t) { return 10.0 * static_cast<double>(t.toUcs4().size()); };
    struct Case {
        const char16_t *name;
        double room;
        const char16_t *shown;
    };
    const Case cases[] = {
        {u"Pumpa", 50, u"Pumpa"},                 // width equals the room
        {u"Pumpa  ", 70, u"Pumpa  "},             // fits with its blanks
        {u"Pumpna stanica", 75, u"Pumpna\u2026"}, // the cut ends in a blank, which goes
        {u"Pumpna\u00a0stanica", 75, u"Pumpna\u2026"},
        {u"Pumpna stanica", 95, u"Pumpna st\u2026"},
        {u"P", 0, u"P"},                                                        // one character is never cut
        {u" abc", 5, u"\u2026"},                                                // cut to one blank
        {u"abc", -40, u"a\u2026"},                                              // no room at all
        {u"\U0001F600\U0001F600\U0001F600", 25, u"\U0001F600\U0001F600\u2026"}, // code points stay whole
    };
    for (const Case &c : cases)
        EXPECT_EQ(fit_name(QString::fromUtf16(c.name), c.room, width), QString::fromUtf16(c.shown))
            << QString::fromUtf16(c.name).toStdString() << " in " << c.room;
}

// With the real widths of the header font: the fitted name is exactly what dropping the last character
// while the name is too wide gives, the one-by-one way, for names and rooms of every kind.
TEST_F(Layout, FittedNameIsTheOneByOneResult) {
    const auto width = [&](const QString &t) { return m.text_width(t, FONT_BOLD, 9.0); };
    const auto one_by_one = [&](const QString &name, double room) {
        QList<uint> points = name.toUcs4();
        QString cut = name;
        while (width(cut) > room && points.size() > 1) {
            points.removeLast();
            cut = QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
        }
        if (cut == name)
            return name;
        qsizetype end = cut.size();
        while (end > 0 && cut[end - 1].isSpace())
            --end;
        return cut.left(end) + QChar(0x2026);
    };
    const QString names[] = {
        QStringLiteral("Crpna stanica Sjever — usisni vod 2"),
        QStringLiteral("AVAVAVAVAV WAWAWA fi fl ffi Te Yo"),
        QStringLiteral("Pumpna\u00a0stanica   sa   blanko   znakovima"),
        QStringLiteral("e\u0301e\u0301e\u0301 combining \U0001F600\U0001F600 emoji"),
        QString(300, u'm') + QStringLiteral(" kraj"),
    };
    for (const QString &name : names)
        for (double room = -20; room <= 420; room += 7.5)
            EXPECT_EQ(fit_name(name, room, width), one_by_one(name, room))
                << name.toStdString() << " in " << room;
}

TEST(ReportPage, EngineerIsCentredOnThePageThenBetweenItsNeighboursThenShortened) {
    // Ten points per code point; the page's middle is at 297.6 pt and the gap 11.34 pt.
    const auto width = [](const QString &t) { return 10.0 * static_cast<double>(t.toUcs4().size()); };
    const double middle = PAGE_W / 2.0;
    struct Case {
        const char *what;
        int length;
        double left_end, right_start;
        int shown; // code points shown, the ellipsis included
        double centre;
    };
    const double between = (250.0 + 450.0) / 2.0;
    const Case cases[] = {
        {"clear of both", 20, 100.0, 500.0, 20, middle},
        {"just clear of the left text", 20, middle - 100.0 - FOOTER_GAP, 500.0, 20, middle},
        {"too close to the left text", 20, middle - 99.0 - FOOTER_GAP, 500.0, 20,
         (middle - 99.0 + 500.0 - FOOTER_GAP) / 2.0},
        {"too close to the page count", 20, 100.0, middle + 99.0 + FOOTER_GAP, 20,
         (100.0 + FOOTER_GAP + middle + 99.0) / 2.0},
        {"fills the room between", 17, 250.0 - FOOTER_GAP, 450.0 + FOOTER_GAP, 17, between},
        {"wider than the room: shortened inside it", 30, 250.0 - FOOTER_GAP, 450.0 + FOOTER_GAP, 20, between},
        {"far too wide", 300, 250.0 - FOOTER_GAP, 450.0 + FOOTER_GAP, 20, between},
    };
    for (const Case &c : cases) {
        const QString text(c.length, u'e');
        const FooterText f = fit_engineer(text, c.left_end, c.right_start, width);
        EXPECT_EQ(f.shown.size(), c.shown) << c.what;
        EXPECT_EQ(f.shown.endsWith(QChar(0x2026)), c.shown != c.length) << c.what;
        EXPECT_NEAR(f.centre, c.centre, 1e-9) << c.what;
        EXPECT_GE(f.centre - width(f.shown) / 2.0, c.left_end + FOOTER_GAP - 1e-9) << c.what;
        EXPECT_LE(f.centre + width(f.shown) / 2.0, c.right_start - FOOTER_GAP + 1e-9) << c.what;
    }
}

TEST(ReportPage, LongNameIsFittedWithFewMeasurements) {
    int measured = 0;
    qsizetype longest = 0;
    const auto width = [&](const QString &t) {
        ++measured;
        longest = std::max(longest, t.size());
        return 10.0 * static_cast<double>(t.size());
    };
    const QString name(200000, u'n');
    EXPECT_EQ(fit_name(name, 300, width), QString(30, u'n') + QChar(0x2026));
    EXPECT_LT(measured, 40);
    EXPECT_LT(longest, 1000) << "a long name is measured only as far as the room reaches";
}

namespace {

const Paragraph &para_at(const Table &t, int row, int col) {
    return dynamic_cast<const Paragraph &>(*t.cell(row, col));
}

} // namespace

TEST_F(Layout, TableBuildersShareOneLook) {
    // Grid: header in cell_h on the primary colour, body rows white / light from the first body row on.
    auto g = grid_table({"A", "B"}, {{"1", "x"}, {"2", "y"}, {"Σ", "z"}}, st, {100, 100}, true);
    EXPECT_EQ(para_at(*g, 0, 0).style().name, "cell_h");
    EXPECT_EQ(g->look(0, 0).background, C_PRIMARY);
    EXPECT_EQ(g->look(1, 0).background, C_WHITE);
    EXPECT_EQ(g->look(2, 1).background, C_LIGHT);
    EXPECT_EQ(g->look(3, 0).background, C_WHITE);
    EXPECT_EQ(para_at(*g, 2, 0).style().name, "cell");
    EXPECT_EQ(para_at(*g, 3, 0).style().name, "cell_b") << "bold total row";
    EXPECT_TRUE(g->look(2, 1).middle);
    EXPECT_DOUBLE_EQ(g->look(2, 1).pad_top, 2.5);
    EXPECT_DOUBLE_EQ(g->look(2, 1).pad_left, 6.0);

    auto header_only = grid_table({"A"}, {}, st, {100});
    EXPECT_EQ(header_only->row_count(), 1);
    EXPECT_EQ(header_only->look(0, 0).background, C_PRIMARY);

    auto single = grid_table({"A"}, {{"1"}}, st, {100}, true);
    EXPECT_EQ(para_at(*single, 1, 0).style().name, "cell_b");

    // Name / value: bold names, no backgrounds.
    auto kv = kv_table({{"Naziv", "x"}, {"Datum", "y"}}, st, {mm(55), CONTENT_W - mm(55)});
    EXPECT_EQ(para_at(*kv, 1, 0).style().name, "cell_b");
    EXPECT_EQ(para_at(*kv, 1, 1).style().name, "cell");
    EXPECT_FALSE(kv->look(1, 1).background.has_value());

    // Steps: numbered from `first` with the section's number, white at the first row whatever its number.
    auto steps = steps_table({{"a", "1"}, {"b", "2"}, {"c", "3"}}, 4, 6, st);
    EXPECT_EQ(para_at(*steps, 0, 0).plain_text(), QStringLiteral("4.6"));
    EXPECT_EQ(para_at(*steps, 2, 0).plain_text(), QStringLiteral("4.8"));
    EXPECT_EQ(para_at(*steps, 0, 0).style().name, "cell_c");
    EXPECT_EQ(steps->look(0, 1).background, C_WHITE);
    EXPECT_EQ(steps->look(1, 1).background, C_LIGHT);
    EXPECT_DOUBLE_EQ(steps->width(0), CONTENT_W);
    EXPECT_DOUBLE_EQ(steps->look(0, 2).pad_top, 3.0);

    // Box: the full text width, padded 4 mm unless told otherwise.
    auto b = box(std::make_shared<Paragraph>("x", st.body), C_LIGHT, C_BORDER);
    EXPECT_DOUBLE_EQ(b->width(0), CONTENT_W);
    EXPECT_DOUBLE_EQ(b->look(0, 0).pad_left, mm(4));
    EXPECT_DOUBLE_EQ(b->look(0, 0).pad_bottom, mm(4));
    EXPECT_EQ(b->look(0, 0).background, C_LIGHT);
    EXPECT_EQ(b->placement(), Align::centre);
}

TEST_F(Layout, PicturesAreCentredAndStoredWithoutLoss) {
    QImage noise(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) % 256));
    auto picture = std::make_shared<Image>(noise, mm(120), mm(75));
    const auto pages = layout({picture}, report_frame(), m);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_DOUBLE_EQ(pages[0].items[0].x, MARGIN_X + (CONTENT_W - mm(120)) / 2);
    const QByteArray pdf = doc.render(pages, {}, {});
    EXPECT_TRUE(pdf.contains("/Subtype /Image"));
    EXPECT_FALSE(pdf.contains("/DCTDecode")) << "no JPEG";

    EXPECT_THROW(Image(QByteArray("not a picture"), 10, 10), std::runtime_error);
    EXPECT_THROW(Image(fs::path("/nonexistent/picture.png"), 10, 10), std::runtime_error);
}
