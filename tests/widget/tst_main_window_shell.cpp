/*
 * Drives the main window and the capture window with fake hot keys, a fake screen grabber and
 * scripted dialogs, from start-up through captures and clipboard editing to exit. init() puts
 * fresh fakes and a capture window behind the program's globals, and each test calls CreateForm()
 * once its own preparation is done, since refused keys must be set before the window registers
 * them. A capture blocks its caller in a modal loop, so a TCaptureCloser created beforehand
 * inspects the window from a timer and closes it. Key presses and start-up messages need the event
 * loop to turn before their effect is checked.
 */
#include "app/about_dialog.h"
#include "app/main_window.h"
#include "base/app_error.h"
#include "settings/settings_dialog.h"
#include "support/capture_editor.h"
#include "support/fake_platform.h"
#include "support/test_main.h"

#include <QAction>
#include <QBackingStore>
#include <QBuffer>
#include <QClipboard>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {
// Compared with the recorded messages character for character, so the CR LF between the two lines
// counts.
const QString F12Message = QStringLiteral("キャプチャ用ショートカット\r\nCtrl + Shift + F12 を登録できませんでした。");
const QString F11Message
    = QStringLiteral("メイン画面表示用ショートカット\r\nCtrl + Shift + F11 を登録できませんでした。");
// The ids under which the main window registers its two permanent keys; the fake's Registered,
// Refused and Keys go by the same numbers.
constexpr int CaptureKey = 1;
constexpr int ShowMainKey = 2;

// Waits in the background for the capture window's modal loop, runs the test's look at it and
// closes it, as the user's Esc would; counts how often that happened.
class TCaptureCloser : public QObject
{
public:
    explicit TCaptureCloser(std::function<void()> during = {})
        : FDuring(std::move(during))
    {
        // The timer is served by whichever event loop is running, including the capture window's
        // nested one. That is how the closer gets its turn while the test itself is blocked in the
        // capture call.
        startTimer(5);
    }
    int Shows = 0;

protected:
    void timerEvent(QTimerEvent *) override
    {
        // Needs frmCapture to be set for as long as a closer lives. A capture window that is
        // merely shown, not modal, is left alone, so closers do not disturb such a window.
        if (QApplication::activeModalWidget() != frmCapture || !frmCapture->isVisible())
            return;
        // Counted before the look is taken. Qt does not deliver a timer's event again while its
        // handler is still running, so an FDuring that turns the event loop for 50 ms is not
        // re-entered by the 5 ms timer and the capture still counts once.
        ++Shows;
        if (FDuring)
            FDuring();
        frmCapture->reject();
    }

private:
    std::function<void()> FDuring;
};

// Notes, at each message, whether the four windows of the program exist.
class TWindowCheckingDialogs : public TScriptedDialogs
{
public:
    QList<bool> AllWindowsExisted;
    void Message(QWidget *owner, const QString &text) override
    {
        // Taken before the base class records the text, so entry i belongs to message i.
        // CreateForm() sets Form1 only after the constructor has returned, so a message shown from
        // inside the constructor would note false.
        AllWindowsExisted << (Form1 && frmCapture && frmSettings && frmAbout);
        TScriptedDialogs::Message(owner, text);
    }
};

// Gives an equal image on every call, so a test can call it again for the expected value. The
// single odd pixel at (5, 7) makes a shifted, mirrored or blank picture compare unequal.
QImage FakeScreen()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    image.setPixelColor(5, 7, QColor(200, 100, 50));
    return image;
}
} // namespace

class TestMainWindowShell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startsHiddenWithTrayAndHotKeys();
    void trayMenu();
    void hotKeyRefused_data();
    void hotKeyRefused();
    void hotKeysUnregisteredWithTheWindow();
    void captureShowsTheGrabModally();
    void captureGuardHoldsWhileOpen();
    void closedCaptureLetGoAfterARest();
    void captureGuardClearedAfterFailedGrab();
    void failedGrabFromHotKeyIsReported();
    void refusedGrabOpensNothing();
    void noGrabWhileReopenedCaptureShows();
    void noGrabBeforeCaptureWindowExists();
    void startUpMessagesWaitForEveryWindow();
    void startUpNoticesWaitForTheCapture();
    void delayedCaptureCountsDownThenGrabs();
    void delayedCaptureCancelled_data();
    void delayedCaptureCancelled();
    void startUpNoticesCanBeTurnedOff();
    void trayMenuBeforeItsWindowsExist();
    void hotKeyDispatch_data();
    void hotKeyDispatch();
    void trayClick_data();
    void trayClick();
    void showMainRestores_data();
    void showMainRestores();
    void closeOnlyHides();
    void exitHidesTrayAndWritesNothing();
    void editClipboard_data();
    void editClipboard();

