#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

class QDBusMessage;

// One call to a desktop portal that answers later through its Request object's Response signal.
class TPortalRequest : public QObject
{
    Q_OBJECT
public:
    enum class TState { Waiting, Answered, Failed };

    explicit TPortalRequest(const QDBusConnection &ABus, QObject *AParent = nullptr);

    // The handle_token the call's options must carry.
    QString Token() const { return FToken; }
    // Sends the call; false (and Failed) when the portal is missing or refuses it at once.
    bool Send(const QDBusMessage &ACall, int ATimeoutMs);
    // Runs a local event loop until the answer comes; false on time-out or failure.
    bool Wait(int ATimeoutMs);

    // Gives up waiting: Failed, unless the answer came.
    void Abandon();

    TState State() const { return FState; }
    // 0 done, 1 cancelled by the user, 2 otherwise ended (the portal's own codes).
    uint Response() const { return FResponse; }
    const QVariantMap &Results() const { return FResults; }

Q_SIGNALS:
    // Also emitted with Failed, so that a caller that does not wait learns of it.
    void Finished();

private Q_SLOTS:
    void OnResponse(uint AResponse, const QVariantMap &AResults);

private:
    bool Listen(const QString &APath);

    QDBusConnection FBus;
    QString FToken;
    QString FPath;
    TState FState = TState::Waiting;
    uint FResponse = 2;
    QVariantMap FResults;
};

// The portal's service and object path.
QString PortalService();
QString PortalPath();
