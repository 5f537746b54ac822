/*
 * Drives a real main window over a temporary folder of small JPEGs and checks that the list, the
 * header label, the preview and the clipboard stay on the same entry. Before a test function or
 * data row runs, init() supplies a new folder, settings, scripted dialogs and fake platform
 * services. A test then usually writes its pictures and calls CreateForm(), in that order, because
 * the window lists the save folder while it is being built. Input goes in through simulated mouse
 * and keyboard events, or straight through the window's handlers and fields where a real gesture
 * is not needed. The preview is read asynchronously, so pictures are mostly awaited with the QTRY
 * macros, while list contents and rows are compared at once.
 */
#include "app/main_window.h"
#include "app/preview_image.h"
#include "editor/capture_window.h"
#include "app/preview_loader.h"
#include "settings/app_settings.h"
#include "support/fake_platform.h"
#include "support/glyphs.h"
#include "support/scan_bomb.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <memory>
#include <sys/stat.h>

namespace {
// The names are already in the order the window lists them, so an index here is also the row in a
// freshly read list. Tests rely on this when they look up FourNames[row].
const QStringList FourNames { QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
    QStringLiteral("d.jpg") };

// The format is given explicitly, so the file holds JPEG data whatever its extension says; a
// "c.png" written here differs from a listed picture by name alone. QVERIFY returns from this
// helper only: after a failed save the test is marked as failed, but the caller runs on.
void WritePicture(const QString &path, QColor color, QSize size = QSize(40, 30))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QVERIFY(image.save(path, "JPEG"));
}

// Expected pictures are read back from disk instead of being compared with the fill colour,
// because JPEG is lossy. The conversion matters because QImage treats pictures of different pixel
// formats as unequal.
QImage Decoded(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QStringList Entries(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Walks the rows instead of asking for selectedItems(), so the result is in ascending order and
// can be compared with a literal list.
QList<int> SelectedRows(const QListWidget *list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows << i;
    return rows;
}
} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the slot of the same name, and init() and cleanup() surround each row, not just
// each function.
class TestLibraryWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void layoutAndCaptions();
    void japaneseCaptionsHaveGlyphs();
    void refreshListsJpegFilesByName_data();
    void refreshListsJpegFilesByName();
    void refreshWithoutFolder();
    void selectImageFile_data();
    void selectImageFile();
    void labelShowsPositionAndCount();
    void savedFileIsSelected();
    void everyViewShowsTheCurrentEntry_data();
    void everyViewShowsTheCurrentEntry();
    void saveKeepsOrderAndExclusions();
    void clickShowsPictureScaledToFit();
    void vanishedFileEmptiesPreview_data();
    void vanishedFileEmptiesPreview();
    void prevNext_data();
    void prevNext();
    void arrowKeysShowTheNewCurrentEntry();
    void sortRestoresFolderOrder();
    void selectFolder();
    void saveFolder();
    void copy_data();
    void copy();
    void ctrlCCopiesThePictureNotTheName();
    void exclude_data();
    void exclude();
    void cutAndPaste_data();
    void cutAndPaste();
    void secondPasteDoesNothing();
    void cutNameSurvivesRefresh();
    void pasteWithoutCurrentEntryKeepsName();
    void dragAndDrop_data();
    void dragAndDrop();
    void dragStartsFromThePointer();
    void dropFromOutsideIsRefused();
    void scribbleDrawsOnACopy();
    void scribbleWithoutPictureUsesBlankBitmap();
    void previewIsReadAwayFromTheWindow();
    void previewOfALargePictureIsReadReduced();
    void hostileEntryIsRefusedNamingIt_data();
    void hostileEntryIsRefusedNamingIt();

private:
    // Pictures named FourNames in the listed folder, each of its own colour.
    void WriteFour();
    void CreateForm();
    // Without a name the result ends in a slash, as in "<temp>/pics/". The window is expected to
    // keep and display that spelling unchanged, so comparisons with the listed folder depend on
    // it.
    QString Pics(const QString &name = {}) const { return FDir->filePath(QStringLiteral("pics/") + name); }
    void Show(int row);

    // Members are destroyed in reverse order of declaration. The window therefore goes before the
    // fakes it was given by reference, and the folder goes last.
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TScriptedDialogs> FDialogs;
    std::unique_ptr<TAppSettings> FSettings;
    std::unique_ptr<TFakeHotKeys> FHotKeys;
    std::unique_ptr<TFakeScreenGrabber> FScreen;
    std::unique_ptr<TMainWindow> FForm;
};

// Runs before each data row. The folder comes first because the settings file and the save folder
// both live in it, and the global dialogs and settings must be in place before CreateForm() builds
// a window that uses them.
void TestLibraryWindow::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("pics")));
    FDialogs = std::make_unique<TScriptedDialogs>();
    SetDialogs(FDialogs.get());
    // The settings file lies inside the temporary folder, so nothing one test stores can reach the
    // next or the user's own settings.
    FSettings = std::make_unique<TAppSettings>(FDir->filePath(QStringLiteral("q.ini")));
    FSettings->SetSaveFolder(Pics());
    AppSettings = FSettings.get();
    FHotKeys = std::make_unique<TFakeHotKeys>();
    FScreen = std::make_unique<TFakeScreenGrabber>();
}

// The window is destroyed first, while the dialogs, settings and fakes it uses still exist. The
// two globals are cleared next, so that they do not point at objects the next init() replaces.
void TestLibraryWindow::cleanup()
{
    FForm.reset();
    AppSettings = nullptr;
    SetDialogs(nullptr);
    FDir.reset();
}

// Distinct colours let a test tell from the preview alone which file was loaded. The colour array
// is indexed by the same i as FourNames, so it needs an entry for each name.
void TestLibraryWindow::WriteFour()
{
    const QColor colors[] = { Qt::red, Qt::green, Qt::blue, Qt::yellow };
    for (int i = 0; i < FourNames.size(); ++i)
        WritePicture(Pics(FourNames[i]), colors[i]);
}

// Kept out of init() because construction already lists the save folder: files written earlier
// appear without a refresh, files written later do not.
void TestLibraryWindow::CreateForm()
{
    FForm = std::make_unique<TMainWindow>(*FHotKeys, *FScreen);
}

// What a click on the entry does.
void TestLibraryWindow::Show(int row)
{
    // Changing the row from code is not a click, so the handler is called by hand afterwards.
    // ClearAndSelect leaves this row as the one highlighted entry, which tests undo with
    // clearSelection() when they want the highlight and the current entry to differ.
    FForm->lstImageFiles->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    FForm->lstImageFilesClick();
    // The preview is read away from the window; what follows starts from it shown.
    QTRY_VERIFY(!FForm->FPreviewLoader->Busy());
}