private:
    void CreateForm();

    // Held by pointer so that init() can replace each one between tests. The window comes last
    // because it is built on the keys and the grabber, and members are destroyed in reverse order.
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TScriptedDialogs> FDialogs;
    std::unique_ptr<TAppSettings> FSettings;
    std::unique_ptr<TFakeHotKeys> FHotKeys;
    std::unique_ptr<TFakeScreenGrabber> FScreen;
    std::unique_ptr<TfrmCapture> FCapture;
    std::unique_ptr<TMainWindow> FForm;
};

void TestMainWindowShell::initTestCase()
{
    // The program gives itself its icon before the tray takes it.
    QPixmap icon(16, 16);
    icon.fill(Qt::darkCyan);
    QApplication::setWindowIcon(QIcon(icon));
}

// AppSettings points into the test's own folder before either window is built, so nothing is read
// from the user's settings. Form1 stays null until the test calls CreateForm().
void TestMainWindowShell::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    FDialogs = std::make_unique<TScriptedDialogs>();
    SetDialogs(FDialogs.get());
    FSettings = std::make_unique<TAppSettings>(FDir->filePath(QStringLiteral("q.ini")));
    FSettings->SetSaveFolder(FDir->path() + QLatin1Char('/'));
    AppSettings = FSettings.get();
    FHotKeys = std::make_unique<TFakeHotKeys>();
    FScreen = std::make_unique<TFakeScreenGrabber>();
    FScreen->Screen = FakeScreen();
    FCapture = std::make_unique<TfrmCapture>();
    frmCapture = FCapture.get();
}

// The main window must go while the fakes still live: it holds on to them and unregisters its keys
// as it is destroyed. Each window's global is cleared right after its owner lets go, so that none
// is left dangling for the next test.
void TestMainWindowShell::cleanup()
{
    FForm.reset();
    Form1 = nullptr;
    FCapture.reset();
    frmCapture = nullptr;
    AppSettings = nullptr;
    SetDialogs(nullptr);
    FDir.reset();
}

void TestMainWindowShell::CreateForm()
{
    FForm = std::make_unique<TMainWindow>(*FHotKeys, *FScreen);
    Form1 = FForm.get();
}

void TestMainWindowShell::startsHiddenWithTrayAndHotKeys()
{
    CreateForm();
    QCOMPARE(FForm->windowTitle(), QStringLiteral("Quillmark"));
    QVERIFY(!FForm->isVisible());
    QVERIFY(!FForm->FCapturing);
    QVERIFY(FForm->TrayIcon1->isVisible());
    QCOMPARE(FForm->TrayIcon1->toolTip(), QStringLiteral("Quillmark"));
    // The comparison is exact: the key that cancels a delayed capture must not be taken at
    // start-up.
    QCOMPARE(FHotKeys->Registered, (QSet<int> { CaptureKey, ShowMainKey }));
    QCOMPARE(FHotKeys->Keys.value(CaptureKey), Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_F12);
    QCOMPARE(FHotKeys->Keys.value(ShowMainKey), Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_F11);
    QVERIFY(FDialogs->Messages.isEmpty());
    QVERIFY(!FForm->btnCapture->isVisible());
    QCOMPARE(FForm->btnCapture->text(), QStringLiteral("btnCapture"));
}

