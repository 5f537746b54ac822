/*
 * Drives the capture saver from naming a file set to its completion, with real files in a
 * temporary folder. Start names the next set from the settings and hands picture, annotations and
 * settings to StartCaptureSave; the completion then notes the file set, error and thread in three
 * lists. Save does the same and waits with FinishCaptureSaves. The tests then compare the folder's
 * content, the lists and the stored next number. Some hold back or narrow the thread pool, or put
 * files in the way, to fix the order in which things happen.
 */
#include "base/app_error.h"
#include "files/capture_saver.h"
#include "files/edit_record_writer.h"
#include "files/exif_writer.h"
#include "files/image_file.h"
#include "settings/app_settings.h"
#include "support/capture_model.h"
#include "support/error_text.h"
#include "support/file_size_limit.h"
#include "support/noise_picture.h"
#include "support/pool_gate.h"
#include "support/test_main.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <thread>

namespace {

// Red grows with x and green with y while blue stays 128, so a pixel's expected colour can be
// worked out: at (150, 60) of the default size red is 150 * 255 / 160 = 239. The same size gives
// the same pixels each time, so tests can call it again to get the picture they saved.
QImage Picture(int w = 160, int h = 120)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    return img;
}

// A file that cannot be opened reads as empty, just like a file without content.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below ARoot, with its path relative to it.
QStringList FilesBelow(const QString &ARoot)
{
    QStringList out;
    const QDir root(ARoot);
    // Hidden files are included so that a leftover temporary file with a leading dot would show up
    // too. Folders themselves are not listed, so an empty one goes unnoticed.
    QDirIterator it(ARoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << root.relativeFilePath(it.next());
    // The iterator promises no order; sorting lets callers compare with a fixed list, in which
    // .jpg comes before .json and .json before .png.
    out.sort();
    return out;
}

} // namespace

class TestCaptureSaver : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void plainCaptureWritesTheFileSet();
    void fileNamesFollowTheNumber_data();
    void fileNamesFollowTheNumber();
    void twoSavesTakeTwoNumbers();
    void missingNestedFolderIsCreated();
    void existingCapturesAreNeverReplaced_data();
    void existingCapturesAreNeverReplaced();
    void largestNumberStartsAgainAtOne();
    void undrawableAnnotationsOnlyInTheRecord();
    void annotationsReachTheJpegNotThePng();
    void jpegQualityOutsideTheRangeIsClamped_data();
    void jpegQualityOutsideTheRangeIsClamped();
    void savedMessageListsPngBeforeRecord();
    void unwritableFolderLeavesNothingAndKeepsTheNumber();
    void savesInProgressNeverShareANumber();
    void completionComesFromTheEventLoop();
    void nameTakenMeanwhileMovesTheSetOn_data();
    void nameTakenMeanwhileMovesTheSetOn();
    void diskFullForThePngFailsTheWholeSet();
    void numberNeverGoesBackBelowALaterSet();
    // Qt Test runs the slots in the order of their declaration, so new tests belong above this
    // one.
    void quittingWaitsForSavesInProgress();

private:
    // Saves AModel over APicture with the current settings and waits for the files; returns the file set.
    TCaptureFileSet Save(const TCaptureModel &AModel, const QImage &APicture = Picture());
    // The same without waiting.
    TCaptureFileSet Start(const TCaptureModel &AModel, const QImage &APicture = Picture());

    // The JPEG of each save that ended, its failure text (empty: complete) and the thread that
    // told, in order.
    QStringList FEnded;
    // Filled together with FEnded and FThreads, so one index means the same save in all three
    // lists.
    QStringList FErrors;
    QList<QThread *> FThreads;

    // Declared before FSettings, so on destruction the settings go first, while the folder of
    // their INI file still exists.
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TAppSettings> FSettings;
};

