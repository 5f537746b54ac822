// The eraser's branches of the canvas mouse handlers.
#include "editor/capture_window.h"

void TfrmCapture::EraserMouseDown(QPoint, bool) { }

void TfrmCapture::EraserCursorMove(QPoint, bool) { }

void TfrmCapture::EraserMouseMove(QPoint) { }

void TfrmCapture::EraserMouseUp() { }
