#pragma once

#include <QLineF>
#include <QPolygonF>
#include <QRectF>

class QPainter;

// Canvas-space helpers for coordinates that may lie anywhere in the 32-bit model range
// times an unbounded scale. Qt's raster engine rounds some coordinates to int on its fast
// paths, so what reaches it is first culled, clamped or cut to a box a little larger than
// what can be seen; the cuts fall outside the visible part and change no visible pixel.

// A rectangle by its edges, as the platform's drawing calls take it: the outline of
// L, T, R, B covers columns L to R - 1 and rows T to B - 1, a fill the same pixels.
struct TCanvasEdges
{
    double L, T, R, B;

    bool Meets(const QRectF &box) const
    {
        return L <= box.right() && R >= box.left() && T <= box.bottom() && B >= box.top();
    }
    TCanvasEdges Clamped(const QRectF &box) const;
    TCanvasEdges Grown(double by) const { return TCanvasEdges { L - by, T - by, R + by, B + by }; }
    QRectF Area() const { return QRectF(L, T, R - L, B - T); }
    // The rectangle whose stroke with a one-pixel pen covers exactly the outline's pixels.
    QRectF Outline() const { return QRectF(L, T, R - L - 1, B - T - 1); }
};

// What the painter can still change: its clip, or else its whole device.
QRectF VisibleArea(const QPainter &painter);
// The same within the region a widget's repaint was asked for, which the painter's own clip
// does not show: what is wholly outside it need not even be laid out.
QRectF RepaintedArea(const QPainter &painter);
QRectF Grown(const QRectF &r, double by);

// Cuts the segment a-b to `box`; false when no part of it lies inside.
bool ClipSegment(QPointF &a, QPointF &b, const QRectF &box);

// The part of a polygon inside `box` (Sutherland-Hodgman): along the same edges, with new
// ones on the box's sides.
QPolygonF ClipPolygon(QPolygonF polygon, const QRectF &box);

// A segment with the current pen, cut to `guard` first.
void DrawClippedLine(QPainter &painter, QPointF a, QPointF b, const QRectF &guard);

// The outline of the edges with the current pen and brush.
void DrawOutline(QPainter &painter, const TCanvasEdges &e);
