#pragma once

#include "drawing/fit_transform.h"
#include "model/annotations.h"
#include "model/owning_list.h"

#include <QImage>
#include <QRectF>
#include <vector>

class QPainter;

// The strokes are drawn into a transparent layer laid over the canvas. Blending is
// associative, so this gives the look of drawing every segment onto the canvas. While the
// user draws, the newest stroke only grows at its end: a kept layer then takes just the new
// segments, however long the stroke already is. When strokes amid the others change or go
// (the eraser cuts them), only the part of the layer they covered is drawn again.
class TStrokeLayer
{
public:
    // Paints the strokes through the painter, which is clipped to the picture.
    void Paint(QPainter &painter, const TFitTransform &fit, const TOwningList<TDrawLine> &lines);

private:
    struct TStrokeCopy
    {
        std::vector<QPoint> Points;
        TColor Color;
        std::int32_t Width;
        std::uint8_t Alpha;
        QRectF Reach; // the canvas pixels its segments can touch
    };
    TStrokeCopy CopyOf(const TDrawLine &line) const;
    // Takes the points the line has beyond the copy's, and the pixels they reach.
    void Extend(TStrokeCopy &copy, const TDrawLine &line) const;
    // Redraws the part of the layer under the strokes from `kept` on that differ from the
    // layered ones; false when that part is too large to be worth it.
    bool RepaintChanged(const TFitTransform &fit, const TOwningList<TDrawLine> &lines, std::size_t kept);
    // Whether the layer shows the stroke, or with `growing` the start of it.
    bool Holds(const TStrokeCopy &copy, const TDrawLine &line, bool growing) const;

    QImage FLayer;
    QImage FSheet; // transparent between repaints of changed parts
    QSize FCanvas;
    QRect FClip;
    TFitTransform FFit;
    std::vector<TStrokeCopy> FLayered; // what the layer shows, in order; the last may have grown since
};

// The same drawing without keeping anything.
void PaintStrokes(QPainter &painter, const TFitTransform &fit, const TOwningList<TDrawLine> &lines);
