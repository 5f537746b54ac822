#include "drawing/annotation_painter.h"

#include "drawing/canvas_geometry.h"
#include "drawing/clipped_ellipse.h"
#include "drawing/clipped_polygon.h"
#include "drawing/font_family.h"
#include "model/rect.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// FreeType cannot lay out glyphs much above 16k pixels; its metrics overflow beyond.
constexpr double MaxPointSize = 10000;
// Picture pixels from an arrow's tip to the ends of its barbs.
constexpr double ArrowHeadLength = 12;

// The shaft and barbs of an arrow from S to the tip P.
void PaintArrow(QPainter &painter, const TFitTransform &fit, const TDrawShape &shape, const QRectF &guard)
{
    const QPointF s = fit.Map(shape.Left, shape.Top), p = fit.Map(shape.Right, shape.Bottom);
    const TArrowBarbs barbs = ArrowBarbOffsets((double(shape.Right) - shape.Left) * fit.Scale,
        (double(shape.Bottom) - shape.Top) * fit.Scale, ArrowHeadLength * fit.Scale);
    DrawClippedLine(painter, s, p, guard);
    DrawClippedLine(painter, p, p - QPointF(barbs.Offset1), guard);
    DrawClippedLine(painter, p, p - QPointF(barbs.Offset2), guard);
}

} // namespace

void PaintStroke(QPainter &painter, const TFitTransform &fit, const TDrawLine &line, std::size_t fromPoint)
{
    PaintStroke(painter, fit, line, fromPoint, VisibleArea(painter));
}

void PaintStroke(
    QPainter &painter, const TFitTransform &fit, const TDrawLine &line, std::size_t fromPoint, const QRectF &visible)
{
    if (line.Points.size() < fromPoint + 2)
        return;
    const double width = std::max(0, line.Width);
    const QRectF guard = Grown(visible, width / 2 + 2);
    QPen pen(ToQColor(line.Color, line.Alpha), width);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // One call per segment: within one call Qt blends the point two segments share only
    // once, so a stroke drawn in parts (the canvas adds a growing stroke's new segments)
    // would differ from the same stroke drawn at once.
    QPointF from = fit.Map(line.Points[fromPoint]);
    for (std::size_t i = fromPoint + 1; i < line.Points.size(); ++i) {
        const QPointF to = fit.Map(line.Points[i]);
        DrawClippedLine(painter, from, to, guard);
        from = to;
    }
}

