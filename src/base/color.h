/*
 * Converts between packed colour integers, whose lowest byte is red, and Qt's QColor, and names a
 * few common colours in the packed form.
 */
#pragma once

#include <QColor>
#include <cstdint>

// Colours keep the 0x00BBGGRR form in which they are stored and exchanged.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;

inline QColor ToQColor(TColor c, int alpha = 255)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF), alpha);
}

inline TColor FromQColor(const QColor &q)
{
    // Alpha is dropped, so a translucent colour comes back opaque from ToQColor's default.
    return TColor(q.red()) | (TColor(q.green()) << 8) | (TColor(q.blue()) << 16);
}
