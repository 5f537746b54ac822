// Undo and redo: the last recorded edit replayed backwards or forwards.
#include "editor/capture_window.h"

#include "editor/paint_box.h"
#include "model/line_clone.h"
#include "model/undo_replay.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>

void TfrmCapture::UndoLastAction()
{
    // A drag in progress is finished first, so the edit it makes is the one undone and
    // nothing it is dragging can be taken out from under it.
    FinishDrag();
    // The replay may take out the text being typed: it is committed first, as its own edit.
    CommitTextEdit();
    if (FUndoList.IsEmpty())
        return;
    const int last = FUndoList.Count() - 1;
    ReplayUndoItem(*FUndoList[last], true);
    FRedoList.Add(FUndoList.ExtractAt(last));
    PaintBox1->update();
}

void TfrmCapture::RedoLastAction()
{
    FinishDrag();
    // A commit that records an edit ends what there was to redo, as every new edit does.
    CommitTextEdit();
    if (FRedoList.IsEmpty())
        return;
    FRedoing = true;
    const auto redone = qScopeGuard([this] { FRedoing = false; });
    const int last = FRedoList.Count() - 1;
    ReplayUndoItem(*FRedoList[last], false);
    // Straight to the undo list: the rest of the redo list stays, and so does FModified.
    FUndoList.Add(FRedoList.ExtractAt(last));
    PaintBox1->update();
}

template <class T> bool TfrmCapture::TakeOutOf(TUndoItem &AItem, TOwningList<T> &AList, int AIndex)
{
    T *taken = TakeOut(AItem, AList, AIndex);
    ForgetObject(taken);
    return taken;
}

