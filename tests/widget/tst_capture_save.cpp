/*
 * Clicks the save button of a capture window and checks the JPEG, PNG and JSON files, the message,
 * the modified state and the file number that follow. init builds a fresh editor with a red stroke
 * on a known picture, and cleanup destroys it, so numbering starts from img001 in each test. Tests
 * that go through ClickSave can read the files as soon as it returns. The test that needs the
 * state between click and write holds the writes back with a gate and waits for the window's
 * signal instead.
 */
#include "app/main_window.h"
#include "files/capture_saver.h"
#include "files/edit_record_writer.h"
#include "support/capture_editor.h"
#include "support/fake_platform.h"
#include "support/pool_gate.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Red is x and green is y, so with at most 199 and 149 nothing wraps and no two pixels are alike.
// Red never reaches 200 here, which lets a test tell the red stroke from the picture.
QImage Picture()
{
    QImage img(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x, y, 90));
    return img;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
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
    // Ends in a slash, so tests append a file name to it directly.
    QString Folder() const { return E->Path(QStringLiteral("caps/")); }

    std::unique_ptr<TCaptureEditor> E;
};

void TestCaptureSave::init()
{
    E = std::make_unique<TCaptureEditor>();
    E->Settings().SetSaveFolder(Folder());
    E->Settings().SetFilePrefix(QStringLiteral("img"));

    // A confirmed region in edit mode, with something drawn.
    TfrmCapture &w = E->W();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The picture is opened only once the window is exposed, because the tests send real clicks
    // and keys to it.
    E->Edit(Picture());
    E->P().Toolbar()->show();
    auto line = std::make_unique<TDrawLine>();
    line->Points = { QPoint(10, 10), QPoint(150, 100) };
    line->Color = clRed;
    line->Width = 5;
    line->Alpha = 255;
    E->Add(std::move(line));
    // The save has to clear this flag: a test that finds Modified() false afterwards knows that
    // the save did it.
    E->SetModified(true);
}

void TestCaptureSave::cleanup()
{
    E.reset();
}

void TestCaptureSave::ClickSave()
{
    // The button is visible only because init shows the toolbar. A failure here returns from this
    // helper alone, and the calling test runs on.
    QVERIFY(E->P().Button("btnSave")->isVisible());
    QTest::mouseClick(E->P().Button("btnSave"), Qt::LeftButton);
    // The click's handler runs from the event loop; the files are written after it.
    QCoreApplication::processEvents();
    // Has to follow the event loop's turn: before it, no save has been started that could be
    // waited for.
    FinishCaptureSaves();
}

void TestCaptureSave::clickSavesConfirmsAndTakesTheNextNumber()
{
    ClickSave();
    const QString base1 = Folder() + QStringLiteral("img001");
    QCOMPARE(E->Dialogs.Messages,
        QStringList { QStringLiteral("保存しました。\r\n\r\n%1.jpg\r\n%1.png\r\n%1.json").arg(base1) });
    QCOMPARE(E->P().LastSavedJPEGFileName(), base1 + QStringLiteral(".jpg"));
    QVERIFY(!E->P().Modified());
    QVERIFY(!QImage(base1 + QStringLiteral(".jpg")).isNull());
    // The PNG is the picture without the red stroke, pixel for pixel. The conversion is there
    // because images of different formats do not compare equal.
    QCOMPARE(QImage(base1 + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32), Picture());
    QCOMPARE(ReadAll(base1 + QStringLiteral(".json")), FormatEditRecord(E->W().Annotations(), E->P().Picture().size()));
    // A save changes nothing in the window.
    QCOMPARE(E->P().Lines().Count(), 1);
    QVERIFY(E->W().isVisible());

    // Nothing was modified since the first save, yet a second click still writes a full set under
    // the next number.
    ClickSave();
    const QString base2 = Folder() + QStringLiteral("img002");
    QCOMPARE(E->Dialogs.Messages.size(), 2);
    QCOMPARE(
        E->Dialogs.Messages.last(), QStringLiteral("保存しました。\r\n\r\n%1.jpg\r\n%1.png\r\n%1.json").arg(base2));
    // Same picture and same objects, so the two JPEGs agree byte for byte.
    QCOMPARE(ReadAll(base2 + QStringLiteral(".jpg")), ReadAll(base1 + QStringLiteral(".jpg")));
    QCOMPARE(AppSettings->GetNextNumber(QStringLiteral("img")), 3);
}

