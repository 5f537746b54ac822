#include "drawing/callout_painter.h"

#include "drawing/annotation_painter.h"
#include "drawing/canvas_geometry.h"
#include "drawing/clipped_polygon.h"
#include "drawing/contrasting_color.h"
#include "drawing/font_family.h"
#include "model/drag_rules.h"
#include "model/line_breaking.h"
#include "model/rect.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Picture pixels: room between the box's edge and its text, the corners' radius, and half the
// tail's width where it leaves the box.
constexpr double Padding = 6, CornerRadius = 8, TailHalfWidth = 10;

} // namespace

TDrawText CalloutLook(const TCallout &callout)
{
    TDrawText look;
    look.Size = callout.Size;
    look.FontName = DefaultTextFamily;
    return look;
}

TCalloutLayout LayOutCallout(const TFitTransform &fit, const TCallout &callout, const QPaintDevice *device)
{
    return LayOutCallout(fit, callout, device, AnnotationFont(CalloutLook(callout), fit.Scale));
}

const QStringList &TCalloutLineCache::Lines(
    const QString &text, const QFont &font, double width, const std::function<QStringList()> &breakLines)
{
    // Enough for any one repaint; a full cache starts again.
    constexpr std::size_t MaxEntries = 256;
    TKey key { text, font.family(), font.pointSize(), font.bold(), qint64(std::llround(width * 64)) };
    if (const auto found = FLines.find(key); found != FLines.end())
        return found->second;
    if (FLines.size() >= MaxEntries)
        FLines.clear();
    return FLines.emplace(std::move(key), breakLines()).first->second;
}

TCalloutLayout LayOutCallout(const TFitTransform &fit, const TCallout &callout, const QPaintDevice *device,
    const QFont &font, TCalloutLineCache *cache)
{
    TCalloutLayout out;
    const TRect r = NormalizedRectOf(callout);
    out.Box = QRectF(QPointF(fit.MapX(r.Left), fit.MapY(r.Top)), QPointF(fit.MapX(r.Right), fit.MapY(r.Bottom)));
    out.Font = font;
    out.Padding = Padding * fit.Scale;
    const QFontMetricsF metrics(out.Font, device);
    out.LineHeight = metrics.height();
    const double width = std::max(1.0, out.Box.width() - 2 * out.Padding);
    const auto breakLines = [&] {
        return BreakLines(callout.Text, width, [&](QStringView s) {
            // A character of the basic plane is measured without shaping a string for it.
            return s.size() == 1 ? metrics.horizontalAdvance(s[0]) : metrics.horizontalAdvance(s.toString());
        });
    };
    if (!callout.Text.isEmpty())
        out.Lines = cache ? cache->Lines(callout.Text, font, width, breakLines) : breakLines();
    out.Box.setHeight(std::max(out.Box.height(), out.Lines.size() * out.LineHeight + 2 * out.Padding));
    return out;
}

void PaintCallout(QPainter &painter, const TFitTransform &fit, const TCallout &callout, bool withText)
{
    PaintCallout(painter, fit, callout, withText, AnnotationFont(CalloutLook(callout), fit.Scale));
}

void PaintCallout(QPainter &painter, const TFitTransform &fit, const TCallout &callout, bool withText,
    const QFont &font, TCalloutLineCache *lines)
{
    const QRectF visible = Grown(RepaintedArea(painter), 2);
    const TRect r = NormalizedRectOf(callout);
    const QPointF point = fit.Map(callout.PointX, callout.PointY);
    // Callouts out of view are told apart before their text is laid out. The box grows only
    // downwards, and was stored grown to fit its text at the picture's scale: a few lines more
    // cover the text's other sizes at other scales.
    const QRectF stored(QPointF(fit.MapX(r.Left), fit.MapY(r.Top)), QPointF(fit.MapX(r.Right), fit.MapY(r.Bottom)));
    const QRectF reach
        = stored.united(QRectF(point, point)).adjusted(0, 0, 0, 4.0 * std::max(callout.Size, 1) * fit.Scale);
    if (!reach.intersects(visible))
        return;
    const TCalloutLayout layout = LayOutCallout(fit, callout, painter.device(), font, lines);
    const QColor fill = ToQColor(callout.Color);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The tail leaves the box's middle; the box drawn after it hides its start.
    const QPointF centre = layout.Box.center(), along = point - centre;
    const double length = std::hypot(along.x(), along.y());
    const double radius = std::min(CornerRadius * fit.Scale, std::min(layout.Box.width(), layout.Box.height()) / 2);
    // Far beyond what is seen, Qt's fast paths would round coordinates to int.
    const QRectF guard = Grown(visible, 2 * radius + 2);
    if (length > 0 && !layout.Box.contains(point)) {
        const double half = std::min(TailHalfWidth * fit.Scale, std::min(layout.Box.width(), layout.Box.height()) / 3);
        const QPointF across(-along.y() / length * half, along.x() / length * half);
        const QPointF tail[3] = { centre + across, point, centre - across };
        DrawTriangleFill(painter, tail, guard);
    }
    // Cut where no corner of it is seen.
    const QRectF box = layout.Box.intersected(guard);
    if (!box.isEmpty())
        painter.drawRoundedRect(box, radius, radius);
    if (!withText || layout.Lines.isEmpty())
        return;
    painter.setFont(layout.Font);
    painter.setPen(ToQColor(ContrastingColor(callout.Color)));
    const double ascent = QFontMetricsF(layout.Font, painter.device()).ascent();
    // Shaping a line costs far more than drawing it: only the lines a repaint's band meets are.
    for (qsizetype i = 0; i < layout.Lines.size(); ++i) {
        const double top = layout.Box.top() + layout.Padding + i * layout.LineHeight;
        if (top > visible.bottom() + layout.LineHeight || top + 2 * layout.LineHeight < visible.top())
            continue;
        painter.drawText(QPointF(layout.Box.left() + layout.Padding, top + ascent), layout.Lines[i]);
    }
}

void GrowToFitText(TCallout &callout)
{
    // The saved picture's scale and resolution, as the flattening draws it.
    const QImage device(1, 1, QImage::Format_RGB32);
    const TCalloutLayout layout = LayOutCallout(TFitTransform::Identity(QSize(1, 1)), callout, &device);
    const TRect r = NormalizedRectOf(callout);
    const std::int32_t bottom = ClampedCoordinate(std::int64_t(r.Top) + std::int64_t(std::ceil(layout.Box.height())));
    if (bottom <= r.Bottom)
        return;
    (callout.Bottom >= callout.Top ? callout.Bottom : callout.Top) = bottom;
}
