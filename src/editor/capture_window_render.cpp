// The canvas's one paint handler.
#include "drawing/canvas_renderer.h"
#include "drawing/selection_overlay.h"
#include "editor/capture_window.h"
#include "editor/paint_box.h"

#include <QPainter>

void TfrmCapture::CanvasPaint(QPainter &painter)
{
    if (!FEditMode) {
        DrawSelectionOverlay(painter, Canvas->DeviceSize(), FScreenBitmap, FSelecting || FSelected,
            QPoint(FStartX, FStartY), QPoint(FEndX, FEndY));
        if (FSelecting)
            DrawSelectionSize(painter, Canvas->DeviceSize(), QPoint(FStartX, FStartY), QPoint(FEndX, FEndY),
                Canvas->devicePixelRatioF());
        return;
    }
    // Every mouse move of a drag repaints, and most of what it shows has not changed.
    const TCanvasScene scene {
        .Picture = FCapturedBitmap,
        .Lists = Annotations(),
        .BlurMode = FTool == TTool::Blur,
        .CurrentBlur = FCurrentBlur,
        .SelectedBlur = FSelectedBlur,
        .CurrentMosaic = FCurrentMosaic,
        .SelectedMosaic = FSelectedMosaic,
        .SelectedShape = FSelectedShape,
        .SelectedText = FSelectedText,
        .EditingText = FEditingText,
        .CropMode = FTool == TTool::Crop,
        .Cropping = FCrop.Dragging,
        .CropSelected = FCrop.Chosen,
        .CropStart = FCrop.Start,
        .CropEnd = FCrop.End,
        .EraserMode = FTool == TTool::Eraser,
        .EraserCursorVisible = FEraser.CursorVisible,
        .EraserCursorPos = FEraser.CursorPos,
        .EraserRadius = FEraser.Radius,
    };
    RenderCanvas(painter, Canvas->DeviceSize(), scene, FCanvasCaches.get());
}
