// The capture window's keys: it sees every key before its controls.
#include "editor/capture_window.h"

#include "base/guarded_handler.h"
#include "editor/inline_text_box.h"

#include <QKeyEvent>

bool TfrmCapture::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isVisible()) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this) {
            auto *key = static_cast<QKeyEvent *>(event);
            int k = key->key();
            bool consumed = false;
            RunGuarded([&] { consumed = FormKeyDown(k, key->modifiers()); });
            if (consumed)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmCapture::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if (FTextEdit && FTextEdit->isVisible())
        return false;
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        if (FSelected && !FEditMode)
            ConfirmSelection();
        // Enter never reaches a default button of the window.
        Key = 0;
        return true;
    }
    if (FEditMode && Shift == Qt::ControlModifier && (Key == Qt::Key_Z || Key == Qt::Key_Y)) {
        const bool undo = Key == Qt::Key_Z;
        Key = 0;
        if (undo)
            UndoLastAction();
        else
            RedoLastAction();
        return true;
    }
    if (Key == Qt::Key_Escape) {
        close();
        Key = 0;
        return true;
    }
    return false;
}
