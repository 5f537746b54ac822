#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <map>

// The capture saves whose files are still being written on the thread pool. Their file
// names stay reserved until they end, so a save started meanwhile takes another number;
// each save's completion runs on the GUI thread, from the event loop or from Finish.
class TPendingSaves : public QObject
{
public:
    static TPendingSaves &Instance();

    bool Reserves(const QString &AFileName) const;
    // AWrite yields the failure's message, or an empty text once every file is complete. The
    // completion gets it, and whether it may tell the user.
    using TCompletion = std::function<void(const QString &AError, bool ATell)>;
    void Add(const QStringList &AFileNames, QFuture<QString> AWrite, TCompletion ACompletion);
    // Blocks until every save in progress has ended and run its completion: the program
    // waits here before it quits, so nothing the user saved is lost. Without ATell nothing
    // is shown: the display may be gone.
    void Finish(bool ATell = true);

private:
    struct TSave
    {
        QStringList FileNames;
        QFuture<QString> Write;
        TCompletion Completion;
    };
    void Complete(quint64 AId, bool ATell);

    std::map<quint64, TSave> FSaves;
    quint64 FNextId = 0;
};
