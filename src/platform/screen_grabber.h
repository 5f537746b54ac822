#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

// One monitor's frozen picture.
struct TFrozenScreen
{
    QString Name;                // QScreen::name()
    QRect Geometry;              // logical, as QScreen::geometry()
    qreal DevicePixelRatio = 1;  // QScreen::devicePixelRatio()
    QImage Picture;              // physical pixels of that monitor
};

// Copies what every monitor shows, in physical pixels.
class TScreenGrabber
{
public:
    virtual ~TScreenGrabber() = default;
    // One entry per monitor; empty when the grab failed or was refused (the grabber has said why).
    virtual std::vector<TFrozenScreen> GrabScreens() = 0;
    // Lets go of what is kept only to make the next grab faster, while nobody is capturing.
    virtual void ReleaseIdle() { }
};
