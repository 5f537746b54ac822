// Editing with the mouse on the canvas: strokes are drawn; shapes, mosaic and blur areas
// are created, selected, moved and resized. The eraser, crop and text branches are entered
// from here at their fixed places in the order of dispatch.
#include "editor/capture_window.h"

#include "drawing/fit_transform.h"
#include "editor/inline_text_box.h"
#include "editor/paint_box.h"
#include "editor/tool_values.h"
#include "model/drag_rules.h"
#include "model/object_edits.h"

#include <QCheckBox>

namespace {

// Shapes, mosaic areas and blur areas are rectangles that a press selects, moves or resizes
// by a handle alike; each kind keeps its own fields in the window, named here once.
template <class T> struct TRectKind
{
    T *TfrmCapture::*Selected;
    bool TfrmCapture::*Moving;
    bool TfrmCapture::*Resizing;
    std::int64_t TfrmCapture::*OffsetX;
    std::int64_t TfrmCapture::*OffsetY;
    // The corners before the drag: left, top, right, bottom.
    int TfrmCapture::*Old[4];
};

constexpr TRectKind<TDrawShape> Shapes { &TfrmCapture::FSelectedShape, &TfrmCapture::FMovingShape,
    &TfrmCapture::FResizingShape, &TfrmCapture::FShapeMoveOffsetX, &TfrmCapture::FShapeMoveOffsetY,
    { &TfrmCapture::FShapeOldLeft, &TfrmCapture::FShapeOldTop, &TfrmCapture::FShapeOldRight,
        &TfrmCapture::FShapeOldBottom } };

constexpr TRectKind<TMosaicArea> Mosaics { &TfrmCapture::FSelectedMosaic, &TfrmCapture::FMovingMosaic,
    &TfrmCapture::FResizingMosaic, &TfrmCapture::FMosaicMoveOffsetX, &TfrmCapture::FMosaicMoveOffsetY,
    { &TfrmCapture::FMosaicOldLeft, &TfrmCapture::FMosaicOldTop, &TfrmCapture::FMosaicOldRight,
        &TfrmCapture::FMosaicOldBottom } };

constexpr TRectKind<TBlurArea> BlurAreas { &TfrmCapture::FSelectedBlur, &TfrmCapture::FMovingBlur,
    &TfrmCapture::FResizingBlur, &TfrmCapture::FBlurMoveOffsetX, &TfrmCapture::FBlurMoveOffsetY,
    { &TfrmCapture::FBlurOldLeft, &TfrmCapture::FBlurOldTop, &TfrmCapture::FBlurOldRight,
        &TfrmCapture::FBlurOldBottom } };

template <class T> TRect OldCorners(const TfrmCapture &w, const TRectKind<T> &k)
{
    return TRect { w.*k.Old[0], w.*k.Old[1], w.*k.Old[2], w.*k.Old[3] };
}

template <class T> void SaveOldCorners(TfrmCapture &w, const TRectKind<T> &k, const T &o)
{
    const TRect r = StoredCorners(o);
    w.*k.Old[0] = r.Left;
    w.*k.Old[1] = r.Top;
    w.*k.Old[2] = r.Right;
    w.*k.Old[3] = r.Bottom;
}

// Press, step by step.

// A press on the selected object's handle starts its resize.
template <class T> bool PressHandle(TfrmCapture &w, const TRectKind<T> &k, QPoint I)
{
    T *o = w.*k.Selected;
    if (!o)
        return false;
    const THandle handle = HandleOf(*o);
    if (!HitsHandle(handle, I))
        return false;
    SaveOldCorners(w, k, *o);
    w.FResizeHandle = handle;
    w.*k.Resizing = true;
    w.*k.Moving = false;
    w.Canvas->update();
    return true;
}

// A press on an object of the kind selects it alone and starts its move; elsewhere it
// leaves none of the kind selected.
template <class T> bool PressBody(TfrmCapture &w, const TRectKind<T> &k, QPoint I)
{
    T *o = TopmostAt(w.FAnnotations.Of<T>(), I);
    w.*k.Selected = o;
    if (!o)
        return false;
    w.FSelectedShape = nullptr;
    w.FSelectedMosaic = nullptr;
    w.FSelectedBlur = nullptr;
    w.FSelectedText = nullptr;
    w.*k.Selected = o;
    w.FMovingText = w.FMovingShape = w.FResizingShape = w.FMovingMosaic = w.FResizingMosaic = w.FMovingBlur
        = w.FResizingBlur = w.FDrawing = false;
    SaveOldCorners(w, k, *o);
    w.*k.Moving = true;
    w.*k.OffsetX = std::int64_t(I.x()) - o->Left;
    w.*k.OffsetY = std::int64_t(I.y()) - o->Top;
    w.Canvas->update();
    return true;
}

template <class T> bool PressHandleOrBody(TfrmCapture &w, const TRectKind<T> &k, QPoint I)
{
    return PressHandle(w, k, I) || PressBody(w, k, I);
}

void StartMosaic(TfrmCapture &w, QPoint I)
{
    w.FCurrentMosaic = w.FAnnotations.Mosaics.Add(std::make_unique<TMosaicArea>(
        TMosaicArea { I.x(), I.y(), I.x(), I.y(), MosaicBlockSizeOf(ShownItem(w.cmbMosaicSize)) }));
    w.Canvas->update();
}

void StartBlur(TfrmCapture &w, QPoint I)
{
    w.FCurrentBlur = w.FAnnotations.BlurAreas.Add(std::make_unique<TBlurArea>(
        TBlurArea { I.x(), I.y(), I.x(), I.y(), BlurRadiusOf(ShownItem(w.cmbBlurStrength)) }));
    w.Canvas->update();
}

void StartShape(TfrmCapture &w, QPoint I)
{
    auto shape = std::make_unique<TDrawShape>();
    shape->ShapeType = w.FCurrentShapeType;
    shape->Left = shape->Right = I.x();
    shape->Top = shape->Bottom = I.y();
    shape->BorderColor = w.FNormalPenColor;
    shape->BorderWidth = w.FNormalPenWidth;
    shape->FillEnabled = w.chkShapeFill->isChecked();
    shape->FillColor = w.FShapeFillColor;
    shape->FillAlpha = w.FShapeFillAlpha;
    w.FCurrentShape = w.FAnnotations.Shapes.Add(std::move(shape));
    w.Canvas->update();
}

void StartStroke(TfrmCapture &w, QPoint I, bool inside)
{
    w.FSelectedText = nullptr;
    w.UpdateTextControls();
    // Selections cleared by this press lose their marks now, not at the first move.
    w.Canvas->update();
    if (!inside)
        return;
    w.FDrawing = true;
    auto line = std::make_unique<TDrawLine>();
    line->Points.push_back(I);
    line->Color = w.FPenColor;
    line->Width = w.FPenWidth;
    line->Style = w.FPenStyle;
    line->IsHighlighter = w.FHighlighter;
    line->Alpha = w.FHighlighter ? 100 : 255;
    w.FAnnotations.Lines.Add(std::move(line));
}

// Drag, one row each; the caller repaints what the row changed.
enum class TDragChange { None, StrokeEnd, Any };

// The move or resize of the selected object of the kind, if one is under way.
template <class T> bool DragSelected(TfrmCapture &w, const TRectKind<T> &k, QPoint I)
{
    T *o = w.*k.Selected;
    if (!o)
        return false;
    if (w.*k.Resizing)
        ResizeByHandle(*o, w.FResizeHandle, I);
    else if (w.*k.Moving)
        MoveCornersTo(*o, OldCorners(w, k), I.x() - w.*k.OffsetX, I.y() - w.*k.OffsetY);
    else
        return false;
    return true;
}

TDragChange DragRow(TfrmCapture &w, QPoint I)
{
    if (w.FTool == TTool::Mosaic && w.FCurrentMosaic) {
        w.FCurrentMosaic->Right = I.x();
        w.FCurrentMosaic->Bottom = I.y();
    } else if (DragSelected(w, BlurAreas, I) || DragSelected(w, Mosaics, I)) {
    } else if (w.FTool == TTool::Blur && w.FCurrentBlur) {
        w.FCurrentBlur->Right = I.x();
        w.FCurrentBlur->Bottom = I.y();
    } else if (DragSelected(w, Shapes, I)) {
    } else if (w.FTool == TTool::Shape && w.FCurrentShape) {
        w.FCurrentShape->Right = I.x();
        w.FCurrentShape->Bottom = I.y();
    } else if (w.FMovingText && w.FSelectedText) {
        w.TextMoveDrag(I);
    } else if (w.FDrawing) {
        if (w.FAnnotations.Lines.IsEmpty())
            return TDragChange::None;
        w.FAnnotations.Lines[w.FAnnotations.Lines.Count() - 1]->Points.push_back(I);
        return TDragChange::StrokeEnd;
    } else {
        return TDragChange::None;
    }
    return TDragChange::Any;
}

// The canvas pixels the newest segment of the stroke being drawn can touch: during a long
// drag on a high-DPI canvas, repainting only them keeps each move cheap.
QRectF NewSegmentReach(const TfrmCapture &w)
{
    const TDrawLine &line = *w.FAnnotations.Lines[w.FAnnotations.Lines.Count() - 1];
    const std::size_t n = line.Points.size();
    const TFitTransform fit = TFitTransform::Fit(w.FCapturedBitmap.size(), w.Canvas->DeviceSize());
    const QPointF a = fit.Map(line.Points[n > 1 ? n - 2 : 0]), b = fit.Map(line.Points[n - 1]);
    const double grow = std::max(0, line.Width) / 2.0 + 2;
    return QRectF(a, b).normalized().adjusted(-grow, -grow, grow, grow);
}

// Release, one row each.

// The move or resize of the selected object of the kind ends: recorded only when the
// object ended somewhere else.
template <class T> bool ReleaseSelected(TfrmCapture &w, const TRectKind<T> &k)
{
    T *o = w.*k.Selected;
    if (!o || !(w.*k.Resizing || w.*k.Moving))
        return false;
    const TCornersChange how = w.*k.Resizing ? TCornersChange::Resized : TCornersChange::Moved;
    w.*k.Resizing = w.*k.Moving = false;
    const TRect before = OldCorners(w, k);
    if (HasCorners(*o, before))
        return true;
    w.AddUndoItem(
        std::make_unique<TCornersChanged<T>>(how, w.FAnnotations.Of<T>().IndexOf(o), before, StoredCorners(*o)));
    return true;
}

void FinishMosaic(TfrmCapture &w)
{
    TMosaicArea *m = w.FCurrentMosaic;
    w.FCurrentMosaic = nullptr;
    if (!AreaLargeEnough(*m)) {
        w.ForgetObject(m);
        w.FAnnotations.Mosaics.Remove(m);
        return;
    }
    w.AddUndoItem(std::make_unique<TObjectAdded<TMosaicArea>>(w.FAnnotations.Mosaics.IndexOf(m)));
}

void FinishBlur(TfrmCapture &w)
{
    TBlurArea *b = w.FCurrentBlur;
    w.FCurrentBlur = nullptr;
    if (!AreaLargeEnough(*b)) {
        w.ForgetObject(b);
        w.FAnnotations.BlurAreas.Remove(b);
        return;
    }
    w.AddUndoItem(std::make_unique<TObjectAdded<TBlurArea>>(w.FAnnotations.BlurAreas.IndexOf(b)));
}

void FinishShape(TfrmCapture &w)
{
    TDrawShape *s = w.FCurrentShape;
    w.FCurrentShape = nullptr;
    if (!ShapeLargeEnough(*s)) {
        w.ForgetObject(s);
        w.FAnnotations.Shapes.Remove(s);
        return;
    }
    w.AddUndoItem(std::make_unique<TObjectAdded<TDrawShape>>(w.FAnnotations.Shapes.IndexOf(s)));
}

void FinishStroke(TfrmCapture &w)
{
    w.FDrawing = false;
    if (w.FAnnotations.Lines.IsEmpty())
        return;
    const int last = w.FAnnotations.Lines.Count() - 1;
    if (w.FAnnotations.Lines[last]->Points.size() < 2) {
        w.ForgetObject(w.FAnnotations.Lines[last]);
        w.FAnnotations.Lines.Delete(last);
        return;
    }
    w.AddUndoItem(std::make_unique<TObjectAdded<TDrawLine>>(last));
}

// Rows 3 to 13 of the release; false when none applies.
bool ReleaseRow(TfrmCapture &w)
{
    if (w.FTool == TTool::Mosaic && w.FCurrentMosaic) {
        FinishMosaic(w);
    } else if (ReleaseSelected(w, Mosaics) || ReleaseSelected(w, BlurAreas)) {
    } else if (w.FTool == TTool::Blur && w.FCurrentBlur) {
        FinishBlur(w);
    } else if (ReleaseSelected(w, Shapes)) {
    } else if (w.FTool == TTool::Shape && w.FCurrentShape) {
        FinishShape(w);
    } else if (w.FMovingText && w.FSelectedText) {
        w.TextMoveRelease();
    } else if (w.FDrawing) {
        FinishStroke(w);
    } else {
        return false;
    }
    return true;
}

} // namespace

