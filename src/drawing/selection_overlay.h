#pragma once

#include <QImage>
#include <QRect>

class QPainter;

// The frozen screen with everything outside the selection dimmed and a red dashed frame.
// The selection is given by its two dragged corners, in canvas pixels.
void DrawSelectionOverlay(
    QPainter &painter, const QSize &canvas, const QImage &screen, bool showSelection, QPoint corner1, QPoint corner2);

// The region two dragged corners enclose: columns from the smaller x up to the larger one, exclusive.
QRect SelectionRect(QPoint corner1, QPoint corner2);

// The region's size in pixels beside it, so that a slip of a few pixels is seen while dragging.
// The painter draws device pixels; ratio is the device pixels per logical one.
void DrawSelectionSize(QPainter &painter, const QSize &canvas, QPoint corner1, QPoint corner2, qreal ratio);
