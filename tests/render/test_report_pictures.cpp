// Pictures in the report's PDF: packed without loss, put into the file in place of their stand-ins, read
// back with poppler's pdfimages as a reader sees them.
#include "render/report.h"
#include "render/report_layout.h"
#include "render/report_pictures.h"
#include "render/report_style.h"
#include "support/run_command.h"
#include "support/test_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace kavitar::core;
using namespace kavitar::render;
using namespace kavitar::render::report;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The pixels follow from position and seed alone, so a test can compare what it reads back
// exactly: at x=1, y=2 with seed 5, red is 37+22+5=64, green 2+5=7 and blue 1^2=3. Every pixel is
// opaque, also after conversion to a format with alpha.
QImage noise(int w, int h, QImage::Format format, int seed) {
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, qRgb((x * 37 + y * 11 + seed) % 256, (x * y + seed) % 256, (x ^ y) % 256));
    return picture.convertToFormat(format);
}

// One image of `pdfimages -list`.
struct Listed {
    // `object` is the number of the PDF object holding the image; rows with the same number draw
    // the same stored data.
    int page, number;
    std::string type;
    int width, height, object, ppi;
};

class Pictures : public FolderTest {
protected:
    // Runs once before the first test of the suite, so the fonts are registered before any test
    // lays out text.
    static void SetUpTestSuite() { register_fonts(); }
    Pictures() : FolderTest("kavitar_pictures_") {}

    fs::path write(const QByteArray &pdf, const std::string &name) const {
        const fs::path out = dir_ / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // poppler opens it. Binary mode keeps every byte, which the offsets in the cross-reference
        // table depend on.
        std::ofstream(out, std::ios::binary).write(pdf.constData(), pdf.size());
        return out;
    }

    // The images as poppler lists them; every complaint of poppler about the file fails the test.
    std::vector<Listed> list(const fs::path &pdf) const {
        // Poppler reports damage on stderr; merging it into the listing lets the check below see
        // it.
        const std::string listing = run("pdfimages -list " + shell_path(pdf) + " 2>&1");
        EXPECT_THAT(listing, Not(HasSubstr("Error"))) << "the file reads without repair";
        std::vector<Listed> out;
        std::istringstream rows(listing);
        std::string row;
        for (int i = 0; std::getline(rows, row); ++i) {
            // The first two lines are the column titles and the dashed rule.
            if (i < 2 || row.empty())
                continue;
            std::istringstream f(row);
            Listed l{};
            std::string colour, comp, bpc, enc, interp, gen, yppi;
            // Columns are read by position, so the ones between height and object must be consumed
            // even though nothing uses them. The last one taken is the horizontal resolution.
            f >> l.page >> l.number >> l.type >> l.width >> l.height >> colour >> comp >> bpc >> enc >>
                interp >> l.object >> gen >> l.ppi;
            out.push_back(l);
        }
        return out;
    }

    // The pixels of one image of the file, exactly as stored.
    QImage extracted(const fs::path &pdf, int number) const {
        // The prefix carries the number, so a second call does not overwrite the first one's
        // files. Each call writes out all images of the pages, and number 0 is then picked up as
        // img0-000.png.
        const fs::path prefix = dir_ / ("img" + std::to_string(number));
        run("pdfimages -png -f 1 -l 99 " + shell_path(pdf) + " " + shell_path(prefix) + " 2>&1");
        char name[32];
        std::snprintf(name, sizeof name, "-%03d.png", number);
        QImage image;
        image.load(QString::fromStdString(prefix.string() + name));
        // QImage equality also compares formats, so the result is brought to the format of the
        // expected pictures. If loading failed, the image stays null and the comparison fails.
        return image.convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

TEST(PackedPicture, GivesBackExactlyThePixelsPacked) {
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_Grayscale8, QImage::Format_ARGB32}) {
        // The odd width makes rows end in padding: 97 RGB888 pixels take 291 bytes, but QImage
        // rows are aligned to 292. Padding packed as pixels would show up as a difference.
        const QImage picture = noise(97, 31, format, 5);
        const PackedPicture packed = PackedPicture::pack(picture);
        EXPECT_EQ(packed.width, 97);
        EXPECT_EQ(packed.height, 31);
        // The expected side is converted from the already converted picture, so colour lost in
        // going to greyscale does not count against packing.
        EXPECT_EQ(packed.unpacked(), picture.convertToFormat(QImage::Format_RGB32)) << "format " << format;
    }
}

