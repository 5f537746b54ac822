#pragma once

#include "platform/screen_grabber.h"

class QScreen;

// The primary screen through Qt's own grab (X11 only: on Wayland it returns an empty picture).
class TQtScreenGrabber : public TScreenGrabber
{
public:
    std::vector<TFrozenScreen> GrabScreens() override;

protected:
    static TFrozenScreen Frozen(const QScreen &AScreen, QImage APicture);
    static QImage QtGrab(QScreen &AScreen);
};
