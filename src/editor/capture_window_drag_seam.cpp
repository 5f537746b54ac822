// TEMPORARY until the pointer editing lands: the two seams the undo code calls.
#include "editor/capture_window.h"

// Ends an eraser drag through EraserMouseUp, and clears the window's pointers to a given object
// together with their move and resize flags.
void TfrmCapture::FinishDrag()
{
    if (FEraserMode)
        EraserMouseUp();
}

// The object is matched by address only and is never read through.
void TfrmCapture::ForgetObject(const void *obj)
{
    if (FSelectedText == obj) {
        FSelectedText = nullptr;
        FMovingText = false;
    }
    // A match on either pointer clears both, even if the other holds a different shape.
    if (FSelectedShape == obj || FCurrentShape == obj) {
        FSelectedShape = FCurrentShape = nullptr;
        FMovingShape = FResizingShape = false;
    }
    if (FSelectedMosaic == obj || FCurrentMosaic == obj) {
        FSelectedMosaic = FCurrentMosaic = nullptr;
        FMovingMosaic = FResizingMosaic = false;
    }
    if (FSelectedBlur == obj || FCurrentBlur == obj) {
        FSelectedBlur = FCurrentBlur = nullptr;
        FMovingBlur = FResizingBlur = false;
    }
}
