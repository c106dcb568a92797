// The measuring device and the simple layout elements: Measure, the Element defaults, Image and
// KeepTogether. Paragraph and Table have files of their own.
#include "render/report_layout_internal.h"

#include "core/paths.h"
#include "core/regular_file.h"

#include <QFontMetricsF>
#include <QPainter>

#include <stdexcept>

namespace kavitar::render::report {

Measure::Measure(QPaintDevice *device, PictureSlots *pictures)
    : device_(device), scale_(device->logicalDpiY() / 72.0), pictures_(pictures) {}

double Measure::text_width(const QString &text, std::string_view face, double size_pt) const {
    const QFontMetricsF fm(qt_font(face, size_pt), device_);
    return fm.horizontalAdvance(text) / scale_;
}

void Measure::draw_text(QPainter &p, const QString &text, std::string_view face, double size_pt,
                        const QColor &colour, double x, double baseline, Align anchor) const {
    if (anchor != Align::left) {
        const double w = text_width(text, face, size_pt);
        x -= anchor == Align::centre ? w / 2.0 : w;
    }
    p.save();
    p.scale(1.0 / scale_, 1.0 / scale_);
    p.setFont(qt_font(face, size_pt));
    p.setPen(colour);
    p.drawText(QPointF(x * scale_, baseline * scale_), text);
    p.restore();
}

Element::Parts Element::split(const Measure &, double, double, double, bool) {
    return {};
}

QImage read_picture(const std::filesystem::path &file) {
    QImage image;
    const std::string bytes = core::read_program_file(file, core::MAX_PICTURE_BYTES);
    if (image.loadFromData(reinterpret_cast<const uchar *>(bytes.data()), int(bytes.size())))
        return image;
    throw std::runtime_error("picture not readable: " + core::utf8_text(file));
}

namespace {

QImage read_png(const QByteArray &png) {
    QImage image;
    if (!image.loadFromData(png, "PNG"))
        throw std::runtime_error("picture data not readable as PNG");
    return image;
}

} // namespace

Image::Image(const std::filesystem::path &file, double width, double height)
    : Image(read_picture(file), width, height) {}

Image::Image(const QByteArray &png, double width, double height) : Image(read_png(png), width, height) {}

Image::Image(QImage image, double width, double height) : width_(width), height_(height) {
    if (image.isNull() || image.hasAlphaChannel())
        image_ = std::move(image);
    else
        packed_ = std::make_shared<const PackedPicture>(PackedPicture::pack(std::move(image)));
}

Image::Image(PackedPicturePtr picture, double width, double height)
    : packed_(std::move(picture)), width_(width), height_(height) {}

void Image::draw(QPainter &p, const Measure &m, double x, double y, double) const {
    const QRectF where(x, y, width_, height_);
    if (where.isEmpty())
        return; // nothing to draw, and no stand-in that the writer would leave out
    p.save();
    // The diagram and the case pictures are line drawings: JPEG would blur their lines and lettering.
    p.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering);
    if (!packed_)
        p.drawImage(where, image_);
    else if (m.pictures() != nullptr && p.device() == m.device())
        p.drawImage(where, m.pictures()->stand_in(packed_)); // the packed samples replace it in the file
    else
        p.drawImage(where, packed_->unpacked());
    p.restore();
}

double KeepTogether::wrap(const Measure &m, double avail_width) {
    return group_height(content_, m, avail_width, false);
}
} // namespace kavitar::render::report