// Pins the layout in pixels. With a top bar of 41 and a bottom bar of 76, the middle is 548 - 41 -
// 76 = 431 high, and beside the 224 wide library panel the preview gets 873 - 224 = 649.
void TestLibraryWindow::layoutAndCaptions()
{
    CreateForm();
    // Geometry is compared only once the window has been shown and exposed, since layouts need not
    // be applied before that.
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    TMainWindow &f = *FForm;
    QCOMPARE(f.size(), QSize(873, 548));
    QCOMPARE(f.font().family(), QStringLiteral("Segoe UI"));
    QCOMPARE(f.font().pointSize(), 9);
    QCOMPARE(f.pnlTop->geometry(), QRect(0, 0, 873, 41));
    QCOMPARE(f.pnlBottom->geometry(), QRect(0, 548 - 76, 873, 76));
    QCOMPARE(f.pnlLibrary->geometry(), QRect(0, 41, 224, 548 - 41 - 76));
    QCOMPARE(f.Image1->geometry(), QRect(224, 41, 873 - 224, 548 - 41 - 76));
    // The list's geometry is relative to its panel, so filling the panel means equalling rect(),
    // which starts at (0, 0), not the panel's own geometry().
    QCOMPARE(f.lstImageFiles->geometry(), f.pnlLibrary->rect());
    QVERIFY(!f.btnCapture->isVisible());

    // The top row from left to right, the About button at the right edge.
    const QList<QWidget *> row { f.btnSortByName, f.btnPrev, f.btnNext, f.lblImageInfo, f.btnAbout };
    // QRect::right() is x + width - 1, so neighbours that touch still pass: a widget covering
    // columns 0 to 99 has right() 99, which is less than an x of 100. An overlap of one column
    // fails and names the right-hand widget.
    for (int i = 1; i < row.size(); ++i)
        QVERIFY2(row[i - 1]->geometry().right() < row[i]->x(), qPrintable(row[i]->objectName()));
    // The last column of the window is 872, so a right edge above 849 leaves at most 22 free
    // columns beside the button.
    QVERIFY(f.btnAbout->geometry().right() > 873 - 24);
    QVERIFY(f.lblCurrentFolder->y() > f.btnSelectFolder->geometry().bottom());

    const QList<QPair<QPushButton *, QString>> captions {
        { f.btnSortByName, QStringLiteral("名前順に並び替え") },
        { f.btnPrev, QStringLiteral("←前の画像") },
        { f.btnNext, QStringLiteral("→次の画像") },
        { f.btnAbout, QStringLiteral("バージョン情報") },
        { f.btnSelectFolder, QStringLiteral("フォルダー選択") },
        { f.btnSaveFolder, QStringLiteral("保存フォルダー") },
        { f.btnEditImage, QStringLiteral("編集") },
        { f.btnCopyImage, QStringLiteral("コピー") },
        { f.btnExcludeImage, QStringLiteral("除外") },
        { f.btnCreatePowerPoint, QStringLiteral("PowerPoint作成") },
    };
    for (const auto &[button, caption] : captions) {
        QCOMPARE(button->text(), caption);
        // A button looked up by its own object name must lead back to itself.
        // everyViewShowsTheCurrentEntry() finds its buttons by name and depends on this.
        QCOMPARE(f.findChild<QPushButton *>(button->objectName()), button);
    }
    QCOMPARE(f.lstImageFiles->selectionMode(), QAbstractItemView::ExtendedSelection);
}

// An entry is shown first so that the header label has text to check. The file names used here are
// plain ASCII, so the list's font is tested with a Japanese sample instead.
void TestLibraryWindow::japaneseCaptionsHaveGlyphs()
{
    WriteFour();
    CreateForm();
    Show(0);
    for (const QPushButton *b : FForm->findChildren<QPushButton *>())
        QVERIFY2(HasGlyphs(b->font(), b->text()), qPrintable(b->objectName()));
    for (const QLabel *l : FForm->findChildren<QLabel *>())
        QVERIFY2(HasGlyphs(l->font(), l->text()), qPrintable(l->objectName()));
    QVERIFY(HasGlyphs(FForm->lstImageFiles->font(), QStringLiteral("画像")));
}

void TestLibraryWindow::refreshListsJpegFilesByName_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("expected");
    // Selection goes by name and kind: ".JPG" counts like ".jpg", the ".png" is left out, and so
    // is the directory although it is named like a picture.
    QTest::newRow("kinds") << QStringList { "a.jpg", "b.JPG", "c.png" } << QStringList { "d.jpg" }
                           << QStringList { "a.jpg", "b.JPG" };
    // Names are compared character by character without regard to case, not as numbers: "img10"
    // comes before "img2" because '1' sorts before '2'.
    QTest::newRow("order ignores case") << QStringList { "img10.jpg", "B.jpg", "a.JPG", "img2.jpg",
        "C.Jpg" } << QStringList {} << QStringList { "a.JPG", "B.jpg", "C.Jpg", "img10.jpg", "img2.jpg" };
    // The two names are equal when case is ignored, so the tie is settled by the exact characters,
    // where 'X' (0x58) precedes 'x' (0x78). The row needs a file system that keeps both names
    // apart.
    QTest::newRow("same name but case") << QStringList { "x.jpg", "X.jpg" } << QStringList {}
                                        << QStringList { "X.jpg", "x.jpg" };
    // A leading dot does not hide a file from the list. The others fail because their names do not
    // end in exactly ".jpg", including the bare "jpg", which has no dot.
    QTest::newRow("hidden and near misses") << QStringList { ".h.jpg", "a.jpeg", "b.jpg.png", "c.jpgx", "jpg" }
                                            << QStringList {} << QStringList { ".h.jpg" };
    QTest::newRow("japanese names") << QStringList { "画像.jpg", "a.jpg" } << QStringList {}
                                    << QStringList { "a.jpg", "画像.jpg" };
    // The test still puts its FIFO into this folder, so an empty list here also shows that the
    // FIFO was skipped.
    QTest::newRow("empty") << QStringList {} << QStringList {} << QStringList {};
}

void TestLibraryWindow::refreshListsJpegFilesByName()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    for (const QString &name : files)
        WritePicture(Pics(name), Qt::gray);
    for (const QString &name : folders)
        QVERIFY(QDir(Pics()).mkdir(name));
    // A FIFO named like a picture would block the preview; it is no picture file.
    QCOMPARE(mkfifo(QFile::encodeName(Pics(QStringLiteral("fifo.jpg"))).constData(), 0600), 0);

    // The window is built only now, with the folder complete; its constructor does the listing
    // under test and no refresh is called.
    CreateForm();
    QFETCH(QStringList, expected);
    QCOMPARE(Entries(FForm->lstImageFiles), expected);
    QCOMPARE(FForm->lblCurrentFolder->text(), QStringLiteral("フォルダー：") + Pics());
    // With no files there is no current row, which QListWidget reports as -1.
    QCOMPARE(FForm->lstImageFiles->currentRow(), files.isEmpty() ? -1 : 0);
    // The first entry is current, highlighted and shown.
    QCOMPARE(SelectedRows(FForm->lstImageFiles), files.isEmpty() ? QList<int> {} : QList<int> { 0 });
    if (files.isEmpty()) {
        QVERIFY(FForm->Image1->Picture().isNull());
        QCOMPARE(FForm->lblImageInfo->text(), QString());
    } else {
        // The picture arrives from the loader some time later, hence the retry; once it is there
        // the label can be compared directly. For the "kinds" row the label reads "a.jpg    1 /
        // 2".
        QTRY_COMPARE(FForm->Image1->Picture(), Decoded(Pics(expected[0])));
        QCOMPARE(FForm->lblImageInfo->text(), QStringLiteral("%1    1 / %2").arg(expected[0]).arg(expected.size()));
    }
    QVERIFY(FDialogs->Messages.isEmpty());
}

