#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

// Commands from a second start of the program ("quillmark --capture") to the running instance, over
// a local socket in the user's runtime folder. A command is one line; the instance acknowledges it
// before acting, so the sender can exit at once. Both ends accept only a peer of the same user.
class TCommandChannel : public QObject
{
    Q_OBJECT
public:
    explicit TCommandChannel(const QString &AName, QObject *AParent = nullptr);
    ~TCommandChannel() override;
    // Serves the channel; only the single instance may, so a socket left by a dead one is replaced.
    bool Listen();
    // False when no instance listens or it did not acknowledge within the time.
    static bool Send(const QString &AName, const QString &ACommand, int ATimeoutMs);

Q_SIGNALS:
    // Emitted from the event loop, after the sender has its acknowledgement.
    void Received(const QString &ACommand);

private:
    void Accept();
    void Serve(int AConnection);

    QString FPath;
    int FListener = -1;
    QSocketNotifier *FListening = nullptr;
};
