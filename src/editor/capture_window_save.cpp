// Saving the capture: the "保存" button and the routines behind it and Ctrl+S.
#include "editor/capture_window.h"

#include "base/dialogs.h"
#include "base/error_report.h"
#include "base/guarded_handler.h"
#include "files/capture_saver.h"
#include "files/edit_record_writer.h"
#include "settings/app_settings.h"

#include <QPointer>
#include <QPushButton>

void TfrmCapture::ConnectSaveCommands()
{
    connect(btnSave, &QPushButton::clicked, this, Guarded(this, &TfrmCapture::btnSaveClick));
}

void TfrmCapture::SaveAsJPEG()
{
    // The files are complete after this returns, maybe after the window was closed or reused.
    const QPointer<TfrmCapture> window(this);
    const TCaptureFileSet files = NextCaptureFileSet(*AppSettings);
    FDoc.LastSavedJPEGFileName = files.JpegFileName;
    StartCaptureSave(files, FDoc.Picture, Annotations(), *AppSettings,
        [window](const TCaptureFileSet &AFiles, const QString &AError) {
            if (!window)
                return;
            if (!AError.isEmpty()) {
                // What could not be saved is still unsaved, and a capture closed meanwhile comes
                // back: it leaves memory only once its files are complete. Nothing replaced it,
                // since everything that would finishes the saves in flight first.
                window->FDoc.Modified = true;
                if (!window->isVisible())
                    window->ShowUnsavedAgain();
                ShowErrorReport(AError);
                return;
            }
            // A name taken meanwhile moves the set on to another number.
            window->FDoc.LastSavedJPEGFileName = AFiles.JpegFileName;
            if (AppSettings->ShowSaveMessage())
                Dialogs().Message(window, SavedMessageText(AFiles));
            Q_EMIT window->CaptureSaved(AFiles.JpegFileName);
        });
}

void TfrmCapture::ShowUnsavedAgain()
{
    // As a reopened capture: straight into edit mode, not a new region selection.
    FLoadingExternalImage = true;
    show();
    raise();
    activateWindow();
}

void TfrmCapture::btnSaveClick()
{
    // The picture and its record show the same objects: a drag in progress ends and the text
    // being typed is committed before either is written.
    FinishDrag();
    CommitTextEdit();
    SaveAsJPEG();
    FDoc.Modified = false;
}

void TfrmCapture::SaveToJson(const QString &AFileName)
{
    WriteEditRecord(AFileName, Annotations(), FDoc.Picture.size());
}
