/*
 * Queries the X server for the pointer relative to AWindow's native window, waiting for the reply
 * on Qt's own connection.
 */
#include "platform/pointer_position.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <xcb/xcb.h>

bool PhysicalPointerPosition(const QWindow *AWindow, QPoint &APosition)
{
    // Null when Qt runs on another platform than X11, such as Wayland.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!AWindow || !x11 || !x11->connection())
        return false;
    xcb_connection_t *connection = x11->connection();
    xcb_query_pointer_reply_t *reply
        = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, xcb_window_t(AWindow->winId())), nullptr);
    if (!reply)
        return false;
    // APosition is written even when the pointer is on another X screen, so it counts only when
    // the result is true.
    const bool onScreen = reply->same_screen;
    APosition = QPoint(reply->win_x, reply->win_y);
    std::free(reply);
    return onScreen;
}
