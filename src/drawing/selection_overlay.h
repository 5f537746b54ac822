#pragma once

#include <QImage>
#include <QRect>

class QPainter;

// The frozen screen with everything outside the selection dimmed and a red dashed frame.
// The selection is given by its two dragged corners, in canvas pixels.
void DrawSelectionOverlay(
    QPainter &painter, const QSize &canvas, const QImage &screen, bool showSelection, QPoint corner1, QPoint corner2);
