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

TStrokeLayer::TStrokeCopy TStrokeLayer::CopyOf(const TDrawLine &line) const
{
    TStrokeCopy copy { {}, line.Color, line.Width, line.Alpha, QRectF() };
    Extend(copy, line);
    return copy;
}

void TStrokeLayer::Extend(TStrokeCopy &copy, const TDrawLine &line) const
{
    const std::size_t from = copy.Points.size();
    copy.Points.insert(copy.Points.end(), line.Points.begin() + std::ptrdiff_t(from), line.Points.end());
    if (copy.Points.size() < 2)
        return;
    // From the last point already covered, so that the first new segment is covered too.
    const double grow = std::max(0, line.Width) / 2.0 + 2;
    for (std::size_t i = from > 0 ? from - 1 : 0; i < copy.Points.size(); ++i) {
        const QPointF c = FFit.Map(copy.Points[i]);
        copy.Reach |= QRectF(c.x() - grow, c.y() - grow, 2 * grow, 2 * grow);
    }
}

bool TStrokeLayer::RepaintChanged(const TFitTransform &fit, const TOwningList<TDrawLine> &lines, std::size_t kept)
{
    // The layered strokes still there, matched in order with the new ones (the eraser puts
    // a cut stroke's pieces where the stroke was); outside the strokes gone and come, the
    // same strokes cover each pixel in the same order, so only there does the layer change.
    constexpr std::size_t Window = 32;
    const std::size_t oldCount = FLayered.size(), newCount = std::size_t(lines.Count());
    std::vector<TStrokeCopy> layered(
        std::make_move_iterator(FLayered.begin()), std::make_move_iterator(FLayered.begin() + std::ptrdiff_t(kept)));
    QRectF damage;
    std::size_t i = kept, j = kept;
    while (i < oldCount || j < newCount) {
        if (i < oldCount && j < newCount && Holds(FLayered[i], *lines[int(j)], false)) {
            layered.push_back(std::move(FLayered[i++]));
            ++j;
            continue;
        }
        // The nearest layered stroke further on that comes again further on.
        std::size_t a = i, b = newCount;
        for (; a < std::min(oldCount, i + Window) && b == newCount; ++a)
            for (std::size_t k = j; k < std::min(newCount, j + Window); ++k)
                if (Holds(FLayered[a], *lines[int(k)], false)) {
                    b = k;
                    break;
                }
        if (b == newCount)
            a = oldCount; // no more in common
        else
            --a;
        for (; i < a; ++i)
            damage |= FLayered[i].Reach;
        for (; j < b; ++j) {
            layered.push_back(CopyOf(*lines[int(j)]));
            damage |= layered.back().Reach;
        }
    }
    const QRect area = damage.toAlignedRect() & FClip;
    // Past a quarter of the picture, drawing everything again costs about as much.
    if (double(area.width()) * area.height() * 4 > double(FClip.width()) * FClip.height())
        return false;
    FLayered = std::move(layered);
    if (area.isEmpty())
        return true;
    // Qt cuts a wide line to the clip before rasterising it, so a line drawn under a clip
    // of that part alone could differ in a pixel from the one the layer shows. The strokes
    // over it are drawn on a transparent sheet under the layer's own clip instead, and just
    // that part is copied over.
    if (FSheet.size() != FLayer.size()) {
        FSheet = QImage(FLayer.size(), QImage::Format_ARGB32_Premultiplied);
        FSheet.fill(Qt::transparent);
    }
    QRect used;
    {
        QPainter sheet(&FSheet);
        sheet.setClipRect(FClip);
        for (std::size_t i = 0; i < FLayered.size(); ++i)
            if (FLayered[i].Reach.intersects(area)) {
                PaintStroke(sheet, fit, *lines[int(i)], 0, QRectF(FClip));
                used |= FLayered[i].Reach.toAlignedRect() & FClip;
            }
    }
    QPainter layer(&FLayer);
    layer.setCompositionMode(QPainter::CompositionMode_Source);
    layer.drawImage(area.topLeft(), FSheet, area);
    QPainter sheet(&FSheet);
    sheet.setCompositionMode(QPainter::CompositionMode_Source);
    sheet.fillRect(used, Qt::transparent);
    return true;
}

void TStrokeLayer::Paint(QPainter &painter, const TFitTransform &fit, const TOwningList<TDrawLine> &lines)
{
    const int count = lines.Count();
    // The canvas is painted in device pixels: the layer has as many.
    const QPaintDevice *device = painter.device();
    const QSize canvas = (QSizeF(device->width(), device->height()) * device->devicePixelRatioF()).toSize();
    const QRect clip = painter.clipBoundingRect().toAlignedRect();
    const bool sameCanvas = FCanvas == canvas && FClip == clip && FFit.Scale == fit.Scale && FFit.OffsetX == fit.OffsetX
        && FFit.OffsetY == fit.OffsetY;
    // The layer may keep only strokes that are still there; the last of them may have grown.
    std::size_t kept = 0;
    while (sameCanvas && kept < FLayered.size() && int(kept) < count
        && Holds(FLayered[kept], *lines[int(kept)], kept + 1 == FLayered.size()))
        ++kept;
    if (sameCanvas && kept < FLayered.size() && RepaintChanged(fit, lines, kept))
        kept = FLayered.size();
    else if (!sameCanvas || kept < FLayered.size()) {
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
            PaintStroke(layer, fit, line, grownFrom > 0 ? grownFrom - 1 : 0, QRectF(FClip));
            Extend(FLayered.back(), line);
        }
        for (int i = int(kept); i < count; ++i) {
            const TDrawLine &line = *lines[i];
            PaintStroke(layer, fit, line, 0, QRectF(FClip));
            FLayered.push_back(CopyOf(line));
        }
    }
    if (!FLayered.empty())
        painter.drawImage(FClip.topLeft(), FLayer, FClip);
}

void PaintStrokes(QPainter &painter, const TFitTransform &fit, const TOwningList<TDrawLine> &lines)
{
    TStrokeLayer().Paint(painter, fit, lines);
}