void TestMainWindowShell::trayMenu()
{
    CreateForm();
    QCOMPARE(FForm->TrayIcon1->contextMenu(), FForm->PopupMenu1);
    // Names and captions are gathered in one walk over the menu, so the same position in both
    // lists means the same action. Separators have names as well, but stand as "-" among the
    // captions.
    QStringList names, captions;
    for (const QAction *a : FForm->PopupMenu1->actions()) {
        names << a->objectName();
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    QCOMPARE(names,
        (QStringList { "miCapture", "miCaptureIn3", "miCaptureIn10", "miCancelCapture", "miEditClipboard", "miShowMain",
            "miBeforeSettings", "miSettings", "miAbout", "miBeforeExit", "miExit" }));
    QCOMPARE(captions,
        (QStringList { "キャプチャー", "3秒後にキャプチャー", "10秒後にキャプチャー", "キャンセル",
            "クリップボードから編集", "メイン画面を表示", "-", "設定", "バージョン情報", "-", "終了" }));
    // Only a capture that waits can be cancelled.
    QVERIFY(!FForm->miCancelCapture->isVisible());

    // "キャプチャー" runs the same capture routine as the hot key.
    TCaptureCloser closer;
    // trigger() returns only after the capture window has closed, so the closer has to exist
    // before it, and both counts can be compared straight afterwards.
    FForm->miCapture->trigger();
    QCOMPARE(closer.Shows, 1);
    QCOMPARE(FScreen->Grabs, 1);

    FForm->miShowMain->trigger();
    QVERIFY(FForm->isVisible());
}

void TestMainWindowShell::hotKeyRefused_data()
{
    QTest::addColumn<QSet<int>>("refused");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QSet<int>>("registered");

    // In each row the registered ids are those of the two that were not refused. With both
    // refused, the message for F12 comes before the one for F11.
    QTest::newRow("F12 taken") << QSet<int> { CaptureKey } << QStringList { F12Message } << QSet<int> { ShowMainKey };
    QTest::newRow("F11 taken") << QSet<int> { ShowMainKey } << QStringList { F11Message } << QSet<int> { CaptureKey };
    QTest::newRow("both taken") << QSet<int> { CaptureKey, ShowMainKey } << QStringList { F12Message, F11Message }
                                << QSet<int> {};
}

void TestMainWindowShell::hotKeyRefused()
{
    QFETCH(QSet<int>, refused);
    QFETCH(QStringList, messages);
    QFETCH(QSet<int>, registered);

    FHotKeys->Refused = refused;
    CreateForm();
    // The messages are not there yet when the constructor returns; they come once the event loop
    // turns.
    QTRY_COMPARE(FDialogs->Messages, messages);
    QCOMPARE(FHotKeys->Registered, registered);
    // Start-up goes on: the tray still offers what the keys would do.
    QVERIFY(FForm->TrayIcon1->isVisible());
    QVERIFY(!FForm->isVisible());
}

void TestMainWindowShell::hotKeysUnregisteredWithTheWindow()
{
    CreateForm();
    FForm.reset();
    Form1 = nullptr;
    QVERIFY(FHotKeys->Registered.isEmpty());
}

void TestMainWindowShell::captureShowsTheGrabModally()
{
    CreateForm();
    // Left over from an earlier capture; the grab must start afresh.
    TCaptureEditor::LeaveShape(*frmCapture);

    // The findings are copied out and checked after the capture has closed, because a failing
    // QVERIFY inside the lambda would leave only the lambda. Starting from false, the flags also
    // fail the test if the lambda never runs.
    bool capturing = false, modal = false, reset = false;
    QImage shown;
    TCaptureCloser closer([&] {
        capturing = FForm->FCapturing;
        modal = frmCapture->isModal();
        reset = Probe(*frmCapture).Shapes().IsEmpty();
        shown = Probe(*frmCapture).ScreenBitmap();
    });
    FForm->btnCaptureClick();

    QCOMPARE(closer.Shows, 1);
    QCOMPARE(FScreen->Grabs, 1);
    QVERIFY(capturing);
    QVERIFY(modal);
    QVERIFY(reset);
    QCOMPARE(shown, FakeScreen());
    QVERIFY(!FForm->FCapturing);
    QVERIFY(!frmCapture->isVisible());
}

void TestMainWindowShell::closedCaptureLetGoAfterARest()
{
    CreateForm();
    // CreateForm() does not make this connection, so a test that depends on the main window
    // noticing the end of a capture has to ask for it.
    FForm->FollowCaptures(frmCapture);
    auto *rest = FForm->findChild<QTimer *>(QStringLiteral("FIdleRelease"));
    QVERIFY(rest);
    QVERIFY(!rest->isActive());
    {
        // The block ends the first closer's life. Otherwise it would still be polling during the
        // second capture and would compete with the second closer to close it.
        bool keptWhileOpen = false;
        TCaptureCloser first([&] {
            // Nothing is let go while the window shows.
            FForm->ReleaseIdleMemory();
            keptWhileOpen = FScreen->IdleReleases == 0 && !Probe(*frmCapture).ScreenBitmap().isNull();
        });
        FForm->btnCaptureClick();
        QCOMPARE(first.Shows, 1);
        QVERIFY(keptWhileOpen);
    }
    QVERIFY(rest->isActive());

    // Restarts the running timer with 1 ms in place of its own interval, so the test need not sit
    // out the real rest.
    rest->start(1);
    QTRY_COMPARE(FScreen->IdleReleases, 1);
    QVERIFY(Probe(*frmCapture).ScreenBitmap().isNull());
    QVERIFY(Probe(*frmCapture).Screen()->pixmap().isNull());
    // The backing store counts as let go at a width of 0 or 1; the window itself lives on and is
    // used again below.
    QVERIFY(frmCapture->backingStore()->size().width() <= 1);

    // The next capture shows its own grab on a backing store of the window's size again.
    QImage next(FakeScreen().size(), QImage::Format_RGB32);
    // A colour that does not occur in FakeScreen(), so a picture left from the first capture could
    // not pass for the new one.
    next.fill(QColor(90, 10, 200));
    FScreen->Screen = next;
    QImage shown;
    QSize store;
    TCaptureCloser second([&] {
        // The backing store gets its size when the window is painted, so the window must be
        // exposed and its pending events handled before the size is read.
        QVERIFY(QTest::qWaitForWindowExposed(frmCapture));
        QCoreApplication::processEvents();
        shown = Probe(*frmCapture).ScreenBitmap();
        store = frmCapture->backingStore()->size();
    });
    FForm->btnCaptureClick();
    QCOMPARE(second.Shows, 1);
    QCOMPARE(shown, next);
    QCOMPARE(store, frmCapture->size());
}

void TestMainWindowShell::captureGuardHoldsWhileOpen()
{
    CreateForm();
    // Starts at -1, a value no count can have, so the check fails if the lambda never ran. The
    // outer click makes grab 1, and the three attempts inside must leave it at 1.
    int grabsWhileOpen = -1;
    bool mainShown = false;
    TCaptureCloser closer([&] {
        // The button, the menu item and the hot key all find the guard set.
        FForm->btnCaptureClick();
        FForm->miCapture->trigger();
        FHotKeys->Press(CaptureKey);
        // The main window's key has no guard.
        FHotKeys->Press(ShowMainKey);
        // Delivers both key presses while the capture is still open. Without this turn of the loop
        // they could arrive after the close, where the guard no longer holds.
        QCoreApplication::processEvents();
        grabsWhileOpen = FScreen->Grabs;
        mainShown = FForm->isVisible();
    });
    FForm->btnCaptureClick();
    QCOMPARE(grabsWhileOpen, 1);
    QVERIFY(mainShown);
    QCOMPARE(closer.Shows, 1);

    // Closed, the next press grabs again.
    FHotKeys->Press(CaptureKey);
    QTRY_COMPARE(closer.Shows, 2);
    QCOMPARE(FScreen->Grabs, 2);
    QVERIFY(!FForm->FCapturing);
}

void TestMainWindowShell::captureGuardClearedAfterFailedGrab()
{
    CreateForm();
    FScreen->Error = QStringLiteral("grab failed");
    // Called directly, the routine lets the exception through to its caller. The guard has to be
    // cleared on that path too, or every later capture would be turned away.
    QVERIFY_THROWS_EXCEPTION(TAppError, FForm->btnCaptureClick());
    QVERIFY(!FForm->FCapturing);
    QVERIFY(!frmCapture->isVisible());

    FScreen->Error.clear();
    TCaptureCloser closer;
    FForm->btnCaptureClick();
    QCOMPARE(closer.Shows, 1);
    // Failed attempts count as grabs as well: one that threw and one that succeeded make 2.
    QCOMPARE(FScreen->Grabs, 2);
}

void TestMainWindowShell::failedGrabFromHotKeyIsReported()
{
    CreateForm();
    FScreen->Error = QStringLiteral("grab failed");
    FHotKeys->Press(CaptureKey);
    // A key press has no caller that could catch the exception, so here the same error must end up
    // as a message to the user.
    QTRY_COMPARE(FDialogs->Messages, QStringList { QStringLiteral("grab failed") });
    QVERIFY(!FForm->FCapturing);

    FScreen->Error.clear();
    TCaptureCloser closer;
    FHotKeys->Press(CaptureKey);
    QTRY_COMPARE(closer.Shows, 1);
}

void TestMainWindowShell::refusedGrabOpensNothing()
{
    CreateForm();
    FScreen->Refused = true;
    TCaptureCloser closer;
    // The closer is present although no window is expected: one that opened after all would be
    // counted and closed instead of blocking the test.
    FHotKeys->Press(CaptureKey);
    QTRY_COMPARE(FScreen->Grabs, 1);
    QCoreApplication::processEvents();
    QCOMPARE(closer.Shows, 0);
    QVERIFY(!frmCapture->isVisible());
    QVERIFY(!FForm->FCapturing);
    // The grabber speaks for itself: the shell adds no message of its own.
    QVERIFY(FDialogs->Messages.isEmpty());

    FScreen->Refused = false;
    FHotKeys->Press(CaptureKey);
    QTRY_COMPARE(closer.Shows, 1);
}

void TestMainWindowShell::noGrabWhileReopenedCaptureShows()
{
    CreateForm();
    // Shown without a modal loop, so FCapturing is false and does not protect the window. The
    // capture routine has to look at the window's visibility as well.
    frmCapture->show();
    FForm->btnCaptureClick();
    QCOMPARE(FScreen->Grabs, 0);
    QVERIFY(!FForm->FCapturing);
    frmCapture->hide();
}

void TestMainWindowShell::noGrabBeforeCaptureWindowExists()
{
    // As while a start-up message about the other key waits: the main window exists, the capture
    // window not yet.
    frmCapture = nullptr;
    // Only the global is empty; FCapture still owns the window made by init() and cleanup() frees
    // it as usual.
    CreateForm();
    FHotKeys->Press(CaptureKey);
    QCoreApplication::processEvents();
    QCOMPARE(FScreen->Grabs, 0);
    QVERIFY(!FForm->FCapturing);
}

void TestMainWindowShell::startUpMessagesWaitForEveryWindow()
{
    TWindowCheckingDialogs dialogs;
    SetDialogs(&dialogs);
    FHotKeys->Refused = { CaptureKey, ShowMainKey };
    // As the entry routine does: the main window first, then the others.
    CreateForm();
    // No event loop has run since the constructor, so a message at this point could only have been
    // shown by the constructor itself.
    QVERIFY(dialogs.Messages.isEmpty());
    // The two globals point to on-demand holders, so "exists" here means that the holder is in
    // place, not that the dialog has been built.
    TOnDemand<TfrmSettings> settings;
    frmSettings = &settings;
    TOnDemand<TfrmAbout> about;
    frmAbout = &about;
    QTRY_COMPARE(dialogs.Messages, (QStringList { F12Message, F11Message }));
    QCOMPARE(dialogs.AllWindowsExisted, (QList<bool> { true, true }));
    frmSettings = nullptr;
    frmAbout = nullptr;
    // The local dialogs end with this function, so the fixture's own are installed again before
    // cleanup() destroys the window.
    SetDialogs(FDialogs.get());
}

void TestMainWindowShell::startUpNoticesWaitForTheCapture()
{
    // A first start by `quillmark --capture` on a desktop that bound no keys: the capture it was
    // started for is queued behind the start, and a notice must not open under it or before it.
    FHotKeys->Refused = { CaptureKey, ShowMainKey };
    CreateForm();
    FForm->FollowCaptures(FCapture.get());
    // Runs only when QTRY_COMPARE below turns the loop, so the capture and the waiting start-up
    // notices meet in the same loop, as they would in a real start.
    QMetaObject::invokeMethod(FForm.get(), [this] { FForm->btnCaptureClick(); }, Qt::QueuedConnection);
    // Filled beforehand so that the empty list expected below proves that the lambda ran and found
    // no messages.
    QStringList shownDuringCapture { QStringLiteral("not looked at") };
    TCaptureCloser closer([&] {
        // The desktop's answer about the keys comes while the capture is open.
        Q_EMIT FHotKeys->Notice(QStringLiteral("portal"));
        // Allows 50 ms for a notice to open wrongly over the capture before the messages are read.
        QTest::qWait(50);
        shownDuringCapture = FDialogs->Messages;
    });
    QTRY_COMPARE(closer.Shows, 1);
    QCOMPARE(shownDuringCapture, QStringList());
    // Nothing is lost by waiting: all three notices follow the capture, the refusals first and the
    // later answer last.
    QTRY_COMPARE(FDialogs->Messages, (QStringList { F12Message, F11Message, QStringLiteral("portal") }));
}

void TestMainWindowShell::delayedCaptureCountsDownThenGrabs()
{
    CreateForm();
    TCaptureCloser closer;
    // Two seconds are the shortest wait with a visible step: the tool tip goes from 2 to 1, and
    // the grab replaces what would be 0.
    FForm->StartDelayedCapture(2);
    QCOMPARE(FForm->TrayIcon1->toolTip(), QStringLiteral("Quillmark - 2秒後にキャプチャー"));
    QVERIFY(FForm->miCancelCapture->isVisible());
    // Esc is taken from the whole desktop, so it may be registered only while a capture is
    // waiting; the end of the test checks that it is given back.
    QVERIFY(FHotKeys->Registered.contains(HotKeyCancelWait));
    QCOMPARE(FHotKeys->Keys.value(HotKeyCancelWait), QKeyCombination(Qt::Key_Escape));
    QTRY_COMPARE(FForm->TrayIcon1->toolTip(), QStringLiteral("Quillmark - 1秒後にキャプチャー"));
    QCOMPARE(FScreen->Grabs, 0);
    QTRY_COMPARE(closer.Shows, 1);
    QCOMPARE(FScreen->Grabs, 1);
    // Done waiting: Esc is everybody's again.
    QCOMPARE(FForm->TrayIcon1->toolTip(), QStringLiteral("Quillmark"));
    QVERIFY(!FForm->miCancelCapture->isVisible());
    QVERIFY(!FHotKeys->Registered.contains(HotKeyCancelWait));
}

void TestMainWindowShell::delayedCaptureCancelled_data()
{
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("キャンセル in the tray menu") << false;
    QTest::newRow("Esc") << true;
}

void TestMainWindowShell::delayedCaptureCancelled()
{
    QFETCH(bool, byEsc);
    CreateForm();
    TCaptureCloser closer;
    FForm->miCaptureIn3->trigger();
    QCOMPARE(FForm->TrayIcon1->toolTip(), QStringLiteral("Quillmark - 3秒後にキャプチャー"));
    // Lets one second of the three pass, so that the cancelling meets a countdown already under
    // way and not one that has just been started.
    QTest::qWait(1100);
    if (byEsc)
        FHotKeys->Press(HotKeyCancelWait);
    else
        FForm->miCancelCapture->trigger();
    QTRY_COMPARE(FForm->TrayIcon1->toolTip(), QStringLiteral("Quillmark"));
    // With the 1.1 s before, 3.6 s have passed since the start, beyond the 3 s at which an
    // uncancelled capture would have grabbed.
    QTest::qWait(2500);
    QCOMPARE(FScreen->Grabs, 0);
    QCOMPARE(closer.Shows, 0);
    QVERIFY(!FForm->miCancelCapture->isVisible());
    QVERIFY(!FHotKeys->Registered.contains(HotKeyCancelWait));
}

void TestMainWindowShell::startUpNoticesCanBeTurnedOff()
{
    FHotKeys->Refused = { CaptureKey, ShowMainKey };
    // The scripted answer to the first notice: show no more of these. As both keys are refused, a
    // second message would otherwise follow.
    FDialogs->NoticesTurnedOff.enqueue(true);
    CreateForm();
    QTRY_COMPARE(FDialogs->Messages, QStringList { F12Message });
    QTest::qWait(50);
    QCOMPARE(FDialogs->Messages, QStringList { F12Message });
    // Read through a new settings object, so the choice must have reached the file at once and not
    // just the memory of the running program.
    QVERIFY(!TAppSettings(FDir->filePath(QStringLiteral("q.ini"))).ShowStartupNotice());

    // The next start says nothing, and the settings' own save keeps it so.
    FForm.reset();
    Form1 = nullptr;
    // FSettings was created before the notices were turned off. Its Save() writes the same file
    // and must not bring the old value back.
    FSettings->Save();
    FSettings = std::make_unique<TAppSettings>(FDir->filePath(QStringLiteral("q.ini")));
    AppSettings = FSettings.get();
    FDialogs->Messages.clear();
    CreateForm();
    QTest::qWait(50);
    // The fake still refuses both keys, so the silence comes from the saved choice and not from a
    // lack of things to report.
    QCOMPARE(FDialogs->Messages, QStringList());
}

void TestMainWindowShell::trayMenuBeforeItsWindowsExist()
{
    CreateForm();
    frmSettings = nullptr;
    frmAbout = nullptr;
    FForm->miSettings->trigger();
    FForm->miAbout->trigger();
    // A dialog opened modally would have kept trigger() from returning; this also rules out one
    // left open without blocking.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(FDialogs->Messages.isEmpty());
}

void TestMainWindowShell::hotKeyDispatch_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("grabs");
    QTest::addColumn<bool>("mainShown");

    QTest::newRow("1 captures") << CaptureKey << 1 << false;
    QTest::newRow("2 shows the main window") << ShowMainKey << 0 << true;
    QTest::newRow("other ids do nothing") << 3 << 0 << false;
}

