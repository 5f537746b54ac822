#pragma once

#include "drawing/fit_transform.h"
#include "model/annotations.h"
#include "model/owning_list.h"

#include <QImage>
#include <vector>

class QPainter;

// The strokes are drawn into a transparent layer laid over the canvas. Blending is
// associative, so this gives the look of drawing every segment onto the canvas. While the
// user draws, the newest stroke only grows at its end: a kept layer then takes just the new
// segments, however long the stroke already is.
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
    };
    // Whether the layer shows the stroke, or with `growing` the start of it.
    bool Holds(const TStrokeCopy &copy, const TDrawLine &line, bool growing) const;

    QImage FLayer;
    QSize FCanvas;
    QRect FClip;
    TFitTransform FFit;
    std::vector<TStrokeCopy> FLayered; // what the layer shows, in order; the last may have grown since
};

// The same drawing without keeping anything.
void PaintStrokes(QPainter &painter, const TFitTransform &fit, const TOwningList<TDrawLine> &lines);
