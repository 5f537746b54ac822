// Closing the capture window: every way of closing a modified capture asks first.
#include "editor/capture_window.h"

#include "base/dialogs.h"
#include "base/guarded_handler.h"

#include <QCloseEvent>

void TfrmCapture::FormCloseQuery(bool &CanClose)
{
    CanClose = false;
    // What a drag in progress makes belongs to what is saved or dropped.
    FinishDrag();
    if (FModified) {
        switch (Dialogs().Confirm(this, QStringLiteral("変更内容を保存しますか？"))) {
        case TConfirmAnswer::Yes:
            // A failed save throws past the close: the window stays open and modified.
            btnSaveClick();
            break;
        case TConfirmAnswer::No:
            FModified = false;
            break;
        case TConfirmAnswer::Cancel:
            return;
        }
    }
    CanClose = true;
}

void TfrmCapture::closeEvent(QCloseEvent *event)
{
    if (!isVisible()) {
        event->accept();
        return;
    }
    bool canClose = false;
    RunGuarded([&] { FormCloseQuery(canClose); });
    if (!canClose) {
        event->ignore();
        return;
    }
    // Hidden, not closed: Qt destroys a closed window's native window, and every grab would make
    // it and its full-screen backing store anew, which costs more than the grab itself. Hiding
    // ends a modal show as well.
    event->ignore();
    hide();
}

void TfrmCapture::reject()
{
    // The dialog's own Esc and every caller of reject() take the same road as a close.
    close();
}
