#include "platform/qt_screen_grabber.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

QImage TQtScreenGrabber::GrabPrimaryScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect g = screen->geometry();
    return screen->grabWindow(0, g.x(), g.y(), g.width(), g.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
