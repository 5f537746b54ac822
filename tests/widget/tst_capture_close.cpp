/*
 * Closes or replaces a capture window holding unsaved work and checks the save question, the
 * window and the files that result. A test first brings the window into edit mode with
 * OpenModified, then queues the dialog's reply, and only then triggers the close, since the
 * question takes its answer from that queue. Afterwards it compares the questions asked, waits in
 * FinishCaptureSaves, and counts what landed in the save folder. Tests with a main window point
 * the global Form1 at a local object and set it back to null before that object dies.
 */
#include "app/main_window.h"
#include "files/capture_saver.h"
#include "support/capture_editor.h"
#include "support/fake_platform.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

namespace {
// The questions are compared with this text in full, so a changed wording in the dialog fails
// these tests.
const QString Question = QStringLiteral("変更内容を保存しますか？");

enum class TClose { Escape, WindowManager, Reject };
// FailingYes is an ordinary Yes to the dialog; what differs is the save folder, which Answer makes
// impossible to write to. None queues no reply, for rows where no question may appear.
enum class TAnswer { None, Yes, FailingYes, No, Cancel };
// What asks the save question over a text being typed.
enum class TAsker { Close, OpenButton, Library };
} // namespace

class TestCaptureClose : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void closeAsks_data();
    void closeAsks();
    void textBeingTypedIsPartOfTheSave_data();
    void textBeingTypedIsPartOfTheSave();
    void modalShowEndsOnlyWhenClosed();
    void trayExitClosesTheCaptureFirst_data();
    void trayExitClosesTheCaptureFirst();

private:
    void OpenModified(bool modified);
    void Answer(TAnswer answer);
    int FilesWritten() const;

    // Qt Test runs init and cleanup around each data row, so each row gets a new editor with empty
    // queues of questions and answers.
    std::unique_ptr<TCaptureEditor> E;
};

void TestCaptureClose::init()
{
    E = std::make_unique<TCaptureEditor>();
    // Nothing here creates caps/. Until a save does, FilesWritten lists a missing folder and gets
    // 0.
    E->Settings().SetSaveFolder(E->Path(QStringLiteral("caps/")));
    // The prefix shows up in the file names: the first record of a test is img001.json, which
    // textBeingTypedIsPartOfTheSave reads back.
    E->Settings().SetFilePrefix(QStringLiteral("img"));
    // With this message off, the one message closeAsks expects after a failing save can only be
    // the report of the failure.
    E->Settings().SetShowSaveMessage(false);
}

void TestCaptureClose::cleanup()
{
    E.reset();
}

// A confirmed capture with a stroke on it, shown as a reopened capture is (not modally).
void TestCaptureClose::OpenModified(bool modified)
{
    // The state is reset before the picture is set, so nothing of an earlier capture is mixed with
    // the new one.
    E->W().ResetCaptureState();
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(Qt::white);
    E->W().SetScreenBitmap(picture);
    E->W().show();
    QVERIFY(QTest::qWaitForWindowExposed(&E->W()));
    // Enter confirms the capture and starts edit mode; the stroke is added only after that.
    QTest::keyClick(&E->W(), Qt::Key_Return);
    QVERIFY(E->P().EditMode());
    auto line = std::make_unique<TDrawLine>();
    line->Points = { QPoint(5, 5), QPoint(60, 40) };
    line->Color = clRed;
    line->Width = 3;
    line->Alpha = 255;
    E->Add(std::move(line));
    // Set last, so the flag is what the row asks for whatever Add did to it. With false the stroke
    // is still on the picture, which shows that the question depends on the flag and not on there
    // being something drawn.
    E->SetModified(modified);
}

void TestCaptureClose::Answer(TAnswer answer)
{
    // Has to run before the action that closes the window: the question is answered from the queue
    // while that action is still being handled.
    switch (answer) {
    case TAnswer::None:
        break;
    case TAnswer::FailingYes: {
        // The save folder lies beneath a regular file: no write can succeed.
        const QString blocker = E->Path(QStringLiteral("plain"));
        // Opening for writing creates the file. The QFile closes it at the end of this block,
        // before any save is tried.
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Replaces the folder set by init. FilesWritten keeps looking in caps/, so 0 files there
        // means the save did not fall back to the old folder either.
        E->Settings().SetSaveFolder(blocker + QStringLiteral("/caps/"));
        E->Dialogs.Answers.enqueue(TConfirmAnswer::Yes);
        break;
    }
    case TAnswer::Yes:
        E->Dialogs.Answers.enqueue(TConfirmAnswer::Yes);
        break;
    case TAnswer::No:
        E->Dialogs.Answers.enqueue(TConfirmAnswer::No);
        break;
    case TAnswer::Cancel:
        E->Dialogs.Answers.enqueue(TConfirmAnswer::Cancel);
        break;
    }
}

