#pragma once
// Pictures of the report in the form the PDF stores them: the RGB samples, deflated once and then copied
// into the file as they stand.
//
// The PDF writer would deflate every picture itself, at zlib's default level and with several full-size
// copies of the samples; for the report's large line drawings that cost more than the rest of the report
// together. The report therefore hands the writer a tiny stand-in picture in the place of each packed one
// and puts the packed samples into the finished file in the stand-in's place (embed_pictures). The page
// content does not change: a PDF image is drawn into the unit square whatever its size in pixels, and the
// writer maps that square onto the rectangle asked for.
#include <QByteArray>
#include <QImage>

#include <memory>
#include <vector>

namespace kavitar::render::report {

// An opaque picture as a PDF image stream holds it: 8-bit RGB samples, rows from the top, deflated (zlib
// format, as /FlateDecode reads it). Lossless: unpacked() gives back exactly the pixels packed.
struct PackedPicture {
    int width = 0, height = 0;
    QByteArray deflated;

    // The picture's pixels; any alpha channel is ignored (the caller lays a transparent picture on its
    // background first). A picture handed over that no other image shares is packed in its own memory
    // (its pixels are lost), so that no second full-size buffer is needed.
    static PackedPicture pack(const QImage &picture);
    static PackedPicture pack(QImage &&picture);
    QImage unpacked() const;
};

using PackedPicturePtr = std::shared_ptr<const PackedPicture>;

// The packed pictures of one PDF document, each with the stand-in drawn in its place.
class PictureSlots {
public:
    // The stand-in to draw for the picture; the same picture gets the same stand-in, so that the file
    // holds it once.
    QImage stand_in(const PackedPicturePtr &picture);
    bool empty() const { return slots_.empty(); }

    // Replaces, in the PDF as the writer finished it, every stand-in image object by its packed picture and
    // moves the cross-reference offsets accordingly. Throws std::runtime_error when a stand-in is not
    // found in the file or the file's layout is not the writer's.
    void embed_pictures(QByteArray &pdf) const;

private:
    struct Slot {
        PackedPicturePtr picture;
        QImage stand_in;
    };
    std::vector<Slot> slots_;
};

} // namespace kavitar::render::report
