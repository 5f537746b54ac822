#include "app/main_window.h"
#include "editor/capture_window.h"
#include "files/capture_saver.h"
#include "editor/inline_text_box.h"
#include "editor/paint_box.h"
#include "files/edit_record_writer.h"
#include "settings/app_settings.h"
#include "support/fake_platform.h"
#include "support/pool_gate.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

QImage Picture()
{
    QImage img(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x, y, 90));
    return img;
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestCaptureSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void clickSavesConfirmsAndTakesTheNextNumber();
    void withoutMessageTheSameFilesAreWritten();
    void failedSaveIsReportedAndStaysModified();
    void textInTheInlineBoxIsSavedInBoth_data();
    void textInTheInlineBoxIsSavedInBoth();
    void clickReturnsBeforeTheFilesAreWritten();
    void saveToJsonWritesTheWindowsModel();
    void mainWindowListsAndSelectsTheNewJpeg();

private:
    void ClickSave();
    QString Folder() const { return FDir->filePath(QStringLiteral("caps/")); }

    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TAppSettings> FSettings;
    std::unique_ptr<TfrmCapture> FWindow;
    TScriptedDialogs FDialogs;
};

void TestCaptureSave::init()
{
    FDialogs = TScriptedDialogs();
    SetDialogs(&FDialogs);
    FDir = std::make_unique<QTemporaryDir>();
    FSettings = std::make_unique<TAppSettings>(FDir->filePath(QStringLiteral("q.ini")));
    FSettings->SetSaveFolder(Folder());
    FSettings->SetFilePrefix(QStringLiteral("img"));
    AppSettings = FSettings.get();
    FWindow = std::make_unique<TfrmCapture>();
    frmCapture = FWindow.get();

    // A confirmed region in edit mode, with something drawn.
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    FWindow->FCapturedBitmap = Picture();
    FWindow->FEditMode = true;
    FWindow->pnlToolbar->show();
    auto line = std::make_unique<TDrawLine>();
    line->Points = { QPoint(10, 10), QPoint(150, 100) };
    line->Color = clRed;
    line->Width = 5;
    line->Alpha = 255;
    FWindow->FLines.Add(std::move(line));
    FWindow->FModified = true;
}

void TestCaptureSave::cleanup()
{
    // A save still being written must not outlive the settings and the folder it writes to.
    FinishCaptureSaves();
    frmCapture = nullptr;
    FWindow.reset();
    AppSettings = nullptr;
    FSettings.reset();
    SetDialogs(nullptr);
}

void TestCaptureSave::ClickSave()
{
    QVERIFY(FWindow->btnSave->isVisible());
    QTest::mouseClick(FWindow->btnSave, Qt::LeftButton);
    // The click's handler runs from the event loop; the files are written after it.
    QCoreApplication::processEvents();
    FinishCaptureSaves();
}

void TestCaptureSave::clickSavesConfirmsAndTakesTheNextNumber()
{
    ClickSave();
    const QString base1 = Folder() + QStringLiteral("img001");
    QCOMPARE(FDialogs.Messages,
        QStringList { QStringLiteral("保存しました。\r\n\r\n%1.jpg\r\n%1.png\r\n%1.json").arg(base1) });
    QCOMPARE(FWindow->FLastSavedJPEGFileName, base1 + QStringLiteral(".jpg"));
    QVERIFY(!FWindow->FModified);
    QVERIFY(!QImage(base1 + QStringLiteral(".jpg")).isNull());
    QCOMPARE(QImage(base1 + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32), Picture());
    QCOMPARE(ReadAll(base1 + QStringLiteral(".json")),
        FormatEditRecord(FWindow->Annotations(), FWindow->FCapturedBitmap.size()));
    // A save changes nothing in the window.
    QCOMPARE(FWindow->FLines.Count(), 1);
    QVERIFY(FWindow->isVisible());

    ClickSave();
    const QString base2 = Folder() + QStringLiteral("img002");
    QCOMPARE(FDialogs.Messages.size(), 2);
    QCOMPARE(FDialogs.Messages.last(), QStringLiteral("保存しました。\r\n\r\n%1.jpg\r\n%1.png\r\n%1.json").arg(base2));
    QCOMPARE(ReadAll(base2 + QStringLiteral(".jpg")), ReadAll(base1 + QStringLiteral(".jpg")));
    QCOMPARE(AppSettings->GetNextNumber(QStringLiteral("img")), 3);
}

void TestCaptureSave::withoutMessageTheSameFilesAreWritten()
{
    ClickSave();
    const QByteArray withMessage = ReadAll(Folder() + QStringLiteral("img001.jpg"));
    FSettings->SetShowSaveMessage(false);
    FDialogs.Messages.clear();
    ClickSave();
    QVERIFY(FDialogs.Messages.isEmpty());
    QCOMPARE(QDir(Folder()).entryList(QDir::Files).size(), 6);
    QCOMPARE(ReadAll(Folder() + QStringLiteral("img002.jpg")), withMessage);
    QCOMPARE(AppSettings->GetNextNumber(QStringLiteral("img")), 3);
    QVERIFY(!FWindow->FModified);
}

