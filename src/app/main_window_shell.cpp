// The resident shell of the main window: tray icon, hot keys and the capture routine.
#include "app/main_window.h"

#include "app/about_dialog.h"
#include "app/output_captures.h"
#include "base/dialogs.h"
#include "base/guarded_handler.h"
#include "editor/capture_window.h"
#include "files/capture_saver.h"
#include "platform/freed_memory.h"
#include "platform/hot_keys.h"
#include "platform/screen_grabber.h"
#include "platform/session.h"
#include "platform/window_frames.h"
#include "search/capture_indexer.h"
#include "search/search_index.h"
#include "settings/app_settings.h"
#include "settings/settings_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

TMainWindow *Form1 = nullptr;

TMainWindow::TMainWindow(THotKeys &hotKeys, TScreenGrabber &screen, QWidget *parent)
    : QWidget(parent)
    , FHotKeys(hotKeys)
    , FScreen(screen)
    , FOutputCaptures(new TOutputCaptures([this](TfrmCapture *window) { FollowCaptures(window); }, this))
    , FIdleRelease(new QTimer(this))
    , FCaptureCountdown(new QTimer(this))
{
    FCaptureCountdown->setInterval(1000);
    connect(FCaptureCountdown, &QTimer::timeout, this, Guarded(this, &TMainWindow::CountDownToCapture));
    FIdleRelease->setObjectName(QStringLiteral("FIdleRelease"));
    FIdleRelease->setSingleShot(true);
    FIdleRelease->setInterval(IdleReleaseDelay);
    connect(FIdleRelease, &QTimer::timeout, this, Guarded(this, &TMainWindow::ReleaseIdleMemory));
    setObjectName(QStringLiteral("Form1"));
    CreateComponents();
    FormCreate();
}

TMainWindow::~TMainWindow()
{
    // Before the index it writes to goes.
    delete FIndexer;
    FHotKeys.Unregister(HotKeyCapture);
    FHotKeys.Unregister(HotKeyShowMain);
    FHotKeys.Unregister(HotKeyCancelWait);
}

void TMainWindow::FormCreate()
{
    setWindowTitle(QStringLiteral("Quillmark"));
    FImageFolder = AppSettings->SaveFolder();
    FCapturing = false;
    FDragIndex = -1;
    FCutImageName.clear();
    RefreshImageList();
    CreateTray();
    RegisterHotKeys();
}

void TMainWindow::CreateTray()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const char *name, const char *caption, void (TMainWindow::*handler)()) {
        QAction *a = PopupMenu1->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, Guarded(this, handler));
        return a;
    };
    miCapture = item("miCapture", "キャプチャー", &TMainWindow::btnCaptureClick);
    const auto delayed = [this](const char *name, const char *caption, int seconds) {
        QAction *a = PopupMenu1->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, seconds] { RunGuarded([&] { StartDelayedCapture(seconds); }); });
        return a;
    };
    miCaptureIn3 = delayed("miCaptureIn3", "3秒後にキャプチャー", 3);
    miCaptureIn10 = delayed("miCaptureIn10", "10秒後にキャプチャー", 10);
    miCancelCapture = item("miCancelCapture", "キャンセル", &TMainWindow::CancelDelayedCapture);
    miCancelCapture->setVisible(false);
    miEditClipboard = item("miEditClipboard", "クリップボードから編集", &TMainWindow::miEditClipboardClick);
    miShowMain = item("miShowMain", "メイン画面を表示", &TMainWindow::miShowMainClick);
    miBeforeSettings = PopupMenu1->addSeparator();
    miBeforeSettings->setObjectName(QStringLiteral("miBeforeSettings"));
    miSettings = item("miSettings", "設定", &TMainWindow::miSettingsClick);
    miAbout = item("miAbout", "バージョン情報", &TMainWindow::btnAboutClick);
    miBeforeExit = PopupMenu1->addSeparator();
    miBeforeExit->setObjectName(QStringLiteral("miBeforeExit"));
    miExit = item("miExit", "終了", &TMainWindow::miExitClick);

    TrayIcon1 = new QSystemTrayIcon(QApplication::windowIcon(), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(QStringLiteral("Quillmark"));
    TrayIcon1->setContextMenu(PopupMenu1);
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            RunGuarded([this] { TrayIcon1Click(); });
        else if (reason == QSystemTrayIcon::Context)
            RunGuarded([this] { TrayIcon1ContextMenu(); });
    });
    TrayIcon1->show();
}

void TMainWindow::RegisterHotKeys()
{
    // Queued: the capture runs its own loop, which must not nest inside X event dispatch.
    connect(
        &FHotKeys, &THotKeys::Pressed, this, [this](int id) { RunGuarded([&] { WMHotKey(id); }); },
        Qt::QueuedConnection);
    connect(&FHotKeys, &THotKeys::Notice, this, &TMainWindow::ShowStartupNotice);
    const Qt::KeyboardModifiers mods = Qt::ControlModifier | Qt::ShiftModifier;
    if (!FHotKeys.Register(HotKeyCapture, mods, Qt::Key_F12))
        ShowStartupNotice(QStringLiteral("キャプチャ用ショートカット\r\nCtrl + Shift + F12 を登録できませんでした。"));
    if (!FHotKeys.Register(HotKeyShowMain, mods, Qt::Key_F11))
        ShowStartupNotice(QStringLiteral("メイン画面表示用ショートカット\r\nCtrl + Shift + F11 を登録できませんでした。"));
}

