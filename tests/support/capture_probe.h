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
    explicit TCaptureProbe(const TfrmCapture &w)
        : W(w)
    {
    }

    // Widgets, found by the names the end-to-end and accessibility tests use too.
    TPaintBox *Canvas() const { return W.Canvas; }
    QLabel *Screen() const { return W.imgScreen; }
    QFrame *Toolbar() const { return W.pnlToolbar; }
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
    TInlineTextBox *TextEdit() const { return W.FTextEdit; }

    // Region selection.
    bool Selecting() const { return W.FSelecting; }
    bool Selected() const { return W.FSelected; }
    bool EditMode() const { return W.FEditMode; }
    const QImage &ScreenBitmap() const { return W.FScreenBitmap; }
    QPoint SelectionStart() const { return { W.FStartX, W.FStartY }; }
    QPoint SelectionEnd() const { return { W.FEndX, W.FEndY }; }

    // The tool and the settings a new mark takes.
    TTool Tool() const { return W.FTool; }
    bool TextMode() const { return W.FTool == TTool::Text; }
    bool ShapeMode() const { return W.FTool == TTool::Shape; }
    bool MosaicMode() const { return W.FTool == TTool::Mosaic; }
    bool BlurMode() const { return W.FTool == TTool::Blur; }
    bool CropMode() const { return W.FTool == TTool::Crop; }
    bool EraserMode() const { return W.FTool == TTool::Eraser; }
    bool Highlighter() const { return W.FHighlighter; }
    TShapeType CurrentShapeType() const { return W.FCurrentShapeType; }
    TColor PenColor() const { return W.FPenColor; }
    int PenWidth() const { return W.FPenWidth; }
    TColor NormalPenColor() const { return W.FNormalPenColor; }
    int NormalPenWidth() const { return W.FNormalPenWidth; }
    TColor ShapeFillColor() const { return W.FShapeFillColor; }
    std::uint8_t ShapeFillAlpha() const { return W.FShapeFillAlpha; }
    int TextSize() const { return W.FTextSize; }
    const QString &TextFontName() const { return W.FTextFontName; }
    bool TextBold() const { return W.FTextBold; }
    bool TextItalic() const { return W.FTextItalic; }
    int EraserRadius() const { return W.FEraser.Radius; }

    // The drag in progress.
    bool Drawing() const { return W.FDrawing; }
    const TDrawShape *CurrentShape() const { return W.FCurrentShape; }
    const TMosaicArea *CurrentMosaic() const { return W.FCurrentMosaic; }
    const TBlurArea *CurrentBlur() const { return W.FCurrentBlur; }
    bool MovingShape() const { return W.FMovingShape; }
    bool ResizingShape() const { return W.FResizingShape; }
    bool MovingMosaic() const { return W.FMovingMosaic; }
    bool ResizingMosaic() const { return W.FResizingMosaic; }
    bool MovingBlur() const { return W.FMovingBlur; }
    bool ResizingBlur() const { return W.FResizingBlur; }
    bool MovingText() const { return W.FMovingText; }
    QPoint TextMoveStart() const { return { W.FTextMoveStartX, W.FTextMoveStartY }; }
    bool EraserDragging() const { return W.FEraser.Dragging; }
    bool EraserModified() const { return W.FEraser.Changed; }
    const TOwningList<TDrawLine> &EraserBackupLines() const { return W.FEraser.Before; }
    bool Cropping() const { return W.FCrop.Dragging; }

    // The eraser's circle under the pointer.
    bool EraserCursorVisible() const { return W.FEraser.CursorVisible; }
    QPoint EraserCursorPos() const { return W.FEraser.CursorPos; }

    // The picked object.
    const TDrawShape *SelectedShape() const { return W.FSelectedShape; }
    const TMosaicArea *SelectedMosaic() const { return W.FSelectedMosaic; }
    const TBlurArea *SelectedBlur() const { return W.FSelectedBlur; }
    const TDrawText *SelectedText() const { return W.FSelectedText; }

    // The crop frame.
    bool CropSelected() const { return W.FCrop.Chosen; }
    QPoint CropStart() const { return W.FCrop.Start; }
    QPoint CropEnd() const { return W.FCrop.End; }

    // The open text box.
    bool EditingText() const { return W.FEditingText; }
    QPoint TextPos() const { return { W.FTextX, W.FTextY }; }

    // The document.
    const QImage &Picture() const { return W.FCapturedBitmap; }
    const TOwningList<TDrawLine> &Lines() const { return W.FAnnotations.Lines; }
    const TOwningList<TDrawText> &Texts() const { return W.FAnnotations.Texts; }
    const TOwningList<TDrawShape> &Shapes() const { return W.FAnnotations.Shapes; }
    const TOwningList<TMosaicArea> &Mosaics() const { return W.FAnnotations.Mosaics; }
    const TOwningList<TBlurArea> &BlurAreas() const { return W.FAnnotations.BlurAreas; }
    TAnnotationLists Annotations() const { return W.Annotations(); }
    const TOwningList<TEdit> &UndoList() const { return W.FUndoList; }
    const TOwningList<TEdit> &RedoList() const { return W.FRedoList; }
    bool Modified() const { return W.FModified; }
    const QString &LastSavedJPEGFileName() const { return W.FLastSavedJPEGFileName; }
    bool LoadingExternalImage() const { return W.FLoadingExternalImage; }

    // Every selection and object being made is none or still in its list, and every move or
    // resize has its object.
    bool ReferencesValid() const
    {
        const auto ok = [](const auto *object, const auto &list) { return !object || list.IndexOf(object) >= 0; };
        return ok(W.FSelectedShape, W.FAnnotations.Shapes) && ok(W.FCurrentShape, W.FAnnotations.Shapes)
            && ok(W.FSelectedMosaic, W.FAnnotations.Mosaics) && ok(W.FCurrentMosaic, W.FAnnotations.Mosaics)
            && ok(W.FSelectedBlur, W.FAnnotations.BlurAreas) && ok(W.FCurrentBlur, W.FAnnotations.BlurAreas)
            && ok(W.FSelectedText, W.FAnnotations.Texts) && ((!W.FMovingShape && !W.FResizingShape) || W.FSelectedShape)
            && ((!W.FMovingMosaic && !W.FResizingMosaic) || W.FSelectedMosaic)
            && ((!W.FMovingBlur && !W.FResizingBlur) || W.FSelectedBlur) && (!W.FMovingText || W.FSelectedText);
    }

private:
    const TfrmCapture &W;
};

inline TCaptureProbe Probe(const TfrmCapture &w)
{
    return TCaptureProbe(w);
}
