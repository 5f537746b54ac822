/*
 * Checks how a saved capture is opened again, from the library list of the main window or with the
 * button in the capture window itself. A set is a JSON record, a PNG and a JPEG with the same base
 * name; WriteSet makes sets with chosen parts missing or damaged, and the tests compare the
 * messages, the picture and the objects that result. Where an open must change nothing, a
 * TWindowState taken before it is compared with one taken after. Saves finish in the background,
 * so FinishCaptureSaves has to run before the written files are looked at.
 */
#include "app/main_window.h"
#include "files/atomic_file.h"
#include "files/capture_saver.h"
#include "files/edit_record_writer.h"
#include "files/image_file.h"
#include "support/capture_editor.h"
#include "support/capture_model.h"
#include "support/fake_platform.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// The shared end of the three messages below. The tests compare messages whole, so the line breaks
// and the wide space count too.
const QString OpensJpeg = QStringLiteral(
    "JPEG画像として開きます。\r\n\r\n※ 元の編集情報は復元できないため、\r\n　線・文字・図形などの再編集はできません。");
const QString NoRecord = QStringLiteral("編集情報（JSON）が見つかりません。\r\n") + OpensJpeg;
const QString UnreadableRecord = QStringLiteral("編集情報（JSON）を読み込めませんでした。\r\n") + OpensJpeg;
const QString NoPng = QStringLiteral("元画像PNGが見つかりません。\r\n") + OpensJpeg;
const QString SaveQuestion = QStringLiteral("変更内容を保存しますか？");

// NotJson is a valid record with its last byte cut off; Refused still parses but holds a value
// outside its range. Both enums travel through the test table as int and are cast back in
// fallbacks().
enum TRecordKind { NoFile, Valid, NotJson, Refused };
enum TPictureKind { Missing, Good, TooLarge };

// Colours follow from the position, so a shifted or scaled picture does not compare equal: pixel
// (2, 3) with blue 10 is (10, 21, 10), and red wraps at x = 52, where 260 becomes 4. The blue
// value tells the pictures of a test apart, 10 for the PNG of a set and 250 for its JPEG.
QImage Gradient(QSize size, int blue)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 5 % 256, y * 7 % 256, blue));
    return img;
}

