// The question asked before a modified capture is closed or replaced by another.
#include "editor/capture_window.h"

#include "base/dialogs.h"
#include "editor/inline_text_box.h"

bool TfrmCapture::AskToSaveChanges(bool &ADeclined)
{
    ADeclined = false;
    // What a drag in progress makes belongs to what is saved or dropped.
    FinishDrag();
    if (FDoc.Modified || TextEditPending()) {
        switch (Dialogs().Confirm(this, QStringLiteral("変更内容を保存しますか？"))) {
        case TConfirmAnswer::Yes:
            // A save that cannot start throws past the caller: the capture stays as it is,
            // modified. One that fails later brings a closed capture back.
            btnSaveClick();
            break;
        case TConfirmAnswer::No:
            ADeclined = true;
            break;
        case TConfirmAnswer::Cancel:
            // The text being typed stays in its box, to be typed on.
            if (FTextBox.Edit)
                FTextBox.Edit->setFocus();
            return false;
        }
    }
    // A text still being typed is part of the capture whatever was answered: a declined one
    // is dropped with the rest, and an open that fails leaves it there to be saved.
    CommitTextEdit();
    return true;
}
