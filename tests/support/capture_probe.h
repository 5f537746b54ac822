/*
 * Gives tests named read access to a capture window's widgets, tool settings, drag, picked object
 * and document. The probe holds just a reference and copies no state, so an accessor reports what
 * the window holds at the moment of the call, and one probe can be asked before and after a
 * gesture. ReferencesValid() ties the groups together: it compares the picked object, the drag and
 * the text box with the document's lists, which shows whether a deletion, an undo or a redo left a
 * pointer behind.
 */
#pragma once

#include "editor/capture_window.h"
#include "editor/inline_text_box.h"
#include "editor/paint_box.h"
#include "support/edit_kinds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

// The tests' one look at what the capture window holds, grouped as the window's concerns are.
// Read-only: a test changes state only through the window's widgets or the fixture, so a change
// in how the window keeps its state is a change to this file alone.
class TCaptureProbe
{
public:
    // The window is kept by reference, so it must outlive the probe; a probe taken from the
    // fixture ends its use when the fixture is destroyed.
    explicit TCaptureProbe(const TfrmCapture &w)
        : W(w)
    {
    }

    // Widgets, found by the names the end-to-end and accessibility tests use too.
    TPaintBox *Canvas() const { return W.Canvas; }
    // The widgets come back as non-const pointers although the window is const, because constness
    // does not pass through a pointer; this is what lets a test send clicks to them.
    QLabel *Screen() const { return W.imgScreen; }
    QFrame *Toolbar() const { return W.pnlToolbar; }
    // Both rows in as many lines as the window's width needs.
    int OpenToolbarHeight() const { return W.OpenToolbarHeight(); }
    // Finds a descendant by both object name and type, so a right name with the wrong widget type
    // fails too. A miss ends the test program through qFatal, so callers can use the result
    // without a null check.
    template <class T> T *Child(const char *name) const
    {
        T *child = W.findChild<T *>(QString::fromLatin1(name));
        if (!child)
            qFatal("The capture window has no %s", name);
        return child;
    }
    QPushButton *Button(const char *name) const { return Child<QPushButton>(name); }
    QComboBox *Combo(const char *name) const { return Child<QComboBox>(name); }
    // The inline text box, while one is open.
    TInlineTextBox *TextEdit() const { return W.FTextBox.Edit; }

    // Region selection.
    bool Selecting() const { return W.FRegion.Selecting; }
    bool Selected() const { return W.FRegion.Selected; }
    bool EditMode() const { return W.FEditMode; }
    const QImage &ScreenBitmap() const { return W.FScreenBitmap; }
    // Start and end are returned as the region keeps them, without putting the smaller coordinates
    // first, so a test should not take them for the top left and bottom right corners.
    QPoint SelectionStart() const { return { W.FRegion.StartX, W.FRegion.StartY }; }
    QPoint SelectionEnd() const { return { W.FRegion.EndX, W.FRegion.EndY }; }

    // The tool and the settings a new mark takes.
    TTool Tool() const { return W.FTools.Tool; }
    // The mode questions compare the same single tool value with different constants, so no two of
    // them can be true at once.
    bool TextMode() const { return W.FTools.Tool == TTool::Text; }
    bool ShapeMode() const { return W.FTools.Tool == TTool::Shape; }
    bool MosaicMode() const { return W.FTools.Tool == TTool::Mosaic; }
    bool BlurMode() const { return W.FTools.Tool == TTool::Blur; }
    bool RedactMode() const { return W.FTools.Tool == TTool::Redact; }
    TColor RedactionColor() const { return W.FTools.RedactionColor; }
    bool CropMode() const { return W.FTools.Tool == TTool::Crop; }
    bool EraserMode() const { return W.FTools.Tool == TTool::Eraser; }
    bool Highlighter() const { return W.FTools.Highlighter; }
    TShapeType CurrentShapeType() const { return W.FTools.ShapeType; }
    TColor PenColor() const { return W.FTools.PenColor; }
    int PenWidth() const { return W.FTools.PenWidth; }
    TColor NormalPenColor() const { return W.FTools.NormalPenColor; }
    int NormalPenWidth() const { return W.FTools.NormalPenWidth; }
    TColor ShapeFillColor() const { return W.FTools.ShapeFillColor; }
    std::uint8_t ShapeFillAlpha() const { return W.FTools.ShapeFillAlpha; }
    int TextSize() const { return W.FTools.TextSize; }
    const QString &TextFontName() const { return W.FTools.TextFontName; }
    bool TextBold() const { return W.FTools.TextBold; }
    bool TextItalic() const { return W.FTools.TextItalic; }
    int EraserRadius() const { return W.FEraser.Radius; }

