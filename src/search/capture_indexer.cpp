#include "search/capture_indexer.h"

#include "base/app_error.h"
#include "search/search_index.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
// Captures hold the screen's device pixels; those saved here were most likely taken at the
// primary screen's scale.
double CaptureScale()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}
} // namespace

TCaptureIndexer::TCaptureIndexer(TSearchIndex &AIndex, QObject *parent, const QString &ADataFolder)
    : QObject(parent)
    , FIndex(AIndex)
    , FService(TRecognitionPriority::Background, this, TRecognitionService::UnloadDelay, ADataFolder)
{
    connect(&FWatcher, &QFutureWatcher<TRecognition>::finished, this, &TCaptureIndexer::Finished);
}

TCaptureIndexer::~TCaptureIndexer()
{
    FWatcher.disconnect(this);
    FWatcher.cancel();
    SaveIndex();
}

void TCaptureIndexer::Index(const QStringList &AJpegFileNames)
{
    const int before = FQueue.size();
    for (const QString &file : AJpegFileNames)
        if (file != FRunning && !FQueue.contains(file) && !FIndex.IsCurrent(file, CaptureStamp(file)))
            FQueue << file;
    if (FQueue.size() == before)
        return;
    FTotal += int(FQueue.size() - before);
    Q_EMIT Progress(FDone, FTotal);
    if (FRunning.isEmpty())
        StartNext();
}

void TCaptureIndexer::StartNext()
{
    if (FQueue.isEmpty()) {
        FRunning.clear();
        FDone = FTotal = 0;
        SaveIndex();
        return;
    }
    FRunning = FQueue.takeFirst();
    // Taken before the files are read: a file replaced meanwhile is read again next time.
    FRunningStamp = CaptureStamp(FRunning);
    FWatcher.setFuture(FService.RecognizeFile(FRunning, CaptureScale()));
}

void TCaptureIndexer::Finished()
{
    const QString file = FRunning;
    const TRecognition result = FWatcher.isCanceled() ? TRecognition() : FWatcher.result();
    if (!result.MissingPackages.isEmpty()) {
        FQueue.clear();
        FRunning.clear();
        FDone = FTotal = 0;
        Q_EMIT DataMissing(result.MissingPackages);
        Q_EMIT Progress(0, 0);
        return;
    }
    QStringList words;
    if (!result.Text.isEmpty())
        words << result.Text;
    const QString typed = TypedTexts(file);
    if (!typed.isEmpty())
        words << typed;
    FIndex.Put(file, FRunningStamp, words.join(u'\n'));
    ++FDone;
    Q_EMIT Indexed(file);
    Q_EMIT Progress(FDone, FTotal);
    StartNext();
}

void TCaptureIndexer::SaveIndex()
{
    try {
        FIndex.Save();
    } catch (const TAppError &) {
        // A cache folder that cannot be written costs the next start a new reading, nothing more.
    }
}
