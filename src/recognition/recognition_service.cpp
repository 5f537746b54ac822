#include "recognition/recognition_service.h"

#include "platform/freed_memory.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

TRecognitionService::TRecognitionService(
    QThread::Priority APriority, QObject *parent, int AUnloadDelay, const QString &ADataFolder)
    : QObject(parent)
    , FEngine(std::make_shared<TOcrEngine>(ADataFolder))
    , FClosing(std::make_shared<std::atomic_bool>(false))
{
    FPool.setMaxThreadCount(1);
    FPool.setThreadPriority(APriority);
    FUnload.setSingleShot(true);
    FUnload.setInterval(AUnloadDelay);
    connect(&FUnload, &QTimer::timeout, this, [this] {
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
    FUnload.stop();
    ++FRunning;
    QFuture<TRecognition> future = QtConcurrent::run(&FPool,
        [engine = FEngine, closing = FClosing](QPromise<TRecognition> &promise, const QImage &area, double scale) {
            const std::function<bool()> cancelled = [&] { return promise.isCanceled() || *closing; };
            promise.addResult(engine->Recognize(area, scale, cancelled));
        },
        AArea, ADisplayScale);
    auto *watcher = new QFutureWatcher<TRecognition>(this);
    connect(watcher, &QFutureWatcher<TRecognition>::finished, this, [this, watcher] {
        watcher->deleteLater();
        Finished();
    });
    watcher->setFuture(future);
    return future;
}

void TRecognitionService::Finished()
{
    if (--FRunning == 0)
        FUnload.start();
}
