// Closing the capture window: every way of closing a modified capture asks first.
#include "editor/capture_window.h"

#include "base/guarded_handler.h"

#include <QCloseEvent>

void TfrmCapture::FormCloseQuery(bool &CanClose)
{
    bool declined = false;
    CanClose = AskToSaveChanges(declined);
    if (CanClose && declined)
        FModified = false;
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
