// The eraser: a drag cuts the parts of strokes within its radius; one drag is one edit.
#include "editor/capture_window.h"

#include "editor/paint_box.h"
#include "model/line_clone.h"
#include "model/stroke_eraser.h"

void TfrmCapture::EraserMouseDown(QPoint, bool inside)
{
    // Nothing is erased at the press itself, only where the pointer moves.
    if (!inside)
        return;
    FEraserModified = false;
    FEraserBackupLines = CloneLines(FLines);
    FEraserDragging = true;
}

void TfrmCapture::EraserCursorMove(QPoint I, bool inside)
{
    FEraserCursorVisible = inside;
    if (inside)
        FEraserCursorPos = I;
    PaintBox1->update();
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
    auto item = std::make_unique<TUndoItem>();
    item->UndoType = utEraseLine;
    item->EraseBeforeLines = CloneLines(FEraserBackupLines);
    item->EraseAfterLines = CloneLines(FLines);
    AddUndoItem(std::move(item));
}

void TfrmCapture::EraseAt(QPoint I)
{
    TErasedStrokes erased = EraseStrokes(FLines, I, FEraserRadius);
    if (erased.Changed)
        FEraserModified = true;
    FLines = std::move(erased.Pieces);
    PaintBox1->update();
}
