#pragma once

#include "platform/screen_grabber.h"

// The screen through the desktop's screenshot portal, the only way a Wayland client may copy it.
// The portal hands one picture of the whole layout, written to a file.
class TPortalScreenGrabber : public TScreenGrabber
{
public:
    explicit TPortalScreenGrabber(int ATimeoutMs = 30000);
    std::vector<TFrozenScreen> GrabScreens() override;

private:
    int FTimeoutMs;
};