void PaintShape(QPainter &painter, const TFitTransform &fit, const TDrawShape &shape)
{
    if (shape.ShapeType > stTriangle || shape.ShapeType == stRightTriangle)
        return;
    const TRect r = NormalizedRectOf(shape);
    const TCanvasEdges e { fit.MapX(r.Left), fit.MapY(r.Top), fit.MapX(r.Right), fit.MapY(r.Bottom) };
    const double penWidth = std::max(1.0, RoundHalfEven(shape.BorderWidth * fit.Scale));
    const QRectF guard = Grown(VisibleArea(painter), penWidth + 2);
    // An arrow's barbs reach up to the head length beyond its shaft's rectangle.
    const TCanvasEdges reach = shape.ShapeType == stArrow ? e.Grown(ArrowHeadLength * fit.Scale) : e;
    if (!reach.Meets(guard))
        return;

    if (shape.FillEnabled && shape.ShapeType != stArrow && shape.ShapeType != stLine) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToQColor(shape.FillColor, shape.FillAlpha));
        if (shape.ShapeType == stRectangle) {
            painter.drawRect(e.Clamped(guard).Area());
        } else if (shape.ShapeType == stEllipse) {
            DrawEllipseFill(painter, e.Area(), guard);
        } else {
            const QPointF triangle[3] = { { std::trunc((e.L + e.R) / 2), e.T }, { e.L, e.B }, { e.R, e.B } };
            DrawTriangleFill(painter, triangle, guard);
        }
    }

    // The platform's pens wider than one pixel have round ends and joins.
    painter.setPen(QPen(ToQColor(shape.BorderColor), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    switch (shape.ShapeType) {
    case stRectangle:
        DrawOutline(painter, e.Clamped(guard));
        break;
    case stEllipse:
        DrawEllipseOutline(painter, e.Outline(), guard);
        break;
    case stLine:
        DrawClippedLine(painter, fit.Map(shape.Left, shape.Top), fit.Map(shape.Right, shape.Bottom), guard);
        break;
    case stArrow:
        PaintArrow(painter, fit, shape, guard);
        break;
    default: {
        // The outline takes the stored corners, so its apex is at Top even when the fill's is not;
        // its x is the fill's, (Left + Right) div 2, so the two tips meet.
        const double apexX = std::trunc((double(shape.Left) + shape.Right) / 2);
        const QPointF triangle[3] = { { fit.MapX(apexX), fit.MapY(shape.Top) }, fit.Map(shape.Left, shape.Bottom),
            fit.Map(shape.Right, shape.Bottom) };
        DrawTriangleOutline(painter, triangle, guard);
    }
    }
}

void PaintRedaction(QPainter &painter, const TFitTransform &fit, const TRedaction &redaction)
{
    const TRect r = NormalizedRectOf(redaction);
    const TCanvasEdges e { fit.MapX(r.Left), fit.MapY(r.Top), fit.MapX(r.Right), fit.MapY(r.Bottom) };
    const QRectF guard = Grown(VisibleArea(painter), 2);
    if (!e.Meets(guard))
        return;
    painter.fillRect(e.Clamped(guard).Area(), ToQColor(redaction.Color));
}

QFont AnnotationFont(const TDrawText &text, double scale)
{
    QFont font(DrawingFamily(text.FontName));
    font.setPointSize(int(std::clamp(RoundHalfEven(text.Size * scale), 1.0, MaxPointSize)));
    font.setBold(text.Bold);
    font.setItalic(text.Italic);
    return font;
}

QSize TextExtent(const QFont &font, const QString &text, const QPaintDevice *device)
{
    const QFontMetrics metrics(font, device);
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

void PaintText(QPainter &painter, const TFitTransform &fit, const TDrawText &text)
{
    PaintText(painter, fit, text, AnnotationFont(text, fit.Scale));
}

void PaintText(QPainter &painter, const TFitTransform &fit, const TDrawText &text, const QFont &font)
{
    const QFontMetrics metrics(font, painter.device());
    const QPointF at = fit.Map(text.X, text.Y);
    // Shaping a long text costs far more than drawing it, so whatever can be told without its
    // width is told first: the line's band, and its start, which nothing of it is left of.
    // Italic glyphs may reach past the advance width; a line height each way covers them.
    const double h = metrics.height();
    const QRectF visible = VisibleArea(painter);
    if (!TCanvasEdges { at.x() - h, at.y(), std::max(at.x() + h, visible.right()), at.y() + h }.Meets(visible))
        return;
    const double w = metrics.horizontalAdvance(text.Text);
    if (!TCanvasEdges { at.x() - h, at.y(), at.x() + w + h, at.y() + h }.Meets(visible))
        return;
    painter.setFont(font);
    painter.setPen(ToQColor(text.Color));
    painter.drawText(QPointF(at.x(), at.y() + metrics.ascent()), text.Text);
}

TArrowBarbs ArrowBarbOffsets(double dx, double dy, double headLength)
{
    const double a = std::atan2(dy, dx), spread = std::numbers::pi / 6;
    const auto offset = [&](double angle) {
        return QPoint(
            int(RoundHalfEven(std::cos(angle) * headLength)), int(RoundHalfEven(std::sin(angle) * headLength)));
    };
    return TArrowBarbs { offset(a - spread), offset(a + spread) };
}
