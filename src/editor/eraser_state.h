#pragma once

#include "model/annotations.h"
#include "model/owning_list.h"

#include <QPoint>

// The eraser's circle under the pointer, and its drag in progress with the strokes as they
// were before it, so that one drag is one edit.
struct TEraserState
{
    int Radius = 12;
    QPoint CursorPos;
    bool CursorVisible = false;
    bool Dragging = false;
    // The drag has cut something.
    bool Changed = false;
    TOwningList<TDrawLine> Before;
};
