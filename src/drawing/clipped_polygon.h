#pragma once

#include <QPointF>
#include <QRectF>

class QPainter;

// A triangle with the current pen (opaque, round joins) or brush. Qt rasterises a polygon
// from all its edges, however far they reach, and rounds some of them to int on the way:
// one that reaches far beyond `guard` (a box a little larger than what can be seen) is cut
// to it first, the fill along the same edges, the outline as its edges with round ends
// (which an opaque pen draws as it draws the joins). Nearer ones go to Qt as they are.
void DrawTriangleFill(QPainter &painter, const QPointF (&corners)[3], const QRectF &guard);
void DrawTriangleOutline(QPainter &painter, const QPointF (&corners)[3], const QRectF &guard);
