#pragma once

#include "drawing/fit_transform.h"
#include "model/annotations.h"

#include <QFont>
#include <QPoint>
#include <QRectF>
#include <QSize>

class QPainter;
class QPaintDevice;

// Geometry and drawing of the annotation objects through a fit transform: the canvas
// passes the window's fit, the saved picture TFitTransform::Identity. Nothing here sets
// a clip; coordinates far outside the painter's clip cost nothing.

// A stroke as separate segments with flat ends, through the blending layer, its width in
// target pixels whatever the scale. Overlapping segments of a translucent stroke blend twice.
// From a later point on, only the segments from there are drawn.
void PaintStroke(QPainter &painter, const TFitTransform &fit, const TDrawLine &line, std::size_t fromPoint = 0);
// The same with the segments cut to `visible` (grown by the pen) rather than to the painter's
// clip, so that a part of a canvas redrawn under a narrower clip gets the very same pixels.
void PaintStroke(
    QPainter &painter, const TFitTransform &fit, const TDrawLine &line, std::size_t fromPoint, const QRectF &visible);

// Fill (rectangles, ellipses, triangles) and outline of a shape, the outline width scaled.
void PaintShape(QPainter &painter, const TFitTransform &fit, const TDrawShape &shape);

// A redaction's rectangle, filled opaque, its right and bottom edges exclusive.
void PaintRedaction(QPainter &painter, const TFitTransform &fit, const TRedaction &redaction);

// The text with its cell's top-left corner at the mapped position, transparent background;
// `font` is AnnotationFont(text, fit.Scale), maybe kept from an earlier repaint.
void PaintText(QPainter &painter, const TFitTransform &fit, const TDrawText &text, const QFont &font);
void PaintText(QPainter &painter, const TFitTransform &fit, const TDrawText &text);

// The font a text is shown in at the given scale: its size scaled, at least 1 point.
QFont AnnotationFont(const TDrawText &text, double scale);

// Width and height of a text in a font, as measured on the device it is drawn on.
QSize TextExtent(const QFont &font, const QString &text, const QPaintDevice *device);

// The two barbs of an arrow head, as offsets to subtract from the tip: (round(cos(a ∓ 30°)
// × length), round(sin(a ∓ 30°) × length)) for the shaft direction a = atan2(dy, dx).
struct TArrowBarbs
{
    QPoint Offset1;
    QPoint Offset2;
};
TArrowBarbs ArrowBarbOffsets(double dx, double dy, double headLength);