bool TfrmCapture::PaintBoxToImage(int X, int Y, QPoint &I) const
{
    return TFitTransform::Fit(FCapturedBitmap.size(), Canvas->DeviceSize()).ToImage(QPoint(X, Y), I);
}

TDrawShape *TfrmCapture::ShapeAt(QPoint I) const
{
    return TopmostAt(FAnnotations.Shapes, I);
}

TMosaicArea *TfrmCapture::MosaicAreaAt(QPoint I) const
{
    return TopmostAt(FAnnotations.Mosaics, I);
}

TBlurArea *TfrmCapture::BlurAreaAt(QPoint I) const
{
    return TopmostAt(FAnnotations.BlurAreas, I);
}

void TfrmCapture::CanvasMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int X, int Y)
{
    if (button != Qt::LeftButton)
        return;
    if (!FEditMode) {
        SelectionMouseDown(X, Y);
        return;
    }
    // A drag whose release never arrived ends before the next one starts.
    FinishDrag();
    // An open inline box keeps what was typed into it; text mode stays as it is, so that
    // with the text tool each press places the next text.
    StoreTextEdit();
    QPoint I;
    const bool inside = PaintBoxToImage(X, Y, I);

    // The first of these takes the press: the eraser or crop tool; the mosaic tool; a mosaic
    // area, unless a text lies under the pointer; the handle of the picked blur area; with the
    // pen or text tool, a blur area where no text lies; the blur or shape tool; with the pen,
    // a shape where no text lies; the text under the pointer; the text tool; else a stroke.
    if (FTool == TTool::Eraser) {
        EraserMouseDown(I, inside);
        return;
    }
    if (FTool == TTool::Crop) {
        CropMouseDown(I, inside);
        return;
    }
    FSelectedText = TextAt(X, Y);
    if (FSelectedText) {
        FSelectedBlur = nullptr;
        FMovingBlur = FResizingBlur = false;
    }
    if (FTool == TTool::Mosaic) {
        if (inside)
            StartMosaic(*this, I);
        return;
    }
    if (!FSelectedText && inside && PressHandleOrBody(*this, Mosaics, I))
        return;
    if (inside && PressHandle(*this, BlurAreas, I))
        return;
    if ((FTool == TTool::Pen || FTool == TTool::Text) && !FSelectedText && inside && PressBody(*this, BlurAreas, I))
        return;
    if (FTool == TTool::Blur) {
        if (inside)
            StartBlur(*this, I);
        return;
    }
    if (FTool == TTool::Shape) {
        if (inside)
            StartShape(*this, I);
        return;
    }
    if (FTool == TTool::Pen && !FSelectedText && inside && PressHandleOrBody(*this, Shapes, I))
        return;
    if (FSelectedText) {
        TextSelectionPress(X, Y, I, inside);
        return;
    }
    if (FTool == TTool::Text) {
        TextPlacementPress(X, Y, I, inside);
        return;
    }
    StartStroke(*this, I, inside);
}

