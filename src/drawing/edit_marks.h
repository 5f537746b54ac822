#pragma once

#include "drawing/canvas_geometry.h"
#include "drawing/fit_transform.h"
#include "model/annotations.h"
#include "model/hit_test.h"

#include <QPen>
#include <algorithm>

class QPainter;

// The frames, handles and cursors that show what is being created, selected or dragged.
enum class TMark { AreaCreated, AreaSelected, AreaHandle, ShapeSelected, ShapeHandle, TextSelected, Crop, Eraser };

QPen MarkPen(TMark mark);

// The frame of a mosaic or blur area being created, or of the selected one.
void DrawAreaFrame(QPainter &painter, const TCanvasEdges &area, bool selected);

// A 9 x 9 handle centred on the point: one-pixel outline, white inside.
void DrawHandle(QPainter &painter, QPointF centre, TMark outline);

void DrawShapeSelection(QPainter &painter, const TFitTransform &fit, const TDrawShape &shape);
// The frame around a step marker's circle, and the handle at the end of its tail.
void DrawStepSelection(QPainter &painter, const TFitTransform &fit, const TStepMarker &marker);
// The frame around a callout's box as stored, the handle at its corner and the one at its point.
void DrawCalloutSelection(QPainter &painter, const TFitTransform &fit, const TCallout &callout);
// `font` is the text's AnnotationFont at the fit's scale.
void DrawTextSelection(QPainter &painter, const TFitTransform &fit, const TDrawText &text, const QFont &font);
void DrawCropFrame(QPainter &painter, const TFitTransform &fit, QPoint corner1, QPoint corner2);
void DrawEraserCursor(QPainter &painter, const TFitTransform &fit, QPoint centre, int radius);

// The mapped normalised rectangle of a model object.
template <class T> TCanvasEdges MappedEdges(const TFitTransform &fit, const T &o)
{
    const double l = std::min(o.Left, o.Right), t = std::min(o.Top, o.Bottom);
    const double r = std::max(o.Left, o.Right), b = std::max(o.Top, o.Bottom);
    return TCanvasEdges { fit.MapX(l), fit.MapY(t), fit.MapX(r), fit.MapY(b) };
}

// A mosaic or blur area's frame; the selected one shows its handle where a press takes it.
template <class T> void DrawAreaMark(QPainter &painter, const TFitTransform &fit, const T &area, bool selected)
{
    DrawAreaFrame(painter, MappedEdges(fit, area), selected);
    if (selected)
        DrawHandle(painter, fit.Map(HandleOf(area).At), TMark::AreaHandle);
}
