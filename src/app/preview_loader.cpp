/*
 * Runs picture reads on a worker thread and answers by signal. While one runs, Load only
 * overwrites FWaiting; Finished, called through FWatcher, passes over the finished result if a
 * request waits, and otherwise emits Loaded or Failed.
 */
#include "app/preview_loader.h"

#include "base/app_error.h"
#include "files/image_file.h"

#include <QtConcurrent/QtConcurrentRun>

TPreviewLoader::TPreviewLoader(QObject *parent)
    : QObject(parent)
{
    connect(&FWatcher, &QFutureWatcherBase::finished, this, &TPreviewLoader::Finished);
}

void TPreviewLoader::Load(const QString &AFileName, QSize ABounds)
{
    const TRequest request { AFileName, ABounds };
    if (FWatcher.isRunning())
        FWaiting = request;
    else
        Start(request);
}

void TPreviewLoader::Start(const TRequest &ARequest)
{
    FRunning = ARequest;
    FWaiting.reset();
    FBusy = true;
    FWatcher.setFuture(QtConcurrent::run([ARequest] {
        TResult result;
        try {
            result.Picture = ReadPicturePreview(ARequest.FileName, TPictureFormat::Jpeg, ARequest.Bounds);
        } catch (const TAppError &e) {
            // The error travels as text in the result; an empty text is what Finished takes for
            // success.
            result.Error = e.Text();
        }
        return result;
    }));
}

void TPreviewLoader::Finished()
{
    if (FWaiting) {
        Start(*FWaiting);
        return;
    }
    // Cleared before the signals, so a slot that asks Busy() gets false.
    FBusy = false;
    const TResult result = FWatcher.result();
    if (result.Error.isEmpty())
        Q_EMIT Loaded(FRunning.FileName, result.Picture);
    else
        Q_EMIT Failed(FRunning.FileName, result.Error);
}
