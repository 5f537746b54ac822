// Undo and redo: the last recorded edit applied backwards or forwards, and how the window
// follows what an edit changes.
#include "editor/capture_window.h"

#include "editor/paint_box.h"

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
    if (FDoc.UndoList.IsEmpty())
        return;
    const int last = FDoc.UndoList.Count() - 1;
    FDoc.UndoList[last]->Undo(*this);
    FDoc.RedoList.Add(FDoc.UndoList.ExtractAt(last));
    ShowStepSeries();
    Canvas->update();
}

void TfrmCapture::RedoLastAction()
{
    FinishDrag();
    // A commit that records an edit ends what there was to redo, as every new edit does.
    CommitTextEdit();
    if (FDoc.RedoList.IsEmpty())
        return;
    FDoc.Redoing = true;
    const auto redone = qScopeGuard([this] { FDoc.Redoing = false; });
    const int last = FDoc.RedoList.Count() - 1;
    FDoc.RedoList[last]->Redo(*this);
    // Straight to the undo list: the rest of the redo list stays, and so does FDoc.Modified.
    FDoc.UndoList.Add(FDoc.RedoList.ExtractAt(last));
    ShowStepSeries();
    Canvas->update();
}

void TfrmCapture::EndBlurSelection()
{
    FPicked.Blur = nullptr;
    FDrag.StopMoving<TBlurArea>();
}

void TfrmCapture::TextSizeChanged(const TDrawText &text)
{
    if (&text == FPicked.Text)
        ShowTextSize(text.Size);
}

void TfrmCapture::TextFontChanged(const TDrawText &text)
{
    if (&text == FPicked.Text)
        FontForNewTextsChanged(text.FontName);
}

void TfrmCapture::FontForNewTextsChanged(const QString &font)
{
    FTools.TextFontName = font;
    ShowTextFont(font);
}

void TfrmCapture::TextStyleChanged(const TDrawText &text)
{
    if (&text != FPicked.Text)
        return;
    FTools.TextBold = text.Bold;
    FTools.TextItalic = text.Italic;
    ShowTextStyle();
}

void TfrmCapture::TextColourChanged(const TDrawText &text)
{
    if (&text != FPicked.Text)
        return;
    FTools.NormalPenColor = FTools.PenColor = text.Color;
    UpdateColorPanels();
}

void TfrmCapture::ShowTextSize(int ASize)
{
    FTools.TextSize = ASize;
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
