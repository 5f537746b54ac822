// Editing with the mouse on the canvas: strokes are drawn; shapes, mosaic and blur areas
// are created, selected, moved and resized. The eraser, crop and text branches are entered
// from here at their fixed places in the order of dispatch.
#include "editor/capture_window.h"

#include "drawing/fit_transform.h"
#include "editor/inline_text_box.h"
#include "editor/paint_box.h"
#include "editor/tool_values.h"
#include "model/drag_rules.h"
#include "model/callout_edits.h"
#include "model/object_edits.h"
#include "model/step_numbering.h"

#include <QCheckBox>

namespace {
// Picture pixels: between a callout's point and its box as drawn, the narrowest box a drag
// keeps, and the box a click gives.
constexpr int CalloutGap = 24, CalloutMinimumWidth = 40, CalloutWidth = 160, CalloutHeight = 40;
} // namespace

// The steps of the handlers below, with the window's state at hand.
struct TfrmCapture::TMouse
{
    // Shapes, mosaic areas and blur areas are rectangles that a press picks, moves or resizes
    // by a handle alike. A move or resize goes on only while its object is still the one picked.
    template <class T> static T *DraggedPicked(const TfrmCapture &w, TDrag::TKind kind)
    {
        T *o = w.FDrag.Of<T>(kind);
        return o && o == w.FPicked.Of<T>() ? o : nullptr;
    }

    // Press, step by step.

    // A press on the selected object's handle starts its resize.
    template <class T> static bool PressHandle(TfrmCapture &w, QPoint I)
    {
        T *o = w.FPicked.Of<T>();
        if (!o)
            return false;
        const THandle handle = HandleOf(*o);
        if (!HitsHandle(handle, I))
            return false;
        w.FDrag.Start(TDrag::TKind::Resize, o);
        w.FDrag.Before = StoredCorners(*o);
        w.FDrag.Handle = handle;
        w.Canvas->update();
        return true;
    }

    // A press on an object of the kind selects it alone and starts its move; elsewhere it
    // leaves none of the kind selected.
    template <class T> static bool PressBody(TfrmCapture &w, QPoint I)
    {
        T *o = TopmostAt(w.FDoc.Annotations.Of<T>(), I);
        w.FPicked.Of<T>() = o;
        if (!o)
            return false;
        w.FPicked = TPickedObject();
        w.FPicked.Of<T>() = o;
        w.FDrag.Start(TDrag::TKind::Move, o);
        w.FDrag.Before = StoredCorners(*o);
        w.FDrag.OffsetX = std::int64_t(I.x()) - o->Left;
        w.FDrag.OffsetY = std::int64_t(I.y()) - o->Top;
        w.Canvas->update();
        return true;
    }

    template <class T> static bool PressHandleOrBody(TfrmCapture &w, QPoint I)
    {
        return PressHandle<T>(w, I) || PressBody<T>(w, I);
    }

    static void StartMosaic(TfrmCapture &w, QPoint I)
    {
        w.FDrag.Start(TDrag::TKind::Create,
            w.FDoc.Annotations.Mosaics.Add(std::make_unique<TMosaicArea>(
                TMosaicArea { I.x(), I.y(), I.x(), I.y(), MosaicBlockSizeOf(ShownItem(w.cmbMosaicSize)) })));
        w.Canvas->update();
    }

    static void StartBlur(TfrmCapture &w, QPoint I)
    {
        w.FDrag.Start(TDrag::TKind::Create,
            w.FDoc.Annotations.BlurAreas.Add(std::make_unique<TBlurArea>(
                TBlurArea { I.x(), I.y(), I.x(), I.y(), BlurRadiusOf(ShownItem(w.cmbBlurStrength)) })));
        w.Canvas->update();
    }

    static void StartRedaction(TfrmCapture &w, QPoint I)
    {
        w.FDrag.Start(TDrag::TKind::Create,
            w.FDoc.Annotations.Redactions.Add(
                std::make_unique<TRedaction>(TRedaction { I.x(), I.y(), I.x(), I.y(), w.FTools.RedactionColor })));
        w.Canvas->update();
    }

