#pragma once

#include "platform/screen_grabber.h"

class TQtScreenGrabber : public TScreenGrabber
{
public:
    QImage GrabPrimaryScreen() override;
};