// A stroke, a text, a shape, a mosaic and a blur.
void AddOneOfEach(TCaptureModel &m)
{
    m.AddLine({ QPoint(2, 3), QPoint(30, 20) }, clRed, 3);
    m.AddText(4, 5, QStringLiteral("メモ"), clBlue, 20, QStringLiteral("ＭＳ ゴシック"));
    m.AddShape(stEllipse, 1, 1, 20, 15, clGreen, 3, true, clYellow, 128);
    m.AddMosaic(10, 10, 30, 25, 5);
    // WriteSet searches the record text for this radius of 4 to build the Refused kind. With
    // another value here the replacement would find nothing and the record would stay valid.
    m.AddBlur(5, 20, 25, 30, 4);
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY marks the test as failed but returns from this helper alone; the calling test
// runs on. The file is flushed and closed when f goes out of scope.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A JPEG header that announces a picture larger than any screen: a frame and a scan's
// header, without tables or data.
QByteArray OversizedJpegHeader()
{
    return QByteArray::fromHex("FFD8"
                               "FFC0000B08"
                               "4E20"
                               "4E20"
                               "01011100"
                               "FFDA000801010000003F00"
                               "FFD9");
}

// A PNG header that announces a picture larger than any screen, without its pixels.
QByteArray OversizedPngHeader()
{
    // A real one-pixel PNG supplies a well-formed file, so just the size and the checksum need
    // patching. The temporary folder goes away on return; the bytes have been read into memory by
    // then.
    QImage tiny(1, 1, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.png"));
    tiny.save(path, "PNG");
    QByteArray png = ReadAll(path);
    // Width and height of IHDR, then its CRC, which the reader checks before the size.
    const auto put32 = [&](int at, quint32 v) {
        // PNG numbers are stored with the highest byte first: 20000 is 0x4E20 and becomes 00 00 4E
        // 20.
        for (int i = 0; i < 4; ++i)
            png[at + i] = char(v >> (24 - 8 * i));
    };
    // The file starts with an 8-byte signature, then the 4-byte length and 4-byte type of IHDR, so
    // the width is at 16 and the height at 20.
    put32(16, 20000);
    put32(20, 20000);
    quint32 crc = 0xFFFFFFFFu;
    // The checksum covers the chunk's type and data but not its length: 4 + 13 bytes, from 12 to
    // 28. It must be computed after both sizes are in place.
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(png[i]);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    // The CRC is stored inverted, directly after the data it covers, at 12 + 17 = 29.
    put32(29, ~crc);
    return png;
}

// Waits for the capture window's modal loop, runs the test's look at it and closes it.
class TCaptureCloser : public QObject
{
public:
    explicit TCaptureCloser(std::function<void()> during)
        : FDuring(std::move(during))
    {
        // btnCaptureClick does not return while the capture window is modal, so the test gets its
        // turn through a timer that the modal loop itself serves.
        startTimer(5);
    }
    int Shows = 0;

protected:
    void timerEvent(QTimerEvent *) override
    {
        // Ticks before the window is up, or while another modal widget is in front, are passed
        // over; the timer keeps running and tries again.
        if (QApplication::activeModalWidget() != frmCapture || !frmCapture->isVisible())
            return;
        ++Shows;
        FDuring();
        // Ends the modal loop, which lets the blocked btnCaptureClick in the test return.
        frmCapture->reject();
    }

private:
    // Runs inside the modal loop. The callbacks here capture locals of the test by reference, so
    // the closer must not outlive them.
    std::function<void()> FDuring;
};

// Everything of the window that an open may change.
struct TWindowState
{
    QImage Picture;
    QByteArray Record;
    int UndoCount = 0;
    int RedoCount = 0;
    bool Modified = false;
    bool EditMode = false;
    bool Visible = false;
    bool LoadingExternalImage = false;

    // The annotations are kept as their record text, so one comparison of bytes covers what a
    // record holds of them. Of the undo and redo lists just the lengths are kept; a test that
    // cares which entry is there has to compare it separately.
    static TWindowState Of(const TfrmCapture &w)
    {
        return TWindowState { Probe(w).Picture(), FormatEditRecord(w.Annotations(), Probe(w).Picture().size()),
            Probe(w).UndoList().Count(), Probe(w).RedoList().Count(), Probe(w).Modified(), Probe(w).EditMode(),
            w.isVisible(), Probe(w).LoadingExternalImage() };
    }
    bool operator==(const TWindowState &) const = default;
};

// Adds up all eight kinds of object, so one of an unexpected kind shows as well. The model from
// AddOneOfEach counts as 5.
int ObjectCount(const TfrmCapture &w)
{
    const TCaptureProbe probe(w);
    return probe.Lines().Count() + probe.Texts().Count() + probe.Shapes().Count() + probe.Mosaics().Count()
        + probe.BlurAreas().Count() + probe.Redactions().Count() + probe.Steps().Count() + probe.Callouts().Count();
}

} // namespace

// Qt Test calls init() and cleanup() around each row of each test, so every row starts with a new
// editor, main window and set model. The functions ending in _data fill the table for the test of
// the same name.
class TestCaptureReopen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void fallbacks_data();
    void fallbacks();
    void openAsksForARecordInTheSaveFolder();
    void badElementAfterGoodOnesChangesNothing();
    void modifiedCaptureAsksFirst_data();
    void modifiedCaptureAsksFirst();
    void nextHotKeyCaptureSelectsARegion_data();
    void nextHotKeyCaptureSelectsARegion();
    void openingResetsEditingState_data();
    void openingResetsEditingState();
    void doubleClickOpensTheEntry();
    void saveReopenSaveIsExact();
    void eightKScreenWithWholePictureBlursReopens();

private:
    // Two folders keep the roles apart: prepared sets lie in pics, while saves go to caps. A file
    // that turns up in caps was therefore written by a save.
    QString Pics(const QString &name = {}) const { return E->Path(QStringLiteral("pics/") + name); }
    QString Caps(const QString &name = {}) const { return E->Path(QStringLiteral("caps/") + name); }
    // Files of the set named ABase in the listed folder; the library lists its JPEG.
    void WriteSet(const QString &ABase, TRecordKind ARecord, TPictureKind APng, TPictureKind AJpg);
    // The window as an earlier capture left it: a picture, an object, an undo step.
    void HoldEarlierCapture();
    // Makes the entry of ABase current, as a click on it does.
    void SelectEntry(const QString &ABase);
    void Click(QPushButton *AButton);
    // Lists the save folder in the library and opens its first capture with 編集.
    void EditFirstSaved();

    std::unique_ptr<TCaptureEditor> E;
    // The main window is built on references to these two fakes, so they have to live longer than
    // FForm. cleanup() resets FForm first, and init() replaces the fakes while no window uses
    // them.
    std::unique_ptr<TFakeHotKeys> FHotKeys;
    std::unique_ptr<TFakeScreenGrabber> FScreen;
    std::unique_ptr<TMainWindow> FForm;
    // The objects WriteSet puts into a record; one model serves all the sets of a test.
    TCaptureModel FSetModel;
};

