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

// A solid rectangle that hides what lies under it in everything shared; drawn over every
// other mark.
struct TRedaction
{
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    TColor Color = clBlack;

    bool operator==(const TRedaction &) const = default;
};

// How the markers of a series of numbered steps count: 1 2 3 or A B C. Ordinals are stored.
enum TStepStyle : std::uint8_t { ssDigits, ssLetters };

// A numbered step: a filled circle showing its number, with an optional tail. (Left, Top) is
// the circle's centre and (Right, Bottom) the end of its tail, where the drag that placed it
// ended; the same point when it has none (as an arrow keeps its start and tip). The number
// is not stored: the markers of a series count on from the first number of its earliest
// marker, in list order, so taking one out renumbers the rest.
struct TStepMarker
{
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    TColor Color = clRed;
    std::int32_t Series = 0;
    std::int32_t First = 1;
    TStepStyle Style = ssDigits;

    bool operator==(const TStepMarker &) const = default;
};

// A callout: a rounded box holding a text, with a tail to the point it is about. The box is
// the rectangle of its two stored corners (drag order), grown downwards where its text needs
// more room; the text, in the size of a text's, is broken into lines of the box's width.
struct TCallout
{
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    std::int32_t PointX = 0;
    std::int32_t PointY = 0;
    QString Text;
    TColor Color = clRed;
    std::int32_t Size = 0;

    bool operator==(const TCallout &) const = default;
};