void TfrmCapture::ReplayUndoItem(TUndoItem &u, bool undo)
{
    // Creations are taken out by undo and put back by redo; deletions the other way round.
    const auto takeOrPut = [&](auto &list, int index, bool take) {
        if (take)
            return TakeOutOf(u, list, index);
        PutBack(u, list, index);
        return false;
    };
    switch (u.UndoType) {
    case utLine:
        takeOrPut(FLines, u.LineIndex, undo);
        break;
    case utText:
        // A creation is marked as such: an edited text's old content may be empty too.
        if (u.TextCreated)
            takeOrPut(FTexts, u.TextIndex, undo);
        else if (TDrawText *t = ObjectAt(FTexts, u.TextIndex))
            t->Text = undo ? u.OldText : u.NewText;
        break;
    case utDeleteText:
        takeOrPut(FTexts, u.TextIndex, !undo);
        break;
    case utMoveText:
        if (TDrawText *t = ObjectAt(FTexts, u.TextIndex)) {
            t->X = undo ? u.OldTextX : u.NewTextX;
            t->Y = undo ? u.OldTextY : u.NewTextY;
        }
        break;
    case utSizeText:
        if (TDrawText *t = ObjectAt(FTexts, u.TextIndex)) {
            t->Size = undo ? u.OldTextSize : u.NewTextSize;
            if (t == FSelectedText)
                ShowTextSize(t->Size);
        }
        break;
    case utFontText: {
        const QString &font = undo ? u.OldTextFontName : u.NewTextFontName;
        if (TDrawText *t = ObjectAt(FTexts, u.TextIndex)) {
            t->FontName = font;
            if (t == FSelectedText) {
                FTextFontName = font;
                ShowTextFont(font);
            }
        } else if (u.TextIndex == -1) {
            FTextFontName = font;
            ShowTextFont(font);
        }
        break;
    }
    case utStyleText:
        if (TDrawText *t = ObjectAt(FTexts, u.TextIndex)) {
            t->Bold = undo ? u.OldTextBold : u.NewTextBold;
            t->Italic = undo ? u.OldTextItalic : u.NewTextItalic;
            if (t == FSelectedText) {
                FTextBold = t->Bold;
                FTextItalic = t->Italic;
                btnBold->setText(FTextBold ? QStringLiteral("[ B ]") : QStringLiteral("B"));
                btnItalic->setText(FTextItalic ? QStringLiteral("[ I ]") : QStringLiteral("I"));
            }
        }
        break;
    case utColorText:
        if (TDrawText *t = ObjectAt(FTexts, u.TextIndex)) {
            t->Color = undo ? u.OldTextColor : u.NewTextColor;
            if (t == FSelectedText) {
                FNormalPenColor = FPenColor = t->Color;
                UpdateColorPanels();
            }
        }
        break;
    case utShape:
        takeOrPut(FShapes, u.ShapeIndex, undo);
        break;
    case utDeleteShape:
        takeOrPut(FShapes, u.ShapeIndex, !undo);
        break;
    case utMoveShape:
    case utResizeShape:
        if (TDrawShape *s = ObjectAt(FShapes, u.ShapeIndex)) {
            if (undo)
                SetCorners(*s, u.OldShapeLeft, u.OldShapeTop, u.OldShapeRight, u.OldShapeBottom);
            else
                SetCorners(*s, u.NewShapeLeft, u.NewShapeTop, u.NewShapeRight, u.NewShapeBottom);
        }
        break;
    case utMosaic:
        takeOrPut(FMosaics, u.MosaicIndex, undo);
        break;
    case utDeleteMosaic:
        takeOrPut(FMosaics, u.MosaicIndex, !undo);
        break;
    case utMoveMosaic:
    case utResizeMosaic:
        if (TMosaicArea *m = ObjectAt(FMosaics, u.MosaicIndex)) {
            if (undo)
                SetCorners(*m, u.OldMosaicLeft, u.OldMosaicTop, u.OldMosaicRight, u.OldMosaicBottom);
            else
                SetCorners(*m, u.NewMosaicLeft, u.NewMosaicTop, u.NewMosaicRight, u.NewMosaicBottom);
        }
        break;
    case utMosaicBlockSize:
        if (TMosaicArea *m = ObjectAt(FMosaics, u.MosaicIndex))
            m->BlockSize = undo ? u.OldMosaicBlockSize : u.NewMosaicBlockSize;
        break;
    case utBlur:
    case utDeleteBlur:
        // Taking a blur area out ends the blur selection, whichever area it was on.
        if (takeOrPut(FBlurAreas, u.BlurIndex, undo == (u.UndoType == utBlur))) {
            FSelectedBlur = nullptr;
            FMovingBlur = FResizingBlur = false;
        }
        break;
    case utMoveBlur:
    case utResizeBlur:
        if (TBlurArea *b = ObjectAt(FBlurAreas, u.BlurIndex)) {
            if (undo)
                SetCorners(*b, u.OldBlurLeft, u.OldBlurTop, u.OldBlurRight, u.OldBlurBottom);
            else
                SetCorners(*b, u.NewBlurLeft, u.NewBlurTop, u.NewBlurRight, u.NewBlurBottom);
        }
        break;
    case utBlurStrength:
        if (TBlurArea *b = ObjectAt(FBlurAreas, u.BlurIndex))
            b->Radius = undo ? u.OldBlurRadius : u.NewBlurRadius;
        break;
    case utEraseLine:
        // Fresh copies: the item keeps its own for the next time.
        FLines = CloneLines(undo ? u.EraseBeforeLines : u.EraseAfterLines);
        break;
    case utClearAll:
        if (undo)
            PutBackAll(u, FLines, FTexts);
        else
            TakeOutStrokesAndTexts(u);
        break;
    case utCrop:
        // A crop rectangle waiting to be applied was drawn on the picture that goes.
        FCropping = FCropSelected = false;
        if (undo)
            UncropPicture(u.CropPicture, u.CropArea);
        else
            CropPictureTo(u.CropArea);
        break;
    }
}

bool TfrmCapture::TakeOutStrokesAndTexts(TUndoItem &AItem)
{
    for (const auto &t : FTexts)
        ForgetObject(t.get());
    for (const auto &l : FLines)
        ForgetObject(l.get());
    return TakeOutAll(AItem, FLines, FTexts);
}

void TfrmCapture::ShowTextSize(int ASize)
{
    FTextSize = ASize;
    const QString text = QString::number(ASize);
    // Code, not the user, picks the entry: no new edit comes of it.
    const QSignalBlocker quiet(cmbSize);
    if (cmbSize->findText(text) < 0)
        cmbSize->addItem(text);
    SortTextSizes();
}

void TfrmCapture::ShowTextFont(const QString &AFontName)
{
    FUpdatingTextControls = true;
    const auto updated = qScopeGuard([this] { FUpdatingTextControls = false; });
    const QSignalBlocker quiet(cmbFont);
    cmbFont->setCurrentIndex(cmbFont->findText(AFontName));
}
