#pragma once

#include <QComboBox>
#include <cstdint>

// The values behind the items of the option boxes. The mosaic and blur boxes can be typed
// into; any index but their three items (-1 for typed text) gives the middle value.

// The item a box shows; text typed into it that names no item counts as no item.
inline int ShownItem(const QComboBox *box)
{
    return box->findText(box->currentText(), Qt::MatchExactly);
}

inline int MosaicBlockSizeOf(int itemIndex)
{
    constexpr int sizes[] = { 5, 10, 20 };
    return itemIndex >= 0 && itemIndex < 3 ? sizes[itemIndex] : 10;
}

inline int BlurRadiusOf(int itemIndex)
{
    constexpr int radii[] = { 4, 8, 16 };
    return itemIndex >= 0 && itemIndex < 3 ? radii[itemIndex] : 8;
}

inline constexpr std::uint8_t ShapeFillAlphas[] = { 255, 191, 128, 64 };

// Width of a highlighter stroke once a colour has been chosen while it is on.
inline constexpr int HighlighterColorWidth = 12;
