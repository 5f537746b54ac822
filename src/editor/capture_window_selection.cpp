// Region selection over the frozen screen, and the copy of the confirmed region.
#include "editor/capture_window.h"

#include "drawing/selection_overlay.h"
#include "editor/paint_box.h"

#include <QFrame>
#include <QPainter>

void TfrmCapture::SelectionMouseDown(int X, int Y)
{
    FFollowPointer = false;
    FSelecting = true;
    FSelected = false;
    FStartX = FEndX = X;
    FStartY = FEndY = Y;
    Canvas->update();
}

void TfrmCapture::SelectionMouseMove(int X, int Y)
{
    if (!FSelecting && FFollowPointer && !FDesktop.Windows.empty()) {
        const QRect outline = OutlineAt(QPoint(X, Y));
        if (!FSelected || outline != SelectedArea()) {
            FSelected = true;
            SelectArea(outline);
            Canvas->update();
        }
        return;
    }
    if (!FSelecting)
        return;
    FEndX = X;
    FEndY = Y;
    Canvas->update();
}

void TfrmCapture::SelectionMouseUp(int X, int Y)
{
    FEndX = X;
    FEndY = Y;
    FSelecting = false;
    FSelected = true;
    // A click, not a drag, takes the window under it whole, where windows are known.
    constexpr int ClickSlack = 3;
    if (!FDesktop.Windows.empty() && std::abs(X - FStartX) <= ClickSlack && std::abs(Y - FStartY) <= ClickSlack)
        SelectArea(OutlineAt(QPoint(FStartX, FStartY)));
    Canvas->update();
}

void TfrmCapture::SelectArea(const QRect &AArea)
{
    FStartX = AArea.left();
    FStartY = AArea.top();
    FEndX = AArea.left() + AArea.width();
    FEndY = AArea.top() + AArea.height();
}

QRect TfrmCapture::SelectedArea() const
{
    return SelectionRect(QPoint(FStartX, FStartY), QPoint(FEndX, FEndY));
}

void TfrmCapture::CaptureSelectedArea()
{
    if (!FSelected)
        return;
    const QRect r = SelectedArea();
    if (r.isEmpty()) {
        FCapturedBitmap = QImage();
        return;
    }
    // Pixels outside the screen copy come out black.
    FCapturedBitmap = QImage(r.size(), QImage::Format_RGB32);
    FCapturedBitmap.fill(Qt::black);
    QPainter painter(&FCapturedBitmap);
    painter.drawImage(QPoint(0, 0), FScreenBitmap, r);
}

void TfrmCapture::GetCapturedBitmap(QImage &ABitmap) const
{
    ABitmap = FCapturedBitmap;
}

void TfrmCapture::ConfirmSelection()
{
    // An empty region would open an editor with nothing to annotate or save: selecting goes on.
    if (SelectedArea().isEmpty())
        return;
    CaptureSelectedArea();
    MoveToSelectionMonitor(SelectedArea());
    FModified = true;
    FEditMode = true;
    LeaveTool(TTool::Text);
    FSelecting = FDrawing = false;
    pnlToolbar->show();
    Canvas->update();
    Q_EMIT SelectionConfirmed();
}
