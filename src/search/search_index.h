#pragma once

#include "search/capture_stamp.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The words of the library's captures, by the JPEG's path, kept in a file of the user's cache
// folder: the captures' own files are never written to.
class TSearchIndex
{
public:
    // Reads the index file; one that is missing or unreadable starts an empty index.
    explicit TSearchIndex(QString AFileName);

    // Where the program keeps its index: the XDG cache folder.
    static QString DefaultFileName();

    // The capture's words were read from files of this stamp.
    bool IsCurrent(const QString &AJpegFileName, const TCaptureStamp &AStamp) const;
    void Put(const QString &AJpegFileName, const TCaptureStamp &AStamp, const QString &AWords);
    // Whether the capture's words contain AFoldedQuery (a search form); false for one not read yet.
    bool Contains(const QString &AJpegFileName, const QString &AFoldedQuery) const;
    QString Words(const QString &AJpegFileName) const;

    // Writes the file when something was put since; raises TAppError on failure.
    void Save();

private:
    struct TEntry
    {
        TCaptureStamp Stamp;
        QString Words;
        QString Folded;
    };

    QString FFileName;
    QHash<QString, TEntry> FEntries;
    bool FModified = false;
};
