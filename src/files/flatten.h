#pragma once

#include "model/annotation_lists.h"

#include <QImage>

// The saved picture: APicture at scale 1 with the mosaic and blur areas applied, then the
// strokes, shapes, texts, step markers and callouts drawn over it, each list in its own order, and the
// redactions over everything: nothing under them is left in the picture.
QImage FlattenCapture(const QImage &APicture, const TAnnotationLists &ALists);
// The same in ABands bands of rows painted side by side (the above takes one a core).
QImage FlattenCapture(const QImage &APicture, const TAnnotationLists &ALists, int ABands);
