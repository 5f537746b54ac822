/*
 * Writes content under a hidden temporary name, flushes it to the disk, and only then gives it its
 * real name by a call that fails if the name is taken. Commit, Withdraw and Settle share two
 * facts: the name last committed, and whether the temporary name was moved away or still exists
 * beside it. The temporary file stays open and locked for the object's lifetime, which is how the
 * clean-up at the end tells a live save from an abandoned one.
 */
#include "files/staged_file.h"

#include "base/app_error.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString StagedPrefix = QStringLiteral("/.qm-");
const QString StagedSuffix = QStringLiteral(".tmp");
// What a process that ended while it wrote left behind, once this old.
constexpr int AbandonedAfterSeconds = 60;

QString Failure(const QString &AFileName, const QString &AReason)
{
    return QStringLiteral("ファイル %1 に書き込めません。\r\n%2").arg(QDir::toNativeSeparators(AFileName), AReason);
}

QString SystemReason(int AError)
{
    return QString::fromLocal8Bit(std::strerror(AError));
}

// Errors that mean the file system or kernel lacks the call, so that Commit tries the next way.
// Others, such as a full disk, end the attempt.
bool Unsupported(int AError)
{
    return AError == EPERM || AError == ENOTSUP || AError == EOPNOTSUPP || AError == EINVAL || AError == ENOSYS
        || AError == EXDEV;
}

// Where neither links nor exclusive renames exist (FAT, some network shares): a new file made
// exclusively and filled. Never replaces either; only a crash meanwhile could leave it short.
bool CopyExclusively(const QByteArray &AFrom, const QByteArray &ATo)
{
    const int in = open(AFrom.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = open(ATo.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        // close may change errno, and Commit needs the original value to tell a taken name from a
        // real failure.
        const int error = errno;
        close(in);
        errno = error;
        return false;
    }
    char buffer[1 << 16];
    ssize_t n = 0;
    bool ok = true;
    while (ok && (n = read(in, buffer, sizeof buffer)) > 0)
        ok = write(out, buffer, size_t(n)) == n;
    // A final n of 0 is the end of the file, while -1 is a read error.
    ok = ok && n == 0 && fsync(out) == 0;
    const int error = errno;
    close(in);
    // close(out) stands first so that it runs even after a failure, and an error it reports fails
    // the copy too.
    ok = close(out) == 0 && ok;
    if (!ok) {
        unlink(ATo.constData());
        errno = error ? error : EIO;
    }
    return ok;
}

int RenameExclusively(const char *AFrom, const char *ATo)
{
    return renameat2(AT_FDCWD, AFrom, AT_FDCWD, ATo, RENAME_NOREPLACE);
}
} // namespace

const TStagedFile::TNamingCalls TStagedFile::SystemCalls { link, RenameExclusively };

