/*
 * Keeps each running save under a rising id until its completion runs, once, from whichever of the
 * event loop and Finish gets there first.
 */
#include "files/pending_saves.h"

TPendingSaves &TPendingSaves::Instance()
{
    static TPendingSaves saves;
    return saves;
}

bool TPendingSaves::Reserves(const QString &AFileName) const
{
    for (const auto &[id, save] : FSaves)
        if (save.FileNames.contains(AFileName))
            return true;
    return false;
}

void TPendingSaves::Add(const QStringList &AFileNames, QFuture<QString> AWrite, TCompletion ACompletion)
{
    const quint64 id = FNextId++;
    FSaves.emplace(id, TSave { AFileNames, AWrite, std::move(ACompletion) });
    AWrite.then(this, [this, id](const QString &) { Complete(id, true); });
}

void TPendingSaves::Finish(bool ATell)
{
    // Looks up the first entry afresh each time, since a completion may change the map.
    while (!FSaves.empty())
        Complete(FSaves.begin()->first, ATell);
}

void TPendingSaves::Complete(quint64 AId, bool ATell)
{
    // Finish may have completed it before the event loop delivered the write's end.
    const auto it = FSaves.find(AId);
    if (it == FSaves.end())
        return;
    // Taken out before the completion runs, so its names are free by then; result() waits for an
    // unfinished write.
    TSave save = std::move(it->second);
    FSaves.erase(it);
    save.Completion(save.Write.result(), ATell);
}
