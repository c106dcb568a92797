#pragma once
// The report's page layout: a small flow of layout elements (paragraphs in the report's markup, spacers,
// pictures, tables and boxes, keep-together groups, conditional page breaks) laid out on the pages of a
// frame first, and drawn afterwards, so that the page count is known before any page is drawn.
//
// Coordinates are points from the upper-left corner of the page, y downwards. Text is measured on the
// device that draws it (the PDF writer at RESOLUTION dots per inch), so measuring and drawing agree.
//
// Paragraph markup: <b>…</b>, <i>…</i>, <sub>…</sub>, <super>…</super> (also <sup>), <br/>, the entities
// &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric ones (&#8722; &#x2212;). A "<" or "&" that starts
// nothing known is an ordinary character. Line feeds and other control characters are blanks: only <br/>
// breaks a line.
#include "render/report_pictures.h"
#include "render/report_style.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QPainter;
class QPaintDevice;
class QPdfWriter;
class QBuffer;

namespace kavitar::render::report {

// Dots per inch of the PDF writer; a point is RESOLUTION / 72 device units.
inline constexpr int RESOLUTION = 1200;

// The device on which texts are measured, with its scale from points to device units.
class Measure {
public:
    // `pictures`: where the document's writer takes packed pictures (none: they are drawn as pictures).
    explicit Measure(QPaintDevice *device, PictureSlots *pictures = nullptr);
    QPaintDevice *device() const { return device_; }
    double scale() const { return scale_; }
    PictureSlots *pictures() const { return pictures_; }
    // Width in points of a plain one-line text.
    double text_width(const QString &text, std::string_view face, double size_pt) const;
    // Draws a plain one-line text with its base line at `baseline`; `anchor` says whether x is the left
    // end, the centre or the right end of the text.
    void draw_text(QPainter &p, const QString &text, std::string_view face, double size_pt,
                   const QColor &colour, double x, double baseline, Align anchor = Align::left) const;

private:
    QPaintDevice *device_;
    double scale_;
    PictureSlots *pictures_;
};

class Element;
using ElementPtr = std::shared_ptr<Element>;
using Flow = std::vector<ElementPtr>;

// One layout element. wrap() must run before height(), split() or draw() at a width.
class Element {
public:
    virtual ~Element() = default;
    // Prepares the element for an available width; returns its height.
    virtual double wrap(const Measure &m, double avail_width) = 0;
    // Width that the element takes (for centring); the available width for elements that fill it.
    virtual double width(double avail_width) const { return avail_width; }
    // Horizontal placement in the available width.
    virtual Align placement() const { return Align::left; }
    virtual double space_before() const { return 0.0; }
    virtual double space_after() const { return 0.0; }
    virtual bool keep_with_next() const { return false; }
    // Parts of a wrapped element: the first no taller than `height` and the rest. No first part when the
    // element cannot be divided there. `page_height` is the height of a whole page's flow area: what is
    // taller than it is divided wherever it starts. With `at_least_one` the first part holds at least one
    // line or body row whatever its height, so an element taller than a page still moves on.
    struct Parts {
        ElementPtr first, rest;
    };
    virtual Parts split(const Measure &m, double avail_width, double height, double page_height,
                        bool at_least_one);
    // Height of the start of the element that a heading before it keeps on its page: the whole element
    // unless it divides (a paragraph: its first two lines; a table: its header and first two body rows).
    virtual double start_height(const Measure &m, double avail_width, double /*page_height*/) {
        return wrap(m, avail_width);
    }
    // Draws at (x, y) = upper-left corner, with the width the element was wrapped for. The painter works in
    // points.
    virtual void draw(QPainter &p, const Measure &m, double x, double y, double avail_width) const = 0;
};

// A paragraph in one style, wrapped at word boundaries (and inside a word longer than the line), never
// inside a number or a superscript or subscript run unless it alone is longer than the line; lines
// `style.leading` apart; divides between lines. The parts of a divided paragraph share its text and its
// lines, so a long text costs time and memory in proportion to its length.
class Paragraph : public Element {
public:
    Paragraph(std::string_view markup, ParagraphStyle style);
    double wrap(const Measure &m, double avail_width) override;
    double space_before() const override { return space_before_; }
    double space_after() const override { return space_after_; }
    bool keep_with_next() const override { return style_.keep_with_next; }
    Parts split(const Measure &m, double avail_width, double height, double page_height,
                bool at_least_one) override;
    double start_height(const Measure &m, double avail_width, double page_height) override;
    void draw(QPainter &p, const Measure &m, double x, double y, double avail_width) const override;

