#pragma once

#include "drawing/fit_transform.h"
#include "model/annotations.h"

#include <QRectF>

class QPainter;

// A step marker: its tail, then its filled circle over the tail's start, and the label
// centred in the circle in black or white, whichever stands out on the fill.
void PaintStepMarker(QPainter &painter, const TFitTransform &fit, const TStepMarker &marker, const QString &label);

// What the marker covers on the target, its tail's pen included.
QRectF StepMarkerReach(const TFitTransform &fit, const TStepMarker &marker);
