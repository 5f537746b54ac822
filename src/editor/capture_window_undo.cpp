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
    if (FUndoList.IsEmpty())
        return;
    const int last = FUndoList.Count() - 1;
    FUndoList[last]->Undo(*this);
    FRedoList.Add(FUndoList.ExtractAt(last));
    Canvas->update();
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
    FRedoList[last]->Redo(*this);
    // Straight to the undo list: the rest of the redo list stays, and so does FModified.
    FUndoList.Add(FRedoList.ExtractAt(last));
    Canvas->update();
}

void TfrmCapture::EndBlurSelection()
{
    FSelectedBlur = nullptr;
    FMovingBlur = FResizingBlur = false;
}

void TfrmCapture::TextSizeChanged(const TDrawText &text)
{
    if (&text == FSelectedText)
        ShowTextSize(text.Size);
}

void TfrmCapture::TextFontChanged(const TDrawText &text)
{
    if (&text == FSelectedText)
        FontForNewTextsChanged(text.FontName);
}

void TfrmCapture::FontForNewTextsChanged(const QString &font)
{
    FTextFontName = font;
    ShowTextFont(font);
}

void TfrmCapture::TextStyleChanged(const TDrawText &text)
{
    if (&text != FSelectedText)
        return;
    FTextBold = text.Bold;
    FTextItalic = text.Italic;
    ShowTextStyle();
}

void TfrmCapture::TextColourChanged(const TDrawText &text)
{
    if (&text != FSelectedText)
        return;
    FNormalPenColor = FPenColor = text.Color;
    UpdateColorPanels();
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
