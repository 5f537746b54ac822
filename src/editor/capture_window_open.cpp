// Opening a saved capture for editing: its edit record over its source picture, or a
// plain picture, and the "開く" button, which also opens pictures from elsewhere.
#include "editor/capture_window.h"

#include "base/dialogs.h"
#include "base/guarded_handler.h"
#include "editor/paint_box.h"
#include "editor/tool_captions.h"
#include "files/capture_file_names.h"
#include "files/capture_saver.h"
#include "files/edit_record_reader.h"
#include "files/image_file.h"
#include "settings/app_settings.h"

#include <QFrame>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>

#include <future>

namespace {

const QString OpenFilter = QStringLiteral("編集情報・画像 (*.json *.png *.jpg *.jpeg *.bmp *.webp);;"
                                          "JSONファイル (*.json);;画像ファイル (*.png *.jpg *.jpeg *.bmp *.webp)");

const QString OpensJpegInstead = QStringLiteral(
    "JPEG画像として開きます。\r\n\r\n※ 元の編集情報は復元できないため、\r\n　線・文字・図形などの再編集はできません。");

} // namespace

void TfrmCapture::ConnectOpenCommands()
{
    connect(btnLoadJson, &QPushButton::clicked, this, Guarded(this, &TfrmCapture::btnLoadJsonClick));
}

void TfrmCapture::btnLoadJsonClick()
{
    ReplaceCapture([this] {
        const std::optional<QString> file
            = Dialogs().OpenFile(this, OpenFilter, AppSettings->SaveFolder(), QStringLiteral("json"));
        if (!file)
            return false;
        return file->endsWith(QLatin1String(".json"), Qt::CaseInsensitive) ? LoadFromJson(*file)
                                                                            : LoadForeignPicture(*file);
    });
}

bool TfrmCapture::LoadForeignPicture(const QString &AFileName)
{
    if (!FileExists(AFileName)) {
        Dialogs().Message(this, QStringLiteral("画像ファイルが見つかりません。\r\n") + AFileName);
        return false;
    }
    return OpenPicture(ReadForeignPicture(AFileName));
}

bool TfrmCapture::OpenPicture(QImage APicture)
{
    TakeOpenedPicture(std::move(APicture));
    // Nothing of it is saved yet, as after a region is confirmed.
    FDoc.Modified = true;
    return true;
}

bool TfrmCapture::ReplaceCapture(const std::function<bool()> &AOpen)
{
    bool declined = false;
    if (!AskToSaveChanges(declined))
        return false;
    // The capture goes only once its files are complete: a failed save keeps it, modified.
    FinishCaptureSaves();
    if ((FDoc.Modified && !declined) || !AOpen())
        return false;
    // Declined work is dropped only now: after a failed open it is still there to save.
    if (declined)
        FDoc.Modified = false;
    return true;
}

bool TfrmCapture::LoadFromJson(const QString &AFileName)
{
    if (!FileExists(AFileName)) {
        Dialogs().Message(this, QStringLiteral("JSONファイルが見つかりません。\r\n") + AFileName);
        return false;
    }
    const QByteArray content = ReadEditRecordFile(AFileName);
    const QString png = ChangeFileExt(AFileName, QStringLiteral(".png"));
    const QString jpg = ChangeFileExt(AFileName, QStringLiteral(".jpg"));

    // The source picture is decoded on another core while the record is parsed here. A return
    // before its result is taken waits for it.
    std::future<QImage> decoding;
    if (FileExists(png))
        decoding = std::async(std::launch::async, [png] { return ReadPictureFile(png, TPictureFormat::Png); });
    std::optional<TParsedEditRecord> parsed = ParseEditRecord(content);
    if (!parsed) {
        if (FileExists(jpg)) {
            Dialogs().Message(this, QStringLiteral("編集情報（JSON）を読み込めませんでした。\r\n") + OpensJpegInstead);
            return LoadImageForEdit(jpg);
        }
        Dialogs().Message(
            this, QStringLiteral("JSONファイルを読み込めませんでした。\r\n対応するJPEG画像も見つかりません。"));
        return false;
    }
    if (!decoding.valid()) {
        if (FileExists(jpg)) {
            Dialogs().Message(this, QStringLiteral("元画像PNGが見つかりません。\r\n") + OpensJpegInstead);
            return LoadImageForEdit(jpg);
        }
        Dialogs().Message(this, QStringLiteral("元画像PNGが見つかりません。\r\n対応するJPEG画像も見つかりません。"));
        return false;
    }

    // Everything is read and checked before anything of the window changes.
    TAnnotations record = std::move(*parsed).Take();
    // The bound needs the picture's size only, which its header gives while the decode goes on.
    const QSize header = QImageReader(png, "png").size();
    if (header.isValid())
        CheckDrawingCost(record.Lists(), header);
    QImage picture = decoding.get();
    if (picture.size() != header)
        CheckDrawingCost(record.Lists(), picture.size());

    TakeOpenedPicture(std::move(picture));
    FDoc.Annotations = std::move(record);
    StartWithThePen();
    return true;
}

bool TfrmCapture::LoadImageForEdit(const QString &AFileName)
{
    if (!FileExists(AFileName)) {
        Dialogs().Message(this, QStringLiteral("画像ファイルが見つかりません。\r\n") + AFileName);
        return false;
    }
    OpenPicture(ReadPictureFile(AFileName, TPictureFormat::Jpeg));
    // The picture is a saved capture's: nothing is unsaved, and the opened file itself is never
    // written.
    FDoc.Modified = false;
    return true;
}

void TfrmCapture::TakeOpenedPicture(QImage APicture)
{
    ForgetCapture();
    FDoc.Picture = std::move(APicture);
    FEditMode = true;
    FRegion.Selecting = FRegion.Selected = false;
    pnlToolbar->show();
    // A window already on screen shows the picture now; a hidden one keeps it through
    // the show that follows.
    FLoadingExternalImage = !isVisible();
    Canvas->update();
}
