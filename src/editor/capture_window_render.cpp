// The canvas's one paint handler.
#include "drawing/canvas_renderer.h"
#include "drawing/selection_overlay.h"
#include "editor/capture_window.h"
#include "editor/paint_box.h"

#include <QPainter>

// Paints the canvas in one of two ways. Until a region is confirmed, it draws the frozen screen
// with the selection over it. In edit mode it gathers the picture, the annotations, the picked
// objects and the state of the current tool into one scene for the renderer. The mouse and toolbar
// handlers change that state and then call Canvas->update(), which leads back here.
void TfrmCapture::CanvasPaint(QPainter &painter)
{
    if (!FEditMode) {
        // Selected without Selecting also occurs before any press, when the outline of the window
        // under the pointer is offered.
        DrawSelectionOverlay(painter, Canvas->DeviceSize(), FScreenBitmap, FRegion.Selecting || FRegion.Selected,
            QPoint(FRegion.StartX, FRegion.StartY), QPoint(FRegion.EndX, FRegion.EndY));
        // The release clears Selecting, so the size goes away while the frame stays.
        if (FRegion.Selecting)
            DrawSelectionSize(painter, Canvas->DeviceSize(), QPoint(FRegion.StartX, FRegion.StartY),
                QPoint(FRegion.EndX, FRegion.EndY), Canvas->devicePixelRatioF());
        return;
    }
    // Every mouse move of a drag repaints, and most of what it shows has not changed.
    const TCanvasScene scene {
        .Picture = FDoc.Picture,
        .Lists = Annotations(),
        .BlurMode = FTools.Tool == TTool::Blur,
        .CurrentBlur = FDrag.Creating<TBlurArea>(),
        .SelectedBlur = FPicked.Blur,
        .CurrentMosaic = FDrag.Creating<TMosaicArea>(),
        .SelectedMosaic = FPicked.Mosaic,
        .SelectedShape = FPicked.Shape,
        .SelectedText = FPicked.Text,
        .CurrentRedaction = FDrag.Creating<TRedaction>(),
        .SelectedRedaction = FPicked.Redaction,
        .SelectedStep = FPicked.Step,
        .SelectedCallout = FPicked.Callout,
        .TypedCallout = FTextBox.Callout,
        .EditingText = FTextBox.Editing,
        // The area being read is framed as a crop is.
        .CropMode = FTools.Tool == TTool::Crop || FTools.Tool == TTool::ReadText,
        .Cropping = FTools.Tool == TTool::ReadText ? FReadArea.Dragging : FCrop.Dragging,
        .CropSelected = FTools.Tool == TTool::Crop && FCrop.Chosen,
        .CropStart = FTools.Tool == TTool::ReadText ? FReadArea.Start : FCrop.Start,
        .CropEnd = FTools.Tool == TTool::ReadText ? FReadArea.End : FCrop.End,
        .EraserMode = FTools.Tool == TTool::Eraser,
        .EraserCursorVisible = FEraser.CursorVisible,
        .EraserCursorPos = FEraser.CursorPos,
        .EraserRadius = FEraser.Radius,
    };
    // The scene lasts for this one call, while the caches are the window's and are there again at
    // the next paint.
    RenderCanvas(painter, Canvas->DeviceSize(), scene, FCanvasCaches.get());
}