// Covers two ways of having nothing to list: no folder chosen, and a folder that does not exist.
// The label tells them apart, and neither opens a message.
void TestLibraryWindow::refreshWithoutFolder()
{
    WriteFour();
    CreateForm();
    // An entry is shown first so that there is a header and a picture for the refresh to remove.
    Show(1);
    FForm->FImageFolder.clear();
    FForm->RefreshImageList();
    QCOMPARE(FForm->lstImageFiles->count(), 0);
    QCOMPARE(FForm->lblCurrentFolder->text(), QStringLiteral("フォルダー：未選択"));
    // Nothing listed, nothing shown.
    QCOMPARE(FForm->lblImageInfo->text(), QString());
    QVERIFY(FForm->Image1->Picture().isNull());

    // This path is never created. The list stays empty, but the label still names the folder,
    // unlike the unchosen case above.
    FForm->FImageFolder = FDir->filePath(QStringLiteral("missing"));
    FForm->RefreshImageList();
    QCOMPARE(FForm->lstImageFiles->count(), 0);
    QCOMPARE(FForm->lblCurrentFolder->text(), QStringLiteral("フォルダー：") + FForm->FImageFolder);
    QVERIFY(FDialogs->Messages.isEmpty());
}

void TestLibraryWindow::selectImageFile_data()
{
    // A "%1" in the name stands for the listed folder, whose path is not known until the test
    // runs. An expected row of -1 means that no entry matches.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("expected");
    QTest::newRow("full path") << QStringLiteral("%1/c.jpg") << 2;
    QTest::newRow("bare name") << QStringLiteral("b.jpg") << 1;
    QTest::newRow("other case") << QStringLiteral("%1/D.JPG") << 3;
    // Only the file name takes part in the match; the directory in front of it is ignored, so a
    // path from elsewhere still selects row 1.
    QTest::newRow("other folder, same name") << QStringLiteral("/elsewhere/b.jpg") << 1;
    QTest::newRow("not listed") << QStringLiteral("%1/e.jpg") << -1;
    // The name starts with a full-width capital letter, while the folder holds the full-width
    // small one. Case is ignored for A to Z only, so the two do not match.
    QTest::newRow("case beyond A to Z") << QStringLiteral("%1/Ｃ.jpg") << -1;
}

void TestLibraryWindow::selectImageFile()
{
    QFETCH(QString, fileName);
    QFETCH(int, expected);
    WriteFour();
    // The full-width name sorts after the ASCII ones, so rows 0 to 3 keep their meaning and the
    // total becomes 5.
    WritePicture(Pics(QStringLiteral("ｃ.jpg")), Qt::black);
    CreateForm();
    FForm->lstImageFiles->item(0)->setSelected(true);
    // Rows without the placeholder skip arg(), which would warn about a missing place marker.
    if (fileName.contains(QLatin1String("%1")))
        fileName = fileName.arg(FDir->filePath(QStringLiteral("pics")));

    FForm->SelectImageFile(fileName);
    // An unknown name must leave everything alone: the first entry stays current, highlighted and
    // named in the header.
    if (expected < 0) {
        QCOMPARE(FForm->lstImageFiles->currentRow(), 0);
        QCOMPARE(SelectedRows(FForm->lstImageFiles), QList<int> { 0 });
        QCOMPARE(FForm->lblImageInfo->text(), QStringLiteral("a.jpg    1 / 5"));
        return;
    }
    QCOMPARE(FForm->lstImageFiles->currentRow(), expected);
    QCOMPARE(SelectedRows(FForm->lstImageFiles), QList<int> { expected });
    const QString name = FForm->lstImageFiles->item(expected)->text();
    QTRY_COMPARE(FForm->Image1->Picture(), Decoded(Pics(name)));
    // arg() applies to the literal alone, not to the joined string, so a percent sign in a file
    // name could not be taken for a place marker. Row 2 gives "c.jpg    3 / 5".
    QCOMPARE(FForm->lblImageInfo->text(), name + QStringLiteral("    %1 / 5").arg(expected + 1));
}

void TestLibraryWindow::labelShowsPositionAndCount()
{
    // Padding to three digits makes name order equal number order, so img011 is in row 10 and
    // shown as 11. Without it, "img10" to "img12" would come before "img2".
    for (int i = 1; i <= 12; ++i)
        WritePicture(Pics(QString::asprintf("img%.3d.jpg", i)), QColor(i * 20, 0, 0));
    CreateForm();
    FForm->SelectImageFile(Pics(QStringLiteral("img011.jpg")));
    QTRY_COMPARE(FForm->lblImageInfo->text(), QStringLiteral("img011.jpg    11 / 12"));
}

void TestLibraryWindow::savedFileIsSelected()
{
    WriteFour();
    CreateForm();
    Show(1);
    // What the capture window does after writing a capture: re-read, then select the JPEG.
    WritePicture(Pics(QStringLiteral("img001.jpg")), Qt::cyan);
    // The order counts: SelectImageFile() finds only entries already in the list, so the folder
    // has to be read again first. The new name sorts after "d.jpg" and becomes the fifth of five.
    FForm->UpdateImageList();
    FForm->SelectImageFile(Pics(QStringLiteral("img001.jpg")));
    QCOMPARE(FForm->lstImageFiles->currentItem()->text(), QStringLiteral("img001.jpg"));
    QTRY_COMPARE(FForm->lblImageInfo->text(), QStringLiteral("img001.jpg    5 / 5"));
    QTRY_COMPARE(FForm->Image1->Picture(), Decoded(Pics(QStringLiteral("img001.jpg"))));

    // Saved into the save folder while another folder is listed: that folder is re-read
    // and its current entry stays.
    QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("other")));
    WritePicture(FDir->filePath(QStringLiteral("other/x.jpg")), Qt::black);
    WritePicture(FDir->filePath(QStringLiteral("other/y.jpg")), Qt::white);
    // The scripted dialogs answer from this queue, so the answer must be waiting before the
    // button's handler asks for a folder.
    FDialogs->Folders.enqueue(FDir->filePath(QStringLiteral("other")));
    FForm->btnSelectFolderClick();
    // Moves to y.jpg in row 1, so that keeping the current entry can be told from falling back to
    // row 0.
    FForm->btnNextClick();
    WritePicture(Pics(QStringLiteral("img002.jpg")), Qt::cyan);
    FForm->UpdateImageList();
    // The file lies in the save folder, which is not the one listed, so no entry matches and the
    // current one stays.
    FForm->SelectImageFile(Pics(QStringLiteral("img002.jpg")));
    QCOMPARE(Entries(FForm->lstImageFiles), (QStringList { "x.jpg", "y.jpg" }));
    QCOMPARE(FForm->lstImageFiles->currentRow(), 1);
    QCOMPARE(SelectedRows(FForm->lstImageFiles), QList<int> { 1 });
    QCOMPARE(FForm->lblImageInfo->text(), QStringLiteral("y.jpg    2 / 2"));
}

void TestLibraryWindow::everyViewShowsTheCurrentEntry_data()
{
    // The value is the button's object name. Whichever button is pressed, the test expects the
    // save folder to be listed with its first entry current.
    QTest::addColumn<QString>("button");
    QTest::newRow("save folder") << QStringLiteral("btnSaveFolder");
    QTest::newRow("chosen folder") << QStringLiteral("btnSelectFolder");
    QTest::newRow("sort") << QStringLiteral("btnSortByName");
}