int TestCaptureClose::FilesWritten() const
{
    // A missing folder gives an empty list and so 0. Saving one capture is expected to leave 3
    // files here.
    return int(QDir(E->Path(QStringLiteral("caps"))).entryList(QDir::Files).size());
}

void TestCaptureClose::closeAsks_data()
{
    QTest::addColumn<TClose>("how");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<TAnswer>("answer");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("modifiedAfter");
    const std::pair<TClose, const char *> ways[]
        = { { TClose::Escape, "Esc" }, { TClose::WindowManager, "window manager" }, { TClose::Reject, "reject" } };
    // Three ways of closing times five outcomes gives 15 rows, named like "Esc, Cancel", so each
    // way in must ask and react alike.
    for (const auto &[how, name] : ways) {
        const auto row = [&](const char *what) -> QTestData & { return QTest::addRow("%s, %s", name, what); };
        row("unmodified") << how << false << TAnswer::None << false << 0 << false;
        row("Yes") << how << true << TAnswer::Yes << false << 3 << false;
        // The values after the way are modified, answer, staysOpen, files and modifiedAfter. A
        // failed save must end exactly as Cancel does: window open, 0 files, still modified.
        // Closing here would lose the work.
        row("Yes, save fails") << how << true << TAnswer::FailingYes << true << 0 << true;
        row("No") << how << true << TAnswer::No << false << 0 << false;
        row("Cancel") << how << true << TAnswer::Cancel << true << 0 << true;
    }
}

void TestCaptureClose::closeAsks()
{
    QFETCH(TClose, how);
    QFETCH(bool, modified);
    QFETCH(TAnswer, answer);
    OpenModified(modified);
    Answer(answer);
    // Created after the capture is set up, so it counts only signals that the close itself causes.
    QSignalSpy saved(&E->W(), &TfrmCapture::CaptureSaved);

    switch (how) {
    case TClose::Escape:
        QTest::keyClick(&E->W(), Qt::Key_Escape);
        break;
    case TClose::WindowManager:
        // What the window manager's close button and Alt+F4 deliver.
        E->W().windowHandle()->close();
        break;
    case TClose::Reject:
        E->W().reject();
        break;
    }

    // One question when modified and none otherwise. Comparing the whole list also catches a close
    // that asks twice.
    QCOMPARE(E->Dialogs.Questions, modified ? QStringList { Question } : QStringList());
    QTEST(E->W().isVisible(), "staysOpen");
    // Yes closes at once; the files are complete after it.
    FinishCaptureSaves();
    QTEST(FilesWritten(), "files");
    QTEST(E->P().Modified(), "modifiedAfter");
    // CaptureSaved is tied to a save that succeeded: once for Yes, and not at all for No, Cancel,
    // an unmodified close or the failing Yes.
    QCOMPARE(saved.count(), answer == TAnswer::Yes ? 1 : 0);
    if (answer == TAnswer::FailingYes) {
        // The failure is reported, not passed off as a save.
        QCOMPARE(E->Dialogs.Messages.size(), 1);
        QVERIFY(E->Dialogs.Messages.first().contains(QStringLiteral("書き込めません")));
    }
    // Whatever was answered, the work is still in the window.
    QCOMPARE(E->P().Lines().Count(), 1);
    QVERIFY(E->P().EditMode());
}

void TestCaptureClose::textBeingTypedIsPartOfTheSave_data()
{
    QTest::addColumn<TAsker>("asker");
    QTest::addColumn<TConfirmAnswer>("answer");
    const std::pair<TAsker, const char *> askers[]
        = { { TAsker::Close, "close" }, { TAsker::OpenButton, "開く" }, { TAsker::Library, "library 編集" } };
    const std::pair<TConfirmAnswer, const char *> answers[]
        = { { TConfirmAnswer::Yes, "Yes" }, { TConfirmAnswer::No, "No" }, { TConfirmAnswer::Cancel, "Cancel" } };
    // Three askers times three answers: 9 rows.
    for (const auto &[asker, askerName] : askers)
        for (const auto &[answer, answerName] : answers)
            QTest::addRow("%s, %s", askerName, answerName) << asker << answer;
}