bool WriteDurably(int AFd, const QByteArray &AData)
{
    // write may take only part: if 6 of 10 bytes go, the next round offers the remaining 4. Empty
    // data goes straight to the flush.
    for (qsizetype done = 0; done < AData.size();) {
        const ssize_t n = write(AFd, AData.constData() + done, size_t(AData.size() - done));
        if (n <= 0) {
            // Nothing taken and no reason given: the disk is full.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return fdatasync(AFd) == 0;
}

TStagedFile::TStagedFile(const QString &AFileName, const QByteArray &AData)
{
    // Made by hand rather than as a QTemporaryFile, so that the user's umask gives the saved
    // file its permissions, as for any new file.
    const QString folder = QFileInfo(AFileName).absolutePath();
    int fd = -1;
    // Only a name collision is retried, up to attempt 100; any other error raises at once.
    for (int attempt = 0; fd < 0; ++attempt) {
        // The number is padded to 16 hex digits, the form the clean-up's pattern expects; change
        // both together.
        FTemporary = QFile::encodeName(folder
            + StagedPrefix + QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
            + StagedSuffix);
        fd = open(FTemporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // The lock lasts until the descriptor is closed, which also happens when the process dies.
        // The clean-up's age limit covers the moment between creation and lock.
        if (fd >= 0)
            flock(fd, LOCK_EX);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) {
            const int error = errno;
            FTemporary.clear();
            throw TAppError(Failure(AFileName, SystemReason(error)));
        }
    }
    const bool written = WriteDurably(fd, AData);
    const int error = errno;
    if (!written) {
        // No destructor runs when a constructor throws, so the descriptor and the file are
        // released here.
        close(fd);
        unlink(FTemporary.constData());
        throw TAppError(Failure(AFileName, SystemReason(error)));
    }
    // Held open and locked while it lives: the clean-up at a later start leaves it alone.
    FHeld = fd;
}

TStagedFile::~TStagedFile()
{
    if (!FTemporary.isEmpty() && !FMoved)
        unlink(FTemporary.constData());
    if (FHeld >= 0)
        close(FHeld);
}

bool TStagedFile::Commit(const QString &AFileName, const TNamingCalls &ACalls)
{
    const QByteArray &from = FTemporary;
    const QByteArray to = QFile::encodeName(AFileName);
    FMoved = false;
    // A link never replaces; the temporary keeps the content for a withdrawal.
    if (ACalls.Link(from.constData(), to.constData()) == 0) {
        FCommitted = AFileName;
        return true;
    }
    // The same two tests follow each way of naming: a taken name returns false, and only an
    // unsupported call leads on to the next way.
    if (errno == EEXIST)
        return false;
    if (!Unsupported(errno))
        throw TAppError(Failure(AFileName, SystemReason(errno)));
    if (ACalls.RenameExclusively(from.constData(), to.constData()) == 0) {
        FCommitted = AFileName;
        // The rename used up the temporary name, so there is nothing left to unlink under it.
        FMoved = true;
        return true;
    }
    if (errno == EEXIST)
        return false;
    if (!Unsupported(errno))
        throw TAppError(Failure(AFileName, SystemReason(errno)));
    if (CopyExclusively(from, to)) {
        FCommitted = AFileName;
        return true;
    }
    if (errno == EEXIST)
        return false;
    throw TAppError(Failure(AFileName, SystemReason(errno)));
}

void TStagedFile::Settle()
{
    if (!FMoved)
        unlink(FTemporary.constData());
    // The destructor then finds no name to remove. Withdraw must not follow, as it relies on the
    // temporary name.
    FTemporary.clear();
}

void TStagedFile::Withdraw()
{
    if (FCommitted.isEmpty())
        return;
    const QByteArray name = QFile::encodeName(FCommitted);
    // After a rename the content has only the committed name and must be moved back; otherwise the
    // temporary still holds it and the extra name can go.
    if (FMoved)
        RenameExclusively(name.constData(), FTemporary.constData());
    else
        unlink(name.constData());
    FCommitted.clear();
    FMoved = false;
}

void RemoveAbandonedStagedFiles(const QString &AFolder)
{
    static const QRegularExpression staged(QStringLiteral("^\\.qm-[0-9a-f]{16}\\.tmp$"));
    const QByteArray folder = QFile::encodeName(AFolder);
    // The calls below work relative to this descriptor, so they stay in one directory even if its
    // path changes meanwhile.
    const int dir = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString &name : QDir(AFolder).entryList({ QStringLiteral(".qm-*.tmp") }, QDir::Files | QDir::Hidden)) {
        // The listing's wildcard is looser: .qm-notes.tmp gets through it but is not one of ours.
        if (!staged.match(name).hasMatch())
            continue;
        const QByteArray file = QFile::encodeName(name);
        struct stat info;
        if (fstatat(dir, file.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != geteuid() || now - info.st_mtime < AbandonedAfterSeconds)
            continue;
        // The entry may have changed since it was examined: a link is refused, and a pipe can't
        // block the open.
        const int fd = openat(dir, file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A live save holds its lock until the file is named or dropped.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dir, file.constData(), 0);
        close(fd);
    }
    close(dir);
}
