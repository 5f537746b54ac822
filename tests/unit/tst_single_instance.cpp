#include "platform/single_instance.h"
#include "support/test_main.h"

#include <QTemporaryDir>

#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QString Name = QStringLiteral("Quillmark_{1D34CC79-28B6-4F28-944E-36C574C60B73}");

// Another process holding the guard: it takes it, reports through a pipe and waits to be killed.
pid_t StartHolder()
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        auto *held = new TSingleInstance(Name);
        const char ok = held->Result() == TSingleInstance::TResult::Acquired ? '1' : '0';
        if (write(fds[1], &ok, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    close(fds[1]);
    char ok = 0;
    const bool reported = read(fds[0], &ok, 1) == 1 && ok == '1';
    close(fds[0]);
    if (!reported) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

void EndHolder(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}
} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void firstStartAcquires();
    void runningHolderRefuses();
    void guardFreedWhenHolderDies();
    void releasedWithTheObject();

private:
    std::unique_ptr<QTemporaryDir> FRuntime;
};

void TestSingleInstance::init()
{
    FRuntime = std::make_unique<QTemporaryDir>();
    qputenv("XDG_RUNTIME_DIR", FRuntime->path().toLocal8Bit());
}

void TestSingleInstance::cleanup()
{
    qunsetenv("XDG_RUNTIME_DIR");
    FRuntime.reset();
}

void TestSingleInstance::firstStartAcquires()
{
    TSingleInstance guard(Name);
    QCOMPARE(guard.Result(), TSingleInstance::TResult::Acquired);
    QVERIFY(QFile::exists(FRuntime->filePath(Name + QStringLiteral(".lock"))));
}

void TestSingleInstance::runningHolderRefuses()
{
    const pid_t holder = StartHolder();
    QVERIFY(holder > 0);
    TSingleInstance second(Name);
    const TSingleInstance::TResult result = second.Result();
    EndHolder(holder);
    QCOMPARE(result, TSingleInstance::TResult::AlreadyRunning);
}

void TestSingleInstance::guardFreedWhenHolderDies()
{
    const pid_t holder = StartHolder();
    QVERIFY(holder > 0);
    EndHolder(holder);
    // A crash leaves the lock file behind; a dead owner does not count.
    QVERIFY(QFile::exists(FRuntime->filePath(Name + QStringLiteral(".lock"))));
    TSingleInstance next(Name);
    QCOMPARE(next.Result(), TSingleInstance::TResult::Acquired);
}

void TestSingleInstance::releasedWithTheObject()
{
    {
        TSingleInstance first(Name);
        QCOMPARE(first.Result(), TSingleInstance::TResult::Acquired);
    }
    QVERIFY(!QFile::exists(FRuntime->filePath(Name + QStringLiteral(".lock"))));
    TSingleInstance again(Name);
    QCOMPARE(again.Result(), TSingleInstance::TResult::Acquired);
}

QM_TEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