void TestMainWindowShell::hotKeyDispatch()
{
    QFETCH(int, id);
    QFETCH(int, grabs);
    QFETCH(bool, mainShown);

    CreateForm();
    TCaptureCloser closer;
    FHotKeys->Press(id);
    // One call is enough even for the capture: its modal loop runs nested inside, and returns when
    // the closer has ended it.
    QCoreApplication::processEvents();
    // One expected number serves for both counts, since each successful grab opens the window
    // exactly once.
    QCOMPARE(closer.Shows, grabs);
    QCOMPARE(FScreen->Grabs, grabs);
    QCOMPARE(FForm->isVisible(), mainShown);
}

void TestMainWindowShell::trayClick_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<bool>("menuOpenAlready");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("menuShown");

    QTest::newRow("click") << QSystemTrayIcon::Trigger << false << true << false;
    // A bar without a menu protocol asks for the menu; a tray that drew it already is left alone.
    QTest::newRow("menu asked for") << QSystemTrayIcon::Context << false << false << true;
    QTest::newRow("menu drawn by the tray") << QSystemTrayIcon::Context << true << false << true;
}

void TestMainWindowShell::trayClick()
{
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(bool, menuOpenAlready);
    QFETCH(bool, shown);
    QFETCH(bool, menuShown);

    CreateForm();
    const QPoint drawnAt(40, 30);
    if (menuOpenAlready)
        FForm->PopupMenu1->popup(drawnAt);
    // The signal is emitted by hand in place of a real tray, which makes the reason for the click
    // selectable.
    Q_EMIT FForm->TrayIcon1->activated(reason);
    QCOMPARE(FForm->isVisible(), shown);
    QCOMPARE(FForm->PopupMenu1->isVisible(), menuShown);
    // An unchanged position shows that the open menu was not popped up a second time somewhere
    // else.
    if (menuOpenAlready)
        QCOMPARE(FForm->PopupMenu1->pos(), drawnAt);
    FForm->PopupMenu1->hide();
}

