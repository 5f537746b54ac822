/*
 * Triangles near the guard go straight to Qt. When a corner lies far away, a fill is cut to a
 * polygon and an outline is drawn as three separately clipped lines.
 */
#include "drawing/clipped_polygon.h"

#include "drawing/canvas_geometry.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace {

// Triangles within this many guard sizes are left to Qt, which draws them exactly as before.
constexpr double NearFactor = 4;

bool Far(const QPointF (&corners)[3], const QRectF &guard)
{
    // A 1000 x 500 guard gives a reach of 4000; one corner beyond that is enough to leave Qt's
    // path.
    const double reach = NearFactor * std::max(guard.width(), guard.height());
    const QRectF near = Grown(guard, reach);
    return std::any_of(std::begin(corners), std::end(corners), [&](QPointF c) { return !near.contains(c); });
}

} // namespace

void DrawTriangleFill(QPainter &painter, const QPointF (&corners)[3], const QRectF &guard)
{
    if (!Far(corners, guard)) {
        painter.drawPolygon(corners, 3);
        return;
    }
    const QPolygonF part = ClipPolygon(QPolygonF({ corners[0], corners[1], corners[2] }), guard);
    // Cutting a triangle that misses the guard leaves no area to fill.
    if (part.size() >= 3)
        painter.drawPolygon(part);
}

void DrawTriangleOutline(QPainter &painter, const QPointF (&corners)[3], const QRectF &guard)
{
    if (!Far(corners, guard)) {
        painter.drawPolygon(corners, 3);
        return;
    }
    // Each edge is cut alone, because cutting the polygon would add sides along the guard; % 3
    // closes the last edge to the first corner.
    for (int i = 0; i < 3; ++i)
        DrawClippedLine(painter, corners[i], corners[(i + 1) % 3], guard);
}
