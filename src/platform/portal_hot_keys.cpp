/*
 * Registers the hot keys with the desktop portal over D-Bus and turns its Activated signals into
 * Pressed. Register only collects triggers; a single deferred CreateSession sends them, its answer
 * leads to ListShortcuts, and that one's answer to CheckBound. A request that fails, or a list
 * without a bound key, ends in TellUnavailable. FSession is empty until the session is answered,
 * and OnActivated drops signals until then.
 */
#include "platform/portal_hot_keys.h"

#include "base/guarded_handler.h"
#include "platform/portal_request.h"
#include "platform/portal_shortcut.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QTimer>

namespace {
const QString Interface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
// The portal's method calls themselves answer at once; what the user does takes the Request's time.
constexpr int CallTimeoutMs = 5000;
constexpr int AnswerTimeoutMs = 60000;

QString Description(int AId)
{
    switch (AId) {
    case HotKeyCapture:
        return QStringLiteral("キャプチャー");
    case HotKeyShowMain:
        return QStringLiteral("メイン画面を表示");
    default:
        return PortalShortcutId(AId);
    }
}

// A request that deletes itself once answered, handing the answer to AThen.
template <typename F> void Ask(QObject *AOwner, QDBusMessage ACall, QVariantMap AOptions, F AThen)
{
    auto *request = new TPortalRequest(QDBusConnection::sessionBus(), AOwner);
    // The token goes in before the options are appended, because the message takes them as they
    // are at that moment. They are the last argument of both calls made here.
    AOptions.insert(QStringLiteral("handle_token"), request->Token());
    ACall << AOptions;
    // Connected before Send, which emits Finished itself when it fails, so AThen hears of that
    // too. The request is deleted later rather than here, since it is still emitting the signal.
    QObject::connect(request, &TPortalRequest::Finished, AOwner, [request, AThen] {
        request->deleteLater();
        RunGuarded([&] { AThen(*request); });
    });
    // With the request as its context, the timer does nothing once the request is deleted; Abandon
    // in turn does nothing once an answer is in.
    if (request->Send(ACall, CallTimeoutMs))
        QTimer::singleShot(AnswerTimeoutMs, request, [request] { request->Abandon(); });
}
} // namespace

TPortalHotKeys::TPortalHotKeys(QObject *AParent)
    : THotKeys(AParent)
{
    // Qt D-Bus can only marshal a custom type inside a QVariant after its registration, so this
    // must come before CreateSession.
    qDBusRegisterMetaType<TPortalShortcut>();
    qDBusRegisterMetaType<TPortalShortcuts>();
    // Subscribed before the session exists, so that no early press is lost. Any sender: the session
    // path, which is ours alone, tells our presses apart.
    QDBusConnection::sessionBus().connect(
        QString(), PortalPath(), Interface, QStringLiteral("Activated"), this, SLOT(OnActivated(QDBusMessage)));
}

bool TPortalHotKeys::Register(int id, Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    FTriggers[id] = PortalTrigger(modifiers, key);
    // The portal takes every shortcut of a session at its creation: the keys go over together.
    if (!FSessionAsked) {
        FSessionAsked = true;
        QTimer::singleShot(0, this, [this] { CreateSession(); });
    }
    return true;
}

void TPortalHotKeys::Unregister(int id)
{
    // The portal is not told: OnActivated drops the presses of an id that is not in the map, and
    // registering the id again lets them through.
    FTriggers.erase(id);
}

void TPortalHotKeys::CreateSession()
{
    TPortalShortcuts shortcuts;
    for (const auto &[id, trigger] : FTriggers)
        shortcuts.append({ PortalShortcutId(id),
            { { QStringLiteral("description"), Description(id) }, { QStringLiteral("preferred_trigger"), trigger } } });
    const QVariantMap options { { QStringLiteral("session_handle_token"), QStringLiteral("quillmark") },
        { QStringLiteral("shortcuts"), QVariant::fromValue(shortcuts) } };
    Ask(this, QDBusMessage::createMethodCall(PortalService(), PortalPath(), Interface, QStringLiteral("CreateSession")),
        options, [this](const TPortalRequest &ARequest) {
            // A time-out or failed call leaves the state at Failed, while a refusal by the user or
            // the portal arrives as Answered with a code other than 0; both must be checked.
            if (ARequest.State() != TPortalRequest::TState::Answered || ARequest.Response() != 0)
                return TellUnavailable();
            // A string by the portal's documentation; some portals send an object path.
            const QVariant handle = ARequest.Results().value(QStringLiteral("session_handle"));
            FSession = handle.metaType() == QMetaType::fromType<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                                                    : handle.toString();
            ListShortcuts();
        });
}

void TPortalHotKeys::ListShortcuts()
{
    QDBusMessage call = QDBusMessage::createMethodCall(PortalService(), PortalPath(), Interface, QStringLiteral("ListShortcuts"));
    call << QVariant::fromValue(QDBusObjectPath(FSession));
    Ask(this, call, {}, [this](const TPortalRequest &ARequest) {
        if (ARequest.State() != TPortalRequest::TState::Answered || ARequest.Response() != 0)
            return TellUnavailable();
        CheckBound(ARequest.Results());
    });
}

void TPortalHotKeys::CheckBound(const QVariantMap &AResults)
{
    TPortalShortcuts bound;
    // A nested D-Bus list arrives as a QDBusArgument still to be unpacked. If the key is missing,
    // the variant is invalid, bound stays empty and the user gets the notice.
    const QVariant list = AResults.value(QStringLiteral("shortcuts"));
    if (list.canConvert<QDBusArgument>())
        list.value<QDBusArgument>() >> bound;
    // One shortcut with a trigger text is enough to stay silent, even if the desktop left the
    // others unbound.
    for (const TPortalShortcut &shortcut : bound)
        if (!shortcut.Properties.value(QStringLiteral("trigger_description")).toString().isEmpty())
            return;
    TellUnavailable();
}

void TPortalHotKeys::TellUnavailable()
{
    if (FTold)
        return;
    FTold = true;
    const QString program = QCoreApplication::applicationFilePath();
    Q_EMIT Notice(
        QStringLiteral("デスクトップにショートカット（Ctrl + Shift + F12、Ctrl + Shift + F11）を登録できませんでした。\r\n"
                       "デスクトップのキーボード設定で次のコマンドをキーに割り当ててください。\r\n"
                       "キャプチャー：%1 --capture\r\nメイン画面を表示：%1 --library")
            .arg(program));
}

void TPortalHotKeys::OnActivated(const QDBusMessage &AMessage)
{
    // A slot that takes the whole message gets it whatever its arguments are, so their number is
    // checked before they are read.
    const QVariantList args = AMessage.arguments();
    if (FSession.isEmpty() || args.size() < 2 || args.at(0).value<QDBusObjectPath>().path() != FSession)
        return;
    // An unknown id text gives 0, which no THotKeyId uses, so the lookup below drops it.
    const int id = HotKeyIdOfPortalShortcut(args.at(1).toString());
    if (FTriggers.count(id))
        Q_EMIT Pressed(id);
}
