// The library half of the main window: the list of saved captures and its commands.
#include "app/main_window.h"

#include "app/preview_image.h"
#include "app/preview_loader.h"
#include "base/app_error.h"
#include "base/dialogs.h"
#include "base/error_report.h"
#include "base/guarded_handler.h"
#include "editor/capture_window.h"
#include "files/capture_file_names.h"
#include "files/clipboard_picture.h"
#include "files/image_file.h"
#include "settings/app_settings.h"

#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPen>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {
// Equal without regard to the case of A to Z only, as file names compare on Windows.
bool SameText(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    const auto lower = [](QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c; };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Names in the order Windows file systems enumerate them: by name, letter case
// ignored. Names equal but for case keep a fixed order between them.
void SortByName(QStringList &names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

} // namespace

QString TMainWindow::ImagePath(const QString &AName) const
{
    return IncludeTrailingPathDelimiter(FImageFolder) + AName;
}

QStringList TMainWindow::FolderImageNames() const
{
    // Regular files only (hidden ones too): a FIFO or device named *.jpg would block
    // or fail the preview. Name filters ignore case unless told otherwise.
    QStringList names = QDir(IncludeTrailingPathDelimiter(FImageFolder))
                            .entryList({ QStringLiteral("*.jpg") }, QDir::Files | QDir::Hidden, QDir::Unsorted);
    SortByName(names);
    return names;
}

void TMainWindow::RefreshImageList()
{
    // A picture that cannot be read shows as an empty preview; only the user's commands report it.
    ListFolder(false);
}

void TMainWindow::ListFolder(bool AReport)
{
    lstImageFiles->clear();
    FExcludedNames.clear();
    FKeptEntry.clear();
    if (FImageFolder.isEmpty()) {
        lblCurrentFolder->setText(QStringLiteral("フォルダー：未選択"));
        SetCurrentEntry(-1);
        return;
    }
    lblCurrentFolder->setText(QStringLiteral("フォルダー：") + FImageFolder);
    lstImageFiles->addItems(FolderImageNames());
    SetCurrentEntry(0, AReport);
    IndexListedCaptures();
    ApplySearch();
}

void TMainWindow::UpdateImageList()
{
    if (FImageFolder.isEmpty())
        return;
    const QStringList names = FolderImageNames();
    const QString current = lstImageFiles->currentItem() ? lstImageFiles->currentItem()->text() : QString();
    // The user's order and exclusions stay; what left the folder leaves the list, what is new comes last.
    for (int i = lstImageFiles->count() - 1; i >= 0; --i)
        if (!names.contains(lstImageFiles->item(i)->text()))
            delete lstImageFiles->takeItem(i);
    QStringList listed;
    for (int i = 0; i < lstImageFiles->count(); ++i)
        listed << lstImageFiles->item(i)->text();
    for (const QString &name : names)
        if (!listed.contains(name) && !FExcludedNames.contains(name))
            lstImageFiles->addItem(name);
    int row = 0;
    for (int i = 0; i < lstImageFiles->count(); ++i)
        if (lstImageFiles->item(i)->text() == current)
            row = i;
    SetCurrentEntry(row, false);
    IndexListedCaptures();
    ApplySearch();
}

void TMainWindow::SetCurrentEntry(int AIndex, bool AReport)
{
    if (AIndex < 0 || AIndex >= lstImageFiles->count()) {
        lstImageFiles->setCurrentRow(-1, QItemSelectionModel::Clear);
        Image1->Clear();
        lblImageInfo->clear();
        return;
    }
    lstImageFiles->setCurrentRow(AIndex, QItemSelectionModel::ClearAndSelect);
    ShowCurrentEntry(AReport);
}

void TMainWindow::ShowCurrentEntry(bool AReport)
{
    const int index = lstImageFiles->currentRow();
    if (index < 0)
        return;
    const QString name = lstImageFiles->item(index)->text();
    ShowEntryHeader();
    ShowMatchingWords();
    // An empty preview until the picture is read, so that nothing shows a picture other than the
    // current entry's. The preview never outgrows its screen, so a picture read at the screen's
    // size stays sharp however the window is resized, and a larger one is decoded reduced.
    Image1->Clear();
    FReportPreviewFailure = AReport;
    const QScreen *screen = Image1->screen();
    const QSize bounds = (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize().expandedTo(QSize(1, 1));
    FPreviewLoader->Load(ImagePath(name), bounds);
}

void TMainWindow::ShowEntryHeader()
{
    const QListWidgetItem *current = lstImageFiles->currentItem();
    if (!current)
        return;
    const QString position = QStringLiteral("%1    %2 / %3");
    if (!Searching()) {
        lblImageInfo->setText(
            position.arg(current->text()).arg(lstImageFiles->currentRow() + 1).arg(lstImageFiles->count()));
        return;
    }
    // While searching, the place among the entries found, and how many are listed in all.
    const QStringList shown = ShownNames();
    lblImageInfo->setText(position.arg(current->text()).arg(shown.indexOf(current->text()) + 1).arg(shown.size())
        + QStringLiteral("（全 %1 件中）").arg(lstImageFiles->count()));
}

void TMainWindow::SelectImageFile(const QString &AFileName)
{
    const QString name = QFileInfo(AFileName).fileName();
    for (int i = 0; i < lstImageFiles->count(); ++i) {
        if (SameText(lstImageFiles->item(i)->text(), name)) {
            SetCurrentEntry(i);
            return;
        }
    }
}

void TMainWindow::lstImageFilesClick()
{
    ShowCurrentEntry();
}

void TMainWindow::ShowPreview(const QString &AFileName, const QImage &APicture)
{
    const int index = lstImageFiles->currentRow();
    if (index >= 0 && ImagePath(lstImageFiles->item(index)->text()) == AFileName)
        Image1->SetPicture(APicture);
}

void TMainWindow::PreviewFailed(const QString &AFileName, const QString &AError)
{
    const int index = lstImageFiles->currentRow();
    if (index >= 0 && ImagePath(lstImageFiles->item(index)->text()) == AFileName && FReportPreviewFailure)
        ShowErrorReport(AError);
}

void TMainWindow::btnPrevClick()
{
    // Entries the search hides are passed over.
    const int index = lstImageFiles->currentRow();
    const int row = index < 0 ? VisibleRow(-1, 1) : VisibleRow(index, -1);
    if (row >= 0)
        SetCurrentEntry(row);
}

void TMainWindow::btnNextClick()
{
    const int row = VisibleRow(lstImageFiles->currentRow(), 1);
    if (row >= 0)
        SetCurrentEntry(row);
}

void TMainWindow::btnSortByNameClick()
{
    ListFolder(true);
}

void TMainWindow::btnSelectFolderClick()
{
    const std::optional<QString> folder
        = Dialogs().ChooseFolder(this, QStringLiteral("画像フォルダーを選択してください"), QString());
    if (!folder)
        return;
    FImageFolder = *folder;
    ListFolder(true);
}

void TMainWindow::btnSaveFolderClick()
{
    FImageFolder = AppSettings->SaveFolder();
    ListFolder(true);
}

void TMainWindow::btnEditImageClick()
{
    // Before the capture window exists (a start-up message is still open) there is nothing to open in.
    if (!frmCapture)
        return;
    const int index = lstImageFiles->currentRow();
    if (index < 0) {
        Dialogs().Message(this, QStringLiteral("編集する画像を選択してください。"));
        return;
    }
    const QString jpg = ImagePath(lstImageFiles->item(index)->text());
    const QString json = ChangeFileExt(jpg, QStringLiteral(".json"));
    const bool opened = frmCapture->ReplaceCapture([&] {
        if (FileExists(json))
            return frmCapture->LoadFromJson(json);
        Dialogs().Message(this,
            QStringLiteral("編集情報（JSON）が見つかりません。\r\nJPEG画像として開きます。\r\n\r\n※ "
                           "元の編集情報は復元できないため、\r\n　線・文字・図形などの再編集はできません。"));
        return frmCapture->LoadImageForEdit(jpg);
    });
    // On the monitor the user is at: the library's.
    if (opened)
        ShowOpenedCapture(screen());
}

void TMainWindow::miEditClipboardClick()
{
    if (!frmCapture)
        return;
    const QImage picture = PictureOnClipboard();
    if (picture.isNull()) {
        Dialogs().Message(nullptr, QStringLiteral("クリップボードに画像がありません。"));
        return;
    }
    if (frmCapture->ReplaceCapture([&] { return frmCapture->OpenPicture(picture); }))
        ShowOpenedCapture(QGuiApplication::screenAt(QCursor::pos()));
}

void TMainWindow::ShowOpenedCapture(QScreen *AScreen)
{
    if (AScreen)
        frmCapture->setScreen(AScreen);
    frmCapture->show();
    frmCapture->raise();
    frmCapture->activateWindow();
}

void TMainWindow::lstImageFilesDblClick()
{
    btnEditImageClick();
}

void TMainWindow::btnCopyImageClick()
{
    const int index = lstImageFiles->currentRow();
    if (index < 0) {
        Dialogs().Message(this, QStringLiteral("コピーする画像を選択してください。"));
        return;
    }
    const QFileInfo file(ImagePath(lstImageFiles->item(index)->text()));
    if (!file.exists() || file.isDir()) {
        Dialogs().Message(this, QStringLiteral("画像ファイルが見つかりません。"));
        return;
    }
    QGuiApplication::clipboard()->setImage(ReadPictureFile(file.filePath(), TPictureFormat::Jpeg));
}

void TMainWindow::btnExcludeImageClick()
{
    if (lstImageFiles->selectedItems().isEmpty()) {
        Dialogs().Message(this, QStringLiteral("除外する画像を選択してください。"));
        return;
    }
    const int remembered = lstImageFiles->currentRow();
    for (int i = lstImageFiles->count() - 1; i >= 0; --i)
        if (lstImageFiles->item(i)->isSelected()) {
            FExcludedNames << lstImageFiles->item(i)->text();
            delete lstImageFiles->takeItem(i);
        }
    // The entry now in the removed one's place, or the one before it: among those the search shows.
    const int from = std::clamp(remembered, 0, int(lstImageFiles->count()));
    const int row = VisibleRow(from - 1, 1);
    SetCurrentEntry(row >= 0 ? row : VisibleRow(from, -1));
}

void TMainWindow::MoveEntry(int AFrom, int ATo)
{
    QListWidgetItem *item = lstImageFiles->takeItem(AFrom);
    lstImageFiles->insertItem(ATo, item);
    SetCurrentEntry(ATo);
}

void TMainWindow::lstImageFilesStartDrag()
{
    FDragIndex = lstImageFiles->currentRow();
}

QString TMainWindow::DraggedImageFile() const
{
    return FDragIndex >= 0 && FDragIndex < lstImageFiles->count() ? ImagePath(lstImageFiles->item(FDragIndex)->text())
                                                                   : QString();
}

bool TMainWindow::lstImageFilesDragOver(QObject *Source)
{
    return Source == lstImageFiles;
}

void TMainWindow::lstImageFilesDragDrop(QObject *Source, int X, int Y)
{
    const int count = lstImageFiles->count();
    if (Source != lstImageFiles || FDragIndex < 0 || FDragIndex >= count)
        return;
    const QModelIndex under = lstImageFiles->indexAt(QPoint(X, Y));
    const int target = under.isValid() ? under.row() : count - 1;
    if (target == FDragIndex)
        return;
    const int from = FDragIndex;
    FDragIndex = -1;
    MoveEntry(from, target);
}

bool TMainWindow::FormKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    if (!Shift.testFlag(Qt::ControlModifier))
        return false;
    switch (Key) {
    case Qt::Key_C:
        btnCopyImageClick();
        return true;
    case Qt::Key_X:
        if (lstImageFiles->currentRow() >= 0)
            FCutImageName = lstImageFiles->currentItem()->text();
        return true;
    case Qt::Key_V: {
        const int current = lstImageFiles->currentRow();
        if (FCutImageName.isEmpty() || current < 0)
            return true;
        int from = 0;
        while (from < lstImageFiles->count() && lstImageFiles->item(from)->text() != FCutImageName)
            ++from;
        FCutImageName.clear();
        if (from < lstImageFiles->count() && from != current)
            MoveEntry(from, current);
        return true;
    }
    default:
        return false;
    }
}

void TMainWindow::Image1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
    if (Button != Qt::LeftButton)
        return;
    FDrawing = true;
    FLastX = X;
    FLastY = Y;
}

void TMainWindow::Image1MouseMove(Qt::KeyboardModifiers, int X, int Y)
{
    if (!FDrawing)
        return;
    // Red, 3 pixels, solid: TColor 0x0000FF.
    Image1->DrawLine(QPoint(FLastX, FLastY), QPoint(X, Y), QPen(QColor(255, 0, 0), 3, Qt::SolidLine));
    FLastX = X;
    FLastY = Y;
}

void TMainWindow::Image1MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, int, int)
{
    if (Button == Qt::LeftButton)
        FDrawing = false;
}

void TMainWindow::FollowCaptures(TfrmCapture *capture)
{
    connect(capture, &TfrmCapture::CaptureSaved, this, [this](const QString &AJPEGFileName) {
        RunGuarded([&] {
            FKeptEntry = QFileInfo(AJPEGFileName).fileName();
            UpdateImageList();
            SelectImageFile(AJPEGFileName);
        });
    });
    connect(capture, &TfrmCapture::CaptureClosed, FIdleRelease, qOverload<>(&QTimer::start));
    // Queued: by then the modal show of a grab has returned.
    connect(capture, &TfrmCapture::CaptureClosed, this, Guarded(this, &TMainWindow::ShowPendingNotices),
        Qt::QueuedConnection);
}