// After a new listing the highlight, the header, the preview and what コピー copies are one file.
void TestLibraryWindow::everyViewShowsTheCurrentEntry()
{
    QFETCH(QString, button);
    WriteFour();
    const QString other = FDir->filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(other));
    WritePicture(other + QStringLiteral("/x.jpg"), Qt::black);
    WritePicture(other + QStringLiteral("/y.jpg"), Qt::white);
    CreateForm();
    // The window starts with the save folder listed, so another folder is put in its place to make
    // the button's new listing a real change.
    FForm->FImageFolder = other;
    FForm->RefreshImageList();
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    // A real click makes row 1 current. If the new listing kept the old row, b.jpg would be
    // current instead of a.jpg and the checks below would fail.
    QTest::mouseClick(FForm->lstImageFiles->viewport(), Qt::LeftButton, {},
        FForm->lstImageFiles->visualItemRect(FForm->lstImageFiles->item(1)).center());
    QCOMPARE(FForm->lblImageInfo->text(), QStringLiteral("y.jpg    2 / 2"));

    // Queued for each data row, but needed by the folder selection button, which asks the user.
    FDialogs->Folders.enqueue(Pics());
    // Sorting reads the folder already set, so for this button the folder is switched directly.
    if (button == QLatin1String("btnSortByName"))
        FForm->FImageFolder = Pics();
    QTest::mouseClick(FForm->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(Entries(FForm->lstImageFiles), FourNames);
    QCOMPARE(FForm->lstImageFiles->currentRow(), 0);
    QCOMPARE(SelectedRows(FForm->lstImageFiles), QList<int> { 0 });
    QCOMPARE(FForm->lblImageInfo->text(), QStringLiteral("a.jpg    1 / 4"));
    QTRY_COMPARE(FForm->Image1->Picture(), Decoded(Pics(QStringLiteral("a.jpg"))));
    QTest::mouseClick(FForm->btnCopyImage, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
        Decoded(Pics(QStringLiteral("a.jpg"))));
    QVERIFY(FDialogs->Messages.isEmpty());
}

// A save re-reads the folder without undoing the user's order or exclusions.
void TestLibraryWindow::saveKeepsOrderAndExclusions()
{
    WriteFour();
    CreateForm();
    TfrmCapture capture;
    // Connects the window to the capture form; from here on the CaptureSaved signal alone triggers
    // the re-reading and the selection, without direct calls to either.
    FForm->FollowCaptures(&capture);
    Show(1);
    FForm->lstImageFiles->item(1)->setSelected(true);
    QTest::mouseClick(FForm->btnExcludeImage, Qt::LeftButton);
    // Stands in for a real drag. After b.jpg is excluded the list is a, c, d, so row 2 is d.jpg,
    // and dropping it on row 0 gives d, a, c.
    FForm->FDragIndex = 2;
    FForm->lstImageFilesDragDrop(FForm->lstImageFiles, 0, FForm->lstImageFiles->visualItemRect(
        FForm->lstImageFiles->item(0)).center().y());
    QCOMPARE(Entries(FForm->lstImageFiles), (QStringList { "d.jpg", "a.jpg", "c.jpg" }));

    // The folder now differs from the list in three ways: c.jpg is gone, two files are new, and
    // b.jpg is still on disk although the user excluded it.
    QVERIFY(QFile::remove(Pics(QStringLiteral("c.jpg"))));
    WritePicture(Pics(QStringLiteral("img001.jpg")), Qt::cyan);
    WritePicture(Pics(QStringLiteral("0.jpg")), Qt::magenta);
    Q_EMIT capture.CaptureSaved(Pics(QStringLiteral("img001.jpg")));
    // The surviving entries d and a keep the user's order, c.jpg drops out, b.jpg stays excluded,
    // and the new files are appended in name order. A name that would sort first, such as 0.jpg,
    // still goes behind the existing entries.
    QCOMPARE(Entries(FForm->lstImageFiles), (QStringList { "d.jpg", "a.jpg", "0.jpg", "img001.jpg" }));
    QCOMPARE(FForm->lstImageFiles->currentRow(), 3);
    QCOMPARE(SelectedRows(FForm->lstImageFiles), QList<int> { 3 });
    QCOMPARE(FForm->lblImageInfo->text(), QStringLiteral("img001.jpg    4 / 4"));
    QTRY_COMPARE(FForm->Image1->Picture(), Decoded(Pics(QStringLiteral("img001.jpg"))));

    // Reading the folder anew brings back what was left out, in name order.
    QTest::mouseClick(FForm->btnSortByName, Qt::LeftButton);
    QCOMPARE(Entries(FForm->lstImageFiles),
        (QStringList { "0.jpg", "a.jpg", "b.jpg", "d.jpg", "img001.jpg" }));
}