void TestCaptureSave::withoutMessageTheSameFilesAreWritten()
{
    ClickSave();
    const QByteArray withMessage = ReadAll(Folder() + QStringLiteral("img001.jpg"));
    E->Settings().SetShowSaveMessage(false);
    // Emptied so that the check below speaks of the second save alone.
    E->Dialogs.Messages.clear();
    ClickSave();
    QVERIFY(E->Dialogs.Messages.isEmpty());
    // Two saves of three files each: jpg, png and json.
    QCOMPARE(QDir(Folder()).entryList(QDir::Files).size(), 6);
    QCOMPARE(ReadAll(Folder() + QStringLiteral("img002.jpg")), withMessage);
    QCOMPARE(AppSettings->GetNextNumber(QStringLiteral("img")), 3);
    QVERIFY(!E->P().Modified());
}

void TestCaptureSave::failedSaveIsReportedAndStaysModified()
{
    // The save folder lies beneath a regular file: no write can succeed, not even as root.
    const QString blocker = E->Path(QStringLiteral("plain"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    E->Settings().SetSaveFolder(blocker + QStringLiteral("/caps"));

    ClickSave();
    const QString jpeg = blocker + QStringLiteral("/caps/img001.jpg");
    // The edit record is the first file written, before any picture is encoded.
    const QString record = blocker + QStringLiteral("/caps/img001.json");
    // One message for the whole save, not one for each of the three files.
    QCOMPARE(E->Dialogs.Messages.size(), 1);
    QVERIFY2(E->Dialogs.Messages.first().startsWith(QStringLiteral("ファイル %1 に書き込めません。").arg(record)),
        qPrintable(E->Dialogs.Messages.first()));
    QVERIFY(E->P().Modified());
    // The name is set even though the save failed, so it tells which file was tried, not that it
    // exists.
    QCOMPARE(E->P().LastSavedJPEGFileName(), jpeg);
    // The failed save does not use up its number.
    QCOMPARE(AppSettings->GetNextNumber(QStringLiteral("img")), 1);
    // Hidden entries are listed too, so a leftover temporary file or a half-made folder would
    // show.
    QCOMPARE(QDir(E->Path(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { QStringLiteral("plain") });

    // The window goes on: the next save into a usable folder takes the same number.
    E->Settings().SetSaveFolder(Folder());
    ClickSave();
    QVERIFY(QFile::exists(Folder() + QStringLiteral("img001.jpg")));
    QVERIFY(!E->P().Modified());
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
    E->Settings().SetShowSaveMessage(false);
    TDrawText *text = nullptr;
    if (inPlace) {
        text = E->Add(std::make_unique<TDrawText>(TDrawText {
            20, 40, QStringLiteral("編集中"), clBlack, 20, QStringLiteral("ＭＳ ゴシック"), false, false }));
    }
    // A first save without the typed text, img001, to compare the later JPEG with.
    ClickSave();
    // Two ways into the inline box: a double click on a picked text edits that text, while the T
    // key and a click on the canvas start a new one.
    if (inPlace) {
        E->PickText(text);
        E->W().CanvasDblClick();
    } else {
        QTest::keyClick(&E->W(), Qt::Key_T);
        QTest::mouseClick(E->P().Canvas(), Qt::LeftButton, {}, E->P().Canvas()->rect().center());
    }
    QVERIFY(E->P().TextEdit());
    QTest::keyClicks(E->P().TextEdit(), QStringLiteral("WWW"));

    ClickSave();
    QVERIFY(!E->P().TextEdit());
    QVERIFY(!E->P().Modified());
    // Typing goes on at the end of an existing text, so 編集中 becomes 編集中WWW.
    const QString typed = inPlace ? QStringLiteral("編集中WWW") : QStringLiteral("WWW");
    // One text in both rows: editing in place changes the existing object and adds no second one.
    QCOMPARE(E->P().Texts().Count(), 1);
    QCOMPARE(E->P().Texts()[0]->Text, typed);
    QVERIFY(ReadAll(Folder() + QStringLiteral("img002.json")).contains(typed.toUtf8()));
    QVERIFY(ReadAll(Folder() + QStringLiteral("img002.jpg")) != ReadAll(Folder() + QStringLiteral("img001.jpg")));
    // The same picture as a save of the same objects with no box open.
    ClickSave();
    QCOMPARE(ReadAll(Folder() + QStringLiteral("img003.jpg")), ReadAll(Folder() + QStringLiteral("img002.jpg")));
}

void TestCaptureSave::clickReturnsBeforeTheFilesAreWritten()
{
    // Set up before the click, since a spy counts only what is emitted after it was made.
    QSignalSpy saved(&E->W(), &TfrmCapture::CaptureSaved);
    TPoolGate gate;
    // ClickSave cannot be used here: it waits for the writes that the gate is holding back.
    QTest::mouseClick(E->P().Button("btnSave"), Qt::LeftButton);
    QCoreApplication::processEvents();
    const QString jpeg = Folder() + QStringLiteral("img001.jpg");
    // The file name and the cleared flag are settled by the click itself, while the file, the
    // signal and the message come only after the write.
    QCOMPARE(E->P().LastSavedJPEGFileName(), jpeg);
    QVERIFY(!E->P().Modified());
    QVERIFY(!QFile::exists(jpeg));
    QCOMPARE(saved.count(), 0);
    QVERIFY(E->Dialogs.Messages.isEmpty());

    // Editing goes on meanwhile and is not part of this save.
    E->Remove(E->P().Lines()[0]);
    E->SetModified(true);
    gate.Release();
    QVERIFY(saved.wait());
    QCOMPARE(saved.first().first().toString(), jpeg);
    QCOMPARE(E->Dialogs.Messages.size(), 1);
    // The edit made after the click must stay marked as unsaved when the older save completes.
    QVERIFY(E->P().Modified());
    // (80, 55) is the middle of the stroke from (10, 10) to (150, 100). The picture's own red
    // there is 80, so a value above 200 proves that the removed stroke was still saved; the margin
    // allows for JPEG loss.
    QVERIFY(qRed(QImage(jpeg).pixel(80, 55)) > 200);
    QCOMPARE(AppSettings->GetNextNumber(QStringLiteral("img")), 2);
}

void TestCaptureSave::saveToJsonWritesTheWindowsModel()
{
    const QString path = E->Path(QStringLiteral("record.json"));
    E->W().SaveToJson(path);
    QCOMPARE(ReadAll(path), FormatEditRecord(E->W().Annotations(), QSize(200, 150)));
    // The space after the colon counts: the record is written in an indented or spaced form, not a
    // compact one.
    QVERIFY(ReadAll(path).contains("\"width\": 200"));
}

void TestCaptureSave::mainWindowListsAndSelectsTheNewJpeg()
{
    TFakeHotKeys hotKeys;
    TFakeScreenGrabber screen;
    TMainWindow main(hotKeys, screen);
    // Has to come before the saves, as the list is not refreshed by hand after them.
    main.FollowCaptures(&E->W());
    main.FImageFolder = Folder();
    // The folder is made here so that the list is first read from an existing, empty one.
    QDir().mkpath(Folder());
    main.RefreshImageList();
    QCOMPARE(main.lstImageFiles->count(), 0);

    E->Settings().SetShowSaveMessage(false);
    ClickSave();
    ClickSave();

    // Each save writes three files, but only the JPEG is listed, so two saves give two entries.
    QCOMPARE(main.lstImageFiles->count(), 2);
    QCOMPARE(main.lstImageFiles->currentItem()->text(), QStringLiteral("img002.jpg"));
}

QM_TEST_MAIN(TestCaptureSave)
#include "tst_capture_save.moc"