    // A marker on a new series, or on the newest marker's, numbered on from it; a drag from
    // here draws its tail.
    static void StartStep(TfrmCapture &w, QPoint I, bool newSeries)
    {
        TOwningList<TStepMarker> &steps = w.FDoc.Annotations.Steps;
        auto m = std::make_unique<TStepMarker>();
        m->Left = m->Right = I.x();
        m->Top = m->Bottom = I.y();
        m->Color = w.FTools.NormalPenColor;
        m->Series = newSeries ? NewStepSeries(steps) : CurrentStepSeries(steps);
        const TStepMarker *lead = SeriesLead(steps, m->Series);
        m->First = lead ? lead->First : w.FTools.StepFirst;
        m->Style = lead ? lead->Style : w.FTools.StepStyle;
        w.FDrag.Start(TDrag::TKind::Create, steps.Add(std::move(m)));
        w.Canvas->update();
    }

    // The picked marker's tail by its end, else a marker by its circle. A marker without a tail
    // has no handle, so a press anywhere on it moves it.
    static bool PressStep(TfrmCapture &w, QPoint I)
    {
        const TStepMarker *picked = w.FPicked.Step;
        return (picked && HasTail(*picked) && PressHandle<TStepMarker>(w, I)) || PressBody<TStepMarker>(w, I);
    }

    static void FinishStep(TfrmCapture &w)
    {
        TStepMarker *m = w.FDrag.Creating<TStepMarker>();
        w.FDrag.End();
        // A drag that stayed on the circle was a click.
        if (!HasTail(*m)) {
            m->Right = m->Left;
            m->Bottom = m->Top;
        }
        w.AddUndoItem(std::make_unique<TObjectAdded<TStepMarker>>(w.FDoc.Annotations.Steps.IndexOf(m)));
    }

    // A callout aims at where the press was; a drag from there draws its box, a little away.
    static void StartCallout(TfrmCapture &w, QPoint I)
    {
        auto c = std::make_unique<TCallout>();
        c->PointX = c->Left = c->Right = I.x();
        c->PointY = c->Top = c->Bottom = I.y();
        c->Color = w.FTools.NormalPenColor;
        c->Size = w.FTools.TextSize;
        w.FDrag.Start(TDrag::TKind::Create, w.FDoc.Annotations.Callouts.Add(std::move(c)));
        w.Canvas->update();
    }

    static bool GrowCallout(TfrmCapture &w, QPoint I)
    {
        TCallout *c = w.FDrag.Creating<TCallout>();
        if (w.FTools.Tool != TTool::Callout || !c)
            return false;
        c->Left = ClampedCoordinate(std::int64_t(c->PointX) + (I.x() >= c->PointX ? CalloutGap : -CalloutGap));
        c->Top = ClampedCoordinate(std::int64_t(c->PointY) + (I.y() >= c->PointY ? CalloutGap : -CalloutGap));
        c->Right = I.x();
        c->Bottom = I.y();
        return true;
    }

    // The drawn box, or one of the usual size below and right of the point after a click; then
    // the text is typed into it at once.
    static void FinishCallout(TfrmCapture &w)
    {
        TCallout *c = w.FDrag.Creating<TCallout>();
        w.FDrag.End();
        if (Span(c->Left, c->Right) < CalloutMinimumWidth || Span(c->Top, c->Bottom) < MinimumSpan) {
            c->Left = ClampedCoordinate(std::int64_t(c->PointX) + CalloutGap);
            c->Top = ClampedCoordinate(std::int64_t(c->PointY) + CalloutGap);
            c->Right = ClampedCoordinate(std::int64_t(c->Left) + CalloutWidth);
            c->Bottom = ClampedCoordinate(std::int64_t(c->Top) + CalloutHeight);
        }
        w.FPicked = TPickedObject();
        w.OpenCalloutEdit(c, true);
    }

    // The picked callout's point, its box's corner, else a callout's box.
    static bool PressCallout(TfrmCapture &w, QPoint I)
    {
        TCallout *picked = w.FPicked.Callout;
        if (picked && HitsHandle(THandle { QPoint(picked->PointX, picked->PointY) }, I)) {
            w.FDrag.Start(TDrag::TKind::Aim, picked);
            w.FDrag.TextBefore = QPoint(picked->PointX, picked->PointY);
            w.Canvas->update();
            return true;
        }
        return PressHandleOrBody<TCallout>(w, I);
    }

