#pragma once

#include "model/annotation_lists.h"

#include <QSize>

// A bound on the work of drawing the annotations on a picture of the given size, in
// plain pixel fills: for the saved picture, and for a canvas as large as a 4K screen that
// shows a small picture enlarged. Each object counts the pixels it would cover if it lay
// wholly on the picture, at most the whole picture, so moving it cannot raise the cost;
// texts and pixel effects count what one of their pixels costs against a plain fill.
double DrawingCost(const TAnnotationLists &ALists, QSize APicture);