void TestCaptureReopen::init()
{
    E = std::make_unique<TCaptureEditor>();
    QVERIFY(QDir(E->Path(QString())).mkdir(QStringLiteral("pics")));
    E->Settings().SetSaveFolder(Caps());
    E->Settings().SetFilePrefix(QStringLiteral("img"));
    // The tests compare the complete list of messages, even after a save, so the message of a
    // successful save is turned off.
    E->Settings().SetShowSaveMessage(false);
    FHotKeys = std::make_unique<TFakeHotKeys>();
    FScreen = std::make_unique<TFakeScreenGrabber>();
    FScreen->Screen = Gradient(QSize(320, 240), 200);
    FForm = std::make_unique<TMainWindow>(*FHotKeys, *FScreen);
    FForm->FImageFolder = Pics();
    // The test object is reused from row to row. Without a new model the next row would add to the
    // old one, and records would hold 10 objects instead of 5.
    FSetModel = TCaptureModel();
    AddOneOfEach(FSetModel);
}

void TestCaptureReopen::cleanup()
{
    // A save still being written must not outlive the settings and the folder it writes to.
    FinishCaptureSaves();
    FForm.reset();
    E.reset();
}

// Missing parts are simply not written, and files from an earlier call stay where they are. The
// record and the PNG agree on 48 x 36, while the JPEG is 40 x 30, so a test can tell from the
// picture which file was opened.
void TestCaptureReopen::WriteSet(const QString &ABase, TRecordKind ARecord, TPictureKind APng, TPictureKind AJpg)
{
    const QString base = Pics(ABase);
    const QSize size(48, 36);
    switch (ARecord) {
    case NoFile:
        break;
    case Valid:
        Write(base + QStringLiteral(".json"), FormatEditRecord(FSetModel.Lists(), size));
        break;
    case NotJson:
        Write(base + QStringLiteral(".json"), FormatEditRecord(FSetModel.Lists(), size).chopped(1));
        break;
    case Refused:
        // Turns the radius 4 into 4000, beyond the limit of 1000, while the text stays well-formed
        // JSON. This reaches the check of values instead of the failure to parse.
        Write(base + QStringLiteral(".json"),
            FormatEditRecord(FSetModel.Lists(), size).replace("\"radius\": 4", "\"radius\": 4000"));
        break;
    }
    if (APng == Good)
        WriteFileAtomically(
            base + QStringLiteral(".png"), PngFileContent(base + QStringLiteral(".png"), Gradient(size, 10)));
    else if (APng == TooLarge)
        Write(base + QStringLiteral(".png"), OversizedPngHeader());
    if (AJpg == Good)
        WriteFileAtomically(base + QStringLiteral(".jpg"),
            JpegFileContent(base + QStringLiteral(".jpg"), Gradient(QSize(40, 30), 250), 90));
    else if (AJpg == TooLarge)
        Write(base + QStringLiteral(".jpg"), OversizedJpegHeader());
    // The library reads its folder here, so the new files are listed before a test selects one of
    // them.
    FForm->RefreshImageList();
}

// Its 30 x 20 picture, single stroke and single undo step differ from what any set of WriteSet
// contains. An open that wrongly touches the window, or one that leaves something behind,
// therefore shows in the comparison.
void TestCaptureReopen::HoldEarlierCapture()
{
    E->Edit(Gradient(QSize(30, 20), 120));
    auto line = std::make_unique<TDrawLine>();
    line->Points = { QPoint(1, 1), QPoint(9, 9) };
    line->Width = 5;
    line->Alpha = 255;
    E->Add(std::move(line));
    E->AddUndo(std::make_unique<TObjectAdded<TDrawLine>>(0));
}

void TestCaptureReopen::SelectEntry(const QString &ABase)
{
    const QList<QListWidgetItem *> items
        = FForm->lstImageFiles->findItems(ABase + QStringLiteral(".jpg"), Qt::MatchExactly);
    // Besides checking that the JPEG is listed exactly once, this keeps first() from being called
    // on an empty list.
    QCOMPARE(items.size(), 1);
    // NoUpdate makes the item current without changing the selection.
    FForm->lstImageFiles->setCurrentItem(items.first(), QItemSelectionModel::NoUpdate);
}

void TestCaptureReopen::Click(QPushButton *AButton)
{
    AButton->click();
    // Lets events posted by the click run before the caller checks the result.
    QCoreApplication::processEvents();
}

// Moves the library from pics to caps. Call it after FinishCaptureSaves(), or the set may not be
// on disk yet when the folder is listed; row 0 is then the first saved capture.
void TestCaptureReopen::EditFirstSaved()
{
    FForm->FImageFolder = Caps();
    FForm->RefreshImageList();
    FForm->lstImageFiles->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    Click(FForm->btnEditImage);
}

