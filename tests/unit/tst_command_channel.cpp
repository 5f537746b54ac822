#include "platform/command_channel.h"
#include "support/test_main.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>
#include <future>
#include <grp.h>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QString Name = QStringLiteral("Quillmark_test");

// The sender blocks until acknowledged, as a second process would: it runs beside this thread's loop.
std::future<bool> SendAside(const QString &ACommand, int ATimeoutMs = 5000)
{
    return std::async(std::launch::async, [ACommand, ATimeoutMs] { return TCommandChannel::Send(Name, ACommand, ATimeoutMs); });
}

QByteArray SocketPath()
{
    return QFile::encodeName(qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + Name + QStringLiteral(".commands"));
}

// A connection to the channel at APath, as a sender that is not our own client makes it; -1
// when none could be made.
int RawConnection(const QByteArray &APath)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, APath.constData(), std::size_t(APath.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A connection to the channel that never sends; -1 when none could be made.
int SilentConnection()
{
    return RawConnection(SocketPath());
}

// A child acting as nobody that sends ALine to the channel at APath; its pid. It exits with 0
// when the instance acknowledges, 1 when the instance says nothing.
pid_t SendAsNobody(const QByteArray &APath, const QByteArray &ALine)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
        _exit(2);
    const int fd = RawConnection(APath);
    if (fd < 0)
        _exit(3);
    pollfd wait { fd, POLLIN, 0 };
    char answer[4];
    const bool sent = send(fd, ALine.constData(), std::size_t(ALine.size()), MSG_NOSIGNAL) == ALine.size();
    const bool acknowledged
        = sent && poll(&wait, 1, 5000) == 1 && recv(fd, answer, sizeof answer, 0) > 0 && answer[0] == 'o';
    _exit(acknowledged ? 0 : 1);
}

bool ClosedByPeer(int AFd)
{
    char c;
    return recv(AFd, &c, 1, MSG_DONTWAIT) == 0;
}

int OpenFiles()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

double CpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool Settle(std::future<bool> &AResult)
{
    while (AResult.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QTest::qWait(10);
    return AResult.get();
}

// A second start's command reaches the listening channel, acknowledged.
void ExpectDelivered(TCommandChannel &AChannel, const QString &ACommand)
{
    QSignalSpy received(&AChannel, &TCommandChannel::Received);
    std::future<bool> sent = SendAside(ACommand);
    QVERIFY(Settle(sent));
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toString(), ACommand);
}
} // namespace

class TestCommandChannel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void commandArrivesAcknowledged_data();
    void commandArrivesAcknowledged();
    void nobodyListening();
    void leftoverSocketReplaced();
    void commandsFollowOneAnother();
    void silentSendersAreDropped();
    void outOfFilesDoesNotSpin();
    void socketLivesWhereTheLockLives_data();
    void socketLivesWhereTheLockLives();
    void anotherUsersCommandIsNotObeyed();
    void senderEndingMidLineIsLetGo();
    void commandHandlerRunningALoopGetsItOnce();

private:
    std::unique_ptr<QTemporaryDir> FRuntime;
};

void TestCommandChannel::init()
{
    FRuntime = std::make_unique<QTemporaryDir>();
    QFile::setPermissions(FRuntime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", FRuntime->path().toLocal8Bit());
}

void TestCommandChannel::cleanup()
{
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_CACHE_HOME");
    qunsetenv("TMPDIR");
    FRuntime.reset();
}

void TestCommandChannel::commandArrivesAcknowledged_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("capture") << QStringLiteral("capture");
    QTest::newRow("library") << QStringLiteral("library");
}

void TestCommandChannel::commandArrivesAcknowledged()
{
    QFETCH(QString, command);
    TCommandChannel channel(Name);
    QVERIFY(channel.Listen());
    QSignalSpy received(&channel, &TCommandChannel::Received);

    std::future<bool> sent = SendAside(command);
    QVERIFY(Settle(sent));
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toString(), command);
    // Only the user may connect, wherever the socket lies.
    QCOMPARE(QFile::permissions(FRuntime->filePath(Name + QStringLiteral(".commands")))
            & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
        QFile::Permissions());
}

void TestCommandChannel::nobodyListening()
{
    QVERIFY(!TCommandChannel::Send(Name, QStringLiteral("capture"), 1000));
}

void TestCommandChannel::leftoverSocketReplaced()
{
    // A crashed instance leaves its socket file behind; the next instance must still be reachable.
    {
        TCommandChannel dead(Name);
        QVERIFY(dead.Listen());
    }
    QFile leftover(FRuntime->filePath(Name + QStringLiteral(".commands")));
    if (!leftover.exists())
        QVERIFY(leftover.open(QIODevice::WriteOnly));
    TCommandChannel channel(Name);
    QVERIFY(channel.Listen());
    ExpectDelivered(channel, QStringLiteral("library"));
}

void TestCommandChannel::commandsFollowOneAnother()
{
    TCommandChannel channel(Name);
    QVERIFY(channel.Listen());
    QStringList got;
    connect(&channel, &TCommandChannel::Received, this, [&got](const QString &c) { got << c; });
    for (const QString &c : { QStringLiteral("capture"), QStringLiteral("library"), QStringLiteral("capture") }) {
        std::future<bool> sent = SendAside(c);
        QVERIFY(Settle(sent));
    }
    QTRY_COMPARE(got, (QStringList { "capture", "library", "capture" }));
}

