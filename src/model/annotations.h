#pragma once

#include "base/color.h"

#include <QPoint>
#include <QString>
#include <cstdint>
#include <vector>

// Pen styles keep their stored one-byte codes.
enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// Ordinals are stored in edit records.
enum TShapeType : std::uint8_t { stRectangle, stEllipse, stArrow, stLine, stTriangle, stRightTriangle };

// All coordinates are pixels of the working picture; rectangles keep the corners as dragged.
struct TDrawLine
{
    std::vector<QPoint> Points;
    TColor Color = clBlack;
    std::int32_t Width = 0;
    TPenStyle Style = psSolid;
    bool IsHighlighter = false;
    std::uint8_t Alpha = 0;

    bool operator==(const TDrawLine &) const = default;
};

struct TDrawText
{
    std::int32_t X = 0;
    std::int32_t Y = 0;
    QString Text;
    TColor Color = clBlack;
    std::int32_t Size = 0;
    QString FontName;
    bool Bold = false;
    bool Italic = false;

    bool operator==(const TDrawText &) const = default;
};

struct TDrawShape
{
    TShapeType ShapeType = stRectangle;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    TColor BorderColor = clBlack;
    std::int32_t BorderWidth = 0;
    bool FillEnabled = false;
    TColor FillColor = clBlack;
    std::uint8_t FillAlpha = 0;

    bool operator==(const TDrawShape &) const = default;
};

struct TMosaicArea
{
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    std::int32_t BlockSize = 0;

    bool operator==(const TMosaicArea &) const = default;
};

struct TBlurArea
{
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    std::int32_t Radius = 0;

    bool operator==(const TBlurArea &) const = default;
};
