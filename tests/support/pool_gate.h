#pragma once

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

// Holds every thread of the global pool until released, so a save just started is
// certainly still waiting for its writes.
class TPoolGate
{
public:
    TPoolGate()
        : FGate(std::make_shared<QSemaphore>())
        , FThreads(QThreadPool::globalInstance()->maxThreadCount())
    {
        // Shared: a task may take its turn only after the gate is gone.
        for (int i = 0; i < FThreads; ++i)
            QThreadPool::globalInstance()->start([gate = FGate] { gate->acquire(); });
    }
    ~TPoolGate() { Release(); }
    TPoolGate(const TPoolGate &) = delete;
    TPoolGate &operator=(const TPoolGate &) = delete;
    void Release()
    {
        FGate->release(FThreads);
        FThreads = 0;
    }

private:
    std::shared_ptr<QSemaphore> FGate;
    int FThreads;
};
