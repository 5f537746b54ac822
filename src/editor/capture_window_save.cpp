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
    const TCaptureFileSet saved = SaveCaptureFileSet(
        files, FCapturedBitmap, Annotations(), FEditingText ? FSelectedText : nullptr, *AppSettings);
    FLastSavedJPEGFileName = saved.JpegFileName;
    if (AppSettings->ShowSaveMessage())
        Dialogs().Message(this, SavedMessageText(saved));
}

void TfrmCapture::btnSaveClick()
{
    SaveAsJPEG();
    Q_EMIT CaptureSaved(FLastSavedJPEGFileName);
    FModified = false;
}

void TfrmCapture::SaveToJson(const QString &AFileName)
{
    WriteEditRecord(AFileName, Annotations(), FCapturedBitmap.size());
}
