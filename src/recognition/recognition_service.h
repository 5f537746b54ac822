#pragma once

#include "recognition/ocr_engine.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// Interactive: the user waits for it. Background: it yields the processor to everything else.
enum class TRecognitionPriority { Interactive, Background };

// Recognises areas on a thread of its own, one after the other, at the priority given; the
// models stay loaded between recognitions and are unloaded once none has run for AUnloadDelay.
class TRecognitionService : public QObject
{
    Q_OBJECT
public:
    static constexpr int UnloadDelay = 60000; // ms

    TRecognitionService(TRecognitionPriority APriority, QObject *parent, int AUnloadDelay = UnloadDelay,
        const QString &ADataFolder = DefaultTessdataFolder());
    ~TRecognitionService() override;

    // AArea in device pixels, taken at ADisplayScale. Cancelling the future stops Tesseract
    // between two words.
    QFuture<TRecognition> Recognize(const QImage &AArea, double ADisplayScale);
    // The same for a JPEG file, read on the service's thread; one that cannot be read has no text.
    QFuture<TRecognition> RecognizeFile(const QString &AJpegFileName, double ADisplayScale);
    bool ModelsLoaded() const { return FEngine->Loaded(); }

private:
    // Recognises the picture APicture gives on the service's thread; none gives no text.
    QFuture<TRecognition> Run(std::function<std::optional<QImage>()> APicture, double ADisplayScale);
    QFuture<TRecognition> Watched(QFuture<TRecognition> AFuture);
    void Finished();

    std::shared_ptr<TOcrEngine> FEngine;
    // Set when the service goes: a recognition under way stops instead of holding up the exit.
    std::shared_ptr<std::atomic_bool> FClosing;
    TRecognitionPriority FPriority;
    QThreadPool FPool;
    QTimer FUnload;
    int FRunning = 0;
};
