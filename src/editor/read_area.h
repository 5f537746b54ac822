#pragma once

#include <QPoint>

// The area the text-reading tool drags between two picture points, while it is dragged.
struct TReadArea
{
    QPoint Start;
    QPoint End;
    bool Dragging = false;
};
