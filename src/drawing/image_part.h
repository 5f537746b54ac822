#pragma once

#include <QImage>
#include <QRect>

// A rectangle of an image as an image of its own, sharing the pixels instead of copying
// them: a crop of a large picture then costs neither a copy nor fresh memory. The whole
// image stays alive as long as the part does. The rectangle lies within the image, whose
// pixels are whole bytes.
//
// A read-only part copies itself on its first write and leaves the image alone. A
// writable part takes the image over and writes into its pixels (which it copies first
// if the image was shared).
QImage ImagePart(const QImage &image, const QRect &r);
QImage WritableImagePart(QImage &&image, const QRect &r);
