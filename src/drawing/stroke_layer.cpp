#include "drawing/stroke_layer.h"

#include "drawing/annotation_painter.h"

#include <QPainter>

bool TStrokeLayer::Holds(const TStrokeCopy &copy, const TDrawLine &line) const
{
    return copy.Color == line.Color && copy.Width == line.Width && copy.Alpha == line.Alpha
        && copy.Points == line.Points;
}

void TStrokeLayer::Paint(QPainter &painter, const TFitTransform &fit, const TOwningList<TDrawLine> &lines)
{
    const int count = lines.Count();
    const QSize canvas(painter.device()->width(), painter.device()->height());
    const QRect clip = painter.clipBoundingRect().toAlignedRect();
    const bool sameCanvas = FCanvas == canvas && FClip == clip && FFit.Scale == fit.Scale && FFit.OffsetX == fit.OffsetX
        && FFit.OffsetY == fit.OffsetY;
    // The layer may keep only strokes that are still there and not the newest.
    std::size_t kept = 0;
    while (sameCanvas && kept < FLayered.size() && int(kept) + 1 < count && Holds(FLayered[kept], *lines[int(kept)]))
        ++kept;
    if (!sameCanvas || kept < FLayered.size()) {
        // Another canvas, or a layered stroke changed or went: start again.
        FLayered.clear();
        FCanvas = canvas;
        FClip = clip;
        FFit = fit;
        kept = 0;
    }
    if (int(kept) + 1 < count) {
        if (kept == 0) {
            FLayer = QImage(canvas, QImage::Format_ARGB32_Premultiplied);
            FLayer.fill(Qt::transparent);
        }
        QPainter layer(&FLayer);
        layer.setClipRect(FClip);
        for (int i = int(kept); i + 1 < count; ++i) {
            const TDrawLine &line = *lines[i];
            PaintStroke(layer, fit, line);
            FLayered.push_back(TStrokeCopy { line.Points, line.Color, line.Width, line.Alpha });
        }
    }
    if (!FLayered.empty())
        painter.drawImage(FClip.topLeft(), FLayer, FClip);
    if (count > 0)
        PaintStroke(painter, fit, *lines[count - 1]);
}

void PaintStrokes(QPainter &painter, const TFitTransform &fit, const TOwningList<TDrawLine> &lines)
{
    TStrokeLayer().Paint(painter, fit, lines);
}
