#pragma once

#include <QByteArray>
#include <QString>

// A capture file written whole under a temporary name in the folder of its future name, then
// given that name only while the name is free: an existing file is never replaced, not even
// one that appears while the content is written. The temporary goes with the object; a name
// committed stays.
class TStagedFile
{
public:
    // The calls that give the content its name, tried in turn: where one is unsupported (no hard
    // links on FAT, exFAT and many network shares; no exclusive rename on some of those) the next.
    struct TNamingCalls
    {
        int (*Link)(const char *AFrom, const char *ATo);
        int (*RenameExclusively)(const char *AFrom, const char *ATo);
    };
    static const TNamingCalls SystemCalls;

    // Raises TAppError naming AFileName when the content cannot be written.
    TStagedFile(const QString &AFileName, const QByteArray &AData);
    ~TStagedFile();
    TStagedFile(const TStagedFile &) = delete;
    TStagedFile &operator=(const TStagedFile &) = delete;

    // Gives the content the name AFileName (in the same folder): false, with nothing changed,
    // when something has that name already. Other failures raise.
    bool Commit(const QString &AFileName, const TNamingCalls &ACalls = SystemCalls);
    // Takes the name of the last commit back, so the content can be committed elsewhere.
    void Withdraw();
    // The last commit is final: the temporary name, kept until now for a withdrawal, goes at
    // once rather than whenever the last owner lets go (maybe after the set was reported complete).
    void Settle();

private:
    QByteArray FTemporary;
    QString FCommitted;
    bool FMoved = false;
    int FHeld = -1;
};

// Writes AData whole to AFd and flushes it to the disk: false, errno telling why, when the disk
// takes less (full, or a size limit) or cannot flush it.
bool WriteDurably(int AFd, const QByteArray &AData);

// Removes from AFolder the staged files that a process which ended while saving left behind:
// ours by name and owner, a minute old, and locked by no live save.
void RemoveAbandonedStagedFiles(const QString &AFolder);
