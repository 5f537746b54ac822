// Saving the capture: the "保存" button and the routines behind it and Ctrl+S.
#include "editor/capture_window.h"

#include "base/dialogs.h"
#include "base/guarded_handler.h"
#include "files/capture_saver.h"
#include "files/edit_record_writer.h"
#include "settings/app_settings.h"

#include <QPushButton>

void TfrmCapture::ConnectSaveCommands()
{
    connect(btnSave, &QPushButton::clicked, this, Guarded(this, &TfrmCapture::btnSaveClick));
}

void TfrmCapture::SaveAsJPEG()
{
    const TCaptureFileSet files = NextCaptureFileSet(*AppSettings);
    FLastSavedJPEGFileName = files.JpegFileName;
    SaveCaptureFileSet(files, FCapturedBitmap, Annotations(), nullptr, *AppSettings);
    if (AppSettings->ShowSaveMessage())
        Dialogs().Message(this, SavedMessageText(files));
}

void TfrmCapture::btnSaveClick()
{
    // The picture and its record show the same objects: a drag in progress ends and the text
    // being typed is committed before either is written.
    FinishDrag();
    CommitTextEdit();
    SaveAsJPEG();
    Q_EMIT CaptureSaved(FLastSavedJPEGFileName);
    FModified = false;
}

void TfrmCapture::SaveToJson(const QString &AFileName)
{
    WriteEditRecord(AFileName, Annotations(), FCapturedBitmap.size());
}