void TestCaptureSave::failedSaveIsReportedAndStaysModified()
{
    // The save folder lies beneath a regular file: no write can succeed, not even as root.
    const QString blocker = FDir->filePath(QStringLiteral("plain"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    FSettings->SetSaveFolder(blocker + QStringLiteral("/caps"));

    ClickSave();
    const QString jpeg = blocker + QStringLiteral("/caps/img001.jpg");
    // The edit record is the first file written, before any picture is encoded.
    const QString record = blocker + QStringLiteral("/caps/img001.json");
    QCOMPARE(FDialogs.Messages.size(), 1);
    QVERIFY2(FDialogs.Messages.first().startsWith(QStringLiteral("ファイル %1 に書き込めません。").arg(record)),
        qPrintable(FDialogs.Messages.first()));
    QVERIFY(FWindow->FModified);
    QCOMPARE(FWindow->FLastSavedJPEGFileName, jpeg);
    QCOMPARE(AppSettings->GetNextNumber(QStringLiteral("img")), 1);
    QCOMPARE(QDir(FDir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { QStringLiteral("plain") });

    // The window goes on: the next save into a usable folder takes the same number.
    FSettings->SetSaveFolder(Folder());
    ClickSave();
    QVERIFY(QFile::exists(Folder() + QStringLiteral("img001.jpg")));
    QVERIFY(!FWindow->FModified);
}

void TestCaptureSave::textInTheInlineBoxIsSavedInBoth_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("new text") << false;
    QTest::newRow("edited in place") << true;
}

// Saved while a text is typed: the text is committed first, so that the picture shows what
// its record lists.
void TestCaptureSave::textInTheInlineBoxIsSavedInBoth()
{
    QFETCH(bool, inPlace);
    FSettings->SetShowSaveMessage(false);
    TDrawText *text = nullptr;
    if (inPlace) {
        text = FWindow->FTexts.Add(std::make_unique<TDrawText>(
            TDrawText { 20, 40, QStringLiteral("編集中"), clBlack, 20, QStringLiteral("ＭＳ ゴシック"), false, false }));
    }
    ClickSave();
    if (inPlace) {
        FWindow->FSelectedText = text;
        FWindow->PaintBox1DblClick();
    } else {
        QTest::keyClick(FWindow.get(), Qt::Key_T);
        QTest::mouseClick(FWindow->PaintBox1, Qt::LeftButton, {}, FWindow->PaintBox1->rect().center());
    }
    QVERIFY(FWindow->FTextEdit);
    QTest::keyClicks(FWindow->FTextEdit, QStringLiteral("WWW"));

    ClickSave();
    QVERIFY(!FWindow->FTextEdit);
    QVERIFY(!FWindow->FModified);
    const QString typed = inPlace ? QStringLiteral("編集中WWW") : QStringLiteral("WWW");
    QCOMPARE(FWindow->FTexts.Count(), 1);
    QCOMPARE(FWindow->FTexts[0]->Text, typed);
    QVERIFY(ReadAll(Folder() + QStringLiteral("img002.json")).contains(typed.toUtf8()));
    QVERIFY(ReadAll(Folder() + QStringLiteral("img002.jpg")) != ReadAll(Folder() + QStringLiteral("img001.jpg")));
    // The same picture as a save of the same objects with no box open.
    ClickSave();
    QCOMPARE(ReadAll(Folder() + QStringLiteral("img003.jpg")), ReadAll(Folder() + QStringLiteral("img002.jpg")));
}

void TestCaptureSave::clickReturnsBeforeTheFilesAreWritten()
{
    QSignalSpy saved(FWindow.get(), &TfrmCapture::CaptureSaved);
    TPoolGate gate;
    QTest::mouseClick(FWindow->btnSave, Qt::LeftButton);
    QCoreApplication::processEvents();
    const QString jpeg = Folder() + QStringLiteral("img001.jpg");
    QCOMPARE(FWindow->FLastSavedJPEGFileName, jpeg);
    QVERIFY(!FWindow->FModified);
    QVERIFY(!QFile::exists(jpeg));
    QCOMPARE(saved.count(), 0);
    QVERIFY(FDialogs.Messages.isEmpty());

    // Editing goes on meanwhile and is not part of this save.
    FWindow->FLines.Delete(0);
    FWindow->FModified = true;
    gate.Release();
    QVERIFY(saved.wait());
    QCOMPARE(saved.first().first().toString(), jpeg);
    QCOMPARE(FDialogs.Messages.size(), 1);
    QVERIFY(FWindow->FModified);
    QVERIFY(qRed(QImage(jpeg).pixel(80, 55)) > 200);
    QCOMPARE(AppSettings->GetNextNumber(QStringLiteral("img")), 2);
}

void TestCaptureSave::saveToJsonWritesTheWindowsModel()
{
    const QString path = FDir->filePath(QStringLiteral("record.json"));
    FWindow->SaveToJson(path);
    QCOMPARE(ReadAll(path), FormatEditRecord(FWindow->Annotations(), QSize(200, 150)));
    QVERIFY(ReadAll(path).contains("\"width\": 200"));
}

void TestCaptureSave::mainWindowListsAndSelectsTheNewJpeg()
{
    TFakeHotKeys hotKeys;
    TFakeScreenGrabber screen;
    TForm1 main(hotKeys, screen);
    main.FollowCaptures(FWindow.get());
    main.FImageFolder = Folder();
    QDir().mkpath(Folder());
    main.RefreshImageList();
    QCOMPARE(main.lstImageFiles->count(), 0);

    FSettings->SetShowSaveMessage(false);
    ClickSave();
    ClickSave();

    QCOMPARE(main.lstImageFiles->count(), 2);
    QCOMPARE(main.lstImageFiles->currentItem()->text(), QStringLiteral("img002.jpg"));
}

QM_TEST_MAIN(TestCaptureSave)
#include "tst_capture_save.moc"