void TestCaptureReopen::fallbacks_data()
{
    QTest::addColumn<bool>("fromLibrary"); // else "開く" in the window on screen
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("png");
    QTest::addColumn<int>("jpg");
    QTest::addColumn<QStringList>("messages"); // %1 the record, %2 the PNG, %3 the JPEG
    QTest::addColumn<QString>("opened"); // "png", "jpg" or empty: nothing changed

    // Follows a path placeholder, so the path stands on the first line and the reason on the
    // second. 20000 x 20000 is 400000000 pixels, ten times the limit.
    const QString tooLarge = QStringLiteral("\r\n画像が大きすぎます（20000 × 20000 画素、40000000 画素まで）。");
    QTest::newRow("編集: record, PNG") << true << "a" << int(Valid) << int(Good) << int(Good) << QStringList() << "png";
    // Only the last extension may be exchanged: cap.v2.jpg belongs to cap.v2.json, not to
    // cap.json.
    QTest::newRow("編集: name with dots")
        << true << "cap.v2" << int(Valid) << int(Good) << int(Good) << QStringList() << "png";
    // Without a record the JPEG is opened although the PNG is there as well.
    QTest::newRow("編集: no record") << true << "a" << int(NoFile) << int(Good) << int(Good) << QStringList { NoRecord }
                                     << "jpg";
    QTest::newRow("編集: record not JSON")
        << true << "a" << int(NotJson) << int(Good) << int(Good) << QStringList { UnreadableRecord } << "jpg";
    QTest::newRow("編集: PNG missing") << true << "a" << int(Valid) << int(Missing) << int(Good)
                                       << QStringList { NoPng } << "jpg";
    // A record that parses but holds a bad value does not fall back to the JPEG: one message, and
    // the window stays as it was.
    QTest::newRow("編集: record refused")
        << true << "a" << int(Refused) << int(Good) << int(Good)
        << QStringList { QStringLiteral("値 'radius' の 4000 は範囲外です（0 〜 1000）") } << "";
    // A PNG that is too large ends the open even with a good JPEG beside it, unlike a PNG that is
    // missing.
    QTest::newRow("編集: PNG beyond the limit")
        << true << "a" << int(Valid) << int(TooLarge) << int(Good) << QStringList { "%2" + tooLarge } << "";
    // The fallback can fail in its turn. Both messages are then expected, in this order, and
    // nothing is opened.
    QTest::newRow("編集: no record, JPEG beyond the limit")
        << true << "a" << int(NoFile) << int(Missing) << int(TooLarge) << QStringList { NoRecord, "%3" + tooLarge }
        << "";
    QTest::newRow("編集: no record, JPEG gone")
        << true << "a" << int(NoFile) << int(Missing) << int(Missing)
        << QStringList { NoRecord, QStringLiteral("画像ファイルが見つかりません。\r\n%3") } << "";
    QTest::newRow("開く: record, PNG") << false << "a" << int(Valid) << int(Good) << int(Missing) << QStringList()
                                       << "png";
    QTest::newRow("開く: record not JSON, no JPEG")
        << false << "a" << int(NotJson) << int(Good) << int(Missing)
        << QStringList { QStringLiteral("JSONファイルを読み込めませんでした。\r\n対応するJPEG画像も見つかりません。") }
        << "";
    QTest::newRow("開く: PNG and JPEG missing")
        << false << "a" << int(Valid) << int(Missing) << int(Missing)
        << QStringList { QStringLiteral("元画像PNGが見つかりません。\r\n対応するJPEG画像も見つかりません。") } << "";
    // Here the user picked the record itself, so its absence ends the open; the PNG and JPEG
    // beside it are not tried, unlike with 編集.
    QTest::newRow("開く: record missing")
        << false << "a" << int(NoFile) << int(Good) << int(Good)
        << QStringList { QStringLiteral("JSONファイルが見つかりません。\r\n%1") } << "";
}

