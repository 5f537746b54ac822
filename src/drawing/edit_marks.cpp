/*
 * Draws the editing marks in canvas coordinates, mapping model objects through the fit first.
 * Frames are outlined with whatever pen and brush the painter holds, so each function sets both
 * beforehand. Handles set their own and leave them on the painter, which is why a frame is drawn
 * before its handles.
 */
#include "drawing/edit_marks.h"

#include "drawing/annotation_painter.h"
#include "model/rect.h"
#include "model/step_numbering.h"

#include <QPainter>

namespace {

// Room beyond the visible area for the widest mark pen.
constexpr double GuardMargin = 8;

// Edges far outside are pulled in to the guard, so Qt never gets huge coordinates. A side moved
// this way lies 8 pixels out of sight, more than the widest mark pen (2) can reach.
void OutlineVisible(QPainter &painter, const TCanvasEdges &e)
{
    const QRectF guard = Grown(VisibleArea(painter), GuardMargin);
    if (e.Meets(guard))
        DrawOutline(painter, e.Clamped(guard));
}

} // namespace

QPen MarkPen(TMark mark)
{
    const QColor grey = ToQColor(clGray), red = ToQColor(clRed);
    switch (mark) {
    case TMark::AreaCreated:
    case TMark::ShapeSelected:
    case TMark::Crop:
        return QPen(grey, 1, Qt::DashLine);
    case TMark::AreaSelected:
        return QPen(red, 2, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin);
    case TMark::AreaHandle:
        return QPen(ToQColor(clBlack), 1);
    case TMark::ShapeHandle:
        return QPen(grey, 1);
    case TMark::TextSelected:
        return QPen(ToQColor(clBlue), 1, Qt::DotLine);
    case TMark::Eraser:
        return QPen(red, 1, Qt::DashLine);
    }
    // Every enumerator has returned by now; only a value outside the enum gets here.
    return QPen();
}

void DrawAreaFrame(QPainter &painter, const TCanvasEdges &area, bool selected)
{
    painter.setPen(MarkPen(selected ? TMark::AreaSelected : TMark::AreaCreated));
    painter.setBrush(Qt::NoBrush);
    OutlineVisible(painter, area);
}

void DrawHandle(QPainter &painter, QPointF centre, TMark outline)
{
    // Four before and five past the centre make nine: a centre at 100 gives edges at 96 and 105.
    const TCanvasEdges handle { centre.x() - 4, centre.y() - 4, centre.x() + 5, centre.y() + 5 };
    if (!handle.Meets(VisibleArea(painter)))
        return;
    painter.setPen(MarkPen(outline));
    painter.setBrush(Qt::white);
    DrawOutline(painter, handle);
}

void DrawShapeSelection(QPainter &painter, const TFitTransform &fit, const TDrawShape &shape)
{
    const TCanvasEdges e = MappedEdges(fit, shape);
    painter.setPen(MarkPen(TMark::ShapeSelected));
    painter.setBrush(Qt::NoBrush);
    // Growing after the mapping keeps the gap at 3 canvas pixels at any scale: a shape mapped to
    // 20..40 is framed at 17..43.
    OutlineVisible(painter, e.Grown(3));
    DrawHandle(painter, fit.Map(HandleOf(shape).At), TMark::ShapeHandle);
}

void DrawStepSelection(QPainter &painter, const TFitTransform &fit, const TStepMarker &marker)
{
    const QPointF c = fit.Map(marker.Left, marker.Top);
    // The radius is in picture units, so the frame scales with the picture; Left and Top are the
    // circle's centre, not a corner.
    const double r = StepRadius * fit.Scale;
    painter.setPen(MarkPen(TMark::ShapeSelected));
    painter.setBrush(Qt::NoBrush);
    OutlineVisible(painter, TCanvasEdges { c.x() - r, c.y() - r, c.x() + r, c.y() + r }.Grown(3));
    if (HasTail(marker))
        DrawHandle(painter, fit.Map(HandleOf(marker).At), TMark::ShapeHandle);
}

void DrawCalloutSelection(QPainter &painter, const TFitTransform &fit, const TCallout &callout)
{
    painter.setPen(MarkPen(TMark::ShapeSelected));
    painter.setBrush(Qt::NoBrush);
    OutlineVisible(painter, MappedEdges(fit, callout).Grown(3));
    // The handles replace the frame's pen and brush, so they come last.
    DrawHandle(painter, fit.Map(HandleOf(callout).At), TMark::ShapeHandle);
    DrawHandle(painter, fit.Map(callout.PointX, callout.PointY), TMark::ShapeHandle);
}

void DrawTextSelection(QPainter &painter, const TFitTransform &fit, const TDrawText &text, const QFont &font)
{
    // The font is already at the fit's scale, so only the position is mapped; scaling the extent
    // too would enlarge the frame twice.
    const QSize extent = TextExtent(font, text.Text, painter.device());
    const QPointF at = fit.Map(text.X, text.Y);
    painter.setPen(MarkPen(TMark::TextSelected));
    painter.setBrush(Qt::NoBrush);
    OutlineVisible(
        painter, TCanvasEdges { at.x(), at.y(), at.x() + extent.width(), at.y() + extent.height() }.Grown(3));
}

void DrawCropFrame(QPainter &painter, const TFitTransform &fit, QPoint corner1, QPoint corner2)
{
    painter.setPen(MarkPen(TMark::Crop));
    painter.setBrush(Qt::NoBrush);
    // The corners may come in any order, as a drag can go up or left; MappedEdges sorts them.
    OutlineVisible(painter, MappedEdges(fit, TRect { corner1.x(), corner1.y(), corner2.x(), corner2.y() }));
}

void DrawEraserCursor(QPainter &painter, const TFitTransform &fit, QPoint centre, int radius)
{
    const double cx = centre.x(), cy = centre.y(), r = radius;
    // The radius is in picture pixels: at scale 2, a radius of 10 gives a circle 40 canvas pixels
    // across.
    const TCanvasEdges e { fit.MapX(cx - r), fit.MapY(cy - r), fit.MapX(cx + r), fit.MapY(cy + r) };
    if (!e.Meets(Grown(VisibleArea(painter), GuardMargin)))
        return;
    painter.setPen(MarkPen(TMark::Eraser));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(e.Outline());
}
