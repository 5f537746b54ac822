#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

// Nearest integer, halves to the even neighbour, independent of the FPU rounding mode.
double RoundHalfEven(double v);

// How the working picture is fitted into the canvas: uniformly scaled (also enlarged),
// centred, with integer offsets. Canvas coordinates come back as doubles because model
// coordinates span the whole 32-bit range and the scale has no upper limit.
struct TFitTransform
{
    double Scale = 0;
    int DisplayWidth = 0;
    int DisplayHeight = 0;
    int OffsetX = 0;
    int OffsetY = 0;

    static TFitTransform Fit(QSize picture, QSize canvas);
    // Scale 1 without offsets: drawing in picture pixels, as the saved picture is.
    static TFitTransform Identity(QSize picture);

    QRect PictureRect() const { return QRect(OffsetX, OffsetY, DisplayWidth, DisplayHeight); }
    double MapX(double x) const { return RoundHalfEven(x * Scale) + OffsetX; }
    double MapY(double y) const { return RoundHalfEven(y * Scale) + OffsetY; }
    QPointF Map(double x, double y) const { return QPointF(MapX(x), MapY(y)); }
    QPointF Map(QPoint p) const { return Map(p.x(), p.y()); }

    // Canvas point to picture point; false outside the displayed picture.
    bool ToImage(QPoint canvas, QPoint &image) const;
};
