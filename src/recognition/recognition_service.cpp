/*
 * Runs each recognition as a job on a one-thread pool and hands the caller its future. Both public
 * calls wrap their picture source in a function and go through Run, so a file is decoded on the
 * worker. Watched counts the jobs not yet finished on the service's own thread, and the unload
 * timer runs only while that count is zero.
 */
#include "recognition/recognition_service.h"

#include "base/app_error.h"
#include "files/image_file.h"
#include "platform/background_thread.h"
#include "platform/freed_memory.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

TRecognitionService::TRecognitionService(
    TRecognitionPriority APriority, QObject *parent, int AUnloadDelay, const QString &ADataFolder)
    : QObject(parent)
    , FEngine(std::make_shared<TOcrEngine>(ADataFolder))
    , FClosing(std::make_shared<std::atomic_bool>(false))
    , FPriority(APriority)
{
    FPool.setMaxThreadCount(1);
    FUnload.setSingleShot(true);
    FUnload.setInterval(AUnloadDelay);
    connect(&FUnload, &QTimer::timeout, this, [this] {
        // Unloading goes through the pool because Unload waits for the engine's mutex, which a
        // recognition holds from start to end; here it would block the service's thread.
        if (FRunning == 0)
            FPool.start([engine = FEngine] {
                engine->Unload();
                ReturnFreedMemory();
            });
    });
}

TRecognitionService::~TRecognitionService()
{
    *FClosing = true;
    FPool.waitForDone();
}

QFuture<TRecognition> TRecognitionService::Recognize(const QImage &AArea, double ADisplayScale)
{
    return Run([AArea]() -> std::optional<QImage> { return AArea; }, ADisplayScale);
}

QFuture<TRecognition> TRecognitionService::RecognizeFile(const QString &AJpegFileName, double ADisplayScale)
{
    return Run(
        [AJpegFileName]() -> std::optional<QImage> {
            try {
                return ReadPictureFile(AJpegFileName, TPictureFormat::Jpeg);
            } catch (const TAppError &) {
                return std::nullopt;
            }
        },
        ADisplayScale);
}

QFuture<TRecognition> TRecognitionService::Run(std::function<std::optional<QImage>()> APicture, double ADisplayScale)
{
    return Watched(QtConcurrent::run(&FPool,
        [engine = FEngine, closing = FClosing, background = FPriority == TRecognitionPriority::Background,
            picture = std::move(APicture), ADisplayScale](QPromise<TRecognition> &promise) {
            if (background)
                LowerThreadPriority();
            // Captured by reference, which holds because Recognize asks it only before it returns,
            // while promise and closing are still alive.
            const std::function<bool()> cancelled = [&] { return promise.isCanceled() || *closing; };
            const std::optional<QImage> read = picture();
            promise.addResult(read ? engine->Recognize(*read, ADisplayScale, cancelled) : TRecognition());
        }));
}

QFuture<TRecognition> TRecognitionService::Watched(QFuture<TRecognition> future)
{
    // Stopped for queued jobs too, so the models stay loaded until the last one ends.
    FUnload.stop();
    ++FRunning;
    auto *watcher = new QFutureWatcher<TRecognition>(this);
    connect(watcher, &QFutureWatcher<TRecognition>::finished, this, [this, watcher] {
        watcher->deleteLater();
        Finished();
    });
    // Set after the connection so that the end of a quick job is not missed. A cancelled future
    // finishes too, so the count still comes back down.
    watcher->setFuture(future);
    return future;
}

void TRecognitionService::Finished()
{
    if (--FRunning == 0)
        FUnload.start();
}
