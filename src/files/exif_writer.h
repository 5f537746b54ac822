#pragma once

#include <QByteArray>
#include <QString>

// Inserts an APP1 Exif segment naming ASoftware (IFD0 with the single Software entry)
// directly after the start-of-image marker of the JPEG file AFileName and rewrites the
// file. A file that does not start with FF D8 raises "JPEGファイルではありません。" and
// stays as it was.
void AddExifToJPEG(const QString &AFileName, const QByteArray &ASoftware);

// The same insertion into JPEG data in memory; data that does not start with FF D8 raises.
QByteArray WithExifSegment(const QByteArray &AJpeg, const QByteArray &ASoftware);
