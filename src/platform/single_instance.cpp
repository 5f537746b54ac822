#include "platform/single_instance.h"

#include "platform/private_folder.h"

#include <QLockFile>

TSingleInstance::TSingleInstance(const QString &name)
{
    const QString folder = PrivateRuntimeFolder();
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
