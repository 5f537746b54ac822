// Texts: the hit test and the text branches of the canvas mouse handlers.
#include "editor/capture_window.h"

TDrawText *TfrmCapture::TextAt(int, int)
{
    return nullptr;
}

void TfrmCapture::TextSelectionPress(int, int, QPoint, bool) { }

void TfrmCapture::TextPlacementPress(int, int, QPoint, bool) { }

void TfrmCapture::TextMoveDrag(QPoint) { }

void TfrmCapture::TextMoveRelease() { }
