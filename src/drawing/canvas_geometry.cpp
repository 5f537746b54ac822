#include "drawing/canvas_geometry.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

TCanvasEdges TCanvasEdges::Clamped(const QRectF &box) const
{
    const auto x = [&](double v) { return std::clamp(v, box.left(), box.right()); };
    const auto y = [&](double v) { return std::clamp(v, box.top(), box.bottom()); };
    return TCanvasEdges { x(L), y(T), x(R), y(B) };
}

QRectF VisibleArea(const QPainter &painter)
{
    if (painter.hasClipping())
        return painter.clipBoundingRect();
    const QPaintDevice *device = painter.device();
    return QRectF(0, 0, device->width(), device->height());
}

QRectF Grown(const QRectF &r, double by)
{
    return r.adjusted(-by, -by, by, by);
}

bool ClipSegment(QPointF &a, QPointF &b, const QRectF &box)
{
    // Liang-Barsky: the part of a + t (b - a), 0 <= t <= 1, inside all four edges.
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = { -dx, dx, -dy, dy };
    const double q[4] = { a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y() };
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    if (t0 > 0)
        a = start + t0 * (b - start);
    if (t1 < 1)
        b = start + t1 * (b - start);
    return true;
}

void DrawClippedLine(QPainter &painter, QPointF a, QPointF b, const QRectF &guard)
{
    if (ClipSegment(a, b, guard))
        painter.drawLine(QLineF(a, b));
}

void DrawOutline(QPainter &painter, const TCanvasEdges &e)
{
    painter.drawRect(e.Outline());
}
