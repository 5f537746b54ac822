#include "platform/qt_screen_grabber.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

std::vector<TFrozenScreen> TQtScreenGrabber::GrabScreens()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return { Frozen(*screen, QtGrab(*screen)) };
}

TFrozenScreen TQtScreenGrabber::Frozen(const QScreen &AScreen, QImage APicture)
{
    return { AScreen.name(), AScreen.geometry(), AScreen.devicePixelRatio(), std::move(APicture) };
}

QImage TQtScreenGrabber::QtGrab(QScreen &AScreen)
{
    // With no window the offsets are the screen's own: a primary screen right of another starts at 0 here.
    return AScreen.grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}
