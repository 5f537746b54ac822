#pragma once

#include "model/annotation_lists.h"

#include <QSize>

// A bound on the work of drawing the annotations on a picture of the given size, in units
// of about a nanosecond here: for the saved picture, and for a canvas as large as a 4K screen that
// shows a small picture enlarged. Each object counts the pixels it covers of the shown
// picture and a margin around it, as the drawing code cuts everything else away; texts also
// count their layout and each distinct font name its look-up, pixel effects their sampling.
double DrawingCost(const TAnnotationLists &ALists, QSize APicture);
