/*
 * Builds annotation objects for tests from plain arguments. A builder makes the object in a
 * unique_ptr, fills its fields, moves it into the matching inherited list and returns a raw
 * pointer, so the list owns the object and the caller may go on changing it through that pointer.
 * The fixture's Take() can then move a finished model into a window, which empties the model.
 */
#pragma once

#include "model/annotation_lists.h"

#include <QRect>

#include <memory>

// The annotation lists without a window, with small builders for test models.
struct TCaptureModel : TAnnotations
{
    TDrawLine *AddLine(std::vector<QPoint> points, TColor color, int width, bool highlighter = false)
    {
        auto l = std::make_unique<TDrawLine>();
        l->Points = std::move(points);
        l->Color = color;
        l->Width = width;
        l->IsHighlighter = highlighter;
        // The alpha follows from the flag, 100 for a highlighter and 255 otherwise; a test that
        // needs another value sets it on the returned line.
        l->Alpha = highlighter ? 100 : 255;
        return Lines.Add(std::move(l));
    }
    TDrawShape *AddShape(TShapeType type, int left, int top, int right, int bottom, TColor border, int width,
        bool fill = false, TColor fillColor = clWhite, std::uint8_t fillAlpha = 255)
    {
        auto s = std::make_unique<TDrawShape>();
        s->ShapeType = type;
        s->Left = left;
        s->Top = top;
        s->Right = right;
        s->Bottom = bottom;
        s->BorderColor = border;
        s->BorderWidth = width;
        s->FillEnabled = fill;
        s->FillColor = fillColor;
        s->FillAlpha = fillAlpha;
        return Shapes.Add(std::move(s));
    }
    TDrawText *AddText(int x, int y, const QString &text, TColor color, int size, const QString &font,
        bool bold = false, bool italic = false)
    {
        auto t = std::make_unique<TDrawText>();
        t->X = x;
        t->Y = y;
        t->Text = text;
        t->Color = color;
        t->Size = size;
        t->FontName = font;
        t->Bold = bold;
        t->Italic = italic;
        return Texts.Add(std::move(t));
    }
    TMosaicArea *AddMosaic(int left, int top, int right, int bottom, int blockSize)
    {
        // The braces fill the fields in their declared order, so reordering the int fields of the
        // struct would swap values here without a compile error.
        return Mosaics.Add(std::make_unique<TMosaicArea>(TMosaicArea { left, top, right, bottom, blockSize }));
    }
    TBlurArea *AddBlur(int left, int top, int right, int bottom, int radius)
    {
        return BlurAreas.Add(std::make_unique<TBlurArea>(TBlurArea { left, top, right, bottom, radius }));
    }
    TStepMarker *AddStep(int x, int y, int tailX, int tailY, TColor color, int series = 0, int first = 1,
        TStepStyle style = ssDigits)
    {
        return Steps.Add(
            std::make_unique<TStepMarker>(TStepMarker { x, y, tailX, tailY, color, series, first, style }));
    }
    TCallout *AddCallout(QRect box, QPoint point, const QString &text, TColor color, int size)
    {
        // QRect's right() and bottom() name the last pixel inside, while the callout takes the
        // edge one past it. QRect(10, 20, 30, 40) has right() 39 and bottom() 59, so the callout
        // gets 10, 20, 40, 60.
        return Callouts.Add(std::make_unique<TCallout>(TCallout { box.left(), box.top(), box.right() + 1,
            box.bottom() + 1, point.x(), point.y(), text, color, size }));
    }
    TRedaction *AddRedaction(int left, int top, int right, int bottom, TColor color = clBlack)
    {
        return Redactions.Add(std::make_unique<TRedaction>(TRedaction { left, top, right, bottom, color }));
    }
};
