#pragma once

#include "model/annotations.h"
#include "drawing/fit_transform.h"
#include "model/owning_list.h"

#include <QImage>
#include <vector>

class QPainter;

// The strokes are drawn into a transparent layer laid over the canvas, all but the newest,
// which is drawn over the layer directly. Blending is associative, so this gives the look
// of drawing every segment onto the canvas, and while the user draws, only the stroke
// being drawn changes: a kept layer then leaves it as the only one to redraw.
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
    bool Holds(const TStrokeCopy &copy, const TDrawLine &line) const;

    QImage FLayer;
    QSize FCanvas;
    QRect FClip;
    TFitTransform FFit;
    std::vector<TStrokeCopy> FLayered; // what the layer shows, in order
};

// The same drawing without keeping anything.
void PaintStrokes(QPainter &painter, const TFitTransform &fit, const TOwningList<TDrawLine> &lines);