void TestCommandChannel::silentSendersAreDropped()
{
    TCommandChannel channel(Name);
    QVERIFY(channel.Listen());
    std::vector<int> silent;
    for (int i = 0; i < 20; ++i) {
        const int fd = SilentConnection();
        QVERIFY(fd >= 0);
        silent.push_back(fd);
        // Taken from the backlog as they come, as a busy sender's would be.
        QCoreApplication::processEvents();
    }
    // Each gets its end of file from the instance, which has closed its side.
    for (int fd : silent) {
        QTRY_VERIFY_WITH_TIMEOUT(ClosedByPeer(fd), 10000);
        ::close(fd);
    }
    ExpectDelivered(channel, QStringLiteral("library"));
}

void TestCommandChannel::outOfFilesDoesNotSpin()
{
    TCommandChannel channel(Name);
    QVERIFY(channel.Listen());
    rlimit was {};
    QVERIFY(getrlimit(RLIMIT_NOFILE, &was) == 0);
    // A few files above what is open now, then filled up with senders that say nothing: the
    // instance cannot take the connections still waiting.
    rlimit tight = was;
    tight.rlim_cur = rlim_t(OpenFiles() + 8);
    QVERIFY(setrlimit(RLIMIT_NOFILE, &tight) == 0);
    std::vector<int> silent;
    for (int fd; (fd = SilentConnection()) >= 0;)
        silent.push_back(fd);
    const double before = CpuSeconds();
    QTest::qWait(1000);
    const double busy = CpuSeconds() - before;
    for (int fd : silent)
        ::close(fd);
    QVERIFY(setrlimit(RLIMIT_NOFILE, &was) == 0);
    QVERIFY2(busy < 0.3, qPrintable(QStringLiteral("%1 s of CPU in 1 s").arg(busy)));

    ExpectDelivered(channel, QStringLiteral("capture"));
}

void TestCommandChannel::socketLivesWhereTheLockLives_data()
{
    // The runtime folder's mode; none without a runtime folder.
    QTest::addColumn<int>("mode");
    QTest::newRow("no runtime folder") << -1;
    QTest::newRow("a runtime folder others can write in") << 0777;
    QTest::newRow("a runtime folder its group can write in") << 0770;
}

void TestCommandChannel::socketLivesWhereTheLockLives()
{
    // Neither a shared temporary folder nor one others write in may hold the socket: another
    // local user could take its name first and leave the instance without a channel.
    QFETCH(int, mode);
    QTemporaryDir cache, shared;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    if (mode >= 0)
        QVERIFY(chmod(QFile::encodeName(FRuntime->path()).constData(), mode_t(mode)) == 0);
    else
        qunsetenv("XDG_RUNTIME_DIR");

    TCommandChannel channel(Name);
    QVERIFY(channel.Listen());
    ExpectDelivered(channel, QStringLiteral("library"));
    QVERIFY(QFile::exists(cache.filePath(QStringLiteral("quillmark/") + Name + QStringLiteral(".commands"))));
    QCOMPARE(QDir(shared.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
    QCOMPARE(QDir(FRuntime->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
}

void TestCommandChannel::anotherUsersCommandIsNotObeyed()
{
    if (geteuid() != 0)
        QSKIP("acting as another account needs root");
    TCommandChannel channel(Name);
    QVERIFY(channel.Listen());
    QSignalSpy received(&channel, &TCommandChannel::Received);
    // As if the socket were within everybody's reach: the peer's account is what still tells.
    const QByteArray path = SocketPath();
    const QByteArray folder = QFile::encodeName(FRuntime->path());
    QVERIFY(chmod(folder.constData(), 0711) == 0);
    QVERIFY(chmod(path.constData(), 0666) == 0);

    const pid_t sender = SendAsNobody(path, "capture\n");
    QVERIFY(sender > 0);
    // Reaped while the channel is served; the condition is asked again once it holds.
    int status = -1;
    bool ended = false;
    QTRY_VERIFY_WITH_TIMEOUT(ended || (ended = waitpid(sender, &status, WNOHANG) == sender), 10000);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 1);
    // Our own command after it is obeyed, and only it; our sender trusts a private folder only.
    QVERIFY(chmod(folder.constData(), 0700) == 0);
    std::future<bool> sent = SendAside(QStringLiteral("library"));
    QVERIFY(Settle(sent));
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("library"));
}

void TestCommandChannel::senderEndingMidLineIsLetGo()
{
    TCommandChannel channel(Name);
    QVERIFY(channel.Listen());
    QSignalSpy received(&channel, &TCommandChannel::Received);
    const int fd = SilentConnection();
    QVERIFY(fd >= 0);
    QCOMPARE(send(fd, "capt", 4, MSG_NOSIGNAL), ssize_t(4));
    QVERIFY(shutdown(fd, SHUT_WR) == 0);
    const double before = CpuSeconds();
    QTest::qWait(1000);
    const double busy = CpuSeconds() - before;
    const bool closed = ClosedByPeer(fd);
    ::close(fd);
    QVERIFY2(busy < 0.3, qPrintable(QStringLiteral("%1 s of CPU in 1 s").arg(busy)));
    QVERIFY(closed);
    QCOMPARE(received.count(), 0);
}

void TestCommandChannel::commandHandlerRunningALoopGetsItOnce()
{
    // A capture runs an event loop of its own inside the handler of the command that started it.
    TCommandChannel channel(Name);
    QVERIFY(channel.Listen());
    int got = 0;
    connect(&channel, &TCommandChannel::Received, this, [&got] {
        if (++got > 1)
            return;
        QEventLoop capture;
        QTimer::singleShot(500, &capture, &QEventLoop::quit);
        capture.exec();
    });
    std::future<bool> sent = SendAside(QStringLiteral("capture"));
    QVERIFY(Settle(sent));
    QTRY_VERIFY(got > 0);
    QTest::qWait(100);
    QCOMPARE(got, 1);
}

QM_TEST_MAIN(TestCommandChannel)
#include "tst_command_channel.moc"
