#pragma once

#include <QPoint>

class QWindow;

// Where the pointer is, in physical pixels from AWindow's top-left corner, as the X server tells;
// false without an X server or an answer. Qt hands widgets their positions rounded to logical
// pixels, which at a fractional scale misses every other physical pixel.
bool PhysicalPointerPosition(const QWindow *AWindow, QPoint &APosition);