void TestCaptureReopen::fallbacks()
{
    QFETCH(bool, fromLibrary);
    QFETCH(QString, base);
    QFETCH(int, record);
    QFETCH(int, png);
    QFETCH(int, jpg);
    QFETCH(QStringList, messages);
    QFETCH(QString, opened);
    const QString json = Pics(base + ".json"), pngFile = Pics(base + ".png"), jpgFile = Pics(base + ".jpg");

    // The library lists the JPEG; a row without it has it vanish after the listing.
    WriteSet(base, TRecordKind(record), TPictureKind(png), jpg == Missing ? Good : TPictureKind(jpg));
    if (jpg == Missing)
        QVERIFY(QFile::remove(jpgFile));
    if (fromLibrary) {
        SelectEntry(base);
    } else {
        // The 開く button sits in the capture window's toolbar, so both are shown first. The queued
        // path is what the file dialog will answer.
        E->W().show();
        QVERIFY(QTest::qWaitForWindowExposed(&E->W()));
        E->P().Toolbar()->show();
        E->Dialogs.Files.enqueue(json);
    }
    // Comes after the preparations and directly before the snapshot, so the click is the one thing
    // between the two states compared.
    HoldEarlierCapture();
    const TWindowState before = TWindowState::Of(E->W());

    Click(fromLibrary ? FForm->btnEditImage : E->P().Button("btnLoadJson"));

    QStringList expected;
    // replace() changes the string it is called on, so each message is copied before its
    // placeholders become the paths of this run.
    for (const QString &m : messages)
        expected << QString(m).replace("%1", json).replace("%2", pngFile).replace("%3", jpgFile);
    QCOMPARE(E->Dialogs.Messages, expected);
    QVERIFY(E->Dialogs.Questions.isEmpty());
    if (opened.isEmpty()) {
        QVERIFY(TWindowState::Of(E->W()) == before);
        return;
    }
    const TPictureFormat format = opened == "png" ? TPictureFormat::Png : TPictureFormat::Jpeg;
    QCOMPARE(E->P().Picture(), ReadPictureFile(opened == "png" ? pngFile : jpgFile, format));
    // The PNG comes with the five objects of its record, the JPEG with none. In both cases the
    // stroke of the earlier capture must be gone.
    QCOMPARE(ObjectCount(E->W()), opened == "png" ? 5 : 0);
    // Writing the loaded objects out again must give the file byte for byte, so no value was lost
    // or rounded while reading.
    if (opened == "png")
        QCOMPARE(FormatEditRecord(E->W().Annotations(), QSize(48, 36)), ReadAll(json));
    QVERIFY(E->P().UndoList().IsEmpty());
    QVERIFY(E->W().isVisible());
    QVERIFY(E->P().EditMode());
    QVERIFY(E->P().Toolbar()->isVisible());
    QVERIFY(!E->P().LoadingExternalImage());
    QVERIFY(!E->P().Modified());
}

void TestCaptureReopen::openAsksForARecordInTheSaveFolder()
{
    E->W().show();
    // An empty answer stands for a cancelled file dialog. The test is about what the dialog was
    // asked for, and cancelling must not bring up a message.
    E->Dialogs.Files.enqueue(std::nullopt);
    Click(E->P().Button("btnLoadJson"));
    QCOMPARE(E->Dialogs.FileFilters,
        QStringList { QStringLiteral("編集情報・画像 (*.json *.png *.jpg *.jpeg *.bmp *.webp);;JSONファイル (*.json);;"
                                     "画像ファイル (*.png *.jpg *.jpeg *.bmp *.webp)") });
    QCOMPARE(E->Dialogs.FileStarts, QStringList { Caps() });
    QCOMPARE(E->Dialogs.FileNames, QStringList { QStringLiteral("json") });
    QVERIFY(E->Dialogs.Messages.isEmpty());
}

void TestCaptureReopen::badElementAfterGoodOnesChangesNothing()
{
    TCaptureModel m;
    m.AddMosaic(1, 2, 3, 4, 5);
    m.AddMosaic(5, 6, 7, 8, 10);
    QByteArray record = FormatEditRecord(m.Lists(), QSize(48, 36));
    // Makes the number of the second mosaic a string. The first has block size 5 and is not
    // matched, so a reader that added objects as it went would already have placed it when it met
    // the error.
    record.replace("\"blockSize\": 10", "\"blockSize\": \"10\"");
    Write(Pics("a.json"), record);
    WriteFileAtomically(Pics("a.png"), PngFileContent(Pics("a.png"), Gradient(QSize(48, 36), 10)));

    E->W().show();
    E->P().Toolbar()->show();
    HoldEarlierCapture();
    E->SetModified(true);
    // The window is marked as modified, so the save question comes first. No lets the open go on
    // to the bad record.
    E->Dialogs.Answers.enqueue(TConfirmAnswer::No);
    E->Dialogs.Files.enqueue(Pics("a.json"));
    const TWindowState before = TWindowState::Of(E->W());
    // TWindowState counts undo steps but does not identify them. Comparing the pointer afterwards
    // shows that the same step is still there, not a new one in its place.
    const TEdit *undo = E->P().UndoList()[0];

    Click(E->P().Button("btnLoadJson"));

    QCOMPARE(E->Dialogs.Questions, QStringList { SaveQuestion });
    QCOMPARE(E->Dialogs.Messages, QStringList { QStringLiteral("値 'blockSize' を整数に変換できません") });
    QVERIFY(TWindowState::Of(E->W()) == before);
    QCOMPARE(E->P().UndoList()[0], undo);
    // The declined work is still unsaved.
    QVERIFY(E->P().Modified());
}