    static bool ReleaseAim(TfrmCapture &w)
    {
        TCallout *c = DraggedPicked<TCallout>(w, TDrag::TKind::Aim);
        if (!c)
            return false;
        w.FDrag.End();
        const QPoint after(c->PointX, c->PointY);
        if (after != w.FDrag.TextBefore)
            w.AddUndoItem(std::make_unique<TCalloutAimed>(
                w.FDoc.Annotations.Callouts.IndexOf(c), w.FDrag.TextBefore, after));
        return true;
    }

    static void StartShape(TfrmCapture &w, QPoint I)
    {
        auto shape = std::make_unique<TDrawShape>();
        shape->ShapeType = w.FTools.ShapeType;
        shape->Left = shape->Right = I.x();
        shape->Top = shape->Bottom = I.y();
        shape->BorderColor = w.FTools.NormalPenColor;
        shape->BorderWidth = w.FTools.NormalPenWidth;
        shape->FillEnabled = w.chkShapeFill->isChecked();
        shape->FillColor = w.FTools.ShapeFillColor;
        shape->FillAlpha = w.FTools.ShapeFillAlpha;
        w.FDrag.Start(TDrag::TKind::Create, w.FDoc.Annotations.Shapes.Add(std::move(shape)));
        w.Canvas->update();
    }

    static void StartStroke(TfrmCapture &w, QPoint I, bool inside)
    {
        w.FPicked.Text = nullptr;
        w.UpdateTextControls();
        // Selections cleared by this press lose their marks now, not at the first move.
        w.Canvas->update();
        if (!inside)
            return;
        w.FDrag.StartStroke();
        auto line = std::make_unique<TDrawLine>();
        line->Points.push_back(I);
        line->Color = w.FTools.PenColor;
        line->Width = w.FTools.PenWidth;
        line->Style = w.FTools.PenStyle;
        line->IsHighlighter = w.FTools.Highlighter;
        line->Alpha = w.FTools.Highlighter ? 100 : 255;
        w.FDoc.Annotations.Lines.Add(std::move(line));
    }

    // Drag, one row each; the caller repaints what the row changed.
    enum class TDragChange { None, StrokeEnd, Any };

    // The move or resize of the selected object of the kind, if one is under way.
    template <class T> static bool DragSelected(TfrmCapture &w, QPoint I)
    {
        if (T *o = DraggedPicked<T>(w, TDrag::TKind::Resize))
            ResizeByHandle(*o, w.FDrag.Handle, I);
        else if (T *o = DraggedPicked<T>(w, TDrag::TKind::Move))
            MoveCornersTo(*o, w.FDrag.Before, I.x() - w.FDrag.OffsetX, I.y() - w.FDrag.OffsetY);
        else
            return false;
        return true;
    }

    // The area or shape being created grows to the pointer, if its tool is still on.
    template <class T> static bool GrowNew(TfrmCapture &w, TTool tool, QPoint I)
    {
        T *o = w.FDrag.Creating<T>();
        if (w.FTools.Tool != tool || !o)
            return false;
        o->Right = I.x();
        o->Bottom = I.y();
        return true;
    }

    static TDragChange DragRow(TfrmCapture &w, QPoint I)
    {
        if (GrowNew<TRedaction>(w, TTool::Redact, I) || DragSelected<TRedaction>(w, I)
            || GrowNew<TStepMarker>(w, TTool::Step, I) || DragSelected<TStepMarker>(w, I) || GrowCallout(w, I)
            || DragSelected<TCallout>(w, I)
            || GrowNew<TMosaicArea>(w, TTool::Mosaic, I) || DragSelected<TBlurArea>(w, I)
            || DragSelected<TMosaicArea>(w, I) || GrowNew<TBlurArea>(w, TTool::Blur, I)
            || DragSelected<TDrawShape>(w, I) || GrowNew<TDrawShape>(w, TTool::Shape, I)) {
        } else if (TCallout *c = DraggedPicked<TCallout>(w, TDrag::TKind::Aim)) {
            c->PointX = I.x();
            c->PointY = I.y();
        } else if (DraggedPicked<TDrawText>(w, TDrag::TKind::Move)) {
            w.TextMoveDrag(I);
        } else if (w.FDrag.Drawing()) {
            if (w.FDoc.Annotations.Lines.IsEmpty())
                return TDragChange::None;
            w.FDoc.Annotations.Lines[w.FDoc.Annotations.Lines.Count() - 1]->Points.push_back(I);
            return TDragChange::StrokeEnd;
        } else {
            return TDragChange::None;
        }
        return TDragChange::Any;
    }

