// The eraser: a drag cuts the parts of strokes within its radius; one drag is one edit.
#include "editor/capture_window.h"

#include "editor/paint_box.h"
#include "model/line_clone.h"
#include "model/stroke_edits.h"
#include "model/stroke_eraser.h"

void TfrmCapture::EraserMouseDown(QPoint, bool inside)
{
    // Nothing is erased at the press itself, only where the pointer moves.
    if (!inside)
        return;
    FEraser.Changed = false;
    FEraser.Before = CloneLines(FDoc.Annotations.Lines);
    FEraser.Dragging = true;
}

void TfrmCapture::EraserCursorMove(QPoint I, bool inside)
{
    FEraser.CursorVisible = inside;
    if (inside)
        FEraser.CursorPos = I;
    Canvas->update();
}

void TfrmCapture::EraserMouseMove(QPoint I)
{
    EraseAt(I);
}

void TfrmCapture::EraserMouseUp()
{
    if (!FEraser.Dragging)
        return;
    FEraser.Dragging = false;
    if (!FEraser.Changed)
        return;
    AddUndoItem(std::make_unique<TStrokesErased>(FEraser.Before, FDoc.Annotations.Lines));
}

void TfrmCapture::EraseAt(QPoint I)
{
    TErasedStrokes erased = EraseStrokes(FDoc.Annotations.Lines, I, FEraser.Radius);
    if (erased.Changed)
        FEraser.Changed = true;
    FDoc.Annotations.Lines = std::move(erased.Pieces);
    Canvas->update();
}
