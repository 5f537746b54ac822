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
    // AWrite yields the failure's message, or an empty text once every file is complete.
    void Add(const QStringList &AFileNames, QFuture<QString> AWrite, std::function<void(const QString &)> ACompletion);
    // Blocks until every save in progress has ended and run its completion: the program
    // waits here before it quits, so nothing the user saved is lost.
    void Finish();

private:
    struct TSave
    {
        QStringList FileNames;
        QFuture<QString> Write;
        std::function<void(const QString &)> Completion;
    };
    void Complete(quint64 AId);

    std::map<quint64, TSave> FSaves;
    quint64 FNextId = 0;
};
