/*
 * Carries one portal call from sending to its Response signal. Send subscribes to the expected
 * Request path and then makes the call; after that the caller either blocks in Wait or reacts to
 * Finished. FState leaves Waiting just once, through OnResponse or Abandon, and both emit
 * Finished.
 */
#include "platform/portal_request.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>

namespace {
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

QString RequestPath(const QDBusConnection &ABus, const QString &AToken)
{
    // The portal derives the path from the caller's unique bus name: ":1.42" loses its colon and
    // becomes "1_42", giving ".../request/1_42/" followed by the token.
    QString sender = ABus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, AToken);
}
} // namespace

QString PortalService()
{
    return QStringLiteral("org.freedesktop.portal.Desktop");
}

QString PortalPath()
{
    return QStringLiteral("/org/freedesktop/portal/desktop");
}

// The random number keeps the paths of requests running at the same time apart, as they share one
// sender name.
TPortalRequest::TPortalRequest(const QDBusConnection &ABus, QObject *AParent)
    : QObject(AParent)
    , FBus(ABus)
    , FToken(QStringLiteral("quillmark%1").arg(QRandomGenerator::global()->generate()))
{
}

bool TPortalRequest::Listen(const QString &APath)
{
    // Moving to another path drops the old subscription, so the request listens on one path at a
    // time.
    if (!FPath.isEmpty())
        FBus.disconnect(QString(), FPath, RequestInterface, QStringLiteral("Response"), this,
            SLOT(OnResponse(uint, QVariantMap)));
    FPath = APath;
    return FBus.connect(QString(), FPath, RequestInterface, QStringLiteral("Response"), this,
        SLOT(OnResponse(uint, QVariantMap)));
}

bool TPortalRequest::Send(const QDBusMessage &ACall, int ATimeoutMs)
{
    // Subscribed before the call: a portal may answer before the call's own reply arrives.
    if (!FBus.isConnected() || !Listen(RequestPath(FBus, FToken))) {
        Abandon();
        return false;
    }
    const QDBusMessage reply = FBus.call(ACall, QDBus::Block, ATimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        Abandon();
        return false;
    }
    // Portals older than the handle_token option choose the path themselves.
    const QString path = reply.arguments().constFirst().value<QDBusObjectPath>().path();
    // An answer that is already in makes the move to the portal's own path needless.
    if (FState == TState::Waiting && !path.isEmpty() && path != FPath && !Listen(path)) {
        Abandon();
        return false;
    }
    return true;
}

bool TPortalRequest::Wait(int ATimeoutMs)
{
    // If Send has failed or the answer is already in, Finished was emitted earlier and the loop
    // would sit idle until the time-out.
    if (FState == TState::Waiting) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &TPortalRequest::Finished, &loop, &QEventLoop::quit);
        timer.start(ATimeoutMs);
        // Input stays out: a hot key or a click must not start another grab inside this one.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The loop ended by time-out; Abandon makes OnResponse ignore an answer that comes later.
    if (FState == TState::Waiting)
        Abandon();
    return FState == TState::Answered;
}

void TPortalRequest::OnResponse(uint AResponse, const QVariantMap &AResults)
{
    // The first outcome stands: a late or second Response must not change results a caller may
    // have read.
    if (FState != TState::Waiting)
        return;
    FResponse = AResponse;
    FResults = AResults;
    // State and results are set before the signal, because directly connected handlers read them
    // while it is being emitted.
    FState = TState::Answered;
    Q_EMIT Finished();
}

void TPortalRequest::Abandon()
{
    if (FState != TState::Waiting)
        return;
    FState = TState::Failed;
    Q_EMIT Finished();
}
