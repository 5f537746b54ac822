/*
 * Takes a screenshot through the portal and returns it divided by monitor. GrabScreens records the
 * name, geometry and ratio of each screen, waits for the portal's answer, loads the file it names
 * and has SliceLayoutPicture fill in the pictures. Failures go through Refuse, which shows a
 * message and returns an empty list.
 */
#include "platform/portal_screen_grabber.h"

#include "base/dialogs.h"
#include "platform/layout_slicer.h"
#include "platform/portal_request.h"

#include <QDBusMessage>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QUrl>

namespace {
const QString Refused = QStringLiteral("画面の取り込みが許可されませんでした。");
const QString NoPortal = QStringLiteral(
    "画面を取り込めませんでした。\r\nデスクトップのスクリーンショット機能（xdg-desktop-portal）が応答しません。");
const QString Failed = QStringLiteral("画面を取り込めませんでした。");

std::vector<TFrozenScreen> Refuse(const QString &AText)
{
    Dialogs().Message(nullptr, AText);
    return {};
}
} // namespace

TPortalScreenGrabber::TPortalScreenGrabber(int ATimeoutMs)
    : FTimeoutMs(ATimeoutMs)
{
}

std::vector<TFrozenScreen> TPortalScreenGrabber::GrabScreens()
{
    std::vector<TFrozenScreen> screens;
    for (QScreen *screen : QGuiApplication::screens())
        screens.push_back({ screen->name(), screen->geometry(), screen->devicePixelRatio(), {} });
    if (screens.empty())
        return Refuse(Failed);

    TPortalRequest request(QDBusConnection::sessionBus());
    QDBusMessage call = QDBusMessage::createMethodCall(
        PortalService(), PortalPath(), QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
    const QVariantMap options { { QStringLiteral("handle_token"), request.Token() },
        { QStringLiteral("interactive"), false }, { QStringLiteral("modal"), false } };
    call << QString() << options;
    // Coarse file times must not make a file written now look older than the call.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    // Send and Wait each get the full time, so with the default of 30000 ms the two together can
    // take up to a minute.
    if (!request.Send(call, FTimeoutMs) || !request.Wait(FTimeoutMs))
        return Refuse(NoPortal);
    // A cancelled request gets its own message, so it is tested before the other codes that are
    // not 0.
    if (request.Response() == 1)
        return Refuse(Refused);
    const QUrl uri(request.Results().value(QStringLiteral("uri")).toString());
    if (request.Response() != 0 || !uri.isLocalFile())
        return Refuse(Failed);

    const QString file = uri.toLocalFile();
    QImageReader reader(file);
    // The pixels are wanted as stored: a turn by orientation metadata would no longer fit the
    // monitor layout.
    reader.setAutoTransform(false);
    // Read before the file is removed below. An unreadable file gives a null image, for which
    // SliceLayoutPicture returns nothing, and that ends in the Failed message.
    const QImage layout = reader.read();
    // The portal's file is a copy made for us; one that was there before the call is the user's.
    if (QFileInfo(file).lastModified() >= started)
        QFile::remove(file);
    screens = SliceLayoutPicture(layout, std::move(screens));
    if (screens.empty())
        return Refuse(Failed);
    return screens;
}
