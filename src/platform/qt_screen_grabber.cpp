#include "platform/qt_screen_grabber.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

QImage TQtScreenGrabber::GrabPrimaryScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // With no window the offsets are the screen's own: a primary screen right of another starts at 0 here.
    return screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}
