// Editing with the mouse on the canvas: strokes are drawn; shapes, mosaic and blur areas
// are created, selected, moved and resized. The eraser, crop and text branches are entered
// from here at their fixed places in the order of dispatch.
#include "editor/capture_window.h"

#include "drawing/fit_transform.h"
#include "editor/inline_text_box.h"
#include "editor/paint_box.h"
#include "editor/tool_values.h"
#include "model/drag_rules.h"

#include <QCheckBox>

namespace {

std::unique_ptr<TUndoItem> NewItem(TUndoType type)
{
    auto item = std::make_unique<TUndoItem>();
    item->UndoType = type;
    return item;
}

// The saved rectangles live in the window's four-field groups.
void SaveCorners(const TRect &r, int &left, int &top, int &right, int &bottom)
{
    left = r.Left;
    top = r.Top;
    right = r.Right;
    bottom = r.Bottom;
}

// Press, step by step.

bool PressMosaic(TfrmCapture &w, QPoint I)
{
    if (w.FSelectedMosaic) {
        const THandle handle = HandleOf(*w.FSelectedMosaic);
        if (HitsHandle(handle, I)) {
            SaveCorners(StoredCorners(*w.FSelectedMosaic), w.FMosaicOldLeft, w.FMosaicOldTop, w.FMosaicOldRight,
                w.FMosaicOldBottom);
            w.FResizeHandle = handle;
            w.FResizingMosaic = true;
            w.FMovingMosaic = false;
            w.PaintBox1->update();
            return true;
        }
    }
    w.FSelectedMosaic = w.MosaicAreaAt(I);
    TMosaicArea *m = w.FSelectedMosaic;
    if (!m)
        return false;
    w.FSelectedShape = nullptr;
    w.FSelectedText = nullptr;
    w.FSelectedBlur = nullptr;
    w.FMovingText = w.FMovingShape = w.FResizingShape = w.FMovingBlur = w.FResizingBlur = false;
    SaveCorners(StoredCorners(*m), w.FMosaicOldLeft, w.FMosaicOldTop, w.FMosaicOldRight, w.FMosaicOldBottom);
    w.FMovingMosaic = true;
    w.FMosaicMoveOffsetX = std::int64_t(I.x()) - m->Left;
    w.FMosaicMoveOffsetY = std::int64_t(I.y()) - m->Top;
    w.PaintBox1->update();
    return true;
}

bool PressBlurHandle(TfrmCapture &w, QPoint I)
{
    const THandle handle = HandleOf(*w.FSelectedBlur);
    if (!HitsHandle(handle, I))
        return false;
    w.FResizeHandle = handle;
    w.FResizingBlur = true;
    w.FMovingBlur = false;
    SaveCorners(StoredCorners(*w.FSelectedBlur), w.FBlurOldLeft, w.FBlurOldTop, w.FBlurOldRight, w.FBlurOldBottom);
    return true;
}

bool PressBlur(TfrmCapture &w, QPoint I)
{
    w.FSelectedBlur = w.BlurAreaAt(I);
    TBlurArea *b = w.FSelectedBlur;
    if (!b)
        return false;
    w.FSelectedShape = nullptr;
    w.FSelectedText = nullptr;
    w.FSelectedMosaic = nullptr;
    w.FMovingText = w.FMovingShape = w.FResizingShape = w.FMovingMosaic = w.FResizingMosaic = w.FDrawing = false;
    SaveCorners(StoredCorners(*b), w.FBlurOldLeft, w.FBlurOldTop, w.FBlurOldRight, w.FBlurOldBottom);
    w.FMovingBlur = true;
    w.FBlurMoveOffsetX = std::int64_t(I.x()) - b->Left;
    w.FBlurMoveOffsetY = std::int64_t(I.y()) - b->Top;
    w.PaintBox1->update();
    return true;
}

bool PressShape(TfrmCapture &w, QPoint I)
{
    if (w.FSelectedShape) {
        const THandle handle = HandleOf(*w.FSelectedShape);
        if (HitsHandle(handle, I)) {
            SaveCorners(
                StoredCorners(*w.FSelectedShape), w.FShapeOldLeft, w.FShapeOldTop, w.FShapeOldRight, w.FShapeOldBottom);
            w.FResizeHandle = handle;
            w.FResizingShape = true;
            w.FMovingShape = false;
            w.PaintBox1->update();
            return true;
        }
    }
    w.FSelectedShape = w.ShapeAt(I);
    TDrawShape *s = w.FSelectedShape;
    if (!s)
        return false;
    w.FSelectedMosaic = nullptr;
    w.FSelectedBlur = nullptr;
    w.FResizingShape = w.FMovingMosaic = w.FResizingMosaic = w.FMovingBlur = w.FResizingBlur = w.FMovingText = false;
    SaveCorners(StoredCorners(*s), w.FShapeOldLeft, w.FShapeOldTop, w.FShapeOldRight, w.FShapeOldBottom);
    w.FMovingShape = true;
    w.FShapeMoveOffsetX = std::int64_t(I.x()) - s->Left;
    w.FShapeMoveOffsetY = std::int64_t(I.y()) - s->Top;
    w.PaintBox1->update();
    return true;
}

void StartMosaic(TfrmCapture &w, QPoint I)
{
    w.FCurrentMosaic = w.FMosaics.Add(std::make_unique<TMosaicArea>(
        TMosaicArea { I.x(), I.y(), I.x(), I.y(), MosaicBlockSizeOf(ShownItem(w.cmbMosaicSize)) }));
    w.PaintBox1->update();
}

void StartBlur(TfrmCapture &w, QPoint I)
{
    w.FCurrentBlur = w.FBlurAreas.Add(std::make_unique<TBlurArea>(
        TBlurArea { I.x(), I.y(), I.x(), I.y(), BlurRadiusOf(ShownItem(w.cmbBlurStrength)) }));
    w.PaintBox1->update();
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
    w.FCurrentShape = w.FShapes.Add(std::move(shape));
    w.PaintBox1->update();
}

void StartStroke(TfrmCapture &w, QPoint I, bool inside)
{
    w.FSelectedText = nullptr;
    w.UpdateTextControls();
    // Selections cleared by this press lose their marks now, not at the first move.
    w.PaintBox1->update();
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
    w.FLines.Add(std::move(line));
}

// Drag, one row each; the caller repaints when a row took the move.

bool DragRow(TfrmCapture &w, QPoint I)
{
    if (w.FMosaicMode && w.FCurrentMosaic) {
        w.FCurrentMosaic->Right = I.x();
        w.FCurrentMosaic->Bottom = I.y();
    } else if (w.FResizingBlur && w.FSelectedBlur) {
        ResizeByHandle(*w.FSelectedBlur, w.FResizeHandle, I);
    } else if (w.FMovingBlur && w.FSelectedBlur) {
        MoveCornersTo(*w.FSelectedBlur, TRect { w.FBlurOldLeft, w.FBlurOldTop, w.FBlurOldRight, w.FBlurOldBottom },
            I.x() - w.FBlurMoveOffsetX, I.y() - w.FBlurMoveOffsetY);
    } else if (w.FResizingMosaic && w.FSelectedMosaic) {
        ResizeByHandle(*w.FSelectedMosaic, w.FResizeHandle, I);
    } else if (w.FMovingMosaic && w.FSelectedMosaic) {
        MoveCornersTo(*w.FSelectedMosaic,
            TRect { w.FMosaicOldLeft, w.FMosaicOldTop, w.FMosaicOldRight, w.FMosaicOldBottom },
            I.x() - w.FMosaicMoveOffsetX, I.y() - w.FMosaicMoveOffsetY);
    } else if (w.FBlurMode && w.FCurrentBlur) {
        w.FCurrentBlur->Right = I.x();
        w.FCurrentBlur->Bottom = I.y();
    } else if (w.FResizingShape && w.FSelectedShape) {
        ResizeByHandle(*w.FSelectedShape, w.FResizeHandle, I);
    } else if (w.FMovingShape && w.FSelectedShape) {
        MoveCornersTo(*w.FSelectedShape, TRect { w.FShapeOldLeft, w.FShapeOldTop, w.FShapeOldRight, w.FShapeOldBottom },
            I.x() - w.FShapeMoveOffsetX, I.y() - w.FShapeMoveOffsetY);
    } else if (w.FShapeMode && w.FCurrentShape) {
        w.FCurrentShape->Right = I.x();
        w.FCurrentShape->Bottom = I.y();
    } else if (w.FMovingText && w.FSelectedText) {
        w.TextMoveDrag(I);
    } else if (w.FDrawing) {
        if (!w.FLines.IsEmpty())
            w.FLines[w.FLines.Count() - 1]->Points.push_back(I);
    } else {
        return false;
    }
    return true;
}

// Release, one row each.

void SetMosaicCorners(TUndoItem &item, const TRect &before, const TMosaicArea &after)
{
    item.OldMosaicLeft = before.Left;
    item.OldMosaicTop = before.Top;
    item.OldMosaicRight = before.Right;
    item.OldMosaicBottom = before.Bottom;
    item.NewMosaicLeft = after.Left;
    item.NewMosaicTop = after.Top;
    item.NewMosaicRight = after.Right;
    item.NewMosaicBottom = after.Bottom;
}

void SetBlurCorners(TUndoItem &item, const TRect &before, const TBlurArea &after)
{
    item.OldBlurLeft = before.Left;
    item.OldBlurTop = before.Top;
    item.OldBlurRight = before.Right;
    item.OldBlurBottom = before.Bottom;
    item.NewBlurLeft = after.Left;
    item.NewBlurTop = after.Top;
    item.NewBlurRight = after.Right;
    item.NewBlurBottom = after.Bottom;
}

void SetShapeCorners(TUndoItem &item, const TRect &before, const TDrawShape &after)
{
    item.OldShapeLeft = before.Left;
    item.OldShapeTop = before.Top;
    item.OldShapeRight = before.Right;
    item.OldShapeBottom = before.Bottom;
    item.NewShapeLeft = after.Left;
    item.NewShapeTop = after.Top;
    item.NewShapeRight = after.Right;
    item.NewShapeBottom = after.Bottom;
}

// A mosaic moved or resized: recorded only when it ended somewhere else.
void FinishMosaicChange(TfrmCapture &w, TUndoType type)
{
    const TRect before { w.FMosaicOldLeft, w.FMosaicOldTop, w.FMosaicOldRight, w.FMosaicOldBottom };
    if (HasCorners(*w.FSelectedMosaic, before))
        return;
    auto item = NewItem(type);
    item->MosaicIndex = w.FMosaics.IndexOf(w.FSelectedMosaic);
    SetMosaicCorners(*item, before, *w.FSelectedMosaic);
    w.AddUndoItem(std::move(item));
}

void FinishBlurChange(TfrmCapture &w, TUndoType type)
{
    const TRect before { w.FBlurOldLeft, w.FBlurOldTop, w.FBlurOldRight, w.FBlurOldBottom };
    if (HasCorners(*w.FSelectedBlur, before))
        return;
    auto item = NewItem(type);
    item->BlurIndex = w.FBlurAreas.IndexOf(w.FSelectedBlur);
    SetBlurCorners(*item, before, *w.FSelectedBlur);
    w.AddUndoItem(std::move(item));
}

void FinishShapeChange(TfrmCapture &w, TUndoType type)
{
    const TRect before { w.FShapeOldLeft, w.FShapeOldTop, w.FShapeOldRight, w.FShapeOldBottom };
    if (HasCorners(*w.FSelectedShape, before))
        return;
    auto item = NewItem(type);
    item->ShapeIndex = w.FShapes.IndexOf(w.FSelectedShape);
    SetShapeCorners(*item, before, *w.FSelectedShape);
    w.AddUndoItem(std::move(item));
}

void FinishMosaic(TfrmCapture &w)
{
    TMosaicArea *m = w.FCurrentMosaic;
    w.FCurrentMosaic = nullptr;
    if (!AreaLargeEnough(*m)) {
        w.ForgetObject(m);
        w.FMosaics.Remove(m);
        return;
    }
    auto item = NewItem(utMosaic);
    item->MosaicIndex = w.FMosaics.IndexOf(m);
    w.AddUndoItem(std::move(item));
}

void FinishBlur(TfrmCapture &w)
{
    TBlurArea *b = w.FCurrentBlur;
    w.FCurrentBlur = nullptr;
    if (!AreaLargeEnough(*b)) {
        w.ForgetObject(b);
        w.FBlurAreas.Remove(b);
        return;
    }
    auto item = NewItem(utBlur);
    item->BlurData = b;
    item->BlurIndex = w.FBlurAreas.IndexOf(b);
    w.AddUndoItem(std::move(item));
}

void FinishShape(TfrmCapture &w)
{
    TDrawShape *s = w.FCurrentShape;
    w.FCurrentShape = nullptr;
    if (!ShapeLargeEnough(*s)) {
        w.ForgetObject(s);
        w.FShapes.Remove(s);
        return;
    }
    auto item = NewItem(utShape);
    item->LineIndex = -1;
    item->TextIndex = -1;
    item->ShapeIndex = w.FShapes.IndexOf(s);
    w.AddUndoItem(std::move(item));
}

void FinishStroke(TfrmCapture &w)
{
    w.FDrawing = false;
    if (w.FLines.IsEmpty())
        return;
    const int last = w.FLines.Count() - 1;
    if (w.FLines[last]->Points.size() < 2) {
        w.ForgetObject(w.FLines[last]);
        w.FLines.Delete(last);
        return;
    }
    auto item = NewItem(utLine);
    item->LineIndex = last;
    item->TextIndex = -1;
    w.AddUndoItem(std::move(item));
}

// Rows 3 to 13 of the release; false when none applies.
bool ReleaseRow(TfrmCapture &w)
{
    if (w.FMosaicMode && w.FCurrentMosaic) {
        FinishMosaic(w);
    } else if (w.FResizingMosaic && w.FSelectedMosaic) {
        w.FResizingMosaic = false;
        FinishMosaicChange(w, utResizeMosaic);
    } else if (w.FMovingMosaic && w.FSelectedMosaic) {
        w.FMovingMosaic = false;
        FinishMosaicChange(w, utMoveMosaic);
    } else if (w.FResizingBlur && w.FSelectedBlur) {
        w.FResizingBlur = false;
        FinishBlurChange(w, utResizeBlur);
    } else if (w.FMovingBlur && w.FSelectedBlur) {
        w.FMovingBlur = false;
        FinishBlurChange(w, utMoveBlur);
    } else if (w.FBlurMode && w.FCurrentBlur) {
        FinishBlur(w);
    } else if (w.FResizingShape && w.FSelectedShape) {
        w.FResizingShape = false;
        FinishShapeChange(w, utResizeShape);
    } else if (w.FMovingShape && w.FSelectedShape) {
        w.FMovingShape = false;
        FinishShapeChange(w, utMoveShape);
    } else if (w.FShapeMode && w.FCurrentShape) {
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
    return TFitTransform::Fit(FCapturedBitmap.size(), PaintBox1->DeviceSize()).ToImage(QPoint(X, Y), I);
}

TDrawShape *TfrmCapture::ShapeAt(QPoint I) const
{
    return TopmostAt(FShapes, I);
}

TMosaicArea *TfrmCapture::MosaicAreaAt(QPoint I) const
{
    return TopmostAt(FMosaics, I);
}

TBlurArea *TfrmCapture::BlurAreaAt(QPoint I) const
{
    return TopmostAt(FBlurAreas, I);
}

void TfrmCapture::PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int X, int Y)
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

