#pragma once

#include <QString>
#include <QtGlobal>

// What tells that a capture's files changed since its words were read: the size and time of
// its JPEG and of the edit record beside it (-1 for a file that is not there).
struct TCaptureStamp
{
    qint64 Size = -1;
    qint64 Modified = -1;
    qint64 RecordSize = -1;
    qint64 RecordModified = -1;

    bool operator==(const TCaptureStamp &) const = default;
};

TCaptureStamp CaptureStamp(const QString &AJpegFileName);

// The texts typed into the capture, from the edit record beside the JPEG, one a line; empty
// without a readable record.
QString TypedTexts(const QString &AJpegFileName);