void TestLibraryWindow::clickShowsPictureScaledToFit()
{
    WritePicture(Pics(QStringLiteral("wide.jpg")), Qt::red, QSize(200, 50));
    // Listed before wide.jpg because of its name, so the tall picture is row 0 and the wide one
    // row 1.
    WritePicture(Pics(QStringLiteral("tall.jpg")), Qt::blue, QSize(20, 40));
    CreateForm();
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    const QRect second = FForm->lstImageFiles->visualItemRect(FForm->lstImageFiles->item(1));
    QCOMPARE(second.height(), 15);
    QTest::mouseClick(FForm->lstImageFiles->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(FForm->lstImageFiles->currentRow(), 1);
    QTRY_COMPARE(FForm->lblImageInfo->text(), QStringLiteral("wide.jpg    2 / 2"));
    QTRY_COMPARE(FForm->Image1->Picture(), Decoded(Pics(QStringLiteral("wide.jpg"))));

    // Scaled to the full width, centred vertically; the small one scaled up to the height.
    const QSize area = FForm->Image1->size();
    // The picture is 200 by 50, four times as wide as high, so at full width its height is a
    // quarter of that width. In a 649 by 431 area that gives 162.25 high with 134.375 above it.
    QCOMPARE(FForm->Image1->PictureRect(),
        QRectF(0, (area.height() - area.width() / 4.0) / 2, area.width(), area.width() / 4.0));
    QTest::mouseClick(FForm->lstImageFiles->viewport(), Qt::LeftButton, {},
        FForm->lstImageFiles->visualItemRect(FForm->lstImageFiles->item(0)).center());
    // This one is 20 by 40, so the height is the limit and the width is half of it: 215.5 wide
    // with 216.75 on either side in a 649 by 431 area.
    QTRY_COMPARE(FForm->Image1->PictureRect(),
        QRectF((area.width() - area.height() / 2.0) / 2, 0, area.height() / 2.0, area.height()));
    const QImage shown = FForm->Image1->grab().toImage();
    // The picture in the middle, the window's background beside it.
    QCOMPARE(QColor(shown.pixel(area.width() / 2, area.height() / 2)).red() < 60, true);
    QCOMPARE(QColor(shown.pixel(2, area.height() / 2)).red() > 200, true);
}

void TestLibraryWindow::vanishedFileEmptiesPreview_data()
{
    QTest::addColumn<bool>("corrupt");
    QTest::newRow("removed") << false;
    QTest::newRow("no picture") << true;
}

void TestLibraryWindow::vanishedFileEmptiesPreview()
{
    QFETCH(bool, corrupt);
    WriteFour();
    CreateForm();
    // a.jpg is shown before b.jpg is touched, so a preview left over from it would be noticed
    // later.
    Show(0);
    const QString b = Pics(QStringLiteral("b.jpg"));
    // Removed after the folder was listed, so the entry stays in the list and only reading its
    // file fails.
    QVERIFY(QFile::remove(b));
    if (corrupt) {
        // The file object goes out of scope with this block, which closes it and puts the text on
        // disk before the button is clicked.
        QFile f(b);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    // Through the button, so the error goes the way of every handler's error.
    QTest::mouseClick(FForm->btnNext, Qt::LeftButton);
    QTRY_COMPARE(FDialogs->Messages.size(), 1);
    QVERIFY2(FDialogs->Messages[0].contains(QStringLiteral("b.jpg")), qPrintable(FDialogs->Messages[0]));
    // The entry is current all the same: nothing shows another entry's picture.
    QCOMPARE(FForm->lstImageFiles->currentRow(), 1);
    QCOMPARE(FForm->lblImageInfo->text(), QStringLiteral("b.jpg    2 / 4"));
    QVERIFY(FForm->Image1->Picture().isNull());
    // The next step goes on past it.
    QTest::mouseClick(FForm->btnNext, Qt::LeftButton);
    QCOMPARE(FForm->lblImageInfo->text(), QStringLiteral("c.jpg    3 / 4"));
    QTRY_COMPARE(FForm->Image1->Picture(), Decoded(Pics(QStringLiteral("c.jpg"))));
}

// A start of -1 means no current entry; going back from there leads to the first one. At either
// end the step changes nothing, so start and expected are equal.
void TestLibraryWindow::prevNext_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("next");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("label");
    QTest::newRow("next from first") << 0 << true << 1 << "b.jpg    2 / 4";
    QTest::newRow("next from third") << 2 << true << 3 << "d.jpg    4 / 4";
    QTest::newRow("next on last") << 3 << true << 3 << "d.jpg    4 / 4";
    QTest::newRow("prev from last") << 3 << false << 2 << "c.jpg    3 / 4";
    QTest::newRow("prev on first") << 0 << false << 0 << "a.jpg    1 / 4";
    QTest::newRow("prev without current") << -1 << false << 0 << "a.jpg    1 / 4";
}

void TestLibraryWindow::prevNext()
{
    QFETCH(int, start);
    QFETCH(bool, next);
    QFETCH(int, expected);
    QFETCH(QString, label);
    WriteFour();
    CreateForm();
    if (start >= 0)
        Show(start);
    else
        FForm->lstImageFiles->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    // Highlights two rows independently of the current one, so the test can tell a highlight that
    // was moved from one that was left alone.
    FForm->lstImageFiles->clearSelection();
    FForm->lstImageFiles->item(1)->setSelected(true);
    FForm->lstImageFiles->item(2)->setSelected(true);
    // A picture that is not the start's shows whether anything was loaded again.
    FForm->Image1->Clear();

    QTest::mouseClick(next ? FForm->btnNext : FForm->btnPrev, Qt::LeftButton);
    QCOMPARE(FForm->lstImageFiles->currentRow(), expected);
    // The highlight follows the current entry when it moves.
    QCOMPARE(SelectedRows(FForm->lstImageFiles), (expected == start ? QList<int> { 1, 2 } : QList<int> { expected }));
    // At an end of the list nothing is loaded, so the preview cleared above stays empty. Reloading
    // the same entry would fill it again.
    if (expected == start) {
        QVERIFY(FForm->Image1->Picture().isNull());
    } else {
        QTRY_COMPARE(FForm->lblImageInfo->text(), label);
        QTRY_COMPARE(FForm->Image1->Picture(), Decoded(Pics(FourNames[expected])));
    }

    // An empty list: nothing happens.
    FForm->lstImageFiles->clear();
    // With no entries, neither handler may pick a row or report an error.
    FForm->btnPrevClick();
    FForm->btnNextClick();
    QCOMPARE(FForm->lstImageFiles->currentRow(), -1);
    QVERIFY(FDialogs->Messages.isEmpty());
}

void TestLibraryWindow::arrowKeysShowTheNewCurrentEntry()
{
    WriteFour();
    CreateForm();
    Show(0);
    // No click handler is called here: moving the current entry by keyboard has to update the
    // header and preview on its own.
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_Down);
    QCOMPARE(FForm->lstImageFiles->currentRow(), 1);
    QTRY_COMPARE(FForm->lblImageInfo->text(), QStringLiteral("b.jpg    2 / 4"));
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_End);
    QTRY_COMPARE(FForm->lblImageInfo->text(), QStringLiteral("d.jpg    4 / 4"));
    QTRY_COMPARE(FForm->Image1->Picture(), Decoded(Pics(QStringLiteral("d.jpg"))));
}

void TestLibraryWindow::sortRestoresFolderOrder()
{
    WriteFour();
    CreateForm();
    Show(3);
    FForm->lstImageFiles->clearSelection();
    FForm->lstImageFiles->item(1)->setSelected(true);
    // Removes b.jpg, leaving a, c, d.
    FForm->btnExcludeImageClick();
    FForm->FDragIndex = 0;
    // A y of 10000 is far below the last entry, which counts as a drop at the end, so row 0 moves
    // there: c, d, a. Sorting must then undo both this move and the exclusion.
    FForm->lstImageFilesDragDrop(FForm->lstImageFiles, -1, 10000);
    QCOMPARE(Entries(FForm->lstImageFiles), (QStringList { "c.jpg", "d.jpg", "a.jpg" }));

    QTest::mouseClick(FForm->btnSortByName, Qt::LeftButton);
    QCOMPARE(Entries(FForm->lstImageFiles), FourNames);
    QCOMPARE(FForm->lstImageFiles->currentRow(), 0);
    QTRY_COMPARE(FForm->lblImageInfo->text(), QStringLiteral("a.jpg    1 / 4"));
    QTRY_COMPARE(FForm->Image1->Picture(), Decoded(Pics(QStringLiteral("a.jpg"))));
    QVERIFY(FDialogs->Messages.isEmpty());
}

void TestLibraryWindow::selectFolder()
{
    WriteFour();
    CreateForm();
    const QString other = FDir->filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(other));
    WritePicture(other + QStringLiteral("/z.jpg"), Qt::black);

    // No value stands for a cancelled dialog. The folder and the list must stay as they were.
    FDialogs->Folders.enqueue(std::nullopt);
    QTest::mouseClick(FForm->btnSelectFolder, Qt::LeftButton);
    QCOMPARE(FDialogs->FolderPrompts, QStringList { QStringLiteral("画像フォルダーを選択してください") });
    QCOMPARE(FDialogs->FolderStarts, QStringList { QString() });
    QCOMPARE(FForm->FImageFolder, Pics());
    QCOMPARE(Entries(FForm->lstImageFiles), FourNames);

    // This path has no trailing slash, unlike Pics(), and must be kept that way.
    FDialogs->Folders.enqueue(other);
    QTest::mouseClick(FForm->btnSelectFolder, Qt::LeftButton);
    QCOMPARE(FForm->FImageFolder, other);
    QCOMPARE(Entries(FForm->lstImageFiles), QStringList { QStringLiteral("z.jpg") });
    QCOMPARE(FForm->lblCurrentFolder->text(), QStringLiteral("フォルダー：") + other);
    // The folder is kept as chosen; a separator is put in only to reach a file.
    Show(0);
    QTRY_COMPARE(FForm->Image1->Picture(), Decoded(other + QStringLiteral("/z.jpg")));
}

void TestLibraryWindow::saveFolder()
{
    WriteFour();
    CreateForm();
    // The parent folder holds the pictures only in its "pics" subfolder. The empty list shows that
    // subfolders are not searched.
    FForm->FImageFolder = FDir->path();
    FForm->RefreshImageList();
    QCOMPARE(FForm->lstImageFiles->count(), 0);
    QTest::mouseClick(FForm->btnSaveFolder, Qt::LeftButton);
    QCOMPARE(FForm->FImageFolder, Pics());
    QCOMPARE(Entries(FForm->lstImageFiles), FourNames);
    QCOMPARE(FForm->lblCurrentFolder->text(), QStringLiteral("フォルダー：") + Pics());
}

