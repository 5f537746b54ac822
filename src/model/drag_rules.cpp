/*
 * Keeps dragged coordinates within 32 bits and decides whether a drawn shape is big enough to
 * keep.
 */
#include "model/drag_rules.h"

#include <algorithm>
#include <limits>

namespace {
constexpr std::int64_t Lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Highest = std::numeric_limits<std::int32_t>::max();
} // namespace

std::int64_t AllowedShift(std::int32_t a, std::int32_t b, std::int64_t shift)
{
    // The bounds always straddle zero, so the clamp is valid. With the higher coordinate at
    // 2147483640, a shift of 20 becomes 7.
    const std::int64_t low = std::min(a, b), high = std::max(a, b);
    return std::clamp(shift, Lowest - low, Highest - high);
}

std::int32_t ClampedCoordinate(std::int64_t v)
{
    return std::int32_t(std::clamp(v, Lowest, Highest));
}

bool ShapeLargeEnough(const TDrawShape &shape)
{
    const bool wide = Span(shape.Left, shape.Right) >= MinimumSpan;
    const bool high = Span(shape.Top, shape.Bottom) >= MinimumSpan;
    return shape.ShapeType == stArrow ? wide || high : wide && high;
}
