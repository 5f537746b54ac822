#include "drawing/stroke_layer.h"

#include "drawing/annotation_painter.h"

#include <QPainter>
#include <algorithm>

bool TStrokeLayer::Holds(const TStrokeCopy &copy, const TDrawLine &line, bool growing) const
{
    if (copy.Color != line.Color || copy.Width != line.Width || copy.Alpha != line.Alpha)
        return false;
    if (!growing)
        return copy.Points == line.Points;
    return copy.Points.size() <= line.Points.size()
        && std::equal(copy.Points.begin(), copy.Points.end(), line.Points.begin());
}

void TStrokeLayer::Paint(QPainter &painter, const TFitTransform &fit, const TOwningList<TDrawLine> &lines)
{
    const int count = lines.Count();
    const QSize canvas(painter.device()->width(), painter.device()->height());
    const QRect clip = painter.clipBoundingRect().toAlignedRect();
    const bool sameCanvas = FCanvas == canvas && FClip == clip && FFit.Scale == fit.Scale && FFit.OffsetX == fit.OffsetX
        && FFit.OffsetY == fit.OffsetY;
    // The layer may keep only strokes that are still there; the last of them may have grown.
    std::size_t kept = 0;
    while (sameCanvas && kept < FLayered.size() && int(kept) < count
        && Holds(FLayered[kept], *lines[int(kept)], kept + 1 == FLayered.size()))
        ++kept;
    if (!sameCanvas || kept < FLayered.size()) {
        // Another canvas, or a layered stroke changed or went: start again.
        FLayered.clear();
        FCanvas = canvas;
        FClip = clip;
        FFit = fit;
        kept = 0;
    }
    const std::size_t grownFrom = kept > 0 ? FLayered.back().Points.size() : 0;
    const bool grown = kept > 0 && lines[int(kept) - 1]->Points.size() > grownFrom;
    if (grown || int(kept) < count) {
        if (FLayered.empty()) {
            FLayer = QImage(canvas, QImage::Format_ARGB32_Premultiplied);
            FLayer.fill(Qt::transparent);
        }
        QPainter layer(&FLayer);
        layer.setClipRect(FClip);
        if (grown) {
            // Only its new segments: the one from its last layered point on.
            const TDrawLine &line = *lines[int(kept) - 1];
            PaintStroke(layer, fit, line, grownFrom > 0 ? grownFrom - 1 : 0);
            auto &points = FLayered.back().Points;
            points.insert(points.end(), line.Points.begin() + std::ptrdiff_t(grownFrom), line.Points.end());
        }
        for (int i = int(kept); i < count; ++i) {
            const TDrawLine &line = *lines[i];
            PaintStroke(layer, fit, line);
            FLayered.push_back(TStrokeCopy { line.Points, line.Color, line.Width, line.Alpha });
        }
    }
    if (!FLayered.empty())
        painter.drawImage(FClip.topLeft(), FLayer, FClip);
}

void PaintStrokes(QPainter &painter, const TFitTransform &fit, const TOwningList<TDrawLine> &lines)
{
    TStrokeLayer().Paint(painter, fit, lines);
}
