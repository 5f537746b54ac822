#include "platform/qt_screen_grabber.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

std::vector<TFrozenScreen> TQtScreenGrabber::GrabScreens()
{
    std::vector<TFrozenScreen> screens;
    for (QScreen *screen : QGuiApplication::screens()) {
        TFrozenScreen frozen = Describe(screen);
        frozen.Picture = GrabScreen(screen);
        if (frozen.Picture.isNull())
            return {};
        screens.push_back(std::move(frozen));
    }
    return screens;
}

TFrozenScreen TQtScreenGrabber::Describe(QScreen *AScreen)
{
    return TFrozenScreen { AScreen->name(), AScreen->geometry(), AScreen->devicePixelRatio(), {} };
}

QImage TQtScreenGrabber::GrabScreen(QScreen *AScreen)
{
    // With no window the offsets are the screen's own: a screen right of another starts at 0 here.
    QImage picture = AScreen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    // Pixels are pixels from here on: a ratio kept on the picture would halve it when painted.
    picture.setDevicePixelRatio(1);
    return picture;
}
