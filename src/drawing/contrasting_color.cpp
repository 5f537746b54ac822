/*
 * Converts the fill to relative luminance and compares its contrast ratio with black and with
 * white.
 */
#include "drawing/contrasting_color.h"

#include <cmath>

namespace {

double Linear(unsigned channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

TColor ContrastingColor(TColor AFill)
{
    // Red is the lowest byte, blue the third.
    const double luminance
        = 0.2126 * Linear(AFill & 0xFF) + 0.7152 * Linear((AFill >> 8) & 0xFF) + 0.0722 * Linear((AFill >> 16) & 0xFF);
    const double againstBlack = (luminance + 0.05) / 0.05, againstWhite = 1.05 / (luminance + 0.05);
    // Black wins a tie; mid grey (128) scores about 5.3 against 3.9, so black.
    return againstWhite > againstBlack ? clWhite : clBlack;
}