void TestLibraryWindow::copy_data()
{
    // The file named in "remove" is deleted after the listing, and an empty message means that the
    // copy is expected to succeed.
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("message");
    QTest::newRow("current entry") << 2 << QString() << QString();
    QTest::newRow("no current entry") << -1 << QString() << QStringLiteral("コピーする画像を選択してください。");
    QTest::newRow("vanished file") << 1 << QStringLiteral("b.jpg") << QStringLiteral("画像ファイルが見つかりません。");
}

void TestLibraryWindow::copy()
{
    QFETCH(int, current);
    QFETCH(QString, remove);
    QFETCH(QString, message);
    WriteFour();
    CreateForm();
    if (current >= 0)
        Show(current);
    else
        FForm->lstImageFiles->clear();
    if (!remove.isEmpty())
        QVERIFY(QFile::remove(Pics(remove)));
    // Marker text: a copy that fails must leave the clipboard's earlier content in place, which is
    // checked below.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    QTest::mouseClick(FForm->btnCopyImage, Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(FDialogs->Messages.isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
            Decoded(Pics(FourNames[current])));
    } else {
        QCOMPARE(FDialogs->Messages, QStringList { message });
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }
}

void TestLibraryWindow::ctrlCCopiesThePictureNotTheName()
{
    WriteFour();
    CreateForm();
    Show(3);
    // Emptied first, so that text found afterwards could only come from the key press.
    QGuiApplication::clipboard()->clear();
    // The list would put the entry's text on the clipboard if the key reached it.
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
        Decoded(Pics(QStringLiteral("d.jpg"))));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

void TestLibraryWindow::exclude_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("expectedCurrent");
    // Both selected rows go, leaving two entries. The old current row 3 no longer exists, so the
    // last remaining row, 1, becomes current.
    QTest::newRow("B and D, D current") << QList<int> { 1, 3 } << 3 << QStringList { "a.jpg", "c.jpg" } << 1;
    QTest::newRow("A and B, A current") << QList<int> { 0, 1 } << 0 << QStringList { "c.jpg", "d.jpg" } << 0;
    QTest::newRow("C, A current") << QList<int> { 2 } << 0 << QStringList { "a.jpg", "b.jpg", "d.jpg" } << 0;
    // The row number is kept, not the entry: C was current in row 2, and after B is gone row 2
    // holds d.jpg. The expected row is the smaller of the old row and the last remaining one.
    QTest::newRow("B, C current") << QList<int> { 1 } << 2 << QStringList { "a.jpg", "c.jpg", "d.jpg" } << 2;
    // Nothing remains, so there is no current row and the preview and header are empty.
    QTest::newRow("everything") << QList<int> { 0, 1, 2, 3 } << 2 << QStringList {} << -1;
}

void TestLibraryWindow::exclude()
{
    QFETCH(QList<int>, selected);
    QFETCH(int, current);
    QFETCH(QStringList, expected);
    QFETCH(int, expectedCurrent);
    WriteFour();
    CreateForm();
    Show(current);
    // Show() has highlighted the current entry. Clearing that lets a row exclude entries without
    // the current one among them.
    FForm->lstImageFiles->clearSelection();
    for (int row : selected)
        FForm->lstImageFiles->item(row)->setSelected(true);

    QTest::mouseClick(FForm->btnExcludeImage, Qt::LeftButton);
    QCOMPARE(Entries(FForm->lstImageFiles), expected);
    QCOMPARE(FForm->lstImageFiles->currentRow(), expectedCurrent);
    if (expected.isEmpty()) {
        QVERIFY(FForm->Image1->Picture().isNull());
        QCOMPARE(FForm->lblImageInfo->text(), QString());
    } else {
        const QString name = expected[expectedCurrent];
        QTRY_COMPARE(FForm->lblImageInfo->text(),
            QStringLiteral("%1    %2 / %3").arg(name).arg(expectedCurrent + 1).arg(expected.size()));
        QTRY_COMPARE(FForm->Image1->Picture(), Decoded(Pics(name)));
    }
    // The pictures stay on disk.
    QCOMPARE(QDir(Pics()).entryList(QDir::Files, QDir::Name), FourNames);

    // The new current entry is the highlighted one.
    QCOMPARE(SelectedRows(FForm->lstImageFiles), expected.isEmpty() ? QList<int> {} : QList<int> { expectedCurrent });

    // Nothing selected: the message, and nothing changes.
    FForm->lstImageFiles->clearSelection();
    // The list may already be empty here, after the "everything" row; the same message is
    // expected.
    QTest::mouseClick(FForm->btnExcludeImage, Qt::LeftButton);
    QCOMPARE(FDialogs->Messages, QStringList { QStringLiteral("除外する画像を選択してください。") });
    QCOMPARE(Entries(FForm->lstImageFiles), expected);
}

void TestLibraryWindow::cutAndPaste_data()
{
    // "pasteAt" is the current row when pasting, and also the row the moved entry ends up in.
    // Cutting row 0 and pasting at row 2 gives b, c, a, d, with a.jpg in row 2.
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("pasteAt");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("downwards") << 0 << 2 << QStringList { "b.jpg", "c.jpg", "a.jpg", "d.jpg" };
    QTest::newRow("upwards") << 3 << 1 << QStringList { "a.jpg", "d.jpg", "b.jpg", "c.jpg" };
    QTest::newRow("to the end") << 0 << 3 << QStringList { "b.jpg", "c.jpg", "d.jpg", "a.jpg" };
    QTest::newRow("onto itself") << 1 << 1 << FourNames;
}

void TestLibraryWindow::cutAndPaste()
{
    QFETCH(int, cut);
    QFETCH(int, pasteAt);
    QFETCH(QStringList, expected);
    WriteFour();
    CreateForm();
    FForm->lstImageFiles->item(cut)->setSelected(true);
    Show(cut);
    // Cutting only remembers the name; the entry is not taken out of the list until it is pasted.
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(FForm->FCutImageName, FourNames[cut]);
    QCOMPARE(Entries(FForm->lstImageFiles), FourNames);

    Show(pasteAt);
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Entries(FForm->lstImageFiles), expected);
    QCOMPARE(FForm->lstImageFiles->currentRow(), pasteAt);
    QCOMPARE(FForm->lstImageFiles->currentItem()->text(), FourNames[cut]);
    QTRY_COMPARE(FForm->lblImageInfo->text(), QStringLiteral("%1    %2 / 4").arg(FourNames[cut]).arg(pasteAt + 1));
    // Pasting uses up the remembered name, which is what secondPasteDoesNothing() relies on.
    QCOMPARE(FForm->FCutImageName, QString());
    // The moved entry keeps its selection.
    QCOMPARE(SelectedRows(FForm->lstImageFiles), QList<int> { pasteAt });
}

void TestLibraryWindow::secondPasteDoesNothing()
{
    WriteFour();
    CreateForm();
    Show(0);
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_X, Qt::ControlModifier);
    Show(2);
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_V, Qt::ControlModifier);
    const QStringList once { "b.jpg", "c.jpg", "a.jpg", "d.jpg" };
    QCOMPARE(Entries(FForm->lstImageFiles), once);
    // Another row is made current first. If the name had been kept, the second paste would move
    // a.jpg to the end instead of leaving the order as it is.
    Show(3);
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Entries(FForm->lstImageFiles), once);
    QCOMPARE(FForm->lstImageFiles->currentRow(), 3);
}

