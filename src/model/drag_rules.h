#pragma once

#include "model/annotations.h"
#include "model/rect.h"

#include <cstdint>

// Rules of dragging objects whose coordinates may be any 32-bit value (records are read as
// written): differences and sums of two coordinates are formed in 64 bits.

// The two corners as stored, in drag order.
template <class T> TRect StoredCorners(const T &o)
{
    return TRect { o.Left, o.Top, o.Right, o.Bottom };
}

template <class T> void SetStoredCorners(T &o, const TRect &r)
{
    o.Left = r.Left;
    o.Top = r.Top;
    o.Right = r.Right;
    o.Bottom = r.Bottom;
}

template <class T> bool HasCorners(const T &o, const TRect &r)
{
    return o.Left == r.Left && o.Top == r.Top && o.Right == r.Right && o.Bottom == r.Bottom;
}

// The part of a wanted shift of two coordinates that keeps both within 32 bits.
std::int64_t AllowedShift(std::int32_t a, std::int32_t b, std::int64_t shift);

// Puts the object at its corners `from` shifted so that (Left, Top) lands on (left, top),
// as near as 32-bit coordinates allow. The shift stops at the end of the range rather than
// wrapping, so the object keeps its size.
template <class T> void MoveCornersTo(T &o, const TRect &from, std::int64_t left, std::int64_t top)
{
    const std::int64_t dx = AllowedShift(from.Left, from.Right, left - from.Left);
    const std::int64_t dy = AllowedShift(from.Top, from.Bottom, top - from.Top);
    o.Left = std::int32_t(from.Left + dx);
    o.Right = std::int32_t(from.Right + dx);
    o.Top = std::int32_t(from.Top + dy);
    o.Bottom = std::int32_t(from.Bottom + dy);
}

// A single coordinate, held at the ends of the range.
std::int32_t ClampedCoordinate(std::int64_t v);

inline std::int64_t Span(std::int32_t a, std::int32_t b)
{
    return a > b ? std::int64_t(a) - b : std::int64_t(b) - a;
}

// What a drag must span to be kept at its release, in picture pixels.
inline constexpr int MinimumSpan = 3;

// Mosaic and blur areas: both ways.
template <class T> bool AreaLargeEnough(const T &o)
{
    return Span(o.Left, o.Right) >= MinimumSpan && Span(o.Top, o.Bottom) >= MinimumSpan;
}

// An arrow either way (a flat arrow is still an arrow); every other shape both ways, so a
// straight line needs a slant.
bool ShapeLargeEnough(const TDrawShape &shape);
