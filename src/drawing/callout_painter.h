#pragma once

#include "drawing/fit_transform.h"
#include "model/annotations.h"

#include <QFont>
#include <QRectF>
#include <QStringList>

class QPainter;
class QPaintDevice;

// Where a callout's parts go on the target: the box, grown downwards to hold the lines of its
// text, the font and the lines.
struct TCalloutLayout
{
    QRectF Box;
    QFont Font;
    QStringList Lines;
    double LineHeight = 0;
    double Padding = 0;
};

TCalloutLayout LayOutCallout(const TFitTransform &fit, const TCallout &callout, const QPaintDevice *device);

// The tail to the point, the rounded box over it in the callout's colour and, unless the text
// is being typed in its place, the text in black or white, whichever stands out on the box.
void PaintCallout(QPainter &painter, const TFitTransform &fit, const TCallout &callout, bool withText = true);

// The callout's box as stored, grown to hold its text at the picture's own scale.
void GrowToFitText(TCallout &callout);
