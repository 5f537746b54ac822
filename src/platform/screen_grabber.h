#pragma once

#include <QImage>

// Copies what the primary screen shows, in physical pixels.
class TScreenGrabber
{
public:
    virtual ~TScreenGrabber() = default;
    virtual QImage GrabPrimaryScreen() = 0;
};