void TestMainWindowShell::showMainRestores_data()
{
    QTest::addColumn<Qt::WindowState>("before");

    QTest::newRow("hidden") << Qt::WindowNoState;
    QTest::newRow("minimised") << Qt::WindowMinimized;
    QTest::newRow("maximised") << Qt::WindowMaximized;
}

void TestMainWindowShell::showMainRestores()
{
    QFETCH(Qt::WindowState, before);

    CreateForm();
    // The hidden row skips this block, so its window has never been shown when the key is pressed.
    if (before != Qt::WindowNoState) {
        FForm->setWindowState(before);
        FForm->show();
        // The window system may confirm a new state only later, so the test waits for it;
        // otherwise the key could be pressed before there is anything to restore.
        QTRY_VERIFY(FForm->windowState() & before);
    }
    FHotKeys->Press(ShowMainKey);
    QCoreApplication::processEvents();
    QVERIFY(FForm->isVisible());
    // Only these two bits are compared, because windowState() can also contain WindowActive.
    QCOMPARE(FForm->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowStates());
    QTRY_COMPARE(QApplication::activeWindow(), FForm.get());
}

void TestMainWindowShell::closeOnlyHides()
{
    CreateForm();
    FForm->miShowMainClick();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    // close() gives false when the window declines the close event, so the window is hidden
    // without being closed and the program keeps running.
    QVERIFY(!FForm->close());
    QVERIFY(!FForm->isVisible());
    QVERIFY(FForm->TrayIcon1->isVisible());

    // Still resident: the hot keys reach it.
    FHotKeys->Press(ShowMainKey);
    QTRY_VERIFY(FForm->isVisible());
}