// Qt Test calls this before each test function and again before each data row, so no row sees the
// numbers, files or completions of the one before.
void TestCaptureSaver::init()
{
    FEnded.clear();
    FErrors.clear();
    FThreads.clear();
    // Replacing the old object deletes its folder with all content. The new folder has no INI file
    // yet, so no next number is stored and counting starts at 1.
    FDir = std::make_unique<QTemporaryDir>();
    FSettings = std::make_unique<TAppSettings>(FDir->filePath(QStringLiteral("q.ini")));
    // The folder is only named here, not created; that is left to the save.
    FSettings->SetSaveFolder(FDir->filePath(QStringLiteral("data")));
    FSettings->SetFilePrefix(QStringLiteral("img"));
}

// Returns the set as it was named before writing. If a name is taken in the meantime, the set is
// saved under another number, and only FEnded shows the names really used.
TCaptureFileSet TestCaptureSaver::Save(const TCaptureModel &AModel, const QImage &APicture)
{
    const TCaptureFileSet files = Start(AModel, APicture);
    FinishCaptureSaves();
    return files;
}

// The completion does not run inside this call: it comes from the event loop or from
// FinishCaptureSaves. If StartCaptureSave throws, the exception passes through and the lists stay
// as they are.
TCaptureFileSet TestCaptureSaver::Start(const TCaptureModel &AModel, const QImage &APicture)
{
    const TCaptureFileSet files = NextCaptureFileSet(*FSettings);
    StartCaptureSave(files, APicture, AModel.Lists(), *FSettings,
        [this](const TCaptureFileSet &AFiles, const QString &AError) {
            // Takes the name from the set passed in, not from the one named above, because the
            // number can have moved on during the save.
            FEnded << AFiles.JpegFileName;
            FErrors << AError;
            FThreads << QThread::currentThread();
        });
    return files;
}

void TestCaptureSaver::plainCaptureWritesTheFileSet()
{
    TCaptureModel m;
    const QImage picture = Picture();
    const TCaptureFileSet files = Save(m, picture);

    const QString folder = FDir->filePath(QStringLiteral("data/"));
    QCOMPARE(files.JpegFileName, folder + QStringLiteral("img001.jpg"));
    QCOMPARE(files.JsonFileName, folder + QStringLiteral("img001.json"));
    QCOMPARE(files.PngFileName, folder + QStringLiteral("img001.png"));
    QCOMPARE(FilesBelow(folder),
        (QStringList { QStringLiteral("img001.jpg"), QStringLiteral("img001.json"), QStringLiteral("img001.png") }));

    const QByteArray jpeg = ReadAll(files.JpegFileName);
    QVERIFY(jpeg.startsWith(QByteArray::fromHex("FFD8FFE10076457869660000") + "II"));
    // The text has 19 characters, so a length of 20 takes in its closing zero byte. It ends the
    // Exif segment: two marker pairs of 2 bytes and a segment length of 0x76 = 118 make 122 = 102
    // + 20.
    QVERIFY(jpeg.mid(102, 20) == QByteArray("Quillmark Ver.1.0.1", 20));
    const QImage decoded = QImage(files.JpegFileName).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(decoded.size(), picture.size());
    // JPEG is lossy, so the red value, 239 in the source, only has to come close.
    QVERIFY(qAbs(qRed(decoded.pixel(150, 60)) - qRed(picture.pixel(150, 60))) < 8);

    QCOMPARE(QImageReader(files.PngFileName).format(), QByteArray("png"));
    // PNG is lossless, so every pixel must match. The conversion evens out the pixel format the
    // reader chooses, which would otherwise make equal pictures compare as different.
    QCOMPARE(QImage(files.PngFileName).convertToFormat(QImage::Format_RGB32), picture);
    QCOMPARE(ReadAll(files.JsonFileName), FormatEditRecord(m.Lists(), picture.size()));
    QCOMPARE(FSettings->GetNextNumber(QStringLiteral("img")), 2);
}