    // The drag in progress.
    bool Drawing() const { return W.FDrag.Drawing(); }
    // The drag in progress is one object asked by type. A null result means that no object of this
    // type is being drawn, though one of another type may be.
    const TDrawShape *CurrentShape() const { return W.FDrag.Creating<TDrawShape>(); }
    const TMosaicArea *CurrentMosaic() const { return W.FDrag.Creating<TMosaicArea>(); }
    const TBlurArea *CurrentBlur() const { return W.FDrag.Creating<TBlurArea>(); }
    const TRedaction *CurrentRedaction() const { return W.FDrag.Creating<TRedaction>(); }
    // Moving and resizing concern an object that already exists, so the object itself is read from
    // the picked pointers, as SelectedShape() does, and not from CurrentShape().
    bool MovingShape() const { return W.FDrag.Moving<TDrawShape>(); }
    bool ResizingShape() const { return W.FDrag.Resizing<TDrawShape>(); }
    bool MovingMosaic() const { return W.FDrag.Moving<TMosaicArea>(); }
    bool ResizingMosaic() const { return W.FDrag.Resizing<TMosaicArea>(); }
    bool MovingBlur() const { return W.FDrag.Moving<TBlurArea>(); }
    bool ResizingBlur() const { return W.FDrag.Resizing<TBlurArea>(); }
    bool MovingText() const { return W.FDrag.Moving<TDrawText>(); }
    // Where the text stood before the move, not where the pointer was pressed; comparing it with
    // the text's present X and Y gives the distance moved.
    QPoint TextMoveStart() const { return W.FDrag.TextBefore; }
    bool EraserDragging() const { return W.FEraser.Dragging; }
    bool EraserModified() const { return W.FEraser.Changed; }
    // The eraser's own list, separate from the document's Lines(), so the two can be compared
    // during an erasing drag.
    const TOwningList<TDrawLine> &EraserBackupLines() const { return W.FEraser.Before; }
    bool Cropping() const { return W.FCrop.Dragging; }

    // The eraser's circle under the pointer.
    bool EraserCursorVisible() const { return W.FEraser.CursorVisible; }
    QPoint EraserCursorPos() const { return W.FEraser.CursorPos; }

    // The picked object.
    const TDrawShape *SelectedShape() const { return W.FPicked.Shape; }
    // There is a separate picked pointer for each object type, so one being set does not by itself
    // prove the others null. A test that expects a single picked object has to check the other
    // types as well.
    const TMosaicArea *SelectedMosaic() const { return W.FPicked.Mosaic; }
    const TBlurArea *SelectedBlur() const { return W.FPicked.Blur; }
    const TDrawText *SelectedText() const { return W.FPicked.Text; }
    const TRedaction *SelectedRedaction() const { return W.FPicked.Redaction; }
    const TStepMarker *SelectedStep() const { return W.FPicked.Step; }
    const TCallout *SelectedCallout() const { return W.FPicked.Callout; }

    // The crop frame.
    bool CropSelected() const { return W.FCrop.Chosen; }
    // The two points are kept apart from the Chosen flag, so they do not tell by themselves
    // whether a frame is waiting; ask CropSelected() for that.
    QPoint CropStart() const { return W.FCrop.Start; }
    QPoint CropEnd() const { return W.FCrop.End; }

    // The open text box.
    bool EditingText() const { return W.FTextBox.Editing; }
    QPoint TextPos() const { return { W.FTextBox.X, W.FTextBox.Y }; }

