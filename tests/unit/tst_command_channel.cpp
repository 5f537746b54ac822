#include "platform/command_channel.h"
#include "support/test_main.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <future>
#include <memory>

namespace {
const QString Name = QStringLiteral("Quillmark_test");

// The sender blocks until acknowledged, as a second process would: it runs beside this thread's loop.
std::future<bool> SendAside(const QString &ACommand, int ATimeoutMs = 5000)
{
    return std::async(std::launch::async, [ACommand, ATimeoutMs] { return TCommandChannel::Send(Name, ACommand, ATimeoutMs); });
}

bool Settle(std::future<bool> &AResult)
{
    while (AResult.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QTest::qWait(10);
    return AResult.get();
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
    QSignalSpy received(&channel, &TCommandChannel::Received);
    std::future<bool> sent = SendAside(QStringLiteral("library"));
    QVERIFY(Settle(sent));
    QTRY_COMPARE(received.count(), 1);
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

QM_TEST_MAIN(TestCommandChannel)
#include "tst_command_channel.moc"