// Each answer has its own pair of results: Yes saves and opens, No just opens, Cancel does
// neither.
void TestCaptureReopen::modifiedCaptureAsksFirst_data()
{
    QTest::addColumn<TConfirmAnswer>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("opened");
    QTest::newRow("yes saves, then opens") << TConfirmAnswer::Yes << true << true;
    QTest::newRow("no discards, then opens") << TConfirmAnswer::No << false << true;
    QTest::newRow("cancel keeps everything") << TConfirmAnswer::Cancel << false << false;
}

void TestCaptureReopen::modifiedCaptureAsksFirst()
{
    QFETCH(TConfirmAnswer, answer);
    QFETCH(bool, saved);
    QFETCH(bool, opened);
    WriteSet("a", Valid, Good, Good);
    SelectEntry("a");
    // The earlier capture is on screen, its text box open.
    E->W().show();
    HoldEarlierCapture();
    E->SetModified(true);
    E->OpenTextBox();
    const TWindowState before = TWindowState::Of(E->W());
    // Kept for comparison with the file the save writes, because the window may hold the objects
    // of the opened set by then.
    const QByteArray earlierRecord = before.Record;
    E->Dialogs.Answers.enqueue(answer);

    Click(FForm->btnEditImage);
    // The save may still be being written when the click returns; its files are checked from here
    // on.
    FinishCaptureSaves();

    QCOMPARE(E->Dialogs.Questions, QStringList { SaveQuestion });
    QVERIFY(E->Dialogs.Messages.isEmpty());
    // Cancel leaves the box open, to be typed on.
    QCOMPARE(E->P().TextEdit() == nullptr, answer != TConfirmAnswer::Cancel);
    QCOMPARE(QFile::exists(Caps("img001.json")), saved);
    if (saved) {
        // The saved record must be that of the earlier capture. A save that read the window after
        // the open would have written the five new objects instead.
        QCOMPARE(ReadAll(Caps("img001.json")), earlierRecord);
        QCOMPARE(ReadPictureFile(Caps("img001.png"), TPictureFormat::Png), before.Picture);
    }
    if (!opened) {
        QVERIFY(TWindowState::Of(E->W()) == before);
        return;
    }
    QCOMPARE(E->P().Picture(), ReadPictureFile(Pics("a.png"), TPictureFormat::Png));
    QCOMPARE(ObjectCount(E->W()), 5);
    QVERIFY(E->P().UndoList().IsEmpty());
    QVERIFY(!E->P().Modified());
}

// Three ways of opening a file that could leave the window in its editing state: during a running
// capture, from the library, and from the library with a PNG that is refused. The hot key capture
// afterwards must not notice any of them.
void TestCaptureReopen::nextHotKeyCaptureSelectsARegion_data()
{
    QTest::addColumn<QString>("open");
    QTest::newRow("開く during a capture") << "open";
    QTest::newRow("編集, then closed") << "edit";
    QTest::newRow("編集 of a picture that cannot be decoded") << "edit undecodable";
}

void TestCaptureReopen::nextHotKeyCaptureSelectsARegion()
{
    QFETCH(QString, open);
    WriteSet("a", Valid, open == "edit undecodable" ? TooLarge : Good, Good);
    if (open == "open") {
        // This closer lives in the branch alone. It is gone before the second one is created, so
        // two timers never work on the same window.
        TCaptureCloser closer([&] {
            E->W().ConfirmSelection();
            // With the capture unmodified the open asks no save question, for which no answer is
            // queued.
            E->SetModified(false);
            E->Dialogs.Files.enqueue(Pics("a.json"));
            Click(E->P().Button("btnLoadJson"));
            QCOMPARE(ObjectCount(E->W()), 5);
        });
        FForm->btnCaptureClick();
        QCOMPARE(closer.Shows, 1);
    } else {
        SelectEntry("a");
        Click(FForm->btnEditImage);
        // The refused picture must not bring up the window. Hiding it in either case gives the
        // second capture the same start.
        QCOMPARE(E->W().isVisible(), open == "edit");
        E->W().hide();
    }
    QVERIFY(!E->P().LoadingExternalImage());

    // Each variable starts with the opposite of what is expected, so the checks cannot pass if the
    // callback did not run. The values are read while the window is up and checked once it has
    // closed.
    bool editMode = true, selected = false, toolbar = true;
    TCaptureCloser closer([&] {
        editMode = E->P().EditMode();
        selected = E->P().Selected();
        toolbar = E->P().Toolbar()->isVisible();
    });
    FForm->btnCaptureClick();
    QCOMPARE(closer.Shows, 1);
    QVERIFY(!editMode);
    // The window is selecting a region again: a selection exists, but neither edit mode nor the
    // toolbar is on.
    QVERIFY(selected);
    QVERIFY(!toolbar);
}

