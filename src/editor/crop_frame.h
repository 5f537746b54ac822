#pragma once

#include <QPoint>

// The rectangle the crop tool drags between two picture points, and whether it is being
// dragged or was chosen and waits for Enter.
struct TCropFrame
{
    QPoint Start;
    QPoint End;
    bool Dragging = false;
    bool Chosen = false;
};