    // The canvas pixels the newest segment of the stroke being drawn can touch: during a long
    // drag on a high-DPI canvas, repainting only them keeps each move cheap.
    static QRectF NewSegmentReach(const TfrmCapture &w)
    {
        const TDrawLine &line = *w.FDoc.Annotations.Lines[w.FDoc.Annotations.Lines.Count() - 1];
        const std::size_t n = line.Points.size();
        const TFitTransform fit = TFitTransform::Fit(w.FDoc.Picture.size(), w.Canvas->DeviceSize());
        const QPointF a = fit.Map(line.Points[n > 1 ? n - 2 : 0]), b = fit.Map(line.Points[n - 1]);
        const double grow = std::max(0, line.Width) / 2.0 + 2;
        return QRectF(a, b).normalized().adjusted(-grow, -grow, grow, grow);
    }

    // Release, one row each.

    // The move or resize of the selected object of the kind ends: recorded only when the
    // object ended somewhere else.
    template <class T> static bool ReleaseSelected(TfrmCapture &w)
    {
        T *resized = DraggedPicked<T>(w, TDrag::TKind::Resize);
        T *o = resized ? resized : DraggedPicked<T>(w, TDrag::TKind::Move);
        if (!o)
            return false;
        const TCornersChange how = resized ? TCornersChange::Resized : TCornersChange::Moved;
        w.FDrag.End();
        const TRect before = w.FDrag.Before;
        if (HasCorners(*o, before))
            return true;
        w.AddUndoItem(std::make_unique<TCornersChanged<T>>(
            how, w.FDoc.Annotations.Of<T>().IndexOf(o), before, StoredCorners(*o)));
        return true;
    }

    // The mark being created ends: kept and recorded when it is large enough, else dropped.
    template <class T> static void FinishNew(TfrmCapture &w, bool (*largeEnough)(const T &))
    {
        T *o = w.FDrag.Creating<T>();
        w.FDrag.End();
        TOwningList<T> &list = w.FDoc.Annotations.Of<T>();
        if (!largeEnough(*o)) {
            w.ForgetObject(o);
            list.Remove(o);
            return;
        }
        w.AddUndoItem(std::make_unique<TObjectAdded<T>>(list.IndexOf(o)));
    }

    static void FinishMosaic(TfrmCapture &w)
    {
        TMosaicArea *m = w.FDrag.Creating<TMosaicArea>();
        w.FDrag.End();
        if (!AreaLargeEnough(*m)) {
            w.ForgetObject(m);
            w.FDoc.Annotations.Mosaics.Remove(m);
            return;
        }
        w.AddUndoItem(std::make_unique<TObjectAdded<TMosaicArea>>(w.FDoc.Annotations.Mosaics.IndexOf(m)));
    }

    static void FinishBlur(TfrmCapture &w)
    {
        TBlurArea *b = w.FDrag.Creating<TBlurArea>();
        w.FDrag.End();
        if (!AreaLargeEnough(*b)) {
            w.ForgetObject(b);
            w.FDoc.Annotations.BlurAreas.Remove(b);
            return;
        }
        w.AddUndoItem(std::make_unique<TObjectAdded<TBlurArea>>(w.FDoc.Annotations.BlurAreas.IndexOf(b)));
    }

    static void FinishShape(TfrmCapture &w)
    {
        TDrawShape *s = w.FDrag.Creating<TDrawShape>();
        w.FDrag.End();
        if (!ShapeLargeEnough(*s)) {
            w.ForgetObject(s);
            w.FDoc.Annotations.Shapes.Remove(s);
            return;
        }
        w.AddUndoItem(std::make_unique<TObjectAdded<TDrawShape>>(w.FDoc.Annotations.Shapes.IndexOf(s)));
    }

    static void FinishStroke(TfrmCapture &w)
    {
        w.FDrag.End();
        if (w.FDoc.Annotations.Lines.IsEmpty())
            return;
        const int last = w.FDoc.Annotations.Lines.Count() - 1;
        if (w.FDoc.Annotations.Lines[last]->Points.size() < 2) {
            w.ForgetObject(w.FDoc.Annotations.Lines[last]);
            w.FDoc.Annotations.Lines.Delete(last);
            return;
        }
        w.AddUndoItem(std::make_unique<TObjectAdded<TDrawLine>>(last));
    }