void TestLibraryWindow::cutNameSurvivesRefresh()
{
    WriteFour();
    CreateForm();
    Show(3);
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_X, Qt::ControlModifier);
    // Sorting reads the folder anew and rebuilds the entries. The cut is held as a name, not as a
    // row or an item, so it is still valid afterwards.
    QTest::mouseClick(FForm->btnSortByName, Qt::LeftButton);
    QCOMPARE(FForm->FCutImageName, QStringLiteral("d.jpg"));
    Show(0);
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Entries(FForm->lstImageFiles), (QStringList { "d.jpg", "a.jpg", "b.jpg", "c.jpg" }));
}

void TestLibraryWindow::pasteWithoutCurrentEntryKeepsName()
{
    WriteFour();
    CreateForm();
    Show(1);
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_X, Qt::ControlModifier);
    // Without entries there is no current row to paste at. The name must be kept, so that the
    // paste can still be done later.
    FForm->lstImageFiles->clear();
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(FForm->FCutImageName, QStringLiteral("b.jpg"));
    // A cut with no current entry remembers nothing new.
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(FForm->FCutImageName, QStringLiteral("b.jpg"));

    // A name the list does not hold moves nothing, and is forgotten.
    FForm->RefreshImageList();
    // Differs from the listed b.jpg in case only. Pasting compares names exactly, unlike
    // SelectImageFile(), which ignores the case of A to Z.
    FForm->FCutImageName = QStringLiteral("B.jpg");
    Show(3);
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Entries(FForm->lstImageFiles), FourNames);
    QCOMPARE(FForm->FCutImageName, QString());
}

void TestLibraryWindow::dragAndDrop_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("onto");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("expectedCurrent");
    // onto -1: the empty space below the last entry.
    QTest::newRow("first below the last") << 0 << -1 << QStringList { "b.jpg", "c.jpg", "d.jpg", "a.jpg" } << 3;
    QTest::newRow("last onto first") << 3 << 0 << QStringList { "d.jpg", "a.jpg", "b.jpg", "c.jpg" } << 0;
    QTest::newRow("second onto third") << 1 << 2 << QStringList { "a.jpg", "c.jpg", "b.jpg", "d.jpg" } << 2;
    // In this row and the next the entry lands where it already was. The test recognises such rows
    // by an expected order equal to FourNames.
    QTest::newRow("onto itself") << 2 << 2 << FourNames << 2;
    QTest::newRow("last below the last") << 3 << -1 << FourNames << 3;
}

void TestLibraryWindow::dragAndDrop()
{
    QFETCH(int, from);
    QFETCH(int, onto);
    QFETCH(QStringList, expected);
    QFETCH(int, expectedCurrent);
    WriteFour();
    CreateForm();
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    QListWidget *list = FForm->lstImageFiles;
    Show(from);
    // The handlers are called directly, since a real drag would run its own event loop. Starting
    // the drag records the current row as its source.
    FForm->lstImageFilesStartDrag();
    QCOMPARE(FForm->FDragIndex, from);
    QVERIFY(FForm->lstImageFilesDragOver(list));
    // A drag is accepted only if it comes from the list itself, not from another widget of the
    // same window.
    QVERIFY(!FForm->lstImageFilesDragOver(FForm->Image1));

    const QRect last = list->visualItemRect(list->item(3));
    const QPoint drop
        = onto < 0 ? QPoint(last.center().x(), last.bottom() + 30) : list->visualItemRect(list->item(onto)).center();
    // Checks the test's own drop point: below the last entry there must be no row under it, or the
    // -1 rows would test something else.
    QVERIFY(!list->indexAt(drop).isValid() || onto >= 0);
    FForm->lstImageFilesDragDrop(list, drop.x(), drop.y());
    QCOMPARE(Entries(list), expected);
    QCOMPARE(list->currentRow(), expectedCurrent);
    const bool moved = expected != FourNames;
    // A drop that moves the entry ends the drag and resets the index to -1. One that changes
    // nothing leaves the index as it was.
    QCOMPARE(FForm->FDragIndex, moved ? -1 : from);
    if (moved)
        QTRY_COMPARE(FForm->Image1->Picture(), Decoded(Pics(FourNames[from])));
    // Reordering affects the list alone; the folder still holds the same files.
    QCOMPARE(QDir(Pics()).entryList(QDir::Files, QDir::Name), FourNames);
}

void TestLibraryWindow::dragStartsFromThePointer()
{
    WriteFour();
    CreateForm();
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    QListWidget *list = FForm->lstImageFiles;
    QWidget *viewport = list->viewport();
    const QPoint start = list->visualItemRect(list->item(2)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // Pressing the button is enough to make the entry current and show it; the release comes only
    // after the moves.
    QTRY_COMPARE(FForm->lblImageInfo->text(), QStringLiteral("c.jpg    3 / 4"));
    // A press alone is not yet a drag, so no source row is recorded.
    QCOMPARE(FForm->FDragIndex, -1);
    // The first move arms the drag, the next one beyond the drag distance starts it.
    const QPoint away = start + QPoint(0, 2 * QApplication::startDragDistance() + 10);
    // This move stays within the drag distance. The next one goes to twice that distance plus 10
    // pixels, which is far enough for the list to start dragging.
    QTest::mouseMove(viewport, start + QPoint(0, 1));
    QTest::mouseMove(viewport, away);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, away);
    QCOMPARE(FForm->FDragIndex, 2);

    // Nothing was dropped; a drop without a drag under way does nothing.
    FForm->FDragIndex = -1;
    // Aimed at row 0 on purpose: if row 2 still counted as being dragged, c.jpg would move to the
    // front.
    FForm->lstImageFilesDragDrop(list, start.x(), list->visualItemRect(list->item(0)).center().y());
    QCOMPARE(Entries(list), FourNames);
}