void TestCaptureSaver::fileNamesFollowTheNumber_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("base");
    QTest::newRow("1") << QStringLiteral("img") << 1 << QStringLiteral("img001");
    QTest::newRow("42") << QStringLiteral("img") << 42 << QStringLiteral("img042");
    // Three digits are a minimum width, not a limit: 42 is padded to 042, while 1000 keeps all
    // four digits.
    QTest::newRow("1000") << QStringLiteral("img") << 1000 << QStringLiteral("img1000");
    QTest::newRow("japanese prefix") << QStringLiteral("画面_") << 7 << QStringLiteral("画面_007");
}

void TestCaptureSaver::fileNamesFollowTheNumber()
{
    QFETCH(QString, prefix);
    QFETCH(int, number);
    QFETCH(QString, base);
    FSettings->SetFilePrefix(prefix);
    // The next number is stored per prefix, so it has to be set under the prefix the save will
    // use.
    FSettings->SetNextNumber(prefix, number);
    TCaptureModel m;
    Save(m);
    const QStringList expected { base + QStringLiteral(".jpg"), base + QStringLiteral(".json"),
        base + QStringLiteral(".png") };
    QCOMPARE(FilesBelow(FDir->filePath(QStringLiteral("data"))), expected);
    QCOMPARE(FSettings->GetNextNumber(prefix), number + 1);
}

void TestCaptureSaver::twoSavesTakeTwoNumbers()
{
    FSettings->SetNextNumber(QStringLiteral("img"), 7);
    FSettings->SetNextNumber(QStringLiteral("other"), 3);
    TCaptureModel m;
    QVERIFY(Save(m).JpegFileName.endsWith(QStringLiteral("/img007.jpg")));
    QVERIFY(Save(m).JpegFileName.endsWith(QStringLiteral("/img008.jpg")));
    // Three files for each of the two saves.
    QCOMPARE(FilesBelow(FDir->filePath(QStringLiteral("data"))).size(), 6);
    QCOMPARE(FSettings->GetNextNumber(QStringLiteral("img")), 9);
    QCOMPARE(FSettings->GetNextNumber(QStringLiteral("other")), 3);
}

void TestCaptureSaver::missingNestedFolderIsCreated()
{
    FSettings->SetSaveFolder(FDir->filePath(QStringLiteral("a/b/c")));
    TCaptureModel m;
    Save(m);
    QCOMPARE(FilesBelow(FDir->filePath(QStringLiteral("a"))),
        (QStringList {
            QStringLiteral("b/c/img001.jpg"), QStringLiteral("b/c/img001.json"), QStringLiteral("b/c/img001.png") }));
}

void TestCaptureSaver::existingCapturesAreNeverReplaced_data()
{
    // Files already in the folder, the stored number (0: none stored), the number the save takes.
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("taken");
    // Without a stored number the search starts at 1. Number 1 is taken by a whole set and 2 by
    // its JPEG alone, so 3 is the first free one.
    QTest::newRow("INI file deleted") << QStringList { "img001.jpg", "img001.json", "img001.png", "img002.jpg" } << 0
                                      << 3;
    QTest::newRow("one file of the set is enough") << QStringList { "img005.png" } << 5 << 6;
    // Any of the three extensions blocks a number: 5 falls to the record, 6 to the JPEG, and the
    // save takes 7.
    QTest::newRow("edit record alone") << QStringList { "img005.json", "img006.jpg" } << 5 << 7;
    // None of these is a name that set 5 would use: one has another prefix, one a lower number,
    // and "img5.jpg" lacks the zeros of "img005.jpg".
    QTest::newRow("other prefixes and gaps do not count")
        << QStringList { "image005.jpg", "img004.jpg", "img5.jpg" } << 5 << 5;
}