    // The rows of the release after the eraser's, the crop's and the reading's; false when
    // none applies.
    static bool ReleaseRow(TfrmCapture &w)
    {
        if (w.FTools.Tool == TTool::Redact && w.FDrag.Creating<TRedaction>()) {
            FinishNew<TRedaction>(w, AreaLargeEnough<TRedaction>);
        } else if (ReleaseSelected<TRedaction>(w)) {
        } else if (w.FTools.Tool == TTool::Step && w.FDrag.Creating<TStepMarker>()) {
            FinishStep(w);
        } else if (ReleaseSelected<TStepMarker>(w)) {
        } else if (w.FTools.Tool == TTool::Callout && w.FDrag.Creating<TCallout>()) {
            FinishCallout(w);
        } else if (ReleaseSelected<TCallout>(w) || ReleaseAim(w)) {
        } else if (w.FTools.Tool == TTool::Mosaic && w.FDrag.Creating<TMosaicArea>()) {
            FinishMosaic(w);
        } else if (ReleaseSelected<TMosaicArea>(w) || ReleaseSelected<TBlurArea>(w)) {
        } else if (w.FTools.Tool == TTool::Blur && w.FDrag.Creating<TBlurArea>()) {
            FinishBlur(w);
        } else if (ReleaseSelected<TDrawShape>(w)) {
        } else if (w.FTools.Tool == TTool::Shape && w.FDrag.Creating<TDrawShape>()) {
            FinishShape(w);
        } else if (DraggedPicked<TDrawText>(w, TDrag::TKind::Move)) {
            w.TextMoveRelease();
        } else if (w.FDrag.Drawing()) {
            FinishStroke(w);
        } else {
            return false;
        }
        return true;
    }
};

bool TfrmCapture::PaintBoxToImage(int X, int Y, QPoint &I) const
{
    return TFitTransform::Fit(FDoc.Picture.size(), Canvas->DeviceSize()).ToImage(QPoint(X, Y), I);
}

TDrawShape *TfrmCapture::ShapeAt(QPoint I) const
{
    return TopmostAt(FDoc.Annotations.Shapes, I);
}

TMosaicArea *TfrmCapture::MosaicAreaAt(QPoint I) const
{
    return TopmostAt(FDoc.Annotations.Mosaics, I);
}

TBlurArea *TfrmCapture::BlurAreaAt(QPoint I) const
{
    return TopmostAt(FDoc.Annotations.BlurAreas, I);
}

