/*
 * Passes one-line commands between processes of the same user over a Unix socket. The receiver
 * calls Listen once; Accept then takes connections from the event loop and Serve gives each its
 * own notifier, buffer and deadline. A complete line is acknowledged and later emitted as
 * Received. Send is the blocking other end: it connects, writes its line and waits for the
 * acknowledgement. Both ends derive the socket's path from the same name and check the peer's
 * user.
 */
#include "platform/command_channel.h"

#include "platform/private_folder.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QByteArray Acknowledgement = "ok\n";
// A command longer than this is no command of ours.
constexpr qsizetype MaxLine = 256;
// A sender has this long to say its line: connections held open without one would use up the
// process's files and keep every later sender out.
constexpr int LineTimeoutMs = 3000;
// Out of files, the listener stays readable while its connections wait: it rests this long
// instead of being woken again at once.
constexpr int OutOfFilesRestMs = 250;

// Beside the instance's lock; none where the lock has no place either.
QString SocketPath(const QString &AName)
{
    const QString dir = PrivateRuntimeFolder();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + AName + QStringLiteral(".commands");
}

bool Address(const QString &APath, sockaddr_un &AAddress)
{
    if (APath.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(APath);
    std::memset(&AAddress, 0, sizeof AAddress);
    AAddress.sun_family = AF_UNIX;
    // Equal length is refused too, since the zeroed buffer must keep a byte for the terminator. A
    // path that is too long fails rather than being cut to another name.
    if (std::size_t(path.size()) >= sizeof AAddress.sun_path)
        return false;
    std::memcpy(AAddress.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

bool SameUser(int ASocket)
{
    // The kernel supplies these credentials, not the peer's messages. Accept checks the sender
    // with them, and Send checks the listener.
    ucred peer {};
    socklen_t size = sizeof peer;
    return getsockopt(ASocket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

void SetTimeout(int ASocket, int AOption, int ATimeoutMs)
{
    // Split into seconds and microseconds: 2500 ms becomes 2 and 500000.
    const timeval timeout { ATimeoutMs / 1000, (ATimeoutMs % 1000) * 1000 };
    setsockopt(ASocket, SOL_SOCKET, AOption, &timeout, sizeof timeout);
}

// Closes its descriptor on every way out of a function. Copying is barred because two owners would
// close the same number twice.
struct TSocket
{
    int Fd;
    explicit TSocket(int AFd)
        : Fd(AFd)
    {
    }
    ~TSocket()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    TSocket(const TSocket &) = delete;
    TSocket &operator=(const TSocket &) = delete;
};
} // namespace

TCommandChannel::TCommandChannel(const QString &AName, QObject *AParent)
    : QObject(AParent)
    , FPath(SocketPath(AName))
{
}

TCommandChannel::~TCommandChannel()
{
    // Without a listener of its own the object leaves the path alone, as the socket file there may
    // belong to another process.
    if (FListener < 0)
        return;
    ::close(FListener);
    QFile::remove(FPath);
}

bool TCommandChannel::Listen()
{
    sockaddr_un address;
    if (FListener >= 0 || !Address(FPath, address))
        return false;
    // A socket file left from an earlier run would make bind fail, so the path is unlinked first.
    TSocket listener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    ::unlink(address.sun_path);
    // The file gets its owner-only mode before listen, and until listen no connection can be made.
    if (listener.Fd < 0 || bind(listener.Fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || listen(listener.Fd, 8) != 0)
        return false;
    FListener = listener.Fd;
    // Ownership has passed to FListener; -1 keeps the local object from closing it.
    listener.Fd = -1;
    FListening = new QSocketNotifier(FListener, QSocketNotifier::Read, this);
    connect(FListening, &QSocketNotifier::activated, this, &TCommandChannel::Accept);
    return true;
}

void TCommandChannel::Accept()
{
    int connection;
    // One wake-up can stand for several waiting connections, so they are taken until accept4
    // fails, normally because none is left.
    while ((connection = accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0) {
        if (SameUser(connection))
            Serve(connection);
        else
            ::close(connection);
    }
    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        FListening->setEnabled(false);
        // The notifier is the timer's context, so nothing fires if the channel is destroyed during
        // the rest.
        QTimer::singleShot(OutOfFilesRestMs, FListening, [listening = FListening] { listening->setEnabled(true); });
    }
}

void TCommandChannel::Serve(int AConnection)
{
    auto *notifier = new QSocketNotifier(AConnection, QSocketNotifier::Read, this);
    // Shared with the handler below, so that a line arriving in parts is gathered across calls.
    auto line = std::make_shared<QByteArray>();
    auto *deadline = new QTimer(notifier);
    // Watching stops before the descriptor is closed, since its number may be reused at once. The
    // notifier is deleted later because this can run inside its own signal.
    const auto finish = [notifier, deadline, AConnection] {
        deadline->stop();
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::close(AConnection);
    };
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, notifier, finish);
    // Never restarted by arriving data, so the limit covers the whole line and slow bytes do not
    // extend it.
    deadline->start(LineTimeoutMs);
    connect(notifier, &QSocketNotifier::activated, this, [this, line, AConnection, finish] {
        char buffer[MaxLine];
        const ssize_t got = recv(AConnection, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got > 0)
            line->append(buffer, got);
        const qsizetype end = line->indexOf('\n');
        // Without a newline, 256 bytes still wait for more and 257 end the connection. A closed
        // peer or a receive error also falls through to finish.
        if (got > 0 && end < 0 && line->size() <= MaxLine)
            return;
        if (end >= 0) {
            const QString command = QString::fromUtf8(line->left(end)).trimmed();
            // Sent before the command is handled: it confirms receipt, not the outcome.
            send(AConnection, Acknowledgement.constData(), std::size_t(Acknowledgement.size()), MSG_NOSIGNAL);
            // Queued: a capture runs a loop of its own, which must not hold up the other connections.
            QMetaObject::invokeMethod(this, [this, command] { Q_EMIT Received(command); }, Qt::QueuedConnection);
        }
        finish();
    });
}

bool TCommandChannel::Send(const QString &AName, const QString &ACommand, int ATimeoutMs)
{
    sockaddr_un address;
    if (!Address(SocketPath(AName), address))
        return false;
    const TSocket channel(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (channel.Fd < 0)
        return false;
    // Set before connecting, so that connect is bounded as well. The limit applies to each call,
    // not to the whole exchange.
    SetTimeout(channel.Fd, SO_SNDTIMEO, ATimeoutMs);
    SetTimeout(channel.Fd, SO_RCVTIMEO, ATimeoutMs);
    if (::connect(channel.Fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || !SameUser(channel.Fd))
        return false;
    // The receiver stops at the first newline, so a command containing one arrives cut short.
    const QByteArray line = ACommand.toUtf8() + '\n';
    if (send(channel.Fd, line.constData(), std::size_t(line.size()), MSG_NOSIGNAL) != line.size())
        return false;
    QByteArray answer;
    char buffer[16];
    ssize_t got;
    // Ends at the newline, at enough bytes, or when the peer closes or the wait times out. False
    // therefore does not prove that the command went unheard.
    while (!answer.endsWith('\n') && answer.size() < Acknowledgement.size()
           && (got = recv(channel.Fd, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, got);
    return answer == Acknowledgement;
}