void TestCaptureReopen::openingResetsEditingState_data()
{
    QTest::addColumn<bool>("withRecord");
    QTest::newRow("record") << true;
    QTest::newRow("plain picture") << false;
}

void TestCaptureReopen::openingResetsEditingState()
{
    QFETCH(bool, withRecord);
    WriteSet("a", withRecord ? Valid : NoFile, Good, Good);
    HoldEarlierCapture();
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    // Fills the editing state first, so that the checks below show a reset and not values that
    // were never set.
    E->SetEverything();
    // Brackets mark the tool in use. The captions are set to a shape tool with crop and eraser on,
    // so a caption the open rewrites can be told from one it leaves alone.
    probe.Button("btnCrop")->setText(QStringLiteral("[ トリミング ]"));
    probe.Button("btnEraser")->setText(QStringLiteral("[ 消しゴム ]"));
    probe.Button("btnPen")->setText(QStringLiteral("ペン"));
    probe.Button("btnRectangle")->setText(QStringLiteral("[ 四角形 ]"));

    if (withRecord)
        QVERIFY(w.LoadFromJson(Pics("a.json")));
    else
        QVERIFY(w.LoadImageForEdit(Pics("a.jpg")));

    QCOMPARE(probe.SelectedShape(), nullptr);
    QCOMPARE(probe.SelectedMosaic(), nullptr);
    QCOMPARE(probe.SelectedBlur(), nullptr);
    QCOMPARE(probe.SelectedText(), nullptr);
    QCOMPARE(probe.SelectedRedaction(), nullptr);
    QCOMPARE(probe.SelectedStep(), nullptr);
    QCOMPARE(probe.SelectedCallout(), nullptr);
    QVERIFY(probe.ReferencesValid());
    QCOMPARE(probe.CurrentShape(), nullptr);
    QCOMPARE(probe.CurrentMosaic(), nullptr);
    QCOMPARE(probe.CurrentBlur(), nullptr);
    QCOMPARE(probe.TextEdit(), nullptr);
    QVERIFY(!probe.EditingText());
    QVERIFY(probe.UndoList().IsEmpty());
    QVERIFY(probe.RedoList().IsEmpty());
    QVERIFY(probe.EraserBackupLines().IsEmpty());
    for (bool flag : { probe.MovingShape(), probe.ResizingShape(), probe.MovingMosaic(), probe.ResizingMosaic(),
             probe.MovingBlur(), probe.ResizingBlur(), probe.MovingText(), probe.Drawing(), probe.CropMode(),
             probe.Cropping(), probe.CropSelected(), probe.EraserMode(), probe.EraserDragging(), probe.EraserModified(),
             probe.EraserCursorVisible(), probe.TextMode(), probe.Selecting(), probe.Selected() })
        QVERIFY(!flag);
    QCOMPARE(probe.CropStart(), QPoint(0, 0));
    QCOMPARE(probe.CropEnd(), QPoint(0, 0));
    QCOMPARE(probe.Button("btnCrop")->text(), QStringLiteral("トリミング"));
    QCOMPARE(probe.Button("btnEraser")->text(), QStringLiteral("消しゴム"));
    QVERIFY(probe.EditMode());
    // A record also puts the pen back as the tool; a plain picture keeps the shape tool.
    QCOMPARE(probe.ShapeMode(), !withRecord);
    QCOMPARE(probe.Button("btnPen")->text(), withRecord ? QStringLiteral("[ ペン ]") : QStringLiteral("ペン"));
    QCOMPARE(
        probe.Button("btnRectangle")->text(), withRecord ? QStringLiteral("四角形") : QStringLiteral("[ 四角形 ]"));
    QCOMPARE(ObjectCount(w), withRecord ? 5 : 0);
    // The hidden window keeps the picture through the show that follows.
    QVERIFY(probe.LoadingExternalImage());
    // The flag lasts for one show: it is set before and cleared after, while edit mode stays on.
    w.show();
    QVERIFY(!probe.LoadingExternalImage());
    QVERIFY(probe.EditMode());
}

void TestCaptureReopen::doubleClickOpensTheEntry()
{
    WriteSet("a", Valid, Good, Good);
    // The second entry has a JPEG alone. Its message and picture prove that the double click
    // opened the row under the mouse and not the first one.
    WriteSet("b", NoFile, Missing, Good);
    FForm->show();
    // The row's rectangle is needed for the clicks, so the list must have been laid out on screen.
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    QListWidget *list = FForm->lstImageFiles;
    const QRect second = list->visualItemRect(list->item(1));
    // Item rectangles are in the coordinates of the viewport, which is also the widget that
    // receives a list's mouse events.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, second.center());
    QCoreApplication::processEvents();

    QCOMPARE(E->Dialogs.Messages, QStringList { NoRecord });
    QVERIFY(E->W().isVisible());
    QCOMPARE(E->P().Picture(), ReadPictureFile(Pics("b.jpg"), TPictureFormat::Jpeg));
}