// Closed or replaced while a text is typed: the text counts as typed, Yes saves it, and
// Cancel leaves it in its box.
void TestCaptureClose::textBeingTypedIsPartOfTheSave()
{
    QFETCH(TAsker, asker);
    QFETCH(TConfirmAnswer, answer);
    // The library's 編集 opens a saved capture of its folder.
    QTemporaryDir library;
    QImage other(50, 40, QImage::Format_RGB32);
    other.fill(Qt::blue);
    QVERIFY(other.save(library.filePath(QStringLiteral("other.jpg"))));
    // The save folder points at the library just long enough for btnSaveFolderClick to list
    // other.jpg as the single entry.
    E->Settings().SetSaveFolder(library.path());
    TFakeHotKeys hotKeys;
    TFakeScreenGrabber screen;
    TMainWindow form(hotKeys, screen);
    // The global points at a local object, so both ways out of this test, the early return after
    // Cancel and the end, set it to null first.
    Form1 = &form;
    form.btnSaveFolderClick();
    QCOMPARE(form.lstImageFiles->count(), 1);
    // Back to caps/, so that a Yes writes where FilesWritten counts and the library's own picture
    // is not counted.
    E->Settings().SetSaveFolder(E->Path(QStringLiteral("caps/")));

    // Opened as unmodified on purpose: the text in its box is then the only thing that can bring
    // up the question.
    OpenModified(false);
    QTest::keyClick(&E->W(), Qt::Key_T);
    QTest::mouseClick(E->P().Canvas(), Qt::LeftButton, {}, E->P().Canvas()->rect().center());
    QVERIFY(E->P().TextEdit());
    QTest::keyClicks(E->P().TextEdit(), QStringLiteral("keep me"));
    // Typing alone does not set the flag, so a close that looked only at Modified would drop the
    // text without asking.
    QVERIFY(!E->P().Modified());
    // Kept to prove after Cancel that the picture was not replaced. QImage shares its data until
    // one side changes, so this copy stays as it is now.
    const QImage picture = E->P().Picture();
    E->Dialogs.Answers.enqueue(answer);
    switch (asker) {
    case TAsker::Close:
        E->W().windowHandle()->close();
        break;
    case TAsker::OpenButton:
        // No file is chosen: the open fails after the question.
        QTest::mouseClick(E->P().Button("btnLoadJson"), Qt::LeftButton);
        break;
    case TAsker::Library:
        // Row 0 is other.jpg, the only file in the list.
        form.lstImageFiles->setCurrentRow(0);
        form.btnEditImageClick();
        break;
    }
    QCOMPARE(E->Dialogs.Questions, QStringList { Question });

    if (answer == TConfirmAnswer::Cancel) {
        QVERIFY(E->W().isVisible());
        QVERIFY(E->P().TextEdit());
        QCOMPARE(E->P().TextEdit()->text(), QStringLiteral("keep me"));
        // After Cancel the text must not have become an object yet: it exists only in the box, and
        // Enter below turns it into the single entry of Texts.
        QVERIFY(E->P().Texts().IsEmpty());
        QCOMPARE(E->P().Picture(), picture);
        QCOMPARE(FilesWritten(), 0);
        // The typing goes on where it stopped.
        QTRY_VERIFY(E->P().TextEdit()->hasFocus());
        QTest::keyClicks(E->P().TextEdit(), QStringLiteral("!"));
        QTest::keyClick(E->P().TextEdit(), Qt::Key_Return);
        QCOMPARE(E->P().Texts().Count(), 1);
        QCOMPARE(E->P().Texts()[0]->Text, QStringLiteral("keep me!"));
        Form1 = nullptr;
        return;
    }
    FinishCaptureSaves();
    QVERIFY(!E->P().TextEdit());
    QCOMPARE(FilesWritten(), answer == TConfirmAnswer::Yes ? 3 : 0);
    if (answer == TConfirmAnswer::Yes) {
        QFile record(E->Path(QStringLiteral("caps/img001.json")));
        QVERIFY(record.open(QIODevice::ReadOnly));
        // The quotes are part of the search, so the record must hold the typed text as a complete
        // JSON string.
        QVERIFY(record.readAll().contains("\"keep me\""));
    }
    switch (asker) {
    case TAsker::Close:
        QVERIFY(!E->W().isVisible());
        // Holds for No as well: the text became an object before the window closed, it just was
        // not written.
        QCOMPARE(E->P().Texts().Count(), 1);
        break;
    case TAsker::OpenButton:
        // Nothing was opened: the text is there, and after No still unsaved.
        QVERIFY(E->W().isVisible());
        QCOMPARE(E->P().Texts().Count(), 1);
        QCOMPARE(E->P().Texts()[0]->Text, QStringLiteral("keep me"));
        QCOMPARE(E->P().Modified(), answer == TConfirmAnswer::No);
        break;
    case TAsker::Library:
        // 50 by 40 is the library's picture; the capture being edited was 120 by 90.
        QCOMPARE(E->P().Picture().size(), QSize(50, 40));
        QVERIFY(E->P().Texts().IsEmpty());
        QVERIFY(!E->P().Modified());
        break;
    }
    Form1 = nullptr;
}

