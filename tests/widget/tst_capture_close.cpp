#include "app/main_window.h"
#include "editor/capture_window.h"
#include "editor/inline_text_box.h"
#include "editor/paint_box.h"
#include "files/capture_saver.h"
#include "settings/app_settings.h"
#include "support/fake_platform.h"
#include "support/scripted_dialogs.h"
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
const QString Question = QStringLiteral("変更内容を保存しますか？");

enum class TClose { Escape, WindowManager, Reject };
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

    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TAppSettings> FSettings;
    std::unique_ptr<TfrmCapture> FWindow;
    TScriptedDialogs FDialogs;
};

void TestCaptureClose::init()
{
    FDialogs = TScriptedDialogs();
    SetDialogs(&FDialogs);
    FDir = std::make_unique<QTemporaryDir>();
    FSettings = std::make_unique<TAppSettings>(FDir->filePath(QStringLiteral("q.ini")));
    FSettings->SetSaveFolder(FDir->filePath(QStringLiteral("caps/")));
    FSettings->SetFilePrefix(QStringLiteral("img"));
    FSettings->SetShowSaveMessage(false);
    FSettings->SetToolbarHeight(85);
    AppSettings = FSettings.get();
    FWindow = std::make_unique<TfrmCapture>();
    frmCapture = FWindow.get();
}

void TestCaptureClose::cleanup()
{
    // A save still being written must not outlive the settings and the folder it writes to.
    FinishCaptureSaves();
    frmCapture = nullptr;
    FWindow.reset();
    AppSettings = nullptr;
    FSettings.reset();
    SetDialogs(nullptr);
}

// A confirmed capture with a stroke on it, shown as a reopened capture is (not modally).
void TestCaptureClose::OpenModified(bool modified)
{
    FWindow->ResetCaptureState();
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(Qt::white);
    FWindow->SetScreenBitmap(picture);
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    QTest::keyClick(FWindow.get(), Qt::Key_Return);
    QVERIFY(FWindow->FEditMode);
    auto line = std::make_unique<TDrawLine>();
    line->Points = { QPoint(5, 5), QPoint(60, 40) };
    line->Color = clRed;
    line->Width = 3;
    line->Alpha = 255;
    FWindow->FLines.Add(std::move(line));
    FWindow->FModified = modified;
}

void TestCaptureClose::Answer(TAnswer answer)
{
    switch (answer) {
    case TAnswer::None:
        break;
    case TAnswer::FailingYes: {
        // The save folder lies beneath a regular file: no write can succeed.
        const QString blocker = FDir->filePath(QStringLiteral("plain"));
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        FSettings->SetSaveFolder(blocker + QStringLiteral("/caps/"));
        FDialogs.Answers.enqueue(TConfirmAnswer::Yes);
        break;
    }
    case TAnswer::Yes:
        FDialogs.Answers.enqueue(TConfirmAnswer::Yes);
        break;
    case TAnswer::No:
        FDialogs.Answers.enqueue(TConfirmAnswer::No);
        break;
    case TAnswer::Cancel:
        FDialogs.Answers.enqueue(TConfirmAnswer::Cancel);
        break;
    }
}