void TestCaptureReopen::saveReopenSaveIsExact()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    w.show();
    E->Edit(Gradient(QSize(64, 48), 77));
    probe.Toolbar()->show();
    // The alpha follows from the kind of stroke: 100 for a highlighter, 255 for a pen.
    auto stroke = [&](std::vector<QPoint> points, TColor color, int width, bool highlighter) {
        auto l = std::make_unique<TDrawLine>();
        l->Points = std::move(points);
        l->Color = color;
        l->Width = width;
        l->IsHighlighter = highlighter;
        l->Alpha = highlighter ? 100 : 255;
        E->Add(std::move(l));
    };
    // Two of the points lie outside the 64 x 48 picture, at x = -3 and x = 70, and must come back
    // without being clipped.
    stroke({ QPoint(-3, 4), QPoint(20, 30), QPoint(70, 10) }, clRed, 3, false);
    stroke({ QPoint(5, 40), QPoint(60, 40) }, clYellow, 12, true);
    auto text = std::make_unique<TDrawText>();
    *text = TDrawText { 3, 2, QStringLiteral("注釈 a/b \"c\""), clBlue, 24, QStringLiteral("メイリオ"), true, true };
    E->Add(std::move(text));
    // The number of the type varies place, width, fill and alpha, so the shapes differ in more
    // than their kind. The alpha is 63, 127, 191 or 255, which always fits the 8 bits.
    for (TShapeType type : { stRectangle, stEllipse, stArrow, stLine, stTriangle }) {
        auto s = std::make_unique<TDrawShape>();
        *s = TDrawShape { type, 50 - 8 * type, 4 * type, 6 * type, 44 - type, clGreen, 1 + 2 * type, type % 2 == 0,
            clWhite, std::uint8_t(64 * (type % 4) + 63) };
        E->Add(std::move(s));
    }
    E->Add(std::make_unique<TMosaicArea>(TMosaicArea { 40, 30, 10, 5, 5 }));
    E->Add(std::make_unique<TBlurArea>(TBlurArea { 2, 2, 30, 25, 8 }));

    Click(probe.Button("btnSave"));
    FinishCaptureSaves();
    QVERIFY(QFile::exists(Caps("img001.json")));
    EditFirstSaved();
    // Two strokes, a text, five shapes, a mosaic and a blur make 10.
    QCOMPARE(ObjectCount(w), 10);
    // The second save takes the next number, img002. Two sets of a JSON, a PNG and a JPEG are the
    // 6 files counted at the end.
    Click(probe.Button("btnSave"));
    FinishCaptureSaves();

    QCOMPARE(ReadAll(Caps("img002.json")), ReadAll(Caps("img001.json")));
    QCOMPARE(ReadPictureFile(Caps("img002.png"), TPictureFormat::Png),
        ReadPictureFile(Caps("img001.png"), TPictureFormat::Png));
    // The PNG holds the picture without the marks drawn on it; they are kept in the record, where
    // they can still be edited.
    QCOMPARE(ReadPictureFile(Caps("img002.png"), TPictureFormat::Png), Gradient(QSize(64, 48), 77));
    // The opened set is never written again.
    QCOMPARE(QDir(Caps()).entryList(QDir::Files).size(), 6);
}

void TestCaptureReopen::eightKScreenWithWholePictureBlursReopens()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    w.show();
    // 7680 x 4320 is 33177600 pixels, still within the limit of 40000000, so both the save and the
    // open must accept it.
    QImage screen(7680, 4320, QImage::Format_RGB32);
    screen.fill(QColor(40, 90, 160));
    // A different colour in the very last pixel makes a cut or shifted picture unequal, which a
    // plain fill would hide.
    screen.setPixel(7679, 4319, qRgb(250, 10, 10));
    E->Edit(screen);
    probe.Toolbar()->show();
    // The strongest blur the toolbar offers, over everything, as often as anyone would.
    for (int i = 0; i < 7; ++i)
        E->Add(std::make_unique<TBlurArea>(TBlurArea { 0, 0, 7680, 4320, 4 }));
    Click(probe.Button("btnSave"));
    FinishCaptureSaves();
    QVERIFY(QFile::exists(Caps("img001.json")));

    EditFirstSaved();
    // An empty list means that neither the size of the picture nor the number of large blurs was
    // refused, and that no fallback to the JPEG took place.
    QCOMPARE(E->Dialogs.Messages, QStringList());
    QCOMPARE(probe.BlurAreas().Count(), 7);
    QCOMPARE(probe.Picture(), screen);
}

QM_TEST_MAIN(TestCaptureReopen)
#include "tst_capture_reopen.moc"