void TestCaptureSaver::existingCapturesAreNeverReplaced()
{
    QFETCH(QStringList, existing);
    QFETCH(int, stored);
    QFETCH(int, taken);
    const QString folder = FDir->filePath(QStringLiteral("data/"));
    QDir().mkpath(folder);
    for (const QString &name : existing) {
        QFile f(folder + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Each file holds its own name as content, so a replaced file would be noticed by the
        // comparison at the end.
        f.write(name.toUtf8());
    }
    if (stored)
        FSettings->SetNextNumber(QStringLiteral("img"), stored);

    TCaptureModel m;
    const TCaptureFileSet files = Save(m);
    QCOMPARE(files.Number, taken);
    QCOMPARE(files.JpegFileName, folder + QStringLiteral("img%1.jpg").arg(taken, 3, 10, QLatin1Char('0')));
    QVERIFY(!QImage(files.PngFileName).isNull());
    for (const QString &name : existing)
        QCOMPARE(ReadAll(folder + name), name.toUtf8());
    QCOMPARE(FSettings->GetNextNumber(QStringLiteral("img")), taken + 1);
}

void TestCaptureSaver::largestNumberStartsAgainAtOne()
{
    // Hand-edited to the largest number: the save after it counts from 1, skipping taken numbers.
    QDir().mkpath(FDir->filePath(QStringLiteral("data")));
    QFile taken(FDir->filePath(QStringLiteral("data/img001.jpg")));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    FSettings->SetNextNumber(QStringLiteral("img"), 2147483647);
    TCaptureModel m;
    QVERIFY(Save(m).JpegFileName.endsWith(QStringLiteral("/img2147483647.jpg")));
    // Adding one to the largest 32-bit int would overflow, so 1 is stored instead. It is stored
    // although img001.jpg exists: taken numbers are skipped when the next set is named, which then
    // gives 2.
    QCOMPARE(FSettings->GetNextNumber(QStringLiteral("img")), 1);
    QVERIFY(Save(m).JpegFileName.endsWith(QStringLiteral("/img002.jpg")));
    QCOMPARE(FSettings->GetNextNumber(QStringLiteral("img")), 3);
}

void TestCaptureSaver::undrawableAnnotationsOnlyInTheRecord()
{
    TCaptureModel plain;
    const QByteArray plainJpeg = ReadAll(Save(plain).JpegFileName);

    TCaptureModel m;
    // A line of a single point and a right triangle are kept in the lists but leave no mark on the
    // picture.
    m.AddLine({ QPoint(50, 50) }, clRed, 20);
    m.AddShape(stRightTriangle, 10, 10, 100, 100, clRed, 8, true, clBlue, 255);
    const TCaptureFileSet files = Save(m);
    // The bytes can be compared although the two sets have different numbers: picture and quality
    // are the same, and nothing in the JPEG depends on the file name.
    QCOMPARE(ReadAll(files.JpegFileName), plainJpeg);
    const QByteArray record = ReadAll(files.JsonFileName);
    QCOMPARE(record, FormatEditRecord(m.Lists(), Picture().size()));
    QVERIFY(record.contains("\"type\": 5"));
    QVERIFY(record.contains("\"x\": 50"));
}

void TestCaptureSaver::annotationsReachTheJpegNotThePng()
{
    TCaptureModel m;
    m.AddMosaic(0, 0, 80, 60, 20);
    m.AddShape(stRectangle, 90, 10, 150, 110, clBlue, 8, true, clYellow, 255);
    const QImage picture = Picture();
    const TCaptureFileSet files = Save(m, picture);
    const QImage jpeg = QImage(files.JpegFileName);
    // The point lies in the middle of the filled rectangle. The bare picture has red 120 * 255 /
    // 160 = 191 and blue 128 there, so it would fail both limits; opaque yellow passes them with
    // room for JPEG loss.
    QVERIFY(qBlue(jpeg.pixel(120, 60)) < 60 && qRed(jpeg.pixel(120, 60)) > 200);
    QCOMPARE(QImage(files.PngFileName).convertToFormat(QImage::Format_RGB32), picture);
}

void TestCaptureSaver::jpegQualityOutsideTheRangeIsClamped_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("used");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("-5") << -5 << 1;
    QTest::newRow("101") << 101 << 100;
    QTest::newRow("100000") << 100000 << 100;
}

