#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Held for the life of the process; the kernel's end of the process frees it, so a
// crashed instance never blocks the next start.
class TSingleInstance
{
public:
    enum class TResult { Acquired, AlreadyRunning, Failed };

    explicit TSingleInstance(const QString &name);
    ~TSingleInstance();
    TResult Result() const { return FResult; }

private:
    std::unique_ptr<QLockFile> FLock;
    TResult FResult = TResult::Failed;
};
