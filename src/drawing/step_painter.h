#pragma once

#include "drawing/fit_transform.h"
#include "model/annotations.h"

#include <QFont>
#include <QRectF>

class QPainter;

// The labels' font at the fit's scale. Resolving a font costs more than drawing a marker, so
// one is made for all the markers of a repaint.
QFont StepLabelFont(const TFitTransform &fit);

// A step marker: its tail, then its filled circle over the tail's start, and the label
// centred in the circle in black or white, whichever stands out on the fill; `font` is
// StepLabelFont(fit), set smaller for a label too wide for the circle.
void PaintStepMarker(QPainter &painter, const TFitTransform &fit, const TStepMarker &marker, const QString &label,
    const QFont &font);

// What the marker covers on the target, its tail's pen included.
QRectF StepMarkerReach(const TFitTransform &fit, const TStepMarker &marker);
