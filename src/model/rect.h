#pragma once

#include <algorithm>
#include <cstdint>

// A rectangle as the model stores it: Right and Bottom are exclusive edges.
struct TRect
{
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};

// The proper rectangle of two corners stored in drag order.
inline TRect NormalizedRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
{
    return TRect { std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b) };
}

template <class T> TRect NormalizedRectOf(const T &o)
{
    return NormalizedRect(o.Left, o.Top, o.Right, o.Bottom);
}
