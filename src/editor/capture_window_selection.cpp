// Region selection over the frozen screen, and the copy of the confirmed region.
#include "editor/capture_window.h"

#include "drawing/selection_overlay.h"
#include "editor/paint_box.h"

#include <QFrame>
#include <QPainter>

void TfrmCapture::SelectionMouseDown(int X, int Y)
{
    FRegion.FollowPointer = false;
    FRegion.Selecting = true;
    FRegion.Selected = false;
    FRegion.StartX = FRegion.EndX = X;
    FRegion.StartY = FRegion.EndY = Y;
    Canvas->update();
}

void TfrmCapture::SelectionMouseMove(int X, int Y)
{
    if (!FRegion.Selecting && FRegion.FollowPointer && !FDesktop.Windows.empty()) {
        const QRect outline = OutlineAt(QPoint(X, Y));
        if (!FRegion.Selected || outline != SelectedArea()) {
            FRegion.Selected = true;
            SelectArea(outline);
            Canvas->update();
        }
        return;
    }
    if (!FRegion.Selecting)
        return;
    FRegion.EndX = X;
    FRegion.EndY = Y;
    Canvas->update();
}

void TfrmCapture::SelectionMouseUp(int X, int Y)
{
    FRegion.EndX = X;
    FRegion.EndY = Y;
    FRegion.Selecting = false;
    FRegion.Selected = true;
    // A click, not a drag, takes the window under it whole, where windows are known.
    constexpr int ClickSlack = 3;
    if (!FDesktop.Windows.empty() && std::abs(X - FRegion.StartX) <= ClickSlack && std::abs(Y - FRegion.StartY) <= ClickSlack)
        SelectArea(OutlineAt(QPoint(FRegion.StartX, FRegion.StartY)));
    Canvas->update();
}

void TfrmCapture::SelectArea(const QRect &AArea)
{
    FRegion.StartX = AArea.left();
    FRegion.StartY = AArea.top();
    FRegion.EndX = AArea.left() + AArea.width();
    FRegion.EndY = AArea.top() + AArea.height();
}

QRect TfrmCapture::SelectedArea() const
{
    return SelectionRect(QPoint(FRegion.StartX, FRegion.StartY), QPoint(FRegion.EndX, FRegion.EndY));
}

void TfrmCapture::CaptureSelectedArea()
{
    if (!FRegion.Selected)
        return;
    const QRect r = SelectedArea();
    if (r.isEmpty()) {
        FDoc.Picture = QImage();
        return;
    }
    // Pixels outside the screen copy come out black.
    FDoc.Picture = QImage(r.size(), QImage::Format_RGB32);
    FDoc.Picture.fill(Qt::black);
    QPainter painter(&FDoc.Picture);
    painter.drawImage(QPoint(0, 0), FScreenBitmap, r);
}

void TfrmCapture::GetCapturedBitmap(QImage &ABitmap) const
{
    ABitmap = FDoc.Picture;
}

void TfrmCapture::ConfirmSelection()
{
    // An empty region would open an editor with nothing to annotate or save: selecting goes on.
    if (SelectedArea().isEmpty())
        return;
    CaptureSelectedArea();
    MoveToSelectionMonitor(SelectedArea());
    FDoc.Modified = true;
    FEditMode = true;
    LeaveTool(TTool::Text);
    FRegion.Selecting = false;
    FDrag.End();
    pnlToolbar->show();
    Canvas->update();
    Q_EMIT SelectionConfirmed();
}
