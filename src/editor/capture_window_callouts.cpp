// Callouts: the tool, and their text typed in the inline box, as a text's is, over the box.
#include "editor/capture_window.h"

#include "drawing/callout_painter.h"
#include "drawing/fit_transform.h"
#include "editor/inline_text_box.h"
#include "editor/paint_box.h"
#include "editor/tool_captions.h"
#include "model/blank_text.h"
#include "model/callout_edits.h"

#include <QPushButton>

// Toggles the callout tool and carries a callout's text through the inline box that texts also
// use. OpenCalloutEdit notes in FTextBox which callout is edited and whether it is new;
// StoreCalloutEdit or DropNewCallout later ends the edit by that note. A new callout is already in
// the annotation list while its text is typed, but enters the undo history only when non-blank
// text is stored.
void TfrmCapture::btnCalloutClick()
{
    FinishDrag();
    // Off again, the pen is the tool, and marked as such.
    if (FTools.Tool == TTool::Callout) {
        FTools.Tool = TTool::Pen;
        MarkActiveTool(*this, btnPen);
    } else {
        FTools.Tool = TTool::Callout;
        FTools.Highlighter = false;
        FCrop.Dragging = FCrop.Chosen = FEraser.Dragging = false;
        MarkActiveTool(*this, btnCallout);
        UpdateColorPanels();
    }
    setFocus();
    Canvas->update();
}

void TfrmCapture::OpenCalloutEdit(TCallout *ACallout, bool ANew)
{
    const TFitTransform fit = TFitTransform::Fit(FDoc.Picture.size(), Canvas->DeviceSize());
    const TCalloutLayout layout = LayOutCallout(fit, *ACallout, Canvas);
    const QPointF corner = Canvas->ToLogical(layout.Box.topLeft());
    // The layout is in device pixels, the box in logical ones, at least 60 wide: at ratio 2, 300
    // gives 150, while 90 gives 45 and so 60.
    const int width = std::max(60, int(layout.Box.width() / Canvas->devicePixelRatioF()));
    FTextBox.Callout = ACallout;
    FTextBox.NewCallout = ANew;
    OpenTextEdit(nullptr, Canvas->mapTo(this, corner), width);
    if (!ANew) {
        FTextBox.Edit->setText(ACallout->Text);
        FTextBox.Edit->end(false);
    }
    Canvas->update();
}

void TfrmCapture::StoreCalloutEdit()
{
    TCallout *callout = FTextBox.Callout;
    const bool isNew = FTextBox.NewCallout;
    // Text still being composed must be committed before the content is read, and the content read
    // before FreeTextEdit closes the box.
    FTextBox.Edit->CommitComposition();
    const QString content = FTextBox.Edit->text();
    FreeTextEdit();
    TOwningList<TCallout> &callouts = FDoc.Annotations.Callouts;
    if (IsBlankText(content)) {
        // A new callout without a text is none; an emptied box leaves the text as it was.
        if (isNew) {
            // References to the callout are cleared while it still exists; the list owns it.
            ForgetObject(callout);
            callouts.Remove(callout);
        }
    } else if (isNew) {
        callout->Text = content;
        GrowToFitText(*callout);
        AddUndoItem(std::make_unique<TObjectAdded<TCallout>>(callouts.IndexOf(callout)));
    } else if (content != callout->Text) {
        // Text and corners are taken before GrowToFitText can change the box, so that undo can
        // restore both.
        const QString beforeText = callout->Text;
        const TRect beforeBox = StoredCorners(*callout);
        callout->Text = content;
        GrowToFitText(*callout);
        AddUndoItem(std::make_unique<TCalloutTextChanged>(
            callouts.IndexOf(callout), beforeText, beforeBox, content, StoredCorners(*callout)));
    }
    Canvas->update();
}

void TfrmCapture::DropNewCallout()
{
    // Null for a callout that existed before the edit, which therefore stays as it was.
    TCallout *callout = FTextBox.NewCallout ? FTextBox.Callout : nullptr;
    FreeTextEdit();
    if (!callout)
        return;
    ForgetObject(callout);
    FDoc.Annotations.Callouts.Remove(callout);
}
