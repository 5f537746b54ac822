#pragma once

#include "platform/screen_grabber.h"

// The frozen monitors laid out side by side as one picture: the picture the region is selected on.
struct TFrozenDesktop
{
    struct TMonitor
    {
        QString Name;
        QRect Geometry;             // logical, as the screen's
        qreal DevicePixelRatio = 1;
        QRect Area;                 // where its pixels lie in Picture
    };
    QImage Picture;
    std::vector<TMonitor> Monitors;
    // The top-level windows' frames in Picture's pixels, the top-most first; none where other
    // programs' windows cannot be known.
    std::vector<QRect> Windows;

    // The monitor with the largest share of ARect (Picture's pixels), of equal ones the smallest;
    // -1 when it meets none.
    int MonitorOf(const QRect &ARect) const;
    // The monitor called AName; -1 when there is none.
    int MonitorNamed(const QString &AName) const;
};

// ANativeOrigins: each screen's logical top-left is already its position in device pixels, and
// the monitors share one pixel grid (X11, where Qt divides only a screen's size by its ratio).
// Otherwise the layout is logical and is drawn at the highest ratio of all monitors: the sharpest
// monitor keeps every physical pixel and the others are enlarged by repeating pixels, so nothing
// anyone saw is lost.
TFrozenDesktop ComposeDesktop(const std::vector<TFrozenScreen> &AScreens, bool ANativeOrigins);
