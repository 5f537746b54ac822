#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

// Reads library pictures for the preview off the GUI thread, through the checked reader and
// at the preview's size, so the list keeps answering whatever a file holds. One picture is
// read at a time; of the requests made meanwhile only the last is read, and only the answer
// to the last request is given.
class TPreviewLoader : public QObject
{
    Q_OBJECT
public:
    explicit TPreviewLoader(QObject *parent);

    void Load(const QString &AFileName, QSize ABounds);
    // A request is still unanswered.
    bool Busy() const { return FBusy; }

Q_SIGNALS:
    void Loaded(const QString &AFileName, const QImage &APicture);
    // AError names the file.
    void Failed(const QString &AFileName, const QString &AError);

private:
    struct TRequest
    {
        QString FileName;
        QSize Bounds;
    };
    struct TResult
    {
        QImage Picture;
        QString Error;
    };

    void Start(const TRequest &ARequest);
    void Finished();

    QFutureWatcher<TResult> FWatcher;
    TRequest FRunning;
    std::optional<TRequest> FWaiting;
    bool FBusy = false;
};
