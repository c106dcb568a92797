// The PDF document of the report: an A4 writer in memory that is also the layout's measuring device, the
// drawing of the laid-out pages with their header and footer hooks, and the document's XMP metadata.
#include "render/report_layout_internal.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace kavitar::render::report {
namespace {

// The apostrophe is replaced after toHtmlEscaped, so the ampersand of its entity is not escaped a
// second time: A&B's becomes A&amp;B&apos;s.
QString xml_escaped(const QString &s) {
    return s.toHtmlEscaped().replace(u'\'', QLatin1StringView("&apos;"));
}

QByteArray xmp_packet(const QString &title, const QString &author, const QString &creator) {
    // The three escaped bytes are the UTF-8 byte-order mark; fromUtf8 makes them one character,
    // which toUtf8 at the end writes out as the same three bytes.
    QString x = QString::fromUtf8("<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n");
    x += QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                        " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                        "  <rdf:Description rdf:about=\"\"\n"
                        "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                        "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                        "    xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n");
    x += QStringLiteral("   <dc:format>application/pdf</dc:format>\n");
    x += QStringLiteral("   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">") + xml_escaped(title) +
         QStringLiteral("</rdf:li></rdf:Alt></dc:title>\n");
    x += QStringLiteral("   <dc:creator><rdf:Seq><rdf:li>") + xml_escaped(author) +
         QStringLiteral("</rdf:li></rdf:Seq></dc:creator>\n");
    x += QStringLiteral("   <xmp:CreatorTool>") + xml_escaped(creator) +
         QStringLiteral("</xmp:CreatorTool>\n");
    x += QStringLiteral("  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>");
    return x.toUtf8();
}

} // namespace

// Each control character becomes one space, so the length stays the same and a CR LF pair leaves
// two spaces.
QString one_line(std::string_view text) {
    QString s = qs(text);
    for (qsizetype i = 0; i < s.size(); ++i)
        if (is_control(s[i].unicode()))
            s[i] = u' ';
    return s;
}

PdfDocument::PdfDocument(const DocumentInfo &info) : info_(info), buffer_(std::make_unique<QBuffer>()) {
    buffer_->open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(buffer_.get());
    writer_->setResolution(RESOLUTION);
    // With zero margins the painter's origin is the corner of the sheet, so any margin has to come
    // from the layout.
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                       QPageLayout::Point));
    const QString title = one_line(info.title), author = one_line(info.author),
                  creator = one_line(info.creator);
    // The author is not set on the writer; it reaches the file through the XMP packet here and
    // through write_document_info in render.
    writer_->setTitle(title);
    writer_->setCreator(creator);
    writer_->setDocumentXmpMetadata(xmp_packet(title, author, creator));
    pictures_ = std::make_unique<PictureSlots>();
    measure_ = std::make_unique<Measure>(writer_.get(), pictures_.get());
}

PdfDocument::~PdfDocument() = default;

// Good for one call per document, since the buffer is closed and emptied at the end. An empty page
// list still gives one blank page, because starting the painter opens the first.
QByteArray PdfDocument::render(const std::vector<Page> &pages, const PageHook &decorate,
                               const PageHook &finish) {
    const double k = measure_->scale();
    const int total = static_cast<int>(pages.size());
    {
        // The painter has to end before the buffer is read, as only then does the writer put out
        // the cross-reference table and trailer that the later steps search for.
        QPainter p(writer_.get());
        if (!p.isActive())
            throw std::runtime_error("PDF painter could not start");
        for (int i = 0; i < total; ++i) {
            if (i > 0)
                writer_->newPage();
            // Saved and restored per page, or the scale would multiply up: k on the first page, k
            // * k on the second.
            p.save();
            p.scale(k, k);
            if (decorate) {
                p.save();
                decorate(p, *measure_, i + 1, total);
                p.restore();
            }
            draw_page(p, *measure_, pages[static_cast<std::size_t>(i)]);
            if (finish) {
                p.save();
                finish(p, *measure_, i + 1, total);
                p.restore();
            }
            p.restore();
        }
        p.end();
    }
    QByteArray pdf = buffer_->data();
    buffer_->close();
    // setData needs a closed buffer. Dropping the buffer's share leaves the bytes to pdf alone, so
    // changing them below does not first copy the whole file.
    buffer_->setData(QByteArray());
    // Pictures go in before the information update: embed_pictures corrects the offsets of the
    // last table only, and would not adjust the /Prev offset that the update appends.
    pictures_->embed_pictures(pdf);
    write_document_info(pdf, {{"Title", one_line(info_.title)},
                              {"Author", one_line(info_.author)},
                              {"Creator", one_line(info_.creator)}});
    return pdf;
}
} // namespace kavitar::render::report
