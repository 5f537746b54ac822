// The canvas's one paint handler.
#include "editor/capture_window.h"

#include "editor/paint_box.h"
#include "editor/selection_overlay.h"

#include <QPainter>

void TfrmCapture::PaintBox1Paint(QPainter &painter)
{
    if (!FEditMode) {
        DrawSelectionOverlay(painter, PaintBox1->size(), FScreenBitmap, FSelecting || FSelected,
                             QPoint(FStartX, FStartY), QPoint(FEndX, FEndY));
        return;
    }
    painter.fillRect(PaintBox1->rect(), Qt::black);
}
