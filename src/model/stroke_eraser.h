#pragma once

#include "model/annotations.h"
#include "model/owning_list.h"

#include <QPoint>

// Whether the segment from A to B comes within r of P. A segment at exactly r counts as
// within; a segment of two equal points is that point.
bool SegmentWithinRadius(QPoint P, QPoint A, QPoint B, int r);

struct TErasedStrokes
{
    // What is left of the strokes, in their order, each stroke's pieces in the order of its
    // points; every piece has at least two points and its stroke's colour, width, style,
    // highlighter flag and alpha.
    TOwningList<TDrawLine> Pieces;
    // A segment was removed, or a stroke without segments dropped: the list differs.
    bool Changed = false;
};

// Cuts every segment within ARadius of AAt out of the strokes.
TErasedStrokes EraseStrokes(const TOwningList<TDrawLine> &ALines, QPoint AAt, int ARadius);
