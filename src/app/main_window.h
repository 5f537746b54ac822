#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class TCaptureIndexer;
class TSearchIndex;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QScreen;
class QFrame;
class QSystemTrayIcon;
class QTimer;
class THotKeys;
class TScreenGrabber;
class TPreviewImage;
class TPreviewLoader;
class TfrmCapture;
class TOutputCaptures;

// The main window: the resident shell (tray, hot keys, the capture routine) and the
// library of saved captures. The shell lives in main_window_shell.cpp, the library in
// main_window_library.cpp.
class TMainWindow : public QWidget
{
    Q_OBJECT
public:
    TMainWindow(THotKeys &hotKeys, TScreenGrabber &screen, QWidget *parent = nullptr);
    ~TMainWindow() override;

    // Shell.
    void WMHotKey(int id);
    void btnCaptureClick();
    // A capture once ASeconds have passed, so that a menu opened meanwhile is in the picture; the
    // tray's tooltip counts down, and its "キャンセル" or Esc (where the keys can be had) cancels.
    void StartDelayedCapture(int ASeconds);
    void CancelDelayedCapture();
    void miShowMainClick();
    void miSettingsClick();
    void btnAboutClick();
    void miExitClick();
    // A logout or a kill: nobody is there to answer a question, so the program ends without
    // asking, after the saves in flight (as every quit waits for them).
    void QuitForSignal();
    void TrayIcon1Click();
    void TrayIcon1ContextMenu();
    // Lets go of the closed capture window's pictures and the grabber's spares.
    void ReleaseIdleMemory();
    static constexpr int IdleReleaseDelay = 30000; // ms

    // Library.
    // Re-reads the folder: its pictures by name, the first one current.
    void RefreshImageList();
    // Re-reads the folder keeping the user's order and exclusions; new pictures come last.
    void UpdateImageList();
    void SelectImageFile(const QString &AFileName);
    // Lists and selects every capture the capture window saves.
    void FollowCaptures(TfrmCapture *capture);
    void lstImageFilesClick();
    void lstImageFilesDblClick();
    void lstImageFilesStartDrag();
    // The file of the entry being dragged, for another program to receive; empty with none.
    QString DraggedImageFile() const;
    bool lstImageFilesDragOver(QObject *Source);
    // X and Y in the list's viewport.
    void lstImageFilesDragDrop(QObject *Source, int X, int Y);
    void btnPrevClick();
    void btnNextClick();
    void btnSortByNameClick();
    void btnSelectFolderClick();
    void btnSaveFolderClick();
    void btnEditImageClick();
    // The picture on the clipboard, opened in the capture window as a new capture.
    void miEditClipboardClick();
    void btnCopyImageClick();
    void btnExcludeImageClick();
    void btnCreatePowerPointClick();
    // Returns true when the key was handled.
    bool FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void Image1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image1MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void Image1MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

    // Library search: the list shows only the captures whose words contain the query.
    void edtSearchChange();

    // Components.
    QSystemTrayIcon *TrayIcon1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *miCaptureIn3 = nullptr, *miCaptureIn10 = nullptr, *miCancelCapture = nullptr, *miEditClipboard = nullptr;
    QAction *miCapture = nullptr, *miShowMain = nullptr, *miBeforeSettings = nullptr, *miSettings = nullptr,
            *miAbout = nullptr, *miBeforeExit = nullptr, *miExit = nullptr;
    QFrame *pnlTop = nullptr, *pnlLibrary = nullptr, *pnlBottom = nullptr;
    QPushButton *btnSortByName = nullptr, *btnCapture = nullptr, *btnPrev = nullptr, *btnNext = nullptr,
                *btnAbout = nullptr, *btnSelectFolder = nullptr, *btnSaveFolder = nullptr, *btnEditImage = nullptr,
                *btnCopyImage = nullptr, *btnExcludeImage = nullptr, *btnCreatePowerPoint = nullptr;
    QLabel *lblImageInfo = nullptr, *lblCurrentFolder = nullptr;
    // A TImageListBox, which turns its drag and key events into the handlers above.
    QListWidget *lstImageFiles = nullptr;
    TPreviewImage *Image1 = nullptr;
    TPreviewLoader *FPreviewLoader = nullptr;
    QLineEdit *edtSearch = nullptr;
    // The current entry's words that match the query; how far the reading of the listed captures is.
    QLabel *lblSearchWords = nullptr, *lblSearchProgress = nullptr;
    TCaptureIndexer *FIndexer = nullptr;
    // Whether the preview being read reports a failure.
    bool FReportPreviewFailure = false;

    // State.
    bool FCapturing = false;
    QString FImageFolder;
    int FDragIndex = -1;
    QString FCutImageName;
    // Left out of the list by 除外 until the folder is read anew.
    QStringList FExcludedNames;
    // A capture saved while a search is on: the library follows it, so it stays shown (its words
    // still unread, or not matching) until the query changes or the folder is read anew.
    QString FKeptEntry;
    bool FDrawing = false;
    int FLastX = 0, FLastY = 0;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows a capture just opened, on AScreen when known. Only something opened is shown: a
    // show without it would start a region selection over an old screen picture.
    void ShowOpenedCapture(QScreen *AScreen);
    void FormCreate();
    void CreateComponents();
    void CreateTray();
    void RegisterHotKeys();
    // Start-up notices never open under or before a capture: one that comes while a capture
    // is open or about to open waits until it has closed. Each offers to be turned off.
    void ShowStartupNotice(const QString &AText);
    void ShowPendingNotices();
    void ConnectLibraryHandlers();
    QString ImagePath(const QString &AName) const;
    QStringList FolderImageNames() const;
    // Reads the folder anew. AReport: a first picture that cannot be read is reported, as after
    // the user's commands; a refresh of its own shows it as an empty preview only.
    void ListFolder(bool AReport);
    // Makes entry AIndex (none when out of range) the current and only highlighted one and shows it
    // in the header and, once read, the preview; AReport as for ListFolder.
    void SetCurrentEntry(int AIndex, bool AReport = true);
    void ShowCurrentEntry(bool AReport = true);
    // The current entry's name and place, in the header.
    void ShowEntryHeader();
    // Removes the entry at AFrom and inserts it so that it ends at ATo, as the current entry.
    void MoveEntry(int AFrom, int ATo);
    // A preview read meanwhile is shown only while its entry is still the current one.
    void ShowPreview(const QString &AFileName, const QImage &APicture);
    void PreviewFailed(const QString &AFileName, const QString &AError);
    // Search: the listed captures the index lacks are read in the background.
    void CreateSearch();
    bool Searching() const;
    // The entries the search leaves shown, in list order: all of them without a query.
    QStringList ShownNames() const;
    void IndexListedCaptures();
    void ApplySearch();
    void ShowMatchingWords();
    void ShowIndexProgress(int ADone, int ATotal);
    // The visible row next to ARow in direction AStep (+1 or -1); -1 when there is none.
    int VisibleRow(int ARow, int AStep) const;

    THotKeys &FHotKeys;
    TScreenGrabber &FScreen;
    std::unique_ptr<TSearchIndex> FSearchIndex;
    TOutputCaptures *FOutputCaptures;
    // Started by every capture window's close: what closed captures leave behind goes once the user
    // has stopped capturing for a while; a capture soon after keeps the pages it would fault in again.
    QTimer *FIdleRelease;
    QStringList FPendingNotices;
    QTimer *FCaptureCountdown;
    int FSecondsToCapture = 0;
    void CountDownToCapture();
    void ShowCountdown();
};

// The main window of the program.
extern TMainWindow *Form1;
