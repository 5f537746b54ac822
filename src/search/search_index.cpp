/*
 * Keeps the words of each capture in memory, keyed by JPEG path, and stores them as one JSON file.
 * The constructor loads that file, Put replaces entries in memory, and only Save writes them back.
 * Each entry carries the stamp its words were read under, which IsCurrent compares, and a folded
 * form of the words, which Contains searches.
 */
#include "search/search_index.h"

#include "files/atomic_file.h"
#include "search/search_text.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {
constexpr int IndexVersion = 1;
} // namespace

TSearchIndex::TSearchIndex(QString AFileName)
    : FFileName(std::move(AFileName))
{
    QFile file(FFileName);
    // Without a readable file the index starts empty, and the captures count as not current.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    // A file that is not valid JSON ends here too: its root is empty and the missing version reads
    // as 0.
    if (root.value(QStringLiteral("version")).toInt() != IndexVersion)
        return;
    for (const QJsonValue &value : root.value(QStringLiteral("captures")).toArray()) {
        const QJsonObject o = value.toObject();
        TEntry entry;
        entry.Stamp.Size = o.value(QStringLiteral("size")).toInteger(-1);
        entry.Stamp.Modified = o.value(QStringLiteral("modified")).toInteger(-1);
        entry.Stamp.RecordSize = o.value(QStringLiteral("recordSize")).toInteger(-1);
        entry.Stamp.RecordModified = o.value(QStringLiteral("recordModified")).toInteger(-1);
        entry.Words = o.value(QStringLiteral("words")).toString();
        // The folded form is not in the file but made anew at each load, so it always matches the
        // SearchForm in use.
        entry.Folded = SearchForm(entry.Words);
        FEntries.insert(o.value(QStringLiteral("path")).toString(), entry);
    }
}

QString TSearchIndex::DefaultFileName()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("search_index.json"));
}

bool TSearchIndex::IsCurrent(const QString &AJpegFileName, const TCaptureStamp &AStamp) const
{
    const auto it = FEntries.constFind(AJpegFileName);
    // The whole stamp has to match: a change in either file's size or time makes the words
    // outdated.
    return it != FEntries.cend() && it->Stamp == AStamp;
}

void TSearchIndex::Put(const QString &AJpegFileName, const TCaptureStamp &AStamp, const QString &AWords)
{
    // A capture without words is stored too; otherwise it would be read again each time.
    FEntries.insert(AJpegFileName, TEntry { AStamp, AWords, SearchForm(AWords) });
    FModified = true;
}

bool TSearchIndex::Contains(const QString &AJpegFileName, const QString &AFoldedQuery) const
{
    const auto it = FEntries.constFind(AJpegFileName);
    // The query must have gone through SearchForm already, as it is compared as given. An empty
    // one matches any capture in the index.
    return it != FEntries.cend() && it->Folded.contains(AFoldedQuery);
}

QString TSearchIndex::Words(const QString &AJpegFileName) const
{
    return FEntries.value(AJpegFileName).Words;
}

void TSearchIndex::Save()
{
    // Saving with nothing new costs no write, so callers may do it freely.
    if (!FModified)
        return;
    QJsonArray captures;
    for (auto it = FEntries.cbegin(); it != FEntries.cend(); ++it)
        captures.append(QJsonObject {
            { QStringLiteral("path"), it.key() },
            { QStringLiteral("size"), it->Stamp.Size },
            { QStringLiteral("modified"), it->Stamp.Modified },
            { QStringLiteral("recordSize"), it->Stamp.RecordSize },
            { QStringLiteral("recordModified"), it->Stamp.RecordModified },
            { QStringLiteral("words"), it->Words },
        });
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    WriteFileAtomically(FFileName,
        QJsonDocument(QJsonObject { { QStringLiteral("version"), IndexVersion }, { QStringLiteral("captures"), captures } })
            .toJson(QJsonDocument::Compact));
    // Cleared only after the write: if that throws, the changes still count as unsaved and the
    // next Save tries again.
    FModified = false;
}
