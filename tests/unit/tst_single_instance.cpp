/*
 * Checks TSingleInstance against real processes: forked children take the lock, then sleep until
 * they are killed. StartChild returns only after the child has reported through a pipe or died, so
 * a test does not race it. A pid returned as success has to go to EndHolder, since that child does
 * not end by itself. init gives each test its own runtime folder, which keeps one test's lock file
 * away from the next.
 */
#include "platform/single_instance.h"
#include "support/test_main.h"

#include <QLockFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <grp.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The test process and its children must use the same name; it is also the lock file's name,
// before ".lock".
const QString Name = QStringLiteral("Quillmark_{1D34CC79-28B6-4F28-944E-36C574C60B73}");

// A child that runs ATake, reports through a pipe whether it succeeded and waits to be killed;
// its pid once it has reported success, -1 otherwise.
pid_t StartChild(const std::function<bool()> &ATake)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const char ok = ATake() ? '1' : '0';
        // _exit skips the exit handlers and destructors inherited from the test process.
        if (write(fds[1], &ok, 1) != 1)
            _exit(1);
        // pause returns after a handled signal, hence the loop. The child must not return from
        // here, or a second process would go on running the tests.
        for (;;)
            pause();
    }
    // With the parent's copy of the write end closed, read returns 0 if the child dies before
    // reporting; left open, it would make read wait forever.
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

// Another process holding the guard.
pid_t StartHolder()
{
    // Deliberately not deleted: the destructor would release the guard as soon as the lambda
    // returned.
    return StartChild([] { return (new TSingleInstance(Name))->Result() == TSingleInstance::TResult::Acquired; });
}

// Another account (nobody) holding locks of the program's name in the folders it can write
// in; returns once they are held.
pid_t StartForeignHolder(const QString &shared, const QString &runtime)
{
    return StartChild([&] {
        const gid_t nogroup = 65534;
        // The user id goes last, because without root the process may no longer change its groups.
        if (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(65534) != 0)
            _exit(1);
        // Without XDG_RUNTIME_DIR, Qt takes runtime-<user name> in the temporary folder as the
        // runtime folder, and the test runs as root.
        const QString tempFallback = shared + QStringLiteral("/runtime-root");
        mkdir(QFile::encodeName(runtime).constData(), 0700);
        mkdir(QFile::encodeName(tempFallback).constData(), 0700);
        bool held = true;
        // tryLock stands before "&& held", so the remaining folders are still tried after one has
        // failed. The lock objects are left allocated to keep the locks held.
        for (const QString &folder : { runtime, tempFallback, shared })
            held = (new QLockFile(folder + QLatin1Char('/') + Name + QStringLiteral(".lock")))->tryLock(0) && held;
        return held;
    });
}

// SIGKILL gives the child no chance to remove its lock file. waitpid is needed as well: until it
// is reaped, a dead child keeps its pid, and a check by pid would still find the owner.
void EndHolder(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

struct TResultAndLock
{
    TSingleInstance::TResult Result = TSingleInstance::TResult::Failed;
    bool LockInCache = false;
};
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
    void locksOfAnotherAccountAreNotOurs_data();
    void locksOfAnotherAccountAreNotOurs();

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
    qunsetenv("XDG_CACHE_HOME");
    qunsetenv("TMPDIR");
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
    // Kept in a variable so that the holder is ended before QCOMPARE, which returns from the test
    // when it fails.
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

void TestSingleInstance::locksOfAnotherAccountAreNotOurs_data()
{
    QTest::addColumn<bool>("runtimeSet");
    QTest::newRow("runtime folder made by another account") << true;
    QTest::newRow("no runtime folder, temporary folder shared") << false;
}

void TestSingleInstance::locksOfAnotherAccountAreNotOurs()
{
    if (geteuid() != 0)
        QSKIP("acting as another account needs root");
    QFETCH(bool, runtimeSet);
    QTemporaryDir shared;
    // Writable for everyone with the sticky bit, like /tmp, so the other account can create its
    // folders here.
    QVERIFY(chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    // Not created here: the child makes it after changing its user id, so it belongs to the other
    // account.
    const QString theirs = shared.filePath(QStringLiteral("run"));
    if (runtimeSet) {
        qputenv("XDG_RUNTIME_DIR", theirs.toLocal8Bit());
    } else {
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", shared.path().toLocal8Bit());
    }
    const pid_t holder = StartForeignHolder(shared.path(), theirs);
    QVERIFY(holder > 0);
    TResultAndLock outcome;
    {
        TSingleInstance guard(Name);
        // The lock file has to be looked for while guard lives, because releasing the guard
        // removes it.
        outcome = { guard.Result(), QFile::exists(cache.filePath(QStringLiteral("quillmark/") + Name + ".lock")) };
    }
    EndHolder(holder);
    QCOMPARE(outcome.Result, TSingleInstance::TResult::Acquired);
    QVERIFY(outcome.LockInCache);
    struct stat info;
    // lstat does not follow a symbolic link, so the mode read is that of the entry itself.
    QVERIFY(lstat(QFile::encodeName(cache.filePath(QStringLiteral("quillmark"))).constData(), &info) == 0);
    QCOMPARE(info.st_mode & 0777, 0700u);
}

QM_TEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