void TestCaptureClose::modalShowEndsOnlyWhenClosed()
{
    E->W().ResetCaptureState();
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(Qt::white);
    E->W().SetScreenBitmap(picture);
    // Taken in this order: Cancel for the first close request, No for the second.
    E->Dialogs.Answers << TConfirmAnswer::Cancel << TConfirmAnswer::No;
    int closeRequests = 0;
    QTimer driver;
    // exec() blocks until the window closes, so the timer acts from inside its event loop. The
    // first tick with the window up presses Enter, the next closes and gets Cancel, and the one
    // after closes and gets No, which lets exec() return.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // Ticks that come before the window is shown modally are skipped, so no key or close is
        // sent too early.
        if (QApplication::activeModalWidget() != &E->W() || !E->W().isVisible())
            return;
        if (!E->P().EditMode()) {
            QTest::keyClick(&E->W(), Qt::Key_Return);
            return;
        }
        ++closeRequests;
        E->W().windowHandle()->close();
    });
    driver.start(5);
    E->W().exec();
    // Exactly 2: with 1, the cancelled close would have ended the modal loop and the edit with it.
    QCOMPARE(closeRequests, 2);
    QCOMPARE(E->Dialogs.Questions, (QStringList { Question, Question }));
    QVERIFY(!E->P().Modified());
}

void TestCaptureClose::trayExitClosesTheCaptureFirst_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<TAnswer>("answer");
    QTest::addColumn<bool>("exits");
    QTest::addColumn<int>("files");
    QTest::newRow("unmodified") << false << TAnswer::None << true << 0;
    QTest::newRow("Yes") << true << TAnswer::Yes << true << 3;
    // A save that fails must stop the exit just as Cancel does, since leaving would lose the
    // capture.
    QTest::newRow("Yes, save fails") << true << TAnswer::FailingYes << false << 0;
    QTest::newRow("No") << true << TAnswer::No << true << 0;
    QTest::newRow("Cancel") << true << TAnswer::Cancel << false << 0;
}

void TestCaptureClose::trayExitClosesTheCaptureFirst()
{
    QFETCH(bool, modified);
    QFETCH(TAnswer, answer);
    QFETCH(bool, exits);
    TFakeHotKeys hotKeys;
    TFakeScreenGrabber screen;
    TMainWindow form(hotKeys, screen);
    Form1 = &form;
    OpenModified(modified);
    Answer(answer);

    form.miExitClick();
    QCOMPARE(E->Dialogs.Questions, modified ? QStringList { Question } : QStringList());
    // The test process goes on running, so a hidden tray icon is taken as the sign that the
    // program is leaving. Icon and capture window must agree: both gone or both still there.
    QCOMPARE(form.TrayIcon1->isVisible(), !exits);
    QCOMPARE(E->W().isVisible(), !exits);
    // What the program does on its way out once the event loop has ended.
    FinishCaptureSaves();
    QTEST(FilesWritten(), "files");
    Form1 = nullptr;
}

QM_TEST_MAIN(TestCaptureClose)
#include "tst_capture_close.moc"
