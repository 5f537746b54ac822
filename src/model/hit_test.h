#pragma once

#include "model/annotations.h"
#include "model/owning_list.h"

#include <QPoint>
#include <algorithm>
#include <cstdint>

// Whether the rectangle spanned by the object's two stored corners holds the point, edges
// included. Lines and arrows are tested by this rectangle too.
template <class T> bool Encloses(const T &o, QPoint p)
{
    return std::min(o.Left, o.Right) <= p.x() && p.x() <= std::max(o.Left, o.Right)
        && std::min(o.Top, o.Bottom) <= p.y() && p.y() <= std::max(o.Top, o.Bottom);
}

// A step marker is hit on its circle.
bool Encloses(const TStepMarker &marker, QPoint p);

// The topmost object at the point: later objects are drawn over earlier ones, so the list
// is searched from its end.
template <class T> T *TopmostAt(const TOwningList<T> &list, QPoint p)
{
    for (auto it = list.end(); it != list.begin();) {
        --it;
        if (Encloses(**it, p))
            return it->get();
    }
    return nullptr;
}

// Where a selected object's resize handle sits and which stored coordinates a resize drag
// moves to the pointer: the ones that form the handle's corner, so that the handle stays
// under the pointer. Stored corners are never reordered (edit records keep the drag order).
struct THandle
{
    QPoint At;
    bool MovesRight = true; // x is Right (else Left)
    bool MovesBottom = true; // y is Bottom (else Top)
};

// Areas and shapes: the lower right corner of the proper rectangle, whichever stored
// coordinates form it. Arrows: the head, the stored (Right, Bottom).
THandle HandleOf(const TMosaicArea &area);
THandle HandleOf(const TBlurArea &area);
THandle HandleOf(const TDrawShape &shape);
THandle HandleOf(const TRedaction &redaction);
// Step markers: the end of the tail, which moves alone.
THandle HandleOf(const TStepMarker &marker);
// Callouts: the lower right corner of the box as stored; the point has a handle of its own.
THandle HandleOf(const TCallout &callout);

// How far from its handle, in picture pixels each way, a press still takes the handle.
inline constexpr int HandleTolerance = 6;

// Coordinates may be any 32-bit value, so the distance is taken in 64 bits.
inline bool HitsHandle(const THandle &handle, QPoint p)
{
    const auto near = [](std::int64_t a, std::int64_t b) { return (a > b ? a - b : b - a) <= HandleTolerance; };
    return near(p.x(), handle.At.x()) && near(p.y(), handle.At.y());
}

// Moves the handle's stored coordinates to the point.
template <class T> void ResizeByHandle(T &o, const THandle &handle, QPoint p)
{
    (handle.MovesRight ? o.Right : o.Left) = p.x();
    (handle.MovesBottom ? o.Bottom : o.Top) = p.y();
}
