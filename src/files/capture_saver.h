#pragma once

#include "model/annotation_lists.h"

#include <QImage>
#include <QString>

#include <functional>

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
// free and not being written by a save in progress. Nothing is written and the number is
// not advanced.
TCaptureFileSet NextCaptureFileSet(const TAppSettings &ASettings);

// Saves the capture as the file set AFiles (named by NextCaptureFileSet just before) without
// waiting for the files: the picture is flattened and the record formatted here, and the
// record is written under a temporary name at once (a folder that cannot take files raises
// here and leaves nothing); then the JPEG with its Exif segment and the PNG are encoded and
// written under temporary names on the thread pool, side by side. The set's names stay
// reserved while it is written. When the writes end, on this thread, the three files get
// their names — never replacing a file: when a name was taken meanwhile, the set moves on to
// the next free number — the prefix's number advances past the set, and ADone gets the set
// written and the failure's message, or an empty text. A failure leaves no file of the set.
void StartCaptureSave(const TCaptureFileSet &AFiles, const QImage &APicture, const TAnnotationLists &ALists,
    TAppSettings &ASettings,
    std::function<void(const TCaptureFileSet &AFiles, const QString &AError)> ADone);

// Waits for every save in progress and runs its completion; without ATell the files get their
// names and the number advances, but nobody is told (the display is gone).
void FinishCaptureSaves(bool ATell = true);

// The number after ANumber; after the largest one, counting starts again at 1.
int FollowingNumber(int ANumber);

// The confirmation shown after a save when the settings ask for it.
QString SavedMessageText(const TCaptureFileSet &AFiles);

// The JPEG quality to encode with: the setting, kept within 1 to 100.
int EncodingJpegQuality(int ASetting);