void TestCaptureSaver::jpegQualityOutsideTheRangeIsClamped()
{
    QFETCH(int, setting);
    QFETCH(int, used);
    QCOMPARE(EncodingJpegQuality(setting), used);
    TCaptureModel m;
    // The first save uses the clamped value itself, the second the raw setting. Equal bytes show
    // that the save clamps as EncodingJpegQuality does.
    FSettings->SetJpegQuality(used);
    const QByteArray reference = ReadAll(Save(m).JpegFileName);
    FSettings->SetJpegQuality(setting);
    QCOMPARE(ReadAll(Save(m).JpegFileName), reference);
    // Clamping happens on encoding only; the stored setting keeps the value it was given.
    QCOMPARE(FSettings->JpegQuality(), setting);
}

void TestCaptureSaver::savedMessageListsPngBeforeRecord()
{
    TCaptureFileSet files;
    files.JpegFileName = QStringLiteral("/d/img001.jpg");
    files.JsonFileName = QStringLiteral("/d/img001.json");
    files.PngFileName = QStringLiteral("/d/img001.png");
    QCOMPARE(SavedMessageText(files),
        QStringLiteral("保存しました。\r\n\r\n/d/img001.jpg\r\n/d/img001.png\r\n/d/img001.json"));
}

void TestCaptureSaver::unwritableFolderLeavesNothingAndKeepsTheNumber()
{
    // A save folder beneath a regular file cannot be created, not even by root.
    const QString blocker = FDir->filePath(QStringLiteral("plain"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    FSettings->SetSaveFolder(blocker + QStringLiteral("/data"));
    FSettings->SetNextNumber(QStringLiteral("img"), 5);

    // Raised before any work starts, so the caller still holds the capture as unsaved.
    TCaptureModel m;
    // Naming a set reserves nothing: Start names one again and gets the same number, so the error
    // can be checked against the names from here.
    const TCaptureFileSet files = NextCaptureFileSet(*FSettings);
    const QString error = ErrorText([&] { Start(m); });
    // Only the start of the message is compared, which leaves open what follows the file name.
    QVERIFY2(
        error.startsWith(QStringLiteral("ファイル %1 に書き込めません。").arg(files.JsonFileName)), qPrintable(error));
    // Nothing is pending after the exception, so this must return without calling a completion.
    FinishCaptureSaves();
    QVERIFY(FEnded.isEmpty());
    QCOMPARE(FSettings->GetNextNumber(QStringLiteral("img")), 5);
    QCOMPARE(FilesBelow(FDir->path()), (QStringList { QStringLiteral("plain"), QStringLiteral("q.ini") }));
    // Nothing stays reserved: the next save into a usable folder takes the same number.
    FSettings->SetSaveFolder(FDir->filePath(QStringLiteral("data")));
    QCOMPARE(Save(m).Number, 5);
}

void TestCaptureSaver::savesInProgressNeverShareANumber()
{
    FSettings->SetNextNumber(QStringLiteral("img"), 7);
    TCaptureModel m;
    const QImage large = Picture(1600, 1200);
    // Keeps the pool from working until Release, so no save can end while the numbers are handed
    // out. Numbers 8 and 9 therefore come from remembering the saves in progress, since the stored
    // number is still 7.
    TPoolGate gate;
    QCOMPARE(Start(m, large).Number, 7);
    QCOMPARE(Start(m, large).Number, 8);
    QCOMPARE(Start(m).Number, 9);
    gate.Release();
    FinishCaptureSaves();
    const QString folder = FDir->filePath(QStringLiteral("data/"));
    QCOMPARE(FEnded.size(), 3);
    // QStringList(3) is a list of three empty strings, meaning three saves without an error.
    QCOMPARE(FErrors, QStringList(3));
    QCOMPARE(FilesBelow(folder).size(), 9);
    for (const QString &base : { QStringLiteral("img007"), QStringLiteral("img008") })
        QCOMPARE(QImage(folder + base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32), large);
    QCOMPARE(FSettings->GetNextNumber(QStringLiteral("img")), 10);
}

void TestCaptureSaver::completionComesFromTheEventLoop()
{
    TCaptureModel m;
    const TCaptureFileSet files = Start(m);
    // Even if the pool is done by now, the completion has to wait until this thread processes
    // events.
    QVERIFY(FEnded.isEmpty());
    // Runs the event loop until the list matches or the time is up. FinishCaptureSaves is left out
    // on purpose, as it would deliver the completion itself.
    QTRY_COMPARE(FEnded, QStringList { files.JpegFileName });
    QCOMPARE(FErrors, QStringList(1));
    // Where the window that saved lives: the completion may show dialogs and change settings.
    QCOMPARE(FThreads, QList<QThread *> { thread() });
    QCOMPARE(QImage(files.PngFileName).convertToFormat(QImage::Format_RGB32), Picture());
    QCOMPARE(FSettings->GetNextNumber(QStringLiteral("img")), 2);
}

void TestCaptureSaver::quittingWaitsForSavesInProgress()
{
    // Last: it ends the application's event loop. The pool is held until well after the loop
    // has ended, so only a wait on the way out can see the files complete.
    TCaptureModel m;
    TPoolGate gate;
    const TCaptureFileSet files = Start(m);
    // The opener uses gate by reference and must be joined before either goes out of scope. A
    // check that returned early in between would destroy a joinable thread and end the program.
    std::thread opener([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        gate.Release();
    });
    // Calling quit before exec has no effect, so a zero timer calls it once the loop is running.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    opener.join();
    // No events are processed between exec and this line, and FinishCaptureSaves is not called.
    // The completion must therefore have run before exec returned, more than 300 ms after the quit
    // was due.
    QCOMPARE(FEnded, QStringList { files.JpegFileName });
    QCOMPARE(FErrors, QStringList(1));
    QCOMPARE(QImage(files.PngFileName).convertToFormat(QImage::Format_RGB32), Picture());
    QVERIFY(!QImage(files.JpegFileName).isNull());
    QCOMPARE(FSettings->GetNextNumber(QStringLiteral("img")), 2);
}

void TestCaptureSaver::nameTakenMeanwhileMovesTheSetOn_data()
{
    // What turns up in the folder between naming the set and writing it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::newRow("picture") << QStringLiteral("img001.jpg") << false;
    QTest::newRow("edit record") << QStringLiteral("img001.json") << false;
    QTest::newRow("untouched picture") << QStringLiteral("img001.png") << false;
    QTest::newRow("a folder in the record's place") << QStringLiteral("img001.json") << true;
}

void TestCaptureSaver::nameTakenMeanwhileMovesTheSetOn()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    TCaptureModel m;
    // Runs without a gate, so the test counts on the final names being given only when
    // FinishCaptureSaves runs, after the intruding file is in place.
    const TCaptureFileSet named = Start(m);
    QCOMPARE(named.Number, 1);
    const QString data = FDir->filePath(QStringLiteral("data/"));
    if (folder) {
        QVERIFY(QDir().mkpath(data + name));
    } else {
        // Opening the file does not create folders, so this also needs Start to have made the data
        // folder already.
        QFile f(data + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("theirs");
    }

    FinishCaptureSaves();
    // Moving on to another number counts as success, so the error is empty; only the reported name
    // tells that the number changed.
    QCOMPARE(FErrors, QStringList(1));
    QCOMPARE(FEnded, QStringList { data + QStringLiteral("img002.jpg") });
    TCaptureFileSet saved = named;
    saved.JpegFileName = data + QStringLiteral("img002.jpg");
    saved.JsonFileName = data + QStringLiteral("img002.json");
    saved.PngFileName = data + QStringLiteral("img002.png");
    QStringList expected { QStringLiteral("img002.jpg"), QStringLiteral("img002.json"), QStringLiteral("img002.png") };
    // Files of number 1 sort before those of number 2, hence the front. A folder is not added
    // because FilesBelow lists files only.
    if (!folder)
        expected.prepend(name);
    // Nothing of the set is left under the first number, and no temporary file anywhere.
    QCOMPARE(FilesBelow(data), expected);
    if (!folder)
        QCOMPARE(ReadAll(data + name), QByteArray("theirs"));
    QVERIFY(ReadAll(saved.JpegFileName).startsWith(QByteArray::fromHex("FFD8FFE10076")));
    QCOMPARE(ReadAll(saved.JsonFileName), FormatEditRecord(m.Lists(), Picture().size()));
    QCOMPARE(QImage(saved.PngFileName), Picture());
    // The next number follows the one really used, 2, not the 1 the set was first given.
    QCOMPARE(FSettings->GetNextNumber(QStringLiteral("img")), 3);
}

void TestCaptureSaver::diskFullForThePngFailsTheWholeSet()
{
    // Room for the JPEG but not the PNG, which the disk takes only in part. With one thread the
    // PNG is written first: its failure comes before the JPEG's success and must not be lost.
    const QImage noise = NoisePicture();
    // Repeats the steps of the save, with the same quality and Exif segment, to learn how large
    // the JPEG file will be.
    const qsizetype jpeg = WithExifSegment(
        JpegFileContent(QString(), noise, EncodingJpegQuality(FSettings->JpegQuality())), CaptureSoftwareName())
                               .size();
    const qsizetype png = PngFileContent(QString(), noise).size();
    // Leaves a wide margin on both sides of the limit set below, which lies halfway between the
    // two sizes.
    QVERIFY(2 * jpeg < png);
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    // The pool is shared by the whole program, and a failed check returns early; the guard puts
    // the thread count back in either case.
    const auto restore = qScopeGuard([threads] { QThreadPool::globalInstance()->setMaxThreadCount(threads); });
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    TCaptureModel m;
    TCaptureFileSet files;
    {
        // With sizes of 100 and 300, for example, the limit is 200: the JPEG fits and the PNG does
        // not.
        const TFileSizeLimit room(rlim_t(jpeg + png) / 2);
        files = Start(m, noise);
        // Has to run inside this block, because the limit ends with it and a later write would
        // find room enough.
        FinishCaptureSaves();
    }

    QCOMPARE(FEnded, QStringList { files.JpegFileName });
    QVERIFY2(FErrors.first().startsWith(QStringLiteral("ファイル %1 に書き込めません。").arg(files.PngFileName)),
        qPrintable(FErrors.first()));
    // The JPEG had room, yet it must be gone too: a set is saved whole or not at all.
    QCOMPARE(FilesBelow(FDir->filePath(QStringLiteral("data"))), QStringList());
    QCOMPARE(FSettings->GetNextNumber(QStringLiteral("img")), 1);
    // With room again, the same number is saved whole.
    QCOMPARE(Save(m, noise).Number, 1);
    // The names come from the failed save; they fit here because the second save was given the
    // same number.
    QCOMPARE(QImage(files.PngFileName).convertToFormat(QImage::Format_RGB32), noise);
}

void TestCaptureSaver::numberNeverGoesBackBelowALaterSet()
{
    // Saves end in any order: a later set, saved while this one was written, has moved the
    // number on already.
    TCaptureModel m;
    const TCaptureFileSet files = Start(m);
    QCOMPARE(files.Number, 1);
    // Plays the part of the later set by storing its next number directly.
    FSettings->SetNextNumber(QStringLiteral("img"), 9);
    FinishCaptureSaves();
    QCOMPARE(FErrors, QStringList(1));
    // Ending set 1 would by itself store 2, and the following saves would have to search again
    // from there; the higher number has to stay.
    QCOMPARE(FSettings->GetNextNumber(QStringLiteral("img")), 9);
}

QM_TEST_MAIN(TestCaptureSaver)
#include "tst_capture_saver.moc"
