#include "files/flatten.h"

#include "editor/pixel_effects.h"
#include "editor/rect.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <cmath>
#include <numbers>

namespace {

constexpr double ArrowHeadLength = 12;

// Rounding of the geometry is to the nearest integer, halves to the even neighbour.
int RoundEven(double v)
{
    return int(std::nearbyint(v));
}

Qt::PenStyle QtPenStyle(TPenStyle AStyle, int AWidth)
{
    switch (AStyle) {
    case psClear:
        return Qt::NoPen;
    // Like the system's pens, only a one-pixel pen draws broken lines.
    case psDash:
        return AWidth <= 1 ? Qt::DashLine : Qt::SolidLine;
    case psDot:
        return AWidth <= 1 ? Qt::DotLine : Qt::SolidLine;
    case psDashDot:
        return AWidth <= 1 ? Qt::DashDotLine : Qt::SolidLine;
    case psDashDotDot:
        return AWidth <= 1 ? Qt::DashDotDotLine : Qt::SolidLine;
    default:
        return Qt::SolidLine;
    }
}

// The ordinary canvas pen: opaque, round ends and joins.
QPen CanvasPen(TColor AColor, int AWidth, Qt::PenStyle AStyle = Qt::SolidLine)
{
    return QPen(ToQColor(AColor), AWidth, AStyle, Qt::RoundCap, Qt::RoundJoin);
}

void DrawHighlighter(QPainter &p, const TDrawLine &l)
{
    // Segment by segment, so bends where two segments overlap are laid down twice.
    p.setPen(QPen(ToQColor(l.Color, l.Alpha), l.Width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    for (std::size_t i = 0; i + 1 < l.Points.size(); ++i)
        p.drawLine(l.Points[i], l.Points[i + 1]);
}

void DrawStroke(QPainter &p, const TDrawLine &l)
{
    if (l.Points.size() < 2)
        return;
    if (l.IsHighlighter) {
        DrawHighlighter(p, l);
        return;
    }
    p.setPen(CanvasPen(l.Color, l.Width, QtPenStyle(l.Style, l.Width)));
    p.drawPolyline(l.Points.data(), int(l.Points.size()));
}

// A rectangle outline covers columns L to R − 1 and rows T to B − 1; Qt strokes one pixel
// beyond the rectangle's width and height.
QRect OutlineRect(const TRect &r)
{
    return QRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1);
}

QRect FillRect(const TRect &r)
{
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

QPolygon TrianglePoints(const TRect &r)
{
    return QPolygon({QPoint((r.Left + r.Right) / 2, r.Top), QPoint(r.Left, r.Bottom), QPoint(r.Right, r.Bottom)});
}

void FillShape(QPainter &p, const TDrawShape &s, const TRect &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(s.FillColor, s.FillAlpha));
    switch (s.ShapeType) {
    case stRectangle:
        p.drawRect(FillRect(r));
        break;
    case stEllipse:
        p.drawEllipse(FillRect(r));
        break;
    case stTriangle:
        p.drawPolygon(TrianglePoints(r));
        break;
    default:
        break;
    }
}

void DrawArrow(QPainter &p, const TDrawShape &s)
{
    const QPoint tip(s.Right, s.Bottom);
    const double a = std::atan2(double(s.Bottom - s.Top), double(s.Right - s.Left));
    const double spread = std::numbers::pi / 6;
    const QPoint barb1(s.Right - RoundEven(ArrowHeadLength * std::cos(a - spread)),
                       s.Bottom - RoundEven(ArrowHeadLength * std::sin(a - spread)));
    const QPoint barb2(s.Right - RoundEven(ArrowHeadLength * std::cos(a + spread)),
                       s.Bottom - RoundEven(ArrowHeadLength * std::sin(a + spread)));
    p.drawLine(QPoint(s.Left, s.Top), tip);
    p.drawLine(tip, barb1);
    p.drawLine(tip, barb2);
}

void OutlineShape(QPainter &p, const TDrawShape &s, const TRect &r)
{
    p.setPen(CanvasPen(s.BorderColor, s.BorderWidth));
    p.setBrush(Qt::NoBrush);
    switch (s.ShapeType) {
    case stRectangle:
        p.drawRect(OutlineRect(r));
        break;
    case stEllipse:
        p.drawEllipse(OutlineRect(r));
        break;
    case stLine:
        p.drawLine(s.Left, s.Top, s.Right, s.Bottom);
        break;
    case stTriangle:
        p.drawPolygon(TrianglePoints(r));
        break;
    case stArrow:
        DrawArrow(p, s);
        break;
    case stRightTriangle:
        break;
    }
}

void DrawShape(QPainter &p, const TDrawShape &s)
{
    if (s.ShapeType == stRightTriangle)
        return;
    const TRect r = NormalizedRectOf(s);
    if (s.FillEnabled && s.ShapeType != stArrow)
        FillShape(p, s, r);
    OutlineShape(p, s, r);
}

void DrawText(QPainter &p, const TDrawText &t)
{
    QFont font(t.FontName);
    // Point sizes are taken at 96 dots per inch, so the file does not depend on the screen.
    font.setPixelSize(std::max(1, RoundEven(t.Size * 96.0 / 72.0)));
    font.setBold(t.Bold);
    font.setItalic(t.Italic);
    p.setFont(font);
    p.setPen(ToQColor(t.Color));
    p.drawText(QPoint(t.X, t.Y + QFontMetrics(font).ascent()), t.Text);
}

} // namespace

QImage FlattenCapture(const QImage &APicture, const TAnnotationLists &ALists, const TDrawText *ASkippedText)
{
    QImage out = APicture.convertToFormat(QImage::Format_RGB32);
    for (const auto &m : ALists.Mosaics)
        ApplyMosaic(out, m->BlockSize, NormalizedRectOf(*m));
    for (const auto &b : ALists.BlurAreas)
        ApplyBlur(out, b->Radius, NormalizedRectOf(*b));

    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const auto &l : ALists.Lines)
        DrawStroke(p, *l);
    for (const auto &s : ALists.Shapes)
        DrawShape(p, *s);
    for (const auto &t : ALists.Texts)
        if (t.get() != ASkippedText)
            DrawText(p, *t);
    return out;
}
