// The pictures beside the program: every SVG source reads as the window's QtSvg reads it, every picture the
// program asks for by name is in the assembled folder at a usable size, and the style sheet's icons exist.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const QString app_dir = QStringLiteral(KAVITAR_TEST_APP_DIR);
const QString source_dir = QStringLiteral(KAVITAR_TEST_SOURCE_DIR);

QString app_file(const QString &relative) {
    return QDir(app_dir).filePath(relative);
}

QByteArray read_all(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::vector<QString> svg_sources() {
    std::vector<QString> files;
    for (const char *folder : {"artwork", "resources"}) {
        QDirIterator it(QDir(source_dir).filePath(QString::fromLatin1(folder)), {QStringLiteral("*.svg")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.push_back(it.next());
    }
    return files;
}

TEST(Artwork, EverySvgSourceLoadsWithAViewBoxAndOnlyWhatQtSvgDraws) {
    const std::vector<QString> files = svg_sources();
    ASSERT_GE(files.size(), 13u) << "artwork sources not found under " << source_dir.toStdString();
    // QtSvg implements SVG Tiny 1.2: these would be dropped silently and the picture would differ from its
    // source without a word.
    const QRegularExpression unsupported(
        QStringLiteral("<(filter|mask|style|script|foreignObject|clipPath)\\b|\\sclass="));
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        QSvgRenderer renderer;
        ASSERT_TRUE(renderer.load(path));
        EXPECT_FALSE(renderer.viewBoxF().isEmpty());
        EXPECT_FALSE(QString::fromUtf8(read_all(path)).contains(unsupported));
    }
}

struct NamedPicture {
    const char *path; // inside the assembled program folder
    int width;
    int height;
};

// The file names are those the program opens; the sizes are what each use needs (icons at twice their usual
// display size, the splash at its form's size, the case pictures at 120 x 75 mm in the report).
const NamedPicture named_pictures[] = {
    {"resources/icons/app_icon.png", 256, 256},
    {"resources/icons/icon_ok.png", 32, 32},
    {"resources/icons/icon_save_circle.png", 32, 32},
    {"resources/icons/icon_discard.png", 32, 32},
    {"resources/icons/icon_cancel.png", 32, 32},
    {"resources/icons/icon_montenegro_flag.png", 48, 32},
    {"resources/icons/icon_uk_flag.png", 48, 32},
    {"resources/icons/logo_about.png", 256, 256},
    {"resources/images/splash_screen_back.png", 640, 400},
    {"resources/images/case_a.png", 1600, 1000},
    {"resources/images/case_b.png", 1600, 1000},
    {"resources/images/case_c.png", 1600, 1000},
    {"resources/images/case_d.png", 1600, 1000},
    {"resources/images/case_a_en.png", 1600, 1000},
    {"resources/images/case_b_en.png", 1600, 1000},
    {"resources/images/case_c_en.png", 1600, 1000},
    {"resources/images/case_d_en.png", 1600, 1000},
};

TEST(Artwork, EveryPictureTheProgramNamesIsAssembledAtItsSize) {
    for (const NamedPicture &p : named_pictures) {
        SCOPED_TRACE(p.path);
        const QImage image(app_file(QString::fromLatin1(p.path)));
        ASSERT_FALSE(image.isNull()) << "missing or unreadable";
        EXPECT_EQ(image.width(), p.width);
        EXPECT_EQ(image.height(), p.height);
        EXPECT_TRUE(image.hasAlphaChannel());
    }
}

TEST(Artwork, CasePicturesForTheWindowAreSixteenByTen) {
    for (const char *base : {"case_a", "case_b", "case_c", "case_d"}) {
        for (const char *variant : {"", "_en"}) {
            const QString name =
                QStringLiteral("resources/images/%1%2.svg").arg(QLatin1String(base), QLatin1String(variant));
            SCOPED_TRACE(name.toStdString());
            QSvgRenderer renderer;
            ASSERT_TRUE(renderer.load(app_file(name)));
            const QRectF box = renderer.viewBoxF();
            EXPECT_DOUBLE_EQ(box.width() / box.height(), 1.6);
        }
    }
}

TEST(Artwork, CasePicturesDrawTheirCaseNotAnother) {
    // The source-language and English pictures of one case differ only in their words: rendered small, their
    // drawings must match closely, while two different cases must not.
    auto thumb = [](const QString &name) {
        return QImage(app_file(QStringLiteral("resources/images/") + name))
            .scaled(160, 100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_Grayscale8);
    };
    auto difference = [](const QImage &a, const QImage &b) {
        double sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                sum += std::abs(int(a.pixelColor(x, y).value()) - int(b.pixelColor(x, y).value()));
        return sum / (a.width() * a.height());
    };
    const char *cases[] = {"case_a", "case_b", "case_c", "case_d"};
    for (const char *c : cases) {
        SCOPED_TRACE(c);
        const QImage bs = thumb(QString::fromLatin1(c) + QStringLiteral(".png"));
        const QImage en = thumb(QString::fromLatin1(c) + QStringLiteral("_en.png"));
        ASSERT_FALSE(bs.isNull());
        ASSERT_FALSE(en.isNull());
        const double same = difference(bs, en);
        for (const char *other : cases) {
            if (other == c)
                continue;
            EXPECT_LT(same * 3, difference(bs, thumb(QString::fromLatin1(other) + QStringLiteral(".png"))))
                << other;
        }
    }
}

TEST(Artwork, StyleSheetNamesOnlyIconsThatExist) {
    const QString qss = QString::fromUtf8(read_all(app_file(QStringLiteral("resources/style.qss"))));
    ASSERT_GT(qss.size(), 1000);
    const QRegularExpression icon_url(QStringLiteral("url\\(\"?@ICONS@/([^\")]+)\"?\\)"));
    int urls = 0;
    for (auto it = icon_url.globalMatch(qss); it.hasNext(); ++urls) {
        const QString name = it.next().captured(1);
        EXPECT_TRUE(QFileInfo::exists(app_file(QStringLiteral("resources/icons/") + name)))
            << name.toStdString();
    }
    EXPECT_GT(urls, 0);
    // Every url() goes through the placeholder: a path written out would hold only on this machine.
    EXPECT_EQ(qss.count(QStringLiteral("url(")), urls);
}

TEST(Artwork, WindowsIconHoldsEverySizeTheShellAsksFor) {
    QImageReader reader(QStringLiteral(KAVITAR_TEST_APP_ICON_ICO), "ico");
    std::vector<int> sizes;
    do {
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.width(), image.height());
        sizes.push_back(image.width());
    } while (reader.jumpToNextImage());
    for (int wanted : {16, 24, 32, 48, 256})
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), wanted), sizes.end()) << wanted;
}

} // namespace
