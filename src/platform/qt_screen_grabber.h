#pragma once

#include "platform/screen_grabber.h"

class QScreen;

class TQtScreenGrabber : public TScreenGrabber
{
public:
    std::vector<TFrozenScreen> GrabScreens() override;

protected:
    // The monitor as Qt describes it, without its picture.
    static TFrozenScreen Describe(QScreen *AScreen);
    // Qt's own grab of one monitor, in its physical pixels.
    static QImage GrabScreen(QScreen *AScreen);
};
