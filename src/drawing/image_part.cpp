#include "drawing/image_part.h"

namespace {

void Release(void *keep)
{
    delete static_cast<QImage *>(keep);
}

qsizetype Offset(const QImage &image, const QRect &r)
{
    return qsizetype(r.top()) * image.bytesPerLine() + qsizetype(r.left()) * (image.depth() / 8);
}

} // namespace

QImage ImagePart(const QImage &image, const QRect &r)
{
    auto *keep = new QImage(image);
    return QImage(keep->constBits() + Offset(*keep, r), r.width(), r.height(), keep->bytesPerLine(), keep->format(),
        Release, keep);
}

QImage WritableImagePart(QImage &&image, const QRect &r)
{
    auto *keep = new QImage(std::move(image));
    // bits() first: a shared or read-only image is copied there, with rows of its own length,
    // so the offset and the row length must be read from the copy.
    uchar *pixels = keep->bits();
    return QImage(pixels + Offset(*keep, r), r.width(), r.height(), keep->bytesPerLine(), keep->format(), Release, keep);
}
