#include "platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// A folder nobody else can create files in: another local user could otherwise plant a lock
// that keeps the program from starting. Checked without following a link.
bool OnlyMine(const QString &AFolder)
{
    struct stat info;
    return !AFolder.isEmpty() && lstat(QFile::encodeName(AFolder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// The session's runtime folder; without one (or with one that others can write in, or
// that is not ours), a folder of our own in the user's cache, never a fixed name in the
// shared temporary folder. Empty when neither is private.
QString LockFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (OnlyMine(runtime))
        return runtime;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return QString();
    const QString own = cache + QStringLiteral("/quillmark");
    mkdir(QFile::encodeName(own).constData(), 0700);
    return OnlyMine(own) ? own : QString();
}
} // namespace

TSingleInstance::TSingleInstance(const QString &name)
{
    const QString folder = LockFolder();
    if (folder.isEmpty())
        return;
    FLock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + name + QStringLiteral(".lock"));
    // Only a dead owner makes the lock stale; its age never does, since we hold it for life.
    FLock->setStaleLockTime(0);
    if (FLock->tryLock(0))
        FResult = TResult::Acquired;
    else if (FLock->error() == QLockFile::LockFailedError)
        FResult = TResult::AlreadyRunning;
    else
        FResult = TResult::Failed;
}

TSingleInstance::~TSingleInstance() = default;
