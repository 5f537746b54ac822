// Copying the capture: the "コピー" button and Ctrl+C put the picture as it would be saved
// onto the clipboard, without writing anything.
#include "editor/capture_window.h"

#include "base/guarded_handler.h"
#include "editor/paint_box.h"
#include "files/capture_saver.h"
#include "files/clipboard_picture.h"
#include "settings/app_settings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QToolTip>

void TfrmCapture::ConnectCopyCommands()
{
    connect(btnCopy, &QPushButton::clicked, this, Guarded(this, &TfrmCapture::btnCopyClick));
}

void TfrmCapture::btnCopyClick()
{
    // The copy shows what a save would write: a drag in progress ends and the text being typed
    // is committed first.
    FinishDrag();
    CommitTextEdit();
    QGuiApplication::clipboard()->setMimeData(new TClipboardPicture(
        FDoc.Picture, Annotations(), EncodingJpegQuality(AppSettings->JpegQuality())));
    // A word that goes by itself: a message box would stand between the user and the paste.
    QWidget *anchor = btnCopy->isVisible() ? static_cast<QWidget *>(btnCopy) : Canvas;
    QToolTip::showText(anchor->mapToGlobal(QPoint(8, anchor == btnCopy ? anchor->height() : 8)),
        QStringLiteral("クリップボードにコピーしました"), anchor, {}, 2000);
}
