// The "文字をコピー" tool: the text of a dragged area, or of the whole picture after a click,
// read on another thread and shown in a dialog from which it is copied.
#include "editor/capture_window.h"

#include "editor/paint_box.h"
#include "editor/tool_captions.h"
#include "model/crop_rect.h"
#include "recognition/copy_text_of_area.h"

#include <QPushButton>

void TfrmCapture::btnReadTextClick()
{
    FinishDrag();
    FReadArea.Dragging = false;
    if (FTools.Tool == TTool::ReadText) {
        FTools.Tool = TTool::Pen;
        ShowPlainCaption(btnReadText);
    } else {
        FTools.Tool = TTool::ReadText;
        FTools.Highlighter = false;
        FEraser.Dragging = FCrop.Dragging = false;
        MarkActiveTool(*this, btnReadText);
    }
    setFocus();
    UpdateColorPanels();
    Canvas->update();
}

void TfrmCapture::ReadAreaMouseDown(QPoint I, bool inside)
{
    FReadArea.Dragging = inside;
    if (inside)
        FReadArea.Start = FReadArea.End = I;
    Canvas->update();
}

void TfrmCapture::ReadAreaMouseMove(QPoint I)
{
    FReadArea.End = I;
    Canvas->update();
}

void TfrmCapture::ReadAreaMouseUp()
{
    FReadArea.Dragging = false;
    Canvas->update();
    // A click, or a drag too small to hold a letter, reads the whole picture.
    constexpr int Smallest = 4;
    QRect area = CropRect(FReadArea.Start, FReadArea.End, FDoc.Picture.size());
    if (area.width() < Smallest || area.height() < Smallest)
        area = FDoc.Picture.rect();
    CopyTextOfArea(FDoc.Picture.copy(area), devicePixelRatioF(), this);
}
