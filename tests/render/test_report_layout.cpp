// The report's page layout on its own: how paragraphs, tables, boxes, groups and conditional breaks fall
// on pages, measured on the same PDF device that draws them.
#include "core/report_layout.h"

#include "core/report_page.h"
#include "core/report_style.h"
#include "core/report_tables.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cstdio>
#include <memory>
#include <string>

using namespace kavitar::core;
using namespace kavitar::core::report;

namespace {

class Layout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { register_fonts(); }

    PdfDocument doc{DocumentInfo{"t", "a", "c"}};
    const Measure &m = doc.measure();
    Styles st;
    // A small frame makes page ends easy to reach: 100 pt wide, 200 pt high.
    Frame frame{50, 60, 300, 200};

    std::vector<Page> lay(const Flow &flow) { return layout(flow, frame, m); }

    static std::shared_ptr<Spacer> spacer(double h) { return std::make_shared<Spacer>(h); }

    ParagraphStyle fixed(double leading, double before = 0, double after = 0, bool keep = false) {
        ParagraphStyle s = st.body.derived("fixed");
        s.leading = leading;
        s.space_before = before;
        s.space_after = after;
        s.keep_with_next = keep;
        return s;
    }
    std::shared_ptr<Paragraph> line(const std::string &text, double leading = 20, bool keep = false) {
        return std::make_shared<Paragraph>(text, fixed(leading, 0, 0, keep));
    }
};

std::vector<int> rows_of(const Placement &p) {
    auto *t = dynamic_cast<Table *>(p.element.get());
    return t ? t->rows() : std::vector<int>{};
}

} // namespace

TEST_F(Layout, SmokeDraw) {
    Flow flow;
    flow.push_back(std::make_shared<Paragraph>("Naslov NPSH<sub>a</sub> i x<super>2</super> <b>bold</b> <i>it <b>bi</b></i>", st.title));
    flow.push_back(std::make_shared<Paragraph>(std::string(40, 'a') + " lorem ipsum dolor sit amet čćđšž ρνεζλΣ ✔ ✖ ⚠ √ ≥ ≤ " + std::string(30, 'w'), st.body));
    std::vector<Row> rows;
    for (int i = 0; i < 80; ++i)
        rows.push_back({std::to_string(i), "h<sub>tr</sub>", "1&nbsp;234,5"});
    flow.push_back(grid_table({"A", "B", "C"}, rows, st, {mm(20), mm(60), CONTENT_W - mm(80)}, true));
    flow.push_back(box(std::make_shared<Paragraph>("NPSH<sub>a</sub> = 5,00 m", st.big), C_LIGHT, C_BORDER, mm(3)));
    flow.push_back(steps_table({{"Brzina", "v = Q/A = 1,23 m/s"}, {"Re", "Re = 12&nbsp;345"}}, 4, 1, st));
    flow.push_back(kv_table({{"Naziv", "x"}, {"Datum", "01.05.2024."}}, st, {mm(55), CONTENT_W - mm(55)}));
    TextTable S{{"title", "Proračun (NPSHa)"}, {"date_fmt", "{d:02d}.{m:02d}.{y}."}, {"engineer", "Obradio: {0}"}};
    const auto pages = layout(flow, report_frame(), m);
    const QByteArray pdf = doc.render(pages, decorate("Projekat vrlo dugog imena koji se ne može uklopiti u zaglavlje stranice nikako", "Ana", S), page_count("Strana {0} od {1}"));
    FILE *f = std::fopen("/tmp/rpt/layout.pdf", "wb");
    std::fwrite(pdf.constData(), 1, pdf.size(), f);
    std::fclose(f);
}