void TfrmCapture::CanvasMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y)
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

    // Who takes the press, the first that applies:
    //  1. the eraser, the crop tool or the text-reading tool;
    //  2. the redaction or step tool, drawing a new redaction or placing a new marker over
    //     whatever lies there; the callout tool, taking a callout as the pen does, else drawing
    //     a new one;
    //  3. with the pen, a redaction, by the picked one's handle or by its body, else a step
    //     marker, by the picked one's tail end or by its circle, else a callout, by the picked
    //     one's point or corner or by its box: they lie over the other marks;
    //  4. the mosaic tool, drawing a new area;
    //  5. a mosaic area, by the picked one's handle or by its body, where no text lies;
    //  6. the picked blur area's handle;
    //  7. with the pen or text tool, a blur area's body where no text lies;
    //  8. the blur or shape tool, drawing a new mark;
    //  9. with the pen, a shape, by the picked one's handle or by its body, where no text lies;
    // 10. the text under the pointer, picked before rule 4 and moved from here;
    // 11. the text tool, placing a new text;
    // 12. else the pen, drawing a stroke.
    if (FTools.Tool == TTool::Eraser) {
        EraserMouseDown(I, inside);
        return;
    }
    if (FTools.Tool == TTool::Crop) {
        CropMouseDown(I, inside);
        return;
    }
    if (FTools.Tool == TTool::ReadText) {
        ReadAreaMouseDown(I, inside);
        return;
    }
    if (FTools.Tool == TTool::Redact) {
        if (inside)
            TMouse::StartRedaction(*this, I);
        return;
    }
    if (FTools.Tool == TTool::Step) {
        if (inside)
            TMouse::StartStep(*this, I, shift.testFlag(Qt::ShiftModifier));
        return;
    }
    if (FTools.Tool == TTool::Callout) {
        if (inside && !TMouse::PressCallout(*this, I))
            TMouse::StartCallout(*this, I);
        return;
    }
    if (FTools.Tool == TTool::Pen && inside
        && (TMouse::PressHandleOrBody<TRedaction>(*this, I) || TMouse::PressStep(*this, I)
            || TMouse::PressCallout(*this, I)))
        return;
    FPicked.Text = TextAt(X, Y);
    if (FPicked.Text) {
        FDrag.Forget(FPicked.Blur);
        FPicked.Blur = nullptr;
    }
    if (FTools.Tool == TTool::Mosaic) {
        if (inside)
            TMouse::StartMosaic(*this, I);
        return;
    }
    if (!FPicked.Text && inside && TMouse::PressHandleOrBody<TMosaicArea>(*this, I))
        return;
    if (inside && TMouse::PressHandle<TBlurArea>(*this, I))
        return;
    if ((FTools.Tool == TTool::Pen || FTools.Tool == TTool::Text) && !FPicked.Text && inside
        && TMouse::PressBody<TBlurArea>(*this, I))
        return;
    if (FTools.Tool == TTool::Blur) {
        if (inside)
            TMouse::StartBlur(*this, I);
        return;
    }
    if (FTools.Tool == TTool::Shape) {
        if (inside)
            TMouse::StartShape(*this, I);
        return;
    }
    if (FTools.Tool == TTool::Pen && !FPicked.Text && inside && TMouse::PressHandleOrBody<TDrawShape>(*this, I))
        return;
    if (FPicked.Text) {
        TextSelectionPress(X, Y, I, inside);
        return;
    }
    if (FTools.Tool == TTool::Text) {
        TextPlacementPress(X, Y, I, inside);
        return;
    }
    TMouse::StartStroke(*this, I, inside);
}

void TfrmCapture::CanvasMouseMove(Qt::KeyboardModifiers, int X, int Y)
{
    if (!FEditMode) {
        SelectionMouseMove(X, Y);
        return;
    }
    QPoint I;
    const bool inside = PaintBoxToImage(X, Y, I);
    if (FTools.Tool == TTool::Eraser)
        EraserCursorMove(I, inside);
    if (FTools.Tool == TTool::Eraser && FEraser.Dragging) {
        if (inside)
            EraserMouseMove(I);
        return;
    }
    if (FTools.Tool == TTool::Crop && FCrop.Dragging) {
        if (inside)
            CropMouseMove(I);
        return;
    }
    if (FTools.Tool == TTool::ReadText && FReadArea.Dragging) {
        if (inside)
            ReadAreaMouseMove(I);
        return;
    }
    // Outside the picture the object stays where the last point inside put it.
    switch (inside ? TMouse::DragRow(*this, I) : TMouse::TDragChange::None) {
    case TMouse::TDragChange::None:
        break;
    case TMouse::TDragChange::StrokeEnd:
        Canvas->UpdateDeviceArea(TMouse::NewSegmentReach(*this));
        break;
    case TMouse::TDragChange::Any:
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
    if (FTools.Tool == TTool::Eraser) {
        EraserMouseUp();
        return;
    }
    if (FTools.Tool == TTool::Crop && FCrop.Dragging) {
        CropMouseUp();
        return;
    }
    if (FTools.Tool == TTool::ReadText && FReadArea.Dragging) {
        ReadAreaMouseUp();
        return;
    }
    if (TMouse::ReleaseRow(*this)) {
        ShowStepSeries();
        Canvas->update();
    }
}

void TfrmCapture::ForgetObject(const void *obj)
{
    if (!obj)
        return;
    FDrag.Forget(obj);
    FPicked.Forget(obj);
    // The box cannot keep editing a text or callout that is gone.
    if (FTextBox.Callout == obj)
        FreeTextEdit();
    if (FTextBox.Edit && FTextBox.Edit->EditedText() == obj) {
        FTextBox.Editing = false;
        FreeTextEdit();
    }
}

void TfrmCapture::hideEvent(QHideEvent *event)
{
    FinishDrag();
    QDialog::hideEvent(event);
}
