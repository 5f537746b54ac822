#pragma once

#include <QImage>
#include <QString>

// Picture files of a capture, encoded for writing, or read within the picture limits;
// failures raise TAppError naming the file.

// The content of a JPEG file; AQuality is the compression quality, 1 to 100.
QByteArray JpegFileContent(const QString &AFileName, const QImage &AImage, int AQuality);

// The content of a PNG file: lossless, with a fast compression level.
QByteArray PngFileContent(const QString &AFileName, const QImage &AImage);

// What a file is by its role in a capture: the untouched picture is PNG, the flattened one
// (and every library entry) JPEG. The content never chooses another decoder for those. A
// picture from elsewhere may also be BMP or WebP.
enum class TPictureFormat { Png, Jpeg, Bmp, WebP };

// The picture of a file as a working picture (32-bit RGB). A picture larger than an 8K
// screen, or a JPEG of more scans than any encoder writes, is refused before it is decoded.
QImage ReadPictureFile(const QString &AFileName, TPictureFormat AFormat);

// The same, decoded no larger than ABounds (aspect ratio kept; a smaller picture as it is).
QImage ReadPicturePreview(const QString &AFileName, TPictureFormat AFormat, QSize ABounds);

// A picture from outside the program (a file someone sent, bytes another program put on the
// clipboard): PNG, JPEG, BMP or WebP as its content says, within the same limits. Anything
// else is refused with the reason, naming AShownName.
QImage ReadForeignPicture(const QString &AFileName);
QImage ReadForeignPicture(const QByteArray &AContent, const QString &AShownName);