    // The document.
    const QImage &Picture() const { return W.FDoc.Picture; }
    // The lists are returned by reference and change with the document. To compare before and
    // after an edit, copy the count or the values first, since a kept reference shows the new
    // state.
    const TOwningList<TDrawLine> &Lines() const { return W.FDoc.Annotations.Lines; }
    const TOwningList<TDrawText> &Texts() const { return W.FDoc.Annotations.Texts; }
    const TOwningList<TDrawShape> &Shapes() const { return W.FDoc.Annotations.Shapes; }
    const TOwningList<TMosaicArea> &Mosaics() const { return W.FDoc.Annotations.Mosaics; }
    const TOwningList<TBlurArea> &BlurAreas() const { return W.FDoc.Annotations.BlurAreas; }
    const TOwningList<TRedaction> &Redactions() const { return W.FDoc.Annotations.Redactions; }
    const TOwningList<TStepMarker> &Steps() const { return W.FDoc.Annotations.Steps; }
    const TOwningList<TCallout> &Callouts() const { return W.FDoc.Annotations.Callouts; }
    TAnnotationLists Annotations() const { return W.Annotations(); }
    // The entries are of the base type TEdit; KindOf() names the kind of one, and As() gives
    // access to the fields of its concrete type.
    const TOwningList<TEdit> &UndoList() const { return W.FDoc.UndoList; }
    const TOwningList<TEdit> &RedoList() const { return W.FDoc.RedoList; }
    bool Modified() const { return W.FDoc.Modified; }
    const QString &LastSavedJPEGFileName() const { return W.FDoc.LastSavedJPEGFileName; }
    bool LoadingExternalImage() const { return W.FLoadingExternalImage; }

    // Every selection and object being made is none or still in its list, and every move or
    // resize has its object.
    bool ReferencesValid() const
    {
        // Null passes, as nothing is picked or being made. A pointer that is set must be found in
        // the list, so one left over from a removed object gets a negative index and fails.
        const auto ok = [](const auto *object, const auto &list) { return !object || list.IndexOf(object) >= 0; };
        const TPickedObject &p = W.FPicked;
        const TDrag &d = W.FDrag;
        // T is deduced from the picked pointer, so held(p.Blur) asks about moving and resizing a
        // TBlurArea. If such a drag runs while p.Blur is null, the result is false; with no such
        // drag, null is fine. Drawing a new object does not count, since it needs no picked one.
        const auto held = [&d]<class T>(const T *picked) { return (!d.Moving<T>() && !d.Resizing<T>()) || picked; };
        // The chain stops at the first failure and does not tell which check it was. A new object
        // type that can be picked, drawn and moved needs three checks here: ok() for the picked
        // pointer, ok() for the one being drawn, and held().
        return ok(p.Shape, W.FDoc.Annotations.Shapes) && ok(d.Creating<TDrawShape>(), W.FDoc.Annotations.Shapes)
            && ok(p.Mosaic, W.FDoc.Annotations.Mosaics) && ok(d.Creating<TMosaicArea>(), W.FDoc.Annotations.Mosaics)
            && ok(p.Blur, W.FDoc.Annotations.BlurAreas) && ok(d.Creating<TBlurArea>(), W.FDoc.Annotations.BlurAreas)
            && ok(p.Text, W.FDoc.Annotations.Texts) && ok(p.Redaction, W.FDoc.Annotations.Redactions)
            && ok(d.Creating<TRedaction>(), W.FDoc.Annotations.Redactions) && held(p.Redaction)
            && ok(p.Step, W.FDoc.Annotations.Steps) && ok(d.Creating<TStepMarker>(), W.FDoc.Annotations.Steps)
            && held(p.Step) && ok(p.Callout, W.FDoc.Annotations.Callouts)
            && ok(d.Creating<TCallout>(), W.FDoc.Annotations.Callouts) && ok(W.FTextBox.Callout, W.FDoc.Annotations.Callouts)
            && held(p.Callout) && held(p.Shape) && held(p.Mosaic) && held(p.Blur) && held(p.Text);
    }

private:
    // A reference member also means that a probe can be copied but not assigned to another window.
    const TfrmCapture &W;
};

// For a window that does not belong to a fixture; for the fixture's own window, P() gives the same
// probe.
inline TCaptureProbe Probe(const TfrmCapture &w)
{
    return TCaptureProbe(w);
}
