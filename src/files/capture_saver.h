#pragma once

#include "model/annotation_lists.h"

#include <QImage>
#include <QString>

class TAppSettings;

// One numbered capture file set: prefix + number ("%.3d") in the save folder.
struct TCaptureFileSet
{
    QString Prefix;
    int Number = 0;
    QString JpegFileName;
    QString JsonFileName;
    QString PngFileName;
};

// The software named in the Exif segment of every saved JPEG.
QByteArray CaptureSoftwareName();

// Creates the save folder with its missing parents and names the next file set of the
// settings' prefix: the stored number, or the first after it whose three files are all
// free. Nothing is written and the number is not advanced.
TCaptureFileSet NextCaptureFileSet(const TAppSettings &ASettings);

// Writes the file set: the flattened picture as JPEG with the Exif segment, the edit
// record, the untouched picture as PNG; then advances the prefix's number. No file is ever
// replaced: when one of the names was taken after the set was named, the set is written
// under the next free number instead. Returns the set written. Any failure raises, leaves
// no file and leaves the number as it was.
TCaptureFileSet SaveCaptureFileSet(const TCaptureFileSet &AFiles, const QImage &APicture,
    const TAnnotationLists &ALists, const TDrawText *ASkippedText, TAppSettings &ASettings);

// The number after ANumber; after the largest one, counting starts again at 1.
int FollowingNumber(int ANumber);

// The confirmation shown after a save when the settings ask for it.
QString SavedMessageText(const TCaptureFileSet &AFiles);

// The JPEG quality to encode with: the setting, kept within 1 to 100.
int EncodingJpegQuality(int ASetting);
