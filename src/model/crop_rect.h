#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

// A finished crop drag is kept only when it spans at least 3 picture pixels each way.
inline bool CropSpanAccepted(QPoint start, QPoint end)
{
    return std::llabs(std::int64_t(end.x()) - start.x()) >= 3 && std::llabs(std::int64_t(end.y()) - start.y()) >= 3;
}

// The part of the picture a crop between two corners keeps: the corners normalised, the
// right and bottom edges exclusive, clipped to the picture. Empty when nothing of the
// rectangle lies on the picture, so a stale or outlying rectangle crops nothing.
inline QRect CropRect(QPoint a, QPoint b, QSize picture)
{
    const std::int64_t left = std::max<std::int64_t>(std::min(a.x(), b.x()), 0);
    const std::int64_t top = std::max<std::int64_t>(std::min(a.y(), b.y()), 0);
    const std::int64_t right = std::min<std::int64_t>(std::max(a.x(), b.x()), picture.width());
    const std::int64_t bottom = std::min<std::int64_t>(std::max(a.y(), b.y()), picture.height());
    if (right - left < 1 || bottom - top < 1)
        return QRect();
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}
