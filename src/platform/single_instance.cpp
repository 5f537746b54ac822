#include "platform/single_instance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

TSingleInstance::TSingleInstance(const QString &name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    FLock = std::make_unique<QLockFile>(dir + QLatin1Char('/') + name + QStringLiteral(".lock"));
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
