/*
 * Joins the grabbed monitors into one picture and finds the monitor that a rectangle or a name
 * belongs to. ComposeDesktop first gives each monitor an area in a common pixel grid, then moves
 * the areas so that their bounds start at (0, 0), and last paints the pictures into them. Monitors
 * keeps the order of AScreens, on which the painting loop relies.
 */
#include "platform/frozen_desktop.h"

#include <QPainter>

#include <algorithm>

int TFrozenDesktop::MonitorOf(const QRect &ARect) const
{
    const auto size = [](const QRect &r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); };
    int best = -1;
    qint64 bestShare = 0;
    for (int i = 0; i < int(Monitors.size()); ++i) {
        // A tie needs a share above zero, which means an earlier monitor has already set best:
        // Monitors[best] is never read at -1.
        const qint64 share = size(Monitors[i].Area.intersected(ARect));
        // Of equal shares the smaller monitor: X servers may also list the output that holds them all.
        if (share > bestShare
            || (share > 0 && share == bestShare && size(Monitors[i].Area) < size(Monitors[best].Area))) {
            best = i;
            bestShare = share;
        }
    }
    return best;
}

int TFrozenDesktop::MonitorNamed(const QString &AName) const
{
    for (int i = 0; i < int(Monitors.size()); ++i)
        if (Monitors[i].Name == AName)
            return i;
    return -1;
}

TFrozenDesktop ComposeDesktop(const std::vector<TFrozenScreen> &AScreens, bool ANativeOrigins)
{
    TFrozenDesktop desktop;
    qreal ratio = 1;
    // With ratios 1 and 2 the grid has ratio 2: a 1920x1080 monitor of ratio 1 at logical x 1920
    // gets a 3840x2160 area at x 3840.
    for (const TFrozenScreen &screen : AScreens)
        ratio = std::max(ratio, screen.DevicePixelRatio);
    QRect bounds;
    for (const TFrozenScreen &screen : AScreens) {
        QRect area;
        // A single monitor is shown as grabbed: no copy on the way to the window.
        if (AScreens.size() == 1)
            area = QRect(QPoint(0, 0), screen.Picture.size());
        else if (ANativeOrigins)
            area = QRect(screen.Geometry.topLeft(), screen.Picture.size());
        else
            area = QRect(QPointF(screen.Geometry.topLeft() * ratio).toPoint(),
                (QSizeF(screen.Geometry.size()) * ratio).toSize());
        desktop.Monitors.push_back({ screen.Name, screen.Geometry, screen.DevicePixelRatio, area });
        bounds |= area;
    }
    // Screens may lie left of or above the origin: with bounds starting at x -1920, an area at
    // -1920 moves to 0 and one at 0 moves to 1920.
    for (TFrozenDesktop::TMonitor &monitor : desktop.Monitors)
        monitor.Area.translate(-bounds.topLeft());
    if (AScreens.size() == 1) {
        desktop.Picture = AScreens[0].Picture;
        return desktop;
    }
    desktop.Picture = QImage(bounds.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and monitors of unequal height leave gaps that no
    // picture covers.
    desktop.Picture.fill(Qt::black);
    QPainter painter(&desktop.Picture);
    for (std::size_t i = 0; i < AScreens.size(); ++i)
        painter.drawImage(desktop.Monitors[i].Area, AScreens[i].Picture);
    return desktop;
}
