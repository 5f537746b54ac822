#pragma once

#include "model/owning_list.h"
#include "model/undo_item.h"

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

// An undo item keeps positions to restore and may hold objects out of their lists; all of
// them move, so that replaying the item after a crop lands on the same picture pixels.
// Only the fields of the item's kind are touched; the objects its *Data fields merely
// refer to live in the window's lists and move with them.
inline void ShiftAnnotation(TUndoItem &u, TShift d)
{
    switch (u.UndoType) {
    case utMoveText:
        u.OldTextX = ShiftedCoordinate(u.OldTextX, d.DX);
        u.OldTextY = ShiftedCoordinate(u.OldTextY, d.DY);
        u.NewTextX = ShiftedCoordinate(u.NewTextX, d.DX);
        u.NewTextY = ShiftedCoordinate(u.NewTextY, d.DY);
        break;
    case utMoveShape:
    case utResizeShape:
        ShiftCorners(u.OldShapeLeft, u.OldShapeTop, u.OldShapeRight, u.OldShapeBottom, d);
        ShiftCorners(u.NewShapeLeft, u.NewShapeTop, u.NewShapeRight, u.NewShapeBottom, d);
        break;
    case utMoveMosaic:
    case utResizeMosaic:
        ShiftCorners(u.OldMosaicLeft, u.OldMosaicTop, u.OldMosaicRight, u.OldMosaicBottom, d);
        ShiftCorners(u.NewMosaicLeft, u.NewMosaicTop, u.NewMosaicRight, u.NewMosaicBottom, d);
        break;
    case utMoveBlur:
    case utResizeBlur:
        ShiftCorners(u.OldBlurLeft, u.OldBlurTop, u.OldBlurRight, u.OldBlurBottom, d);
        ShiftCorners(u.NewBlurLeft, u.NewBlurTop, u.NewBlurRight, u.NewBlurBottom, d);
        break;
    default:
        break;
    }
    if (u.HeldLine)
        ShiftAnnotation(*u.HeldLine, d);
    if (u.HeldText)
        ShiftAnnotation(*u.HeldText, d);
    if (u.HeldShape)
        ShiftAnnotation(*u.HeldShape, d);
    if (u.HeldMosaic)
        ShiftAnnotation(*u.HeldMosaic, d);
    if (u.HeldBlur)
        ShiftAnnotation(*u.HeldBlur, d);
    for (const auto *lines : { &u.EraseBeforeLines, &u.EraseAfterLines, &u.HeldLines })
        for (const auto &line : *lines)
            ShiftAnnotation(*line, d);
    for (const auto &text : u.HeldTexts)
        ShiftAnnotation(*text, d);
}

template <class T> void ShiftAnnotations(const TOwningList<T> &list, TShift d)
{
    for (const auto &item : list)
        ShiftAnnotation(*item, d);
}
