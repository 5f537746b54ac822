#include "platform/command_channel.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
const QByteArray Acknowledgement = "ok\n";
// A command longer than this is no command of ours.
constexpr qint64 MaxLine = 256;

QString SocketPath(const QString &AName)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + AName + QStringLiteral(".commands");
}
} // namespace

TCommandChannel::TCommandChannel(const QString &AName, QObject *AParent)
    : QObject(AParent)
    , FPath(SocketPath(AName))
    , FServer(new QLocalServer(this))
{
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, &TCommandChannel::Accept);
}

bool TCommandChannel::Listen()
{
    QLocalServer::removeServer(FPath);
    return FServer->listen(FPath);
}

void TCommandChannel::Accept()
{
    while (QLocalSocket *socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > MaxLine)
                    socket->abort();
                return;
            }
            const QString command = QString::fromUtf8(socket->readLine(MaxLine)).trimmed();
            socket->write(Acknowledgement);
            socket->disconnectFromServer();
            // Queued: a capture runs a loop of its own, which must not hold up this socket's handling.
            QMetaObject::invokeMethod(this, [this, command] { Q_EMIT Received(command); }, Qt::QueuedConnection);
        });
    }
}

bool TCommandChannel::Send(const QString &AName, const QString &ACommand, int ATimeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(SocketPath(AName));
    if (!socket.waitForConnected(ATimeoutMs))
        return false;
    socket.write(ACommand.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(ATimeoutMs))
        return false;
    QByteArray answer;
    while (!answer.endsWith('\n') && socket.waitForReadyRead(ATimeoutMs))
        answer += socket.readAll();
    return answer == Acknowledgement;
}