void TfrmCapture::CanvasMouseMove(Qt::KeyboardModifiers, int X, int Y)
{
    if (!FEditMode) {
        SelectionMouseMove(X, Y);
        return;
    }
    QPoint I;
    const bool inside = PaintBoxToImage(X, Y, I);
    if (FTool == TTool::Eraser)
        EraserCursorMove(I, inside);
    if (FTool == TTool::Eraser && FEraser.Dragging) {
        if (inside)
            EraserMouseMove(I);
        return;
    }
    if (FTool == TTool::Crop && FCrop.Dragging) {
        if (inside)
            CropMouseMove(I);
        return;
    }
    // Outside the picture the object stays where the last point inside put it.
    switch (inside ? DragRow(*this, I) : TDragChange::None) {
    case TDragChange::None:
        break;
    case TDragChange::StrokeEnd:
        Canvas->UpdateDeviceArea(NewSegmentReach(*this));
        break;
    case TDragChange::Any:
        Canvas->update();
        break;
    }
}

void TfrmCapture::CanvasMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int X, int Y)
{
    if (button != Qt::LeftButton)
        return;
    if (!FEditMode) {
        SelectionMouseUp(X, Y);
        return;
    }
    FinishDrag();
}

void TfrmCapture::FinishDrag()
{
    if (!FEditMode)
        return;
    if (FTool == TTool::Eraser) {
        EraserMouseUp();
        return;
    }
    if (FTool == TTool::Crop && FCrop.Dragging) {
        CropMouseUp();
        return;
    }
    if (ReleaseRow(*this))
        Canvas->update();
}

void TfrmCapture::ForgetObject(const void *obj)
{
    if (!obj)
        return;
    if (FCurrentShape == obj)
        FCurrentShape = nullptr;
    if (FSelectedShape == obj) {
        FSelectedShape = nullptr;
        FMovingShape = FResizingShape = false;
    }
    if (FCurrentMosaic == obj)
        FCurrentMosaic = nullptr;
    if (FSelectedMosaic == obj) {
        FSelectedMosaic = nullptr;
        FMovingMosaic = FResizingMosaic = false;
    }
    if (FCurrentBlur == obj)
        FCurrentBlur = nullptr;
    if (FSelectedBlur == obj) {
        FSelectedBlur = nullptr;
        FMovingBlur = FResizingBlur = false;
    }
    if (FSelectedText == obj) {
        FSelectedText = nullptr;
        FMovingText = false;
    }
    // The box cannot keep editing a text that is gone.
    if (FTextEdit && FTextEdit->EditedText() == obj) {
        FEditingText = false;
        FreeTextEdit();
    }
}

void TfrmCapture::hideEvent(QHideEvent *event)
{
    FinishDrag();
    QDialog::hideEvent(event);
}