TEST_F(Pictures, PackedPicturesReplaceTheirStandInsWithoutLoss) {
    PdfDocument doc({"t", "a", "c"});
    const QImage first = noise(320, 200, QImage::Format_RGB32, 0);
    const QImage second = noise(150, 90, QImage::Format_RGB32, 77);
    const auto shared = std::make_shared<const PackedPicture>(PackedPicture::pack(first));
    // A small picture with an alpha channel is the writer's own, even in the colours of a stand-in; it must
    // stay as it is.
    QImage tiny(3, 1, QImage::Format_ARGB32);
    // The format is not premultiplied, so the colours stay as given beside the half-transparent
    // alpha. That alpha makes the writer add the soft mask expected as image 3.
    tiny.setPixel(0, 0, qRgba(0x4b, 0x56, 0x54, 0x80));
    tiny.setPixel(1, 0, qRgba(0xa1, 0xe3, 0xc7, 0x80));
    tiny.setPixel(2, 0, qRgba(0, 0, 0, 0x80));
    const Flow flow{
        std::make_shared<Image>(shared, mm(120), mm(75)), std::make_shared<Image>(second, mm(60), mm(36)),
        std::make_shared<Image>(tiny, mm(20), mm(10)), std::make_shared<Image>(shared, mm(60), mm(37.5)),
        std::make_shared<Image>(noise(8, 8, QImage::Format_RGB32, 3), mm(60), 0.0)};
    const fs::path pdf = write(doc.render(layout(flow, report_frame(), doc.measure()), {}, {}), "p.pdf");

    const std::vector<Listed> images = list(pdf);
    // An assertion rather than an expectation, because the indexing below needs all five rows.
    // They come in drawing order: first, second, small picture, its mask, first again.
    ASSERT_EQ(images.size(), 5u)
        << "the first picture twice, the second once, the small one with its mask, none of no height";
    EXPECT_EQ(images[0].width, 320);
    EXPECT_EQ(images[0].height, 200);
    EXPECT_EQ(images[3].type, "smask");
    EXPECT_EQ(images[4].object, images[0].object) << "a picture drawn twice is stored once";
    EXPECT_EQ(images[1].width, 150);
    EXPECT_EQ(images[1].height, 90);
    EXPECT_EQ(images[2].width, 3);
    EXPECT_EQ(images[2].height, 1);

    EXPECT_EQ(extracted(pdf, 0), first);
    EXPECT_EQ(extracted(pdf, 1), second);
    EXPECT_EQ(extracted(pdf, 2).pixel(0, 0) & 0xffffffu, 0x4b5654u);
    // The reader finds the text of the file where the cross-reference table says it is.
    EXPECT_THAT(run("pdfinfo " + shell_path(pdf) + " 2>&1"), Not(HasSubstr("Error")));
}

TEST_F(Pictures, StandInWrittenWithItsLengthInPlaceAndUnpackedIsReplacedToo) {
    // A writer may give the length in the dictionary and store small samples as they are.
    PictureSlots registry;
    const QImage picture = noise(40, 25, QImage::Format_RGB32, 9);
    // Registers the picture and returns the small image that has to appear in the file for
    // `embed_pictures` to find.
    const QImage mark =
        registry.stand_in(std::make_shared<const PackedPicture>(PackedPicture::pack(picture)));
    QByteArray samples;
    // Samples are written as plain RGB triplets; a mark 3 pixels wide gives 9 bytes, matching the
    // /Width 3 and /Length 9 written below.
    for (int x = 0; x < mark.width(); ++x) {
        const QRgb c = mark.pixel(x, 0);
        samples += char(qRed(c));
        samples += char(qGreen(c));
        samples += char(qBlue(c));
    }
    const QByteArray content = "q 200 0 0 100 0 0 cm /Im4 Do Q";
    // Order matters: entry i becomes object i+1, and references such as `4 0 R` for the image rely
    // on it.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /XObject << /Im4 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<<\n/Type /XObject\n/Subtype /Image\n/Width 3\n/Height 1\n/BitsPerComponent 8\n/ColorSpace "
        "/DeviceRGB\n/Length 9\n>>\nstream\n" +
            samples + "\nendstream",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream"};
    QByteArray pdf = "%PDF-1.4\n";
    QByteArray xref = "xref\n0 6\n0000000000 65535 f \n";
    for (int i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it points at the object's first
        // byte; object 1 starts at 9, right after the header line. Each entry must be exactly 20
        // bytes, hence the ten padded digits and the space before the newline.
        xref += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref_at = pdf.size();
    pdf +=
        xref + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref_at) + "\n%%EOF\n";

    // Edits the bytes in place. A picture of another length than the 9-byte mark moves object 5
    // and the table behind it, so the offsets must be corrected too; `list` fails if poppler
    // complains.
    registry.embed_pictures(pdf);
    const fs::path file = write(pdf, "direct.pdf");
    const std::vector<Listed> images = list(file);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].width, 40);
    EXPECT_EQ(extracted(file, 0), picture);
}

TEST_F(Pictures, AStandInMissingFromTheFileStopsTheDocument) {
    PictureSlots registry;
    // The returned mark is dropped and never drawn, so the registry waits for a picture that the
    // empty document cannot contain.
    registry.stand_in(
        std::make_shared<const PackedPicture>(PackedPicture::pack(noise(4, 4, QImage::Format_RGB32, 1))));
    PdfDocument doc({"t", "a", "c"});
    QByteArray pdf = doc.render(layout({}, report_frame(), doc.measure()), {}, {});
    EXPECT_THROW(registry.embed_pictures(pdf), std::runtime_error);
}

TEST_F(Pictures, ReportStoresTheDiagramAndTheCasePictureAtTheirResolutions) {
    ProjectDocument project = new_project();
    project.inputs.npsh_r_curve = {{10.0, 1.6}, {25.0, 2.1}, {40.0, 2.9}};
    const fs::path out = dir_ / "izvjestaj.pdf";
    create_report(project, out);
    int case_pictures = 0, diagrams = 0;
    for (const Listed &l : list(out)) {
        if (l.width == 256)
            continue; // the header logo
        // 180 mm at 220 dpi is 180 / 25.4 * 220 = 1559 pixels, and 100 mm gives 866.
        if (l.width == 1559) {
            ++diagrams;
            EXPECT_EQ(l.height, 866);
            EXPECT_EQ(l.ppi, 220);
        } else {
            // Every other width lands here, so an unexpected image fails the size checks or the
            // count.
            ++case_pictures;
            // 1600 x 1000 pixels beside the program, stored at the diagram's 220 dpi at 120 x 75 mm.
            EXPECT_EQ(l.width, 1039);
            // 75 / 25.4 * 220 is 649.6, rounded to 650; the width is 1039.4, rounded to 1039.
            EXPECT_EQ(l.height, 650);
            EXPECT_GE(l.ppi, 200);
        }
    }
    // Without the counts, a report with no images would pass, as the loop would check nothing.
    EXPECT_EQ(case_pictures, 1);
    EXPECT_EQ(diagrams, 1);
}
