// Build tool: renders the program's SVG artwork into the PNG pictures (and the Windows .ico) that lie beside
// the program. It runs on the offscreen platform, so the build needs no display.
//
//   render_svg [--fonts DIR] png IN.svg OUT.png WIDTH HEIGHT
//   render_svg [--fonts DIR] ico IN.svg OUT.ico SIZE...
//
// The SVG view box is mapped onto the whole picture, so WIDTH : HEIGHT should follow the view box. With
// --fonts, every .ttf of DIR is registered first: pictures with words then look the same on every build host.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

// The build log shows what concerns the pictures (the SVG parser's complaints) and nothing of the platform's
// start-up chatter of a headless run.
void message_filter(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    const bool svg = context.category && QByteArray(context.category).startsWith("qt.svg");
    if (svg || type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "render_svg: %s\n", qPrintable(message));
}

int fail(const QString &message) {
    std::fprintf(stderr, "render_svg: %s\n", qPrintable(message));
    return 1;
}

std::optional<int> parse_size(const QString &text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0 || value > 8192)
        return std::nullopt;
    return value;
}

QImage render(QSvgRenderer &renderer, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray png_bytes(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void put_u16(QByteArray &out, quint32 v) {
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

void put_u32(QByteArray &out, quint32 v) {
    put_u16(out, v & 0xffff);
    put_u16(out, v >> 16);
}

// An icon file whose entries are PNG streams: Windows has read these since Vista, and they keep the alpha
// channel of every size exactly as rendered.
QByteArray ico_bytes(const std::vector<QImage> &images) {
    std::vector<QByteArray> streams;
    for (const QImage &image : images)
        streams.push_back(png_bytes(image));
    QByteArray out;
    put_u16(out, 0); // reserved
    put_u16(out, 1); // type: icon
    put_u16(out, quint32(images.size()));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const QImage &image = images[i];
        out.append(char(image.width() >= 256 ? 0 : image.width())); // 0 stands for 256
        out.append(char(image.height() >= 256 ? 0 : image.height()));
        out.append(char(0)); // no palette
        out.append(char(0)); // reserved
        put_u16(out, 1);     // colour planes
        put_u16(out, 32);    // bits per pixel
        put_u32(out, quint32(streams[i].size()));
        put_u32(out, offset);
        offset += quint32(streams[i].size());
    }
    for (const QByteArray &s : streams)
        out.append(s);
    return out;
}

bool write_file(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(message_filter);
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    if (args.size() >= 2 && args[0] == QLatin1String("--fonts")) {
        const QDir dir(args[1]);
        for (const QString &name : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files))
            QFontDatabase::addApplicationFont(dir.filePath(name));
        args = args.mid(2);
    }
    if (args.size() < 4)
        return fail(QStringLiteral(
            "usage: render_svg [--fonts DIR] png IN.svg OUT.png W H | ico IN.svg OUT.ico SIZE..."));

    const QString mode = args[0];
    const QString in = args[1];
    const QString out = args[2];

    QSvgRenderer renderer;
    if (!renderer.load(in))
        return fail(QStringLiteral("cannot read SVG %1").arg(in));
    if (renderer.viewBoxF().isEmpty())
        return fail(QStringLiteral("empty view box in %1").arg(in));

    QByteArray bytes;
    if (mode == QLatin1String("png")) {
        if (args.size() != 5)
            return fail(QStringLiteral("png needs a width and a height"));
        const auto w = parse_size(args[3]);
        const auto h = parse_size(args[4]);
        if (!w || !h)
            return fail(QStringLiteral("bad picture size %1 x %2").arg(args[3], args[4]));
        bytes = png_bytes(render(renderer, *w, *h));
    } else if (mode == QLatin1String("ico")) {
        std::vector<QImage> images;
        for (const QString &s : args.mid(3)) {
            const auto size = parse_size(s);
            if (!size || *size > 256)
                return fail(QStringLiteral("bad icon size %1").arg(s));
            images.push_back(render(renderer, *size, *size));
        }
        bytes = ico_bytes(images);
    } else {
        return fail(QStringLiteral("unknown mode %1").arg(mode));
    }
    if (bytes.isEmpty() || !write_file(out, bytes))
        return fail(QStringLiteral("cannot write %1").arg(out));
    return 0;
}
