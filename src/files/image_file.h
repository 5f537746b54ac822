#pragma once

#include <QImage>
#include <QString>

// Picture files of a capture, each written whole or not at all, or read within the
// picture limits; failures raise TAppError naming the file.

// The content of such a file, encoded in memory; AFileName names the file in the failure.
QByteArray EncodedJpeg(const QImage &AImage, int AQuality, const QString &AFileName);
QByteArray EncodedPng(const QImage &AImage, const QString &AFileName);

// AQuality is the JPEG compression quality, 1 to 100.
void WriteJpegFile(const QString &AFileName, const QImage &AImage, int AQuality);

// Lossless, with a fast compression level.
void WritePngFile(const QString &AFileName, const QImage &AImage);

// The picture of a PNG or JPEG file as a working picture (32-bit RGB). A picture larger
// than an 8K screen is refused before it is decoded.
QImage ReadPictureFile(const QString &AFileName);
