#pragma once

#include "model/annotations.h"
#include "model/owning_list.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// Moving annotations by an offset, as a crop moves them onto the cropped picture.
// Coordinates may lie anywhere in the 32-bit range (an edit record may carry any), so each
// sum is taken in 64 bits and saturated to that range: an object so far outside the
// picture stays far outside, and no coordinate wraps round onto the picture.
struct TShift
{
    std::int32_t DX = 0;
    std::int32_t DY = 0;
};

constexpr std::int32_t ShiftedCoordinate(std::int32_t c, std::int32_t d)
{
    return std::int32_t(std::clamp<std::int64_t>(
        std::int64_t(c) + d, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

inline void ShiftCorners(std::int32_t &left, std::int32_t &top, std::int32_t &right, std::int32_t &bottom, TShift d)
{
    left = ShiftedCoordinate(left, d.DX);
    right = ShiftedCoordinate(right, d.DX);
    top = ShiftedCoordinate(top, d.DY);
    bottom = ShiftedCoordinate(bottom, d.DY);
}

inline void ShiftAnnotation(TDrawLine &line, TShift d)
{
    for (QPoint &p : line.Points)
        p = QPoint(ShiftedCoordinate(p.x(), d.DX), ShiftedCoordinate(p.y(), d.DY));
}

inline void ShiftAnnotation(TDrawText &text, TShift d)
{
    text.X = ShiftedCoordinate(text.X, d.DX);
    text.Y = ShiftedCoordinate(text.Y, d.DY);
}

inline void ShiftAnnotation(TDrawShape &s, TShift d)
{
    ShiftCorners(s.Left, s.Top, s.Right, s.Bottom, d);
}
inline void ShiftAnnotation(TMosaicArea &a, TShift d)
{
    ShiftCorners(a.Left, a.Top, a.Right, a.Bottom, d);
}
inline void ShiftAnnotation(TBlurArea &a, TShift d)
{
    ShiftCorners(a.Left, a.Top, a.Right, a.Bottom, d);
}
inline void ShiftAnnotation(TRedaction &r, TShift d)
{
    ShiftCorners(r.Left, r.Top, r.Right, r.Bottom, d);
}
inline void ShiftAnnotation(TStepMarker &m, TShift d)
{
    ShiftCorners(m.Left, m.Top, m.Right, m.Bottom, d);
}
inline void ShiftAnnotation(TCallout &c, TShift d)
{
    ShiftCorners(c.Left, c.Top, c.Right, c.Bottom, d);
    c.PointX = ShiftedCoordinate(c.PointX, d.DX);
    c.PointY = ShiftedCoordinate(c.PointY, d.DY);
}

template <class T> void ShiftAnnotations(const TOwningList<T> &list, TShift d)
{
    for (const auto &item : list)
        ShiftAnnotation(*item, d);
}
