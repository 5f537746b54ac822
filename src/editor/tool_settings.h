#pragma once

#include "editor/tool.h"
#include "model/annotations.h"

#include <QString>

#include <cstdint>

// The tool in use and the settings the toolbar writes and the creation of a mark reads.
// The pen draws with PenColor and PenWidth, which the highlighter replaces while it is on;
// shapes and texts take the normal ones.
struct TToolSettings
{
    TTool Tool = TTool::Pen;
    TColor PenColor = clRed;
    int PenWidth = 3;
    TPenStyle PenStyle = psSolid;
    bool Highlighter = false;
    TColor NormalPenColor = clRed;
    int NormalPenWidth = 3;
    TShapeType ShapeType = stRectangle;
    TColor ShapeFillColor = clWhite;
    std::uint8_t ShapeFillAlpha = 255;
    int TextSize = 20;
    QString TextFontName;
    bool TextBold = false, TextItalic = false;
    // Redactions are black until a colour is chosen for them.
    TColor RedactionColor = clBlack;
    // What a new series of numbered steps starts at and counts in.
    int StepFirst = 1;
    TStepStyle StepStyle = ssDigits;
};