    const ParagraphStyle &style() const { return style_; }
    // The text as it will print (markup resolved).
    QString plain_text() const;
    int line_count() const { return end_line_ - first_line_; }

private:
    struct Source;
    struct Lines;
    void layout(const Measure &m, double avail_width);

    std::shared_ptr<const Source> source_; // shared by the parts of one paragraph
    ParagraphStyle style_;
    double space_before_ = 0.0, space_after_ = 0.0;
    int range_begin_ = 0, range_end_ = 0; // this part's stretch of the text
    std::shared_ptr<const Lines> lines_;  // shared by the parts of one paragraph
    int first_line_ = 0, end_line_ = 0;
};

// Vertical room; at the foot of a page it is dropped together with the page break.
class Spacer : public Element {
public:
    explicit Spacer(double height) : height_(height) {}
    double wrap(const Measure &, double) override { return height_; }
    void draw(QPainter &, const Measure &, double, double, double) const override {}

private:
    double height_;
};

// A picture of the program's folder: a regular file of at most core::MAX_PICTURE_BYTES that decodes as a
// picture. A file that cannot be read throws core::ProgramFileError, one that does not decode
// std::runtime_error; both name the file.
QImage read_picture(const std::filesystem::path &file);

// A picture drawn at a given size, centred. An opaque picture is kept packed (PackedPicture) and goes into
// the PDF without loss; one with an alpha channel is kept as it is and drawn by the PDF writer.
class Image : public Element {
public:
    // Throws std::runtime_error when the picture cannot be read.
    Image(const std::filesystem::path &file, double width, double height);
    Image(const QByteArray &png, double width, double height);
    Image(QImage image, double width, double height);
    Image(PackedPicturePtr picture, double width, double height);
    double wrap(const Measure &, double) override { return height_; }
    double width(double) const override { return width_; }
    Align placement() const override { return Align::centre; }
    void draw(QPainter &p, const Measure &m, double x, double y, double avail_width) const override;

private:
    QImage image_;
    PackedPicturePtr packed_;
    double width_, height_;
};

// One appearance setting over a rectangle of cells. Columns and rows count from 0; negative ones count from
// the end (-1 is the last). Rules apply in their order; a later background paints over an earlier one.
struct CellRule {
    enum class Kind {
        background,      // colour
        row_backgrounds, // colours, cycling from the rule's first row
        valign_middle,   // content centred vertically (otherwise at the top)
        grid,            // width, colour: every cell framed
        frame,           // width, colour: one frame around the rectangle
        line_below,      // width, colour: a rule below every row
        padding_top,     // value
        padding_bottom,
        padding_left,
        padding_right,
    };
    Kind kind;
    int c0 = 0, r0 = 0, c1 = -1, r1 = -1;
    QColor colour{};
    double width = 0.0;
    double value = 0.0;
    std::vector<QColor> colours{};
};

// A table of layout elements (usually paragraphs) with fixed column widths. It divides between body rows
// only, with at least two body rows on each side, and repeats its first `repeat_rows` rows on every
// continuation; a one-row table (a box) never divides. Only a row taller than a whole page is divided
// between the lines of its cells, so that nothing runs off the page: it starts where it would start, right
// after the rows before it, and is divided from its first lines that fit there.
class Table : public Element {
public:
    Table(std::vector<std::vector<ElementPtr>> rows, std::vector<double> col_widths,
          std::vector<CellRule> rules, int repeat_rows = 0, Align placement = Align::left);
    double wrap(const Measure &m, double avail_width) override;
    double width(double) const override;
    Align placement() const override { return placement_; }
    Parts split(const Measure &m, double avail_width, double height, double page_height,
                bool at_least_one) override;
    double start_height(const Measure &m, double avail_width, double page_height) override;
    void draw(QPainter &p, const Measure &m, double x, double y, double avail_width) const override;

