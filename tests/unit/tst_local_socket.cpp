/*
 * Checks which descriptors count as a local socket: one end of a Unix socket pair does, while a
 * TCP client on the loopback, an ordinary file and -1 do not. Each test closes its sockets before
 * it checks the answer, because a failing QVERIFY returns at once.
 */
#include "platform/local_socket.h"
#include "support/test_main.h"

#include <QTemporaryFile>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Both ends of a TCP connection over the loopback: the way a forwarded display is reached.
bool LoopbackPair(int &AListener, int &AClient)
{
    AListener = socket(AF_INET, SOCK_STREAM, 0);
    AClient = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    // The port stays 0, so the kernel picks a free one at bind.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The order matters: getsockname writes the chosen port into the address that connect then
    // uses. No accept is needed, as the kernel completes the connection in the listener's queue.
    return AListener >= 0 && AClient >= 0 && bind(AListener, reinterpret_cast<sockaddr *>(&address), length) == 0
        && listen(AListener, 1) == 0 && getsockname(AListener, reinterpret_cast<sockaddr *>(&address), &length) == 0
        && ::connect(AClient, reinterpret_cast<sockaddr *>(&address), length) == 0;
}
} // namespace

class TestLocalSocket : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unixSocketIsLocal();
    void loopbackTcpIsNot();
    void noSocketIsNot();
};

void TestLocalSocket::unixSocketIsLocal()
{
    int pair[2];
    QVERIFY(socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0);
    const bool local = IsLocalSocket(pair[0]);
    close(pair[0]);
    close(pair[1]);
    QVERIFY(local);
}

void TestLocalSocket::loopbackTcpIsNot()
{
    int listener = -1;
    int client = -1;
    const bool connected = LoopbackPair(listener, client);
    const bool local = IsLocalSocket(client);
    close(listener);
    close(client);
    // Checked first, so that a failed setup is not taken for a wrong answer.
    QVERIFY(connected);
    QVERIFY(!local);
}

void TestLocalSocket::noSocketIsNot()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    // A valid descriptor that is no socket, then no descriptor at all.
    QVERIFY(!IsLocalSocket(int(file.handle())));
    QVERIFY(!IsLocalSocket(-1));
}

QM_TEST_MAIN(TestLocalSocket)
#include "tst_local_socket.moc"
