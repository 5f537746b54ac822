// The crop tool's branches of the canvas mouse handlers.
#include "editor/capture_window.h"

void TfrmCapture::CropMouseDown(QPoint, bool) { }

void TfrmCapture::CropMouseMove(QPoint) { }

void TfrmCapture::CropMouseUp() { }