    // Rows of this part, as indices into the whole table (the repeated header first).
    const std::vector<int> &rows() const { return rows_; }

    // Resolved look of one cell of the whole table (for checks).
    struct CellLook {
        std::optional<QColor> background;
        bool middle = false;
        double pad_top = 3.0, pad_bottom = 3.0, pad_left = 6.0, pad_right = 6.0;
    };
    CellLook look(int row, int col) const;
    // Content of one cell of the whole table (null for an empty cell).
    const ElementPtr &cell(int row, int col) const;
    int row_count() const;

private:
    struct Data;
    Table(std::shared_ptr<Data> data, std::vector<int> rows, Align placement);
    double rows_height(const std::vector<int> &rows) const;
    // Whether a body row is taller than what a page holds below the repeated header.
    bool too_tall(int row, double page_height) const;
    // Height of a body row's start: each cell's start_height(), padded.
    double row_start_height(const Measure &m, int row, double page_height) const;
    Parts divide_row(const Measure &m, int row, double room, double page_height, bool at_least_one) const;

    std::shared_ptr<Data> data_;
    std::vector<int> rows_;
    Align placement_;
};

// Elements that stay on one page when they fit on one; a group taller than a page flows from the top of a
// new page.
class KeepTogether : public Element {
public:
    explicit KeepTogether(Flow content) : content_(std::move(content)) {}
    const Flow &content() const { return content_; }
    double wrap(const Measure &m, double avail_width) override;
    void draw(QPainter &, const Measure &, double, double, double) const override {}

private:
    Flow content_;
};

// A new page when less than `height` remains on the current one.
class CondPageBreak : public Element {
public:
    explicit CondPageBreak(double height) : height_(height) {}
    double needed() const { return height_; }
    double wrap(const Measure &, double) override { return 0.0; }
    void draw(QPainter &, const Measure &, double, double, double) const override {}

private:
    double height_;
};

// The area of a page that the flow fills.
struct Frame {
    double x = 0, y = 0, width = 0, height = 0;
};
// The report's frame: inside the margins, less FRAME_PADDING on every side.
Frame report_frame();

struct Placement {
    ElementPtr element;
    double x = 0, y = 0;    // upper-left corner on the page
    double avail_width = 0; // width the element was wrapped for
    double height = 0;
};
struct Page {
    std::vector<Placement> items;
};

// Lays out the flow on as many pages as it needs (at least one).
std::vector<Page> layout(const Flow &flow, const Frame &frame, const Measure &m);

// Draws one laid-out page; the painter works in points.
void draw_page(QPainter &p, const Measure &m, const Page &page);

// Document information; texts are cleaned of control characters before they are written.
struct DocumentInfo {
    std::string title, author, creator;
};

// An A4 PDF document in memory: the writer is the measuring device of the layout, so the layout must use
// measure() of the same document.
class PdfDocument {
public:
    explicit PdfDocument(const DocumentInfo &info);
    ~PdfDocument();
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    const Measure &measure() const { return *measure_; }
    // Draws every page: `decorate` before the page's flow, `finish` after it, with the page's number
    // (1-based) and the total, then returns the finished file's bytes (with the author in the document
    // information). The painter works in points from the upper-left corner of the page.
    using PageHook = std::function<void(QPainter &, const Measure &, int page, int total)>;
    QByteArray render(const std::vector<Page> &pages, const PageHook &decorate, const PageHook &finish);

private:
    DocumentInfo info_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<PictureSlots> pictures_;
    std::unique_ptr<Measure> measure_;
};

// A text made fit for one line and for document information: control characters (line breaks included)
// become blanks.
QString one_line(std::string_view text);

// The document information dictionary of a finished PDF gains the given entries through an appended update,
// which PDF readers take over the original: they take the place of those of the same key, the other entries
// are kept. Every string of it is written there as hex UTF-16BE with its byte-order mark, and the original
// dictionary is blanked. Throws std::runtime_error when the PDF has no readable trailer or information
// dictionary.
void write_document_info(QByteArray &pdf, const QList<std::pair<QByteArray, QString>> &entries);

} // namespace kavitar::render::report
