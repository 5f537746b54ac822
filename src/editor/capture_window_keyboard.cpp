// The capture window's keys: it sees every key before its controls, and a key it does not
// consume goes on to the focused control.
#include "editor/capture_window.h"

#include "base/guarded_handler.h"
#include "editor/paint_box.h"
#include "settings/app_settings.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

void TfrmCapture::InstallKeyPreview()
{
    qApp->installEventFilter(this);
    // A dialog's Enter would click the focused or first button; Enter has its own meaning here.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
}

bool TfrmCapture::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease)
        FPreviewedKey = nullptr;
    if (event->type() != QEvent::KeyPress || !isVisible())
        return QDialog::eventFilter(watched, event);
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != this)
        return QDialog::eventFilter(watched, event);
    // A key no control takes travels up the parents, each seen here again: the window acts
    // on it once, at the control it was sent to.
    if (event == FPreviewedKey && FPreviewedReceiver && w != FPreviewedReceiver && w->isAncestorOf(FPreviewedReceiver))
        return QDialog::eventFilter(watched, event);
    FPreviewedKey = event;
    FPreviewedReceiver = w;

    auto *key = static_cast<QKeyEvent *>(event);
    int k = key->key();
    RunGuarded([&] { FormKeyDown(k, key->modifiers()); });
    if (k == 0) {
        FPreviewedKey = nullptr;
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmCapture::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    // Every key belongs to the text being typed.
    if (FTextEdit && FTextEdit->isVisible())
        return false;
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);

    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        if (FEditMode && FCropMode && FCropSelected) {
            Key = 0;
            ApplyCrop();
            return true;
        }
        if (FSelected && !FEditMode)
            ConfirmSelection();
        return false;
    }
    if (FEditMode && ctrl && Key == Qt::Key_M) {
        Key = 0;
        ToggleToolbar();
        return true;
    }
    if (Key == Qt::Key_Escape) {
        Key = 0;
        close();
        return true;
    }
    return false;
}

void TfrmCapture::ToggleToolbar()
{
    const int height = pnlToolbar->maximumHeight() == 0 ? OpenToolbarHeight() : 0;
    pnlToolbar->setFixedHeight(height);
    AppSettings->SetToolbarHeight(height);
    AppSettings->Save();
    PaintBox1->update();
}