    if (FEraserMode) {
        EraserMouseDown(I, inside);
        return;
    }
    if (FCropMode) {
        CropMouseDown(I, inside);
        return;
    }
    FSelectedText = TextAt(X, Y);
    if (FSelectedText) {
        FSelectedBlur = nullptr;
        FMovingBlur = FResizingBlur = false;
    }
    if (FMosaicMode) {
        if (inside)
            StartMosaic(*this, I);
        return;
    }
    if (!FSelectedText && inside && PressMosaic(*this, I))
        return;
    if (FSelectedBlur && inside && PressBlurHandle(*this, I))
        return;
    if (!FBlurMode && !FShapeMode && !FSelectedText && inside && PressBlur(*this, I))
        return;
    if (FBlurMode) {
        if (inside)
            StartBlur(*this, I);
        return;
    }
    if (FShapeMode) {
        if (inside)
            StartShape(*this, I);
        return;
    }
    if (!FTextMode && !FSelectedText && inside && PressShape(*this, I))
        return;
    if (FSelectedText) {
        TextSelectionPress(X, Y, I, inside);
        return;
    }
    if (FTextMode) {
        TextPlacementPress(X, Y, I, inside);
        return;
    }
    StartStroke(*this, I, inside);
}

void TfrmCapture::PaintBox1MouseMove(Qt::KeyboardModifiers, int X, int Y)
{
    if (!FEditMode) {
        SelectionMouseMove(X, Y);
        return;
    }
    QPoint I;
    const bool inside = PaintBoxToImage(X, Y, I);
    if (FEraserMode)
        EraserCursorMove(I, inside);
    if (FEraserMode && FEraserDragging) {
        if (inside)
            EraserMouseMove(I);
        return;
    }
    if (FCropMode && FCropping) {
        if (inside)
            CropMouseMove(I);
        return;
    }
    // Outside the picture the object stays where the last point inside put it.
    if (inside && DragRow(*this, I))
        PaintBox1->update();
}

void TfrmCapture::PaintBox1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int X, int Y)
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
    if (FEraserMode) {
        EraserMouseUp();
        return;
    }
    if (FCropMode && FCropping) {
        CropMouseUp();
        return;
    }
    if (ReleaseRow(*this))
        PaintBox1->update();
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