void TestLibraryWindow::dropFromOutsideIsRefused()
{
    WriteFour();
    CreateForm();
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    QListWidget *list = FForm->lstImageFiles;
    Show(0);
    // Puts a drag of row 0 under way, so that a drop is refused because of where it comes from and
    // not for lack of a dragged row.
    FForm->lstImageFilesStartDrag();
    // An event the window system delivers for another program's drag has no source here.
    QMimeData data;
    data.setText(QStringLiteral("b.jpg"));
    const QPoint at = list->visualItemRect(list->item(3)).center();
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
    // Sent to the viewport, because that is where an item view receives its drag and drop events.
    QApplication::sendEvent(list->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(list->viewport(), &drop);
    QCOMPARE(Entries(list), FourNames);
    // The refused drop must not end the list's own drag, so its source row is still recorded.
    QCOMPARE(FForm->FDragIndex, 0);
    // The same refusal with a source inside the window. The point lies on row 3, so an accepted
    // drop would have moved a.jpg to the end.
    FForm->lstImageFilesDragDrop(FForm->Image1, at.x(), at.y());
    QCOMPARE(Entries(list), FourNames);
}

void TestLibraryWindow::scribbleDrawsOnACopy()
{
    WritePicture(Pics(QStringLiteral("white.jpg")), Qt::white, QSize(300, 200));
    QFile file(Pics(QStringLiteral("white.jpg")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Kept to prove at the end that drawing never reached the file.
    const QByteArray bytes = file.readAll();
    file.close();
    CreateForm();
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    Show(0);
    TPreviewImage *image = FForm->Image1;
    const QRectF shown = image->PictureRect();
    // Window pixels per picture pixel. In a 649 by 431 area the 300 by 200 picture is limited by
    // its height, giving 431 / 200 = 2.155; the picture point (50, 100) then lies at about (109,
    // 216) in the widget.
    const double scale = shown.width() / 300;
    const QPoint from = (shown.topLeft() + QPointF(50, 100) * scale).toPoint();
    const QPoint to = (shown.topLeft() + QPointF(250, 100) * scale).toPoint();

    // The right button draws nothing.
    QTest::mousePress(image, Qt::RightButton, {}, from);
    QTest::mouseMove(image, to);
    QTest::mouseRelease(image, Qt::RightButton, {}, to);
    QVERIFY(!FForm->FDrawing);
    QCOMPARE(image->Picture(), Decoded(Pics(QStringLiteral("white.jpg"))));

    QTest::mousePress(image, Qt::LeftButton, {}, from);
    QVERIFY(FForm->FDrawing);
    QTest::mouseMove(image, to);
    // The last position is held in the widget's coordinates, not in those of the picture.
    QCOMPARE(QPoint(FForm->FLastX, FForm->FLastY), to);
    QTest::mouseRelease(image, Qt::LeftButton, {}, to);
    QVERIFY(!FForm->FDrawing);
    // Under the pointer's path in the picture, pure red; above and below it, untouched.
    const int clear = int(3 / scale) + 2;
    QCOMPARE(image->Picture().pixel(150, 100), qRgb(255, 0, 0));
    QCOMPARE(image->Picture().pixel(150, 100 - clear), qRgb(255, 255, 255));
    QCOMPARE(image->Picture().pixel(150, 100 + clear), qRgb(255, 255, 255));
    // Further moves without the button draw nothing.
    const QImage after = image->Picture();
    QTest::mouseMove(image, from + QPoint(0, 30));
    QCOMPARE(image->Picture(), after);

    // Never saved: the file is as it was, and showing it again drops the lines.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    // Clicking the entry again reads the file anew, which replaces the drawn-on copy.
    FForm->lstImageFilesClick();
    QTRY_COMPARE(image->Picture(), Decoded(Pics(QStringLiteral("white.jpg"))));
}

// The folder is empty, so there is no picture when drawing starts. A white bitmap of the widget's
// size takes its place, and widget and picture coordinates are then the same.
void TestLibraryWindow::scribbleWithoutPictureUsesBlankBitmap()
{
    CreateForm();
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    TPreviewImage *image = FForm->Image1;
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseMove(image, QPoint(60, 20));
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(60, 20));
    QCOMPARE(image->Picture().size(), image->size());
    QCOMPARE(image->Picture().pixel(30, 20), qRgb(255, 0, 0));
    // The line is thicker than one pixel: row 21, next to the pointer's path at 20, is red as
    // well, while row 23 is still background.
    QCOMPARE(image->Picture().pixel(30, 21), qRgb(255, 0, 0));
    QCOMPARE(image->Picture().pixel(30, 23), qRgb(255, 255, 255));
    QCOMPARE(image->Picture().pixel(5, 5), qRgb(255, 255, 255));
}

void TestLibraryWindow::previewIsReadAwayFromTheWindow()
{
    WriteFour();
    CreateForm();
    Show(0);
    QTRY_COMPARE(FForm->lblImageInfo->text(), QStringLiteral("a.jpg    1 / 4"));
    // Empties the preview so that the arrival of the next picture can be seen.
    FForm->Image1->Clear();
    // The click returns before the picture is read; of two quick clicks the last one is shown.
    for (const int row : { 1, 2 }) {
        // The two clicks and the checks after them follow one another without waiting for events,
        // as when a user clicks faster than pictures can be read.
        FForm->lstImageFiles->setCurrentRow(row, QItemSelectionModel::NoUpdate);
        FForm->lstImageFilesClick();
    }
    // The header names the current entry at once; its picture follows when read.
    QVERIFY(FForm->Image1->Picture().isNull());
    QCOMPARE(FForm->lblImageInfo->text(), QStringLiteral("c.jpg    3 / 4"));
    QTRY_COMPARE(FForm->Image1->Picture(), Decoded(Pics(QStringLiteral("c.jpg"))));
    // Nothing of the earlier click arrives later.
    QTest::qWait(100);
    // Had the result for b.jpg been accepted late, it could have replaced the current entry's
    // state during the wait.
    QCOMPARE(FForm->lblImageInfo->text(), QStringLiteral("c.jpg    3 / 4"));
}

void TestLibraryWindow::previewOfALargePictureIsReadReduced()
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // Four times the screen's width at the screen's height, so the width decides the reduction. On
    // an 800 by 600 screen the file is 3200 by 600 and the preview picture 800 by 150.
    const QSize large(screen.width() * 4, screen.height());
    WritePicture(Pics(QStringLiteral("large.jpg")), Qt::darkGreen, large);
    CreateForm();
    Show(0);
    QTRY_COMPARE(FForm->lblImageInfo->text(), QStringLiteral("large.jpg    1 / 1"));
    // The limit is the size of the primary screen, not that of the preview area, which is smaller.
    QCOMPARE(FForm->Image1->Picture().size(), large.scaled(screen, Qt::KeepAspectRatio));
}

void TestLibraryWindow::hostileEntryIsRefusedNamingIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // Asks for 2000 scans, far above the 64 that the expected message gives as the limit. The
    // entry must be refused with that reason, not decoded.
    QTest::newRow("scan bomb") << ScanBombJpeg(QSize(7680, 4320), 2000)
                               << QStringLiteral("JPEG画像のスキャン数が多すぎます（64 まで）。");
    // The PNG is encoded in memory and written under a .jpg name by the test. It is a valid
    // picture, so a refusal can only be due to its format.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::cyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The list holds JPEG files; content of another format is not decoded as that.
    QTest::newRow("PNG named .jpg") << png << QString();
}

void TestLibraryWindow::hostileEntryIsRefusedNamingIt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    WriteFour();
    QFile f(Pics(QStringLiteral("b.jpg")));
    // Overwrites the valid b.jpg before the window is built, so the entry is listed like the
    // others.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    CreateForm();
    Show(0);
    // Waits until a.jpg is visible, so that the empty preview further down proves it was removed
    // and not merely never loaded.
    QTRY_COMPARE(FForm->Image1->Picture(), Decoded(Pics(QStringLiteral("a.jpg"))));
    QTest::mouseClick(FForm->btnNext, Qt::LeftButton);
    QTRY_COMPARE(FDialogs->Messages.size(), 1);
    const QString message = FDialogs->Messages[0];
    // The message consists of the full path, a CR LF line break and then the reason. For a row
    // without a reason, only the path and the line break are really checked.
    QVERIFY2(message.startsWith(Pics(QStringLiteral("b.jpg")) + QStringLiteral("\r\n")) && message.endsWith(reason),
        qPrintable(message));
    // The entry is current all the same, with no picture of another entry in its place.
    QCOMPARE(FForm->lblImageInfo->text(), QStringLiteral("b.jpg    2 / 4"));
    QVERIFY(FForm->Image1->Picture().isNull());
    // Copying it is refused the same way.
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_C, Qt::ControlModifier);
    // Messages accumulate, so the refused copy adds a second one to that of the preview.
    QTRY_COMPARE(FDialogs->Messages.size(), 2);
    QVERIFY2(FDialogs->Messages[1].startsWith(Pics(QStringLiteral("b.jpg"))), qPrintable(FDialogs->Messages[1]));
}

// The Q_OBJECT class is declared in a .cpp file, so the code moc generates for it has to be
// included here, after the class, for the test to link.
QM_TEST_MAIN(TestLibraryWindow)
#include "tst_library_window.moc"