void TMainWindow::ShowStartupNotice(const QString &AText)
{
    if (!AppSettings->ShowStartupNotice())
        return;
    FPendingNotices << AText;
    // Shown once the event loop runs, a message box runs a loop of its own, in which the tray menu
    // already works, and by then every window the menu reaches exists. It goes round the loop
    // twice: a capture the start was asked for (quillmark --capture) is queued behind this call
    // and has begun by the second round, so the notice waits for it instead of opening under it.
    QMetaObject::invokeMethod(
        this, [this] { QTimer::singleShot(0, this, Guarded(this, &TMainWindow::ShowPendingNotices)); },
        Qt::QueuedConnection);
}

void TMainWindow::ShowPendingNotices()
{
    const auto captureOpen = [this] {
        return FCapturing || (frmCapture && frmCapture->isVisible()) || FOutputCaptures->AnyVisible();
    };
    while (!FPendingNotices.isEmpty() && !captureOpen() && AppSettings->ShowStartupNotice()) {
        if (Dialogs().Notice(nullptr, FPendingNotices.takeFirst()))
            AppSettings->TurnOffStartupNotice();
    }
    if (!AppSettings->ShowStartupNotice())
        FPendingNotices.clear();
}

void TMainWindow::WMHotKey(int id)
{
    if (id == HotKeyCapture)
        btnCaptureClick();
    else if (id == HotKeyShowMain)
        miShowMainClick();
    else if (id == HotKeyCancelWait)
        CancelDelayedCapture();
}

void TMainWindow::StartDelayedCapture(int ASeconds)
{
    if (FCaptureCountdown->isActive())
        CancelDelayedCapture();
    FSecondsToCapture = ASeconds;
    FCaptureCountdown->start();
    miCancelCapture->setVisible(true);
    // Esc is everybody's key: it is taken only while a capture waits. The desktop's portal takes
    // keys once, at start-up, so on Wayland the tray's "キャンセル" alone cancels.
    if (!IsWaylandSession())
        FHotKeys.Register(HotKeyCancelWait, Qt::NoModifier, Qt::Key_Escape);
    ShowCountdown();
}

void TMainWindow::CancelDelayedCapture()
{
    FCaptureCountdown->stop();
    FSecondsToCapture = 0;
    miCancelCapture->setVisible(false);
    FHotKeys.Unregister(HotKeyCancelWait);
    ShowCountdown();
}

void TMainWindow::CountDownToCapture()
{
    if (--FSecondsToCapture > 0) {
        ShowCountdown();
        return;
    }
    CancelDelayedCapture();
    btnCaptureClick();
}

void TMainWindow::ShowCountdown()
{
    TrayIcon1->setToolTip(FSecondsToCapture > 0
            ? QStringLiteral("Quillmark - %1秒後にキャプチャー").arg(FSecondsToCapture)
            : QStringLiteral("Quillmark"));
}

void TMainWindow::btnCaptureClick()
{
    // A capture reopened from the library occupies the window; a grab then waits. Before the capture
    // window exists (a start-up message about the other hot key is still open) there is nothing to show.
    if (FCapturing || !frmCapture)
        return;
    FCapturing = true;
    struct TClear
    {
        bool &Flag;
        ~TClear() { Flag = false; }
    } clear { FCapturing };
    // A closed capture is replaced only once its files are complete; a failed save brings it back.
    FinishCaptureSaves();
    if (frmCapture->isVisible() || FOutputCaptures->AnyVisible())
        return;

    std::vector<TFrozenScreen> screens = FScreen.GrabScreens();
    // The windows as they stood when the screen was frozen.
    const std::vector<QRect> windows = TopLevelWindowFrames();
    // A refused or failed grab has been explained by the grabber; nothing opens.
    if (screens.empty())
        return;
    if (IsWaylandSession() && screens.size() > 1) {
        // No capture window is modal among several: the library waits, as under a modal one.
        setEnabled(false);
        struct TEnable
        {
            QWidget &Window;
            ~TEnable() { Window.setEnabled(true); }
        } enable { *this };
        FOutputCaptures->Run(*frmCapture, std::move(screens));
        return;
    }
    frmCapture->ResetCaptureState();
    frmCapture->SetFrozenScreens(screens);
    frmCapture->SetWindowFrames(windows);
    screens.clear();
    frmCapture->exec();
}

void TMainWindow::ReleaseIdleMemory()
{
    if (!frmCapture || frmCapture->isVisible())
        return;
    frmCapture->ReleaseClosedCapture();
    FOutputCaptures->ReleaseClosed();
    FScreen.ReleaseIdle();
    ReturnFreedMemory();
}

void TMainWindow::miShowMainClick()
{
    show();
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    raise();
    activateWindow();
}

void TMainWindow::TrayIcon1Click()
{
    miShowMainClick();
}

void TMainWindow::TrayIcon1ContextMenu()
{
    // A tray that draws the menu itself has it open already; a bar without a menu protocol only
    // asks the item to show its own.
    if (!PopupMenu1->isVisible())
        PopupMenu1->popup(QCursor::pos());
}

void TMainWindow::miSettingsClick()
{
    if (frmSettings)
        (*frmSettings)->exec();
}

void TMainWindow::btnAboutClick()
{
    if (frmAbout)
        (*frmAbout)->exec();
}

void TMainWindow::miExitClick()
{
    // An open capture closes first, asking to save its changes; if it stays open, so does the program.
    if (!FOutputCaptures->CloseAll())
        return;
    if (frmCapture && frmCapture->isVisible()) {
        frmCapture->close();
        if (frmCapture->isVisible())
            return;
    }
    TrayIcon1->hide();
    QApplication::quit();
}

void TMainWindow::QuitForSignal()
{
    TrayIcon1->hide();
    // Every loop ends, also a modal one's: quit() would first ask the open windows to close.
    QCoreApplication::exit(0);
}

void TMainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    hide();
}
