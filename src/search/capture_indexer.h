#pragma once

#include "recognition/recognition_service.h"
#include "search/capture_stamp.h"

#include <QFutureWatcher>
#include <QObject>
#include <QStringList>

class TSearchIndex;

// Reads the words of captures that the index lacks or holds from older files: the picture's
// text, recognised one capture at a time on an idle-priority thread, and the texts typed into
// it. The index file is written as the words come in.
class TCaptureIndexer : public QObject
{
    Q_OBJECT
public:
    TCaptureIndexer(TSearchIndex &AIndex, QObject *parent, const QString &ADataFolder = DefaultTessdataFolder());
    ~TCaptureIndexer() override;

    // Queues the JPEG files whose words the index lacks; files already queued are not queued again.
    void Index(const QStringList &AJpegFileNames);
    bool Busy() const { return !FRunning.isEmpty(); }

Q_SIGNALS:
    // ADone of ATotal captures queued since the indexer was last idle; ADone == ATotal when idle.
    void Progress(int ADone, int ATotal);
    // The capture's words are in the index.
    void Indexed(const QString &AJpegFileName);
    // Nothing can be recognised before these packages are installed; the queue was dropped.
    void DataMissing(const QStringList &APackages);

private:
    void StartNext();
    void Finished();
    void SaveIndex();

    TSearchIndex &FIndex;
    TRecognitionService FService;
    QFutureWatcher<TRecognition> FWatcher;
    QStringList FQueue;
    QString FRunning;
    TCaptureStamp FRunningStamp;
    int FDone = 0;
    int FTotal = 0;
};
