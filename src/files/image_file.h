#pragma once

#include <QImage>
#include <QString>

// Picture files of a capture, each written whole or not at all; failures raise TAppError
// naming the file.

// AQuality is the JPEG compression quality, 1 to 100.
void WriteJpegFile(const QString &AFileName, const QImage &AImage, int AQuality);

// Lossless, with a fast compression level.
void WritePngFile(const QString &AFileName, const QImage &AImage);
