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
    FEraserModified = false;
    FEraserBackupLines = CloneLines(FAnnotations.Lines);
    FEraserDragging = true;
}

void TfrmCapture::EraserCursorMove(QPoint I, bool inside)
{
    FEraserCursorVisible = inside;
    if (inside)
        FEraserCursorPos = I;
    Canvas->update();
}

void TfrmCapture::EraserMouseMove(QPoint I)
{
    EraseAt(I);
}

void TfrmCapture::EraserMouseUp()
{
    if (!FEraserDragging)
        return;
    FEraserDragging = false;
    if (!FEraserModified)
        return;
    AddUndoItem(std::make_unique<TStrokesErased>(FEraserBackupLines, FAnnotations.Lines));
}

void TfrmCapture::EraseAt(QPoint I)
{
    TErasedStrokes erased = EraseStrokes(FAnnotations.Lines, I, FEraserRadius);
    if (erased.Changed)
        FEraserModified = true;
    FAnnotations.Lines = std::move(erased.Pieces);
    Canvas->update();
}
