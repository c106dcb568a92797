// The SVG picture widget: where the picture lands, and what it paints with and without a document.
#include "gui/widgets/svg_view.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using kavitar::gui::SvgView;

namespace {

// A picture filled with one colour edge to edge: what it covers shows where the view box landed.
QByteArray solid_svg(double width, double height) {
    const QByteArray w = QByteArray::number(width);
    const QByteArray h = QByteArray::number(height);
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 )" + w + " " + h + R"(">)" +
           R"(<rect x="0" y="0" width=")" + w + R"(" height=")" + h + R"(" fill="#ff0000"/></svg>)";
}

// The widget is never shown; render() draws it straight into the image. The empty flags leave out
// the window background and child widgets, so pixels the view doesn't paint keep the white fill.
QImage painted(SvgView &view, QSize size) {
    view.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    view.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// The match is exact, so a blended edge pixel counts as not red. Sample points should stay clear
// of the picture's borders.
bool is_red(const QImage &image, int x, int y) {
    return image.pixelColor(x, y) == QColor(Qt::red);
}

} // namespace

// Qt Test runs each private slot as a test, feeding fit_rectangle() the rows of
// fit_rectangle_data(). The slots share dir_, so a file written by one is still there for the
// next.
class TestSvgView : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString write(const QString &name, const QByteArray &content) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        // A failed QVERIFY would only return from this helper, so qFatal stops the whole run
        // instead.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write the test picture");
        return path;
    }

private slots:
    void fit_rectangle_data() {
        QTest::addColumn<QSize>("widget");
        QTest::addColumn<QRectF>("view_box");
        QTest::addColumn<QRectF>("target");
        // The smaller ratio sets the scale: min(800/640, 400/400) = 1, and the spare 160 pixels
        // are split into 80 on each side.
        QTest::newRow("wider widget centres horizontally")
            << QSize(800, 400) << QRectF(0, 0, 640, 400) << QRectF(80, 0, 640, 400);
        QTest::newRow("small picture is enlarged")
            << QSize(700, 300) << QRectF(0, 0, 100, 50) << QRectF(50, 0, 600, 300);
        QTest::newRow("half pixel stays unrounded")
            << QSize(641, 400) << QRectF(0, 0, 640, 400) << QRectF(0.5, 0, 640, 400);
        QTest::newRow("large picture is reduced")
            << QSize(320, 200) << QRectF(0, 0, 640, 400) << QRectF(0, 0, 320, 200);
        // min(400/200, 600/100) = 2 gives 400 × 200, leaving (600 - 200) / 2 = 200 above.
        QTest::newRow("taller widget centres vertically")
            << QSize(400, 600) << QRectF(0, 0, 200, 100) << QRectF(0, 200, 400, 200);
        QTest::newRow("view box origin plays no part")
            << QSize(800, 400) << QRectF(-30, 15, 640, 400) << QRectF(80, 0, 640, 400);
        // The scale drops to 0, yet the empty rectangle is still centred, at y = 400 / 2 = 200.
        QTest::newRow("zero width widget") << QSize(0, 400) << QRectF(0, 0, 640, 400) << QRectF(0, 200, 0, 0);
    }
    void fit_rectangle() {
        QFETCH(QSize, widget);
        QFETCH(QRectF, view_box);
        QFETCH(QRectF, target);
        QCOMPARE(SvgView::target_rect(widget, view_box), target);
    }

    void paints_the_picture_fitted() {
        SvgView view;
        QVERIFY(view.set_svg(write("wide.svg", solid_svg(100, 50))));
        const QImage image = painted(view, {400, 400});
        // 400 × 200 centred: rows 100 to 300 are red, the margins untouched.
        QVERIFY(is_red(image, 200, 200));
        // Two pixels inside the top left corner, which shows that the picture reaches its full
        // scaled size.
        QVERIFY(is_red(image, 2, 102));
        QVERIFY(!is_red(image, 200, 50));
        QVERIFY(!is_red(image, 200, 350));
    }

    void nothing_painted_without_a_valid_document() {
        struct Case {
            const char *name;
            QByteArray content; // empty: no file at all
        };
        const Case cases[] = {
            {"missing file", {}},
            {"not svg", "kein svg"},
        };
        for (const Case &c : cases) {
            SvgView view;
            // A good picture goes in first, so the case also proves that a refused load drops it.
            // Left in place, it would paint the whole 100 × 100 square red.
            QVERIFY(view.set_svg(write("ok.svg", solid_svg(10, 10))));
            const QString path =
                c.content.isEmpty() ? dir_.filePath("missing.svg") : write("bad.svg", c.content);
            QVERIFY2(!view.set_svg(path), c.name);
            const QImage image = painted(view, {100, 100});
            QVERIFY2(!is_red(image, 50, 50), c.name);
        }
    }

    void reload_and_size_hint() {
        SvgView view;
        QCOMPARE(view.sizeHint(), QSize(640, 400));
        const QString path = write("same.svg", solid_svg(640, 400));
        QVERIFY(view.set_svg(path));
        // Loading the same path again must succeed too.
        QVERIFY(view.set_svg(path));
        QCOMPARE(view.sizeHint(), QSize(640, 400));
    }
};

QTEST_MAIN(TestSvgView)
#include "test_svg_view.moc"