int TestCaptureClose::FilesWritten() const
{
    return int(QDir(FDir->filePath(QStringLiteral("caps"))).entryList(QDir::Files).size());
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
    for (const auto &[how, name] : ways) {
        const auto row = [&](const char *what) -> QTestData & { return QTest::addRow("%s, %s", name, what); };
        row("unmodified") << how << false << TAnswer::None << false << 0 << false;
        row("Yes") << how << true << TAnswer::Yes << false << 3 << false;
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
    QSignalSpy saved(FWindow.get(), &TfrmCapture::CaptureSaved);

    switch (how) {
    case TClose::Escape:
        QTest::keyClick(FWindow.get(), Qt::Key_Escape);
        break;
    case TClose::WindowManager:
        // What the window manager's close button and Alt+F4 deliver.
        FWindow->windowHandle()->close();
        break;
    case TClose::Reject:
        FWindow->reject();
        break;
    }

    QCOMPARE(FDialogs.Questions, modified ? QStringList { Question } : QStringList());
    QTEST(FWindow->isVisible(), "staysOpen");
    // Yes closes at once; the files are complete after it.
    FinishCaptureSaves();
    QTEST(FilesWritten(), "files");
    QTEST(FWindow->FModified, "modifiedAfter");
    QCOMPARE(saved.count(), answer == TAnswer::Yes ? 1 : 0);
    if (answer == TAnswer::FailingYes) {
        // The failure is reported, not passed off as a save.
        QCOMPARE(FDialogs.Messages.size(), 1);
        QVERIFY(FDialogs.Messages.first().contains(QStringLiteral("書き込めません")));
    }
    // Whatever was answered, the work is still in the window.
    QCOMPARE(FWindow->FLines.Count(), 1);
    QVERIFY(FWindow->FEditMode);
}

void TestCaptureClose::textBeingTypedIsPartOfTheSave_data()
{
    QTest::addColumn<TAsker>("asker");
    QTest::addColumn<TConfirmAnswer>("answer");
    const std::pair<TAsker, const char *> askers[]
        = { { TAsker::Close, "close" }, { TAsker::OpenButton, "開く" }, { TAsker::Library, "library 編集" } };
    const std::pair<TConfirmAnswer, const char *> answers[]
        = { { TConfirmAnswer::Yes, "Yes" }, { TConfirmAnswer::No, "No" }, { TConfirmAnswer::Cancel, "Cancel" } };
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
    FSettings->SetSaveFolder(library.path());
    TFakeHotKeys hotKeys;
    TFakeScreenGrabber screen;
    TForm1 form(hotKeys, screen);
    Form1 = &form;
    form.btnSaveFolderClick();
    QCOMPARE(form.lstImageFiles->count(), 1);
    FSettings->SetSaveFolder(FDir->filePath(QStringLiteral("caps/")));

    OpenModified(false);
    QTest::keyClick(FWindow.get(), Qt::Key_T);
    QTest::mouseClick(FWindow->PaintBox1, Qt::LeftButton, {}, FWindow->PaintBox1->rect().center());
    QVERIFY(FWindow->FTextEdit);
    QTest::keyClicks(FWindow->FTextEdit, QStringLiteral("keep me"));
    QVERIFY(!FWindow->FModified);
    const QImage picture = FWindow->FCapturedBitmap;
    FDialogs.Answers.enqueue(answer);
    switch (asker) {
    case TAsker::Close:
        FWindow->windowHandle()->close();
        break;
    case TAsker::OpenButton:
        // No file is chosen: the open fails after the question.
        QTest::mouseClick(FWindow->btnLoadJson, Qt::LeftButton);
        break;
    case TAsker::Library:
        form.lstImageFiles->setCurrentRow(0);
        form.btnEditImageClick();
        break;
    }
    QCOMPARE(FDialogs.Questions, QStringList { Question });

    if (answer == TConfirmAnswer::Cancel) {
        QVERIFY(FWindow->isVisible());
        QVERIFY(FWindow->FTextEdit);
        QCOMPARE(FWindow->FTextEdit->text(), QStringLiteral("keep me"));
        QVERIFY(FWindow->FTexts.IsEmpty());
        QCOMPARE(FWindow->FCapturedBitmap, picture);
        QCOMPARE(FilesWritten(), 0);
        // The typing goes on where it stopped.
        QTRY_VERIFY(FWindow->FTextEdit->hasFocus());
        QTest::keyClicks(FWindow->FTextEdit, QStringLiteral("!"));
        QTest::keyClick(FWindow->FTextEdit, Qt::Key_Return);
        QCOMPARE(FWindow->FTexts.Count(), 1);
        QCOMPARE(FWindow->FTexts[0]->Text, QStringLiteral("keep me!"));
        Form1 = nullptr;
        return;
    }
    FinishCaptureSaves();
    QVERIFY(!FWindow->FTextEdit);
    QCOMPARE(FilesWritten(), answer == TConfirmAnswer::Yes ? 3 : 0);
    if (answer == TConfirmAnswer::Yes) {
        QFile record(FDir->filePath(QStringLiteral("caps/img001.json")));
        QVERIFY(record.open(QIODevice::ReadOnly));
        QVERIFY(record.readAll().contains("\"keep me\""));
    }
    switch (asker) {
    case TAsker::Close:
        QVERIFY(!FWindow->isVisible());
        QCOMPARE(FWindow->FTexts.Count(), 1);
        break;
    case TAsker::OpenButton:
        // Nothing was opened: the text is there, and after No still unsaved.
        QVERIFY(FWindow->isVisible());
        QCOMPARE(FWindow->FTexts.Count(), 1);
        QCOMPARE(FWindow->FTexts[0]->Text, QStringLiteral("keep me"));
        QCOMPARE(FWindow->FModified, answer == TConfirmAnswer::No);
        break;
    case TAsker::Library:
        QCOMPARE(FWindow->FCapturedBitmap.size(), QSize(50, 40));
        QVERIFY(FWindow->FTexts.IsEmpty());
        QVERIFY(!FWindow->FModified);
        break;
    }
    Form1 = nullptr;
}

void TestCaptureClose::modalShowEndsOnlyWhenClosed()
{
    FWindow->ResetCaptureState();
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(Qt::white);
    FWindow->SetScreenBitmap(picture);
    FDialogs.Answers << TConfirmAnswer::Cancel << TConfirmAnswer::No;
    int closeRequests = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != FWindow.get() || !FWindow->isVisible())
            return;
        if (!FWindow->FEditMode) {
            QTest::keyClick(FWindow.get(), Qt::Key_Return);
            return;
        }
        ++closeRequests;
        FWindow->windowHandle()->close();
    });
    driver.start(5);
    FWindow->exec();
    QCOMPARE(closeRequests, 2);
    QCOMPARE(FDialogs.Questions, (QStringList { Question, Question }));
    QVERIFY(!FWindow->FModified);
}

void TestCaptureClose::trayExitClosesTheCaptureFirst_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<TAnswer>("answer");
    QTest::addColumn<bool>("exits");
    QTest::addColumn<int>("files");
    QTest::newRow("unmodified") << false << TAnswer::None << true << 0;
    QTest::newRow("Yes") << true << TAnswer::Yes << true << 3;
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
    TForm1 form(hotKeys, screen);
    Form1 = &form;
    OpenModified(modified);
    Answer(answer);

    form.miExitClick();
    QCOMPARE(FDialogs.Questions, modified ? QStringList { Question } : QStringList());
    QCOMPARE(form.TrayIcon1->isVisible(), !exits);
    QCOMPARE(FWindow->isVisible(), !exits);
    // What the program does on its way out once the event loop has ended.
    FinishCaptureSaves();
    QTEST(FilesWritten(), "files");
    Form1 = nullptr;
}

QM_TEST_MAIN(TestCaptureClose)
#include "tst_capture_close.moc"
