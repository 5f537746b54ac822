/*
 * Keeps drawing coordinates near the visible part before they reach Qt. VisibleArea and
 * RepaintedArea find what can change, Grown widens that into a guard box, and ClipSegment,
 * ClipPolygon or Clamped cut a line, polygon or rectangle to such a box. DrawClippedLine cuts and
 * draws in one step, while DrawOutline draws its edges as given.
 */
#include "drawing/canvas_geometry.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>

namespace {

// Sutherland-Hodgman against one edge of the box, given as "inside" and "crossing" rules.
template <typename Inside, typename Cross> QPolygonF ClipEdge(const QPolygonF &in, Inside inside, Cross cross)
{
    QPolygonF out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QPointF &a = in[i], &b = in[(i + 1) % in.size()];
        const bool ai = inside(a), bi = inside(b);
        if (ai)
            out << a;
        // A crossing is computed only when the two ends lie on different sides, so the divisors in
        // atX and atY cannot be zero.
        if (ai != bi)
            out << cross(a, b);
    }
    return out;
}

} // namespace

QPolygonF ClipPolygon(QPolygonF p, const QRectF &box)
{
    const auto atX = [](double x) {
        return
            [x](QPointF a, QPointF b) { return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x())); };
    };
    const auto atY = [](double y) {
        return
            [y](QPointF a, QPointF b) { return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y); };
    };
    p = ClipEdge(
        p, [&](QPointF q) { return q.x() >= box.left(); }, atX(box.left()));
    p = ClipEdge(
        p, [&](QPointF q) { return q.x() <= box.right(); }, atX(box.right()));
    p = ClipEdge(
        p, [&](QPointF q) { return q.y() >= box.top(); }, atY(box.top()));
    return ClipEdge(
        p, [&](QPointF q) { return q.y() <= box.bottom(); }, atY(box.bottom()));
}

TCanvasEdges TCanvasEdges::Clamped(const QRectF &box) const
{
    // std::clamp needs its low bound no greater than its high one, so the box must be normalized.
    // A rectangle wholly outside collapses onto the border, which is why PaintShape and
    // PaintRedaction test Meets first.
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

QRectF RepaintedArea(const QPainter &painter)
{
    const QRectF visible = VisibleArea(painter);
    const QPaintEngine *engine = painter.paintEngine();
    const QRegion repainted = engine ? engine->systemClip() : QRegion();
    // An empty system clip means no restriction; otherwise the region is in device coordinates and
    // is mapped back before intersecting.
    if (repainted.isEmpty())
        return visible;
    return visible.intersected(painter.deviceTransform().inverted().mapRect(QRectF(repainted.boundingRect())));
}

QRectF Grown(const QRectF &r, double by)
{
    return r.adjusted(-by, -by, by, by);
}

bool ClipSegment(QPointF &a, QPointF &b, const QRectF &box)
{
    // Liang-Barsky: the part of a + t (b - a), 0 <= t <= 1, inside all four edges.
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    // For a = (-10, 0), b = (30, 0) and a box with x from 0 to 20, the quotients are -10 / -40 =
    // 0.25 and 30 / 40 = 0.75, so the ends move to x = 0 and x = 20.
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
    // The new b is worked out from the original a, which the next step may overwrite.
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
