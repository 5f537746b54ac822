#pragma once

#include <QByteArray>
#include <QImage>

// A PNG of the picture's colours (8-bit RGB, no alpha), compressed with libdeflate at a fast
// level: several times quicker than Qt's writer on a 4K screen, every pixel the same, and a
// plain PNG any reader takes. Pictures in other formats are converted to 32-bit RGB first,
// so any alpha is dropped.
QByteArray EncodeFastPng(const QImage &APicture);

// The same picture as a PNG made sooner, for the clipboard: bands of rows deflated side by side
// with a quicker deflater, at the cost of a larger file on flat screens (about half as large again).
QByteArray EncodeQuickPng(const QImage &APicture);