void TestMainWindowShell::exitHidesTrayAndWritesNothing()
{
    CreateForm();
    FForm->miExitClick();
    QVERIFY(!FForm->TrayIcon1->isVisible());
    // The folder is new and the test saves nothing itself, so a file found here would have been
    // written by the window or its exit.
    QVERIFY(!QFile::exists(FSettings->GetIniPath()));
}

void TestMainWindowShell::editClipboard_data()
{
    // An empty message stands for success: the picture must open in the capture window. Any other
    // text is the exact message expected, with the window staying shut.
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("message");
    QTest::newRow("PNG from another program") << "png" << QString();
    QTest::newRow("this program's own image") << "image" << QString();
    QTest::newRow("text only") << "text" << QStringLiteral("クリップボードに画像がありません。");
    QTest::newRow("no picture behind image/png")
        << "bad" << QStringLiteral("クリップボードの画像\r\n開けない形式です（PNG、JPEG、BMP、WebP の画像を開けます）。");
}

void TestMainWindowShell::editClipboard()
{
    QFETCH(QString, offered);
    QFETCH(QString, message);
    CreateForm();
    QImage picture(64, 40, QImage::Format_RGB32);
    // Each pixel has a colour of its own, and the values stay within a byte: at most 63 * 4 = 252
    // for red and 39 * 6 = 234 for green. Any shift or scaling therefore shows in the comparison.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 6, 200));
    // Not deleted here, because setMimeData() hands the object over to the clipboard.
    auto *data = new QMimeData;
    if (offered == QLatin1String("png")) {
        // Offers encoded bytes under image/png, which the window has to decode itself. PNG is
        // lossless, so the result can still be compared pixel for pixel.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(picture);
        data->setData(QStringLiteral("image/png"), buffer.data());
    } else if (offered == QLatin1String("image"))
        data->setImageData(picture);
    else if (offered == QLatin1String("text"))
        data->setText(QStringLiteral("no picture"));
    else
        data->setData(QStringLiteral("image/png"), QByteArray("no picture"));
    QGuiApplication::clipboard()->setMimeData(data);

    // No closer is needed: the clipboard picture opens without a modal loop, so trigger() returns
    // with the window still showing.
    FForm->miEditClipboard->trigger();

    if (!message.isEmpty()) {
        QCOMPARE(FDialogs->Messages, QStringList { message });
        QVERIFY(!frmCapture->isVisible());
        return;
    }
    QCOMPARE(FDialogs->Messages, QStringList());
    QVERIFY(frmCapture->isVisible());
    QCOMPARE(Probe(*frmCapture).Picture(), picture);
    QVERIFY(Probe(*frmCapture).EditMode());
    // A picture from the clipboard counts as changed from the start, although nothing has been
    // drawn on it yet.
    QVERIFY(Probe(*frmCapture).Modified());
    TCaptureEditor::SetModified(*frmCapture, false);
    frmCapture->hide();
}

QM_TEST_MAIN(TestMainWindowShell)
#include "tst_main_window_shell.moc"
