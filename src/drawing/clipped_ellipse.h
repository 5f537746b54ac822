#pragma once

#include <QRectF>

class QPainter;

// The ellipse inscribed in `area`, with the current pen and brush. Qt flattens an ellipse
// whole, in steps that grow with its size, before clipping: one far larger than `guard`
// (a box a little larger than what can be seen) costs seconds. Such an ellipse is drawn as
// the polygon of its part inside `guard`, fine enough that no visible pixel moves by more
// than a fraction of a pixel; smaller ones go to Qt as they are.
void DrawEllipseFill(QPainter &painter, const QRectF &area, const QRectF &guard);
void DrawEllipseOutline(QPainter &painter, const QRectF &area, const QRectF &guard);

// Points of the polygon that an ellipse of these radii is drawn as when it reaches far.
int PointsAround(double rx, double ry);
