/*
 * Draws step markers as a filled circle with a centred label and an optional tail, all sized by
 * the fit's scale. The caller makes the font with StepLabelFont and passes it to PaintStepMarker,
 * which uses StepMarkerReach to skip markers away from the repainted area.
 */
#include "drawing/step_painter.h"

#include "drawing/canvas_geometry.h"
#include "drawing/contrasting_color.h"
#include "drawing/font_family.h"
#include "model/step_numbering.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

// Picture pixels: the tail's width, and the label's height against the circle's radius.
constexpr double TailWidth = 3;
constexpr double LabelHeight = 1.2;
// The widest a label may be, against the radius: longer labels are set smaller.
constexpr double LabelWidth = 1.6;

double TailPen(const TFitTransform &fit)
{
    // The tail stays at least one pixel wide: at scale 0.2 the product is 0.6, so 1 is used.
    return std::max(1.0, TailWidth * fit.Scale);
}

} // namespace

QRectF StepMarkerReach(const TFitTransform &fit, const TStepMarker &marker)
{
    const double r = StepRadius * fit.Scale, pen = TailPen(fit);
    const QPointF c = fit.Map(marker.Left, marker.Top), tail = fit.Map(marker.Right, marker.Bottom);
    // The tail may end left of or above the circle, which gives a negative width or height;
    // normalizing comes before the union for that reason.
    return QRectF(c, tail).normalized().united(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r)).adjusted(-pen, -pen, pen, pen);
}

QFont StepLabelFont(const TFitTransform &fit)
{
    QFont font(DrawingFamily(DefaultTextFamily));
    font.setBold(true);
    // Truncation could give 0 at small scales, and Qt accepts only pixel sizes above zero.
    font.setPixelSize(std::max(1, int(StepRadius * fit.Scale * LabelHeight)));
    return font;
}

void PaintStepMarker(QPainter &painter, const TFitTransform &fit, const TStepMarker &marker, const QString &label,
    const QFont &labelFont)
{
    const QRectF visible = RepaintedArea(painter);
    if (!StepMarkerReach(fit, marker).intersects(Grown(visible, 2)))
        return;
    const QColor fill = ToQColor(marker.Color);
    const QPointF c = fit.Map(marker.Left, marker.Top);
    if (HasTail(marker)) {
        painter.setPen(QPen(fill, TailPen(fit), Qt::SolidLine, Qt::RoundCap));
        DrawClippedLine(painter, c, fit.Map(marker.Right, marker.Bottom), Grown(visible, TailPen(fit) + 2));
    }
    const double r = StepRadius * fit.Scale;
    const QRectF circle(c.x() - r, c.y() - r, 2 * r, 2 * r);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);

    const double width = QFontMetricsF(labelFont, painter.device()).horizontalAdvance(label);
    if (width > r * LabelWidth) {
        QFont smaller = labelFont;
        // With a radius of 10 the limit is 16, so a label 32 wide at 12 pixels is set at 12 * 16 /
        // 32 = 6. This relies on labelFont having a pixel size, as StepLabelFont gives it;
        // pixelSize() is -1 for a font sized in points.
        smaller.setPixelSize(std::max(1, int(labelFont.pixelSize() * r * LabelWidth / width)));
        painter.setFont(smaller);
    } else {
        painter.setFont(labelFont);
    }
    painter.setPen(ToQColor(ContrastingColor(marker.Color)));
    painter.setBrush(Qt::NoBrush);
    painter.drawText(circle, Qt::AlignCenter, label);
}
