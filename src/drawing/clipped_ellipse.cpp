#include "drawing/clipped_ellipse.h"

#include "drawing/canvas_geometry.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Ellipses within this many guard sizes are left to Qt, which draws them exactly as before.
constexpr double NearFactor = 4;
// Largest distance between the ellipse and the polygon's chords, in pixels.
constexpr double Tolerance = 0.05;

bool Far(const QRectF &area, const QRectF &guard)
{
    const double reach = NearFactor * std::max(guard.width(), guard.height());
    return area.width() > reach || area.height() > reach || !Grown(guard, reach).contains(area);
}

// Points around the ellipse, close enough that a chord strays from it by Tolerance at most.
QPolygonF Around(const QRectF &area)
{
    const double rx = area.width() / 2, ry = area.height() / 2;
    const QPointF c = area.center();
    const int count = PointsAround(rx, ry);
    QPolygonF points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double a = 2 * std::numbers::pi * i / count;
        points << QPointF(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a));
    }
    return points;
}

} // namespace

int PointsAround(double rx, double ry)
{
    const double radius = std::max({ std::abs(rx), std::abs(ry), Tolerance });
    const double step = std::min(0.25, std::sqrt(8 * Tolerance / radius));
    return int(std::ceil(2 * std::numbers::pi / step));
}

void DrawEllipseFill(QPainter &painter, const QRectF &area, const QRectF &guard)
{
    if (!Far(area, guard)) {
        painter.drawEllipse(area);
        return;
    }
    const QPolygonF part = ClipPolygon(Around(area), guard);
    if (part.size() >= 3)
        painter.drawPolygon(part);
}

void DrawEllipseOutline(QPainter &painter, const QRectF &area, const QRectF &guard)
{
    if (!Far(area, guard)) {
        painter.drawEllipse(area);
        return;
    }
    // The visible runs of the outline, each drawn as one polyline so its joins stay round.
    const QPolygonF points = Around(area);
    QPolygonF run;
    const auto flush = [&] {
        if (run.size() >= 2)
            painter.drawPolyline(run);
        run.clear();
    };
    for (qsizetype i = 0; i < points.size(); ++i) {
        QPointF a = points[i], b = points[(i + 1) % points.size()];
        const QPointF from = a, to = b;
        if (!ClipSegment(a, b, guard)) {
            flush();
            continue;
        }
        if (a != from || run.isEmpty()) {
            flush();
            run << a;
        }
        run << b;
        if (b != to)
            flush();
    }
    flush();
}
