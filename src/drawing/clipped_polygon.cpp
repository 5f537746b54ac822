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
    const double reach = NearFactor * std::max(guard.width(), guard.height());
    const QRectF near = Grown(guard, reach);
    return std::any_of(std::begin(corners), std::end(corners), [&](QPointF c) { return !near.contains(c); });
}

// The part of a convex polygon on the inner side of one edge of the box (Sutherland-Hodgman).
template <class TInside, class TCross> QPolygonF CutBy(const QPolygonF &polygon, TInside inside, TCross cross)
{
    QPolygonF out;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        if (inside(a))
            out << a;
        if (inside(a) != inside(b))
            out << cross(a, b);
    }
    return out;
}

QPolygonF Cut(QPolygonF polygon, const QRectF &box)
{
    const auto atX = [](QPointF a, QPointF b, double x) {
        return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
    };
    const auto atY = [](QPointF a, QPointF b, double y) {
        return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
    };
    const double l = box.left(), r = box.right(), t = box.top(), bt = box.bottom();
    polygon = CutBy(
        polygon, [&](QPointF p) { return p.x() >= l; }, [&](QPointF a, QPointF b) { return atX(a, b, l); });
    polygon = CutBy(
        polygon, [&](QPointF p) { return p.x() <= r; }, [&](QPointF a, QPointF b) { return atX(a, b, r); });
    polygon = CutBy(
        polygon, [&](QPointF p) { return p.y() >= t; }, [&](QPointF a, QPointF b) { return atY(a, b, t); });
    return CutBy(
        polygon, [&](QPointF p) { return p.y() <= bt; }, [&](QPointF a, QPointF b) { return atY(a, b, bt); });
}

} // namespace

void DrawTriangleFill(QPainter &painter, const QPointF (&corners)[3], const QRectF &guard)
{
    if (!Far(corners, guard)) {
        painter.drawPolygon(corners, 3);
        return;
    }
    const QPolygonF part = Cut(QPolygonF({ corners[0], corners[1], corners[2] }), guard);
    if (part.size() >= 3)
        painter.drawPolygon(part);
}

void DrawTriangleOutline(QPainter &painter, const QPointF (&corners)[3], const QRectF &guard)
{
    if (!Far(corners, guard)) {
        painter.drawPolygon(corners, 3);
        return;
    }
    for (int i = 0; i < 3; ++i)
        DrawClippedLine(painter, corners[i], corners[(i + 1) % 3], guard);
}
