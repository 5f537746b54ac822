/*
 * Runs the main window's library search on real picture files: init writes four captures and an
 * edit record into a temporary folder, the window's indexer reads their words in the background,
 * and the tests type queries and look at the list, the header and the matched words. Most tests
 * wait until the indexer is no longer busy before they type, since results depend on what has been
 * read. Settings, dialogs, hot keys, screen grabber and automation are replaced by local or
 * recording ones, installed before the window is created and removed after it is gone.
 */
#include "app/main_window.h"
#include "editor/capture_window.h"
#include "export/automation_factory.h"
#include "files/edit_record_writer.h"
#include "model/annotation_lists.h"
#include "search/capture_indexer.h"
#include "search/search_index.h"
#include "settings/app_settings.h"
#include "support/fake_platform.h"
#include "support/recording_automation.h"
#include "support/screen_text.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {
// What the user sees of the list: the entries the search leaves shown, in order.
QStringList Shown(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden())
            names << list->item(i)->text();
    return names;
}

// Draws the lines as a picture and saves it as JPEG, so the words have to be recognised from
// pixels. A failed QVERIFY in a helper marks the test as failed but returns only from the helper.
void WriteCapture(const QString &path, const QStringList &lines)
{
    QVERIFY(ScreenText(lines, QStringLiteral("Noto Sans CJK JP"), 10, 1, false).save(path, "JPEG", 95));
}
} // namespace

class TestLibrarySearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void filtersByWordsOfPictureAndTypedTexts_data();
    void filtersByWordsOfPictureAndTypedTexts();
    void keepsOrderAndExclusions();
    void prevNextPassHiddenEntries();
    void exclusionMovesToAFoundEntry();
    void replacedFileIsReadAgain();
    void indexOutlivesTheWindowAndNeverWritesCaptures();
    void headerCountsFoundEntries_data();
    void headerCountsFoundEntries();
    void presentationTakesFoundEntries_data();
    void presentationTakesFoundEntries();
    void captureSavedWhileSearchingStaysShown_data();
    void captureSavedWhileSearchingStaysShown();

private:
    void CreateForm();
    // Types into the search box as an input method commits text.
    void Type(const QString &text);

    // The window holds on to the hot keys and the grabber by reference, so FForm stands after
    // them: members are destroyed in reverse order, and the window goes first.
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TScriptedDialogs> FDialogs;
    std::unique_ptr<TAppSettings> FSettings;
    std::unique_ptr<TFakeHotKeys> FHotKeys;
    std::unique_ptr<TFakeScreenGrabber> FScreen;
    std::unique_ptr<TMainWindow> FForm;
    TAutomationRecorder FRecorder;
    QString FPics;
};

void TestLibrarySearch::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    // Sends the search index into the temporary folder, so a test starts with no captures read and
    // leaves the user's cache alone. It has to be set before a window is created.
    qputenv("XDG_CACHE_HOME", FDir->filePath(QStringLiteral("cache")).toLocal8Bit());
    FPics = FDir->filePath(QStringLiteral("pics"));
    QVERIFY(QDir().mkpath(FPics));
    FDialogs = std::make_unique<TScriptedDialogs>();
    SetDialogs(FDialogs.get());
    // The recorder is a plain member that lives through all the tests, so calls from the previous
    // one are dropped here.
    FRecorder = {};
    SetAutomationFactory(FRecorder.Factory());
    FSettings = std::make_unique<TAppSettings>(FDir->filePath(QStringLiteral("q.ini")));
    FSettings->SetSaveFolder(FPics);
    AppSettings = FSettings.get();
    FHotKeys = std::make_unique<TFakeHotKeys>();
    FScreen = std::make_unique<TFakeScreenGrabber>();

    WriteCapture(FPics + "/img001.jpg", { QStringLiteral("設定を保存しました"), QStringLiteral("OK") });
    WriteCapture(FPics + "/img002.jpg", { QStringLiteral("Error: file not found"), QStringLiteral("Retry") });
    WriteCapture(FPics + "/img003.jpg", { QStringLiteral("Hello world") });
    // The text typed onto img003, which its picture need not show legibly.
    TAnnotations marks;
    auto text = std::make_unique<TDrawText>();
    text->Text = QStringLiteral("ﾒﾓ 請求書");
    text->Size = 12;
    text->FontName = QStringLiteral("Segoe UI");
    marks.Texts.Add(std::move(text));
    // The record shares its base name with img003.jpg, and the searches below expect its text to
    // count as words of that capture.
    WriteEditRecord(FPics + "/img003.json", marks.Lists(), QSize(100, 40));
    WriteCapture(FPics + "/img004.jpg",
        { QStringLiteral("ファイルを開く"), QStringLiteral("Settings saved"), QStringLiteral("OK") });
}

// The window goes first, while the settings, dialogs and folder it works with still exist. Only
// then are the global pointers cleared, before the next init replaces the objects behind them.
void TestLibrarySearch::cleanup()
{
    FForm.reset();
    AppSettings = nullptr;
    SetAutomationFactory({});
    SetDialogs(nullptr);
    FDir.reset();
    qunsetenv("XDG_CACHE_HOME");
}

void TestLibrarySearch::CreateForm()
{
    FForm = std::make_unique<TMainWindow>(*FHotKeys, *FScreen);
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
}

// The event is handled before sendEvent returns, so the list can be checked at once. The text goes
// in at the cursor, so a second call adds to the first: "e" and then "rr" makes "err".
void TestLibrarySearch::Type(const QString &text)
{
    FForm->edtSearch->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(FForm->edtSearch, &commit);
}

// The last column is the label beside the search, which quotes the capture's own spelling and not
// the query's: SETTINGS finds img004 and shows "Settings", and the full-width メモ shows the
// half-width ﾒﾓ typed onto img003.
void TestLibrarySearch::filtersByWordsOfPictureAndTypedTexts_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("words");
    QTest::newRow("japanese") << QStringLiteral("保存") << QStringList { "img001.jpg" }
                              << QStringLiteral("一致：設定を保存しました");
    QTest::newRow("letter case") << QStringLiteral("SETTINGS") << QStringList { "img004.jpg" }
                                 << QStringLiteral("一致：Settings");
    QTest::newRow("full-width letters") << QStringLiteral("ｅｒｒｏｒ") << QStringList { "img002.jpg" }
                                        << QStringLiteral("一致：Error:");
    QTest::newRow("typed text, full-width query")
        << QStringLiteral("メモ") << QStringList { "img003.jpg" } << QStringLiteral("一致：ﾒﾓ");
    QTest::newRow("half-width query") << QStringLiteral("ﾌｧｲﾙ") << QStringList { "img004.jpg" }
                                      << QStringLiteral("一致：ファイルを開く");
    QTest::newRow("several words") << QStringLiteral("file not") << QStringList { "img002.jpg" }
                                   << QStringLiteral("一致：Error: file not found");
    QTest::newRow("in two captures") << QStringLiteral("ok") << QStringList { "img001.jpg", "img004.jpg" }
                                     << QStringLiteral("一致：OK");
    QTest::newRow("nowhere") << QStringLiteral("zebra") << QStringList() << QString();
}

void TestLibrarySearch::filtersByWordsOfPictureAndTypedTexts()
{
    QFETCH(QString, query);
    CreateForm();
    // The folder is read in the background, with progress, while the list is usable.
    QVERIFY(FForm->lblSearchProgress->isVisible());
    QVERIFY(FForm->lblSearchProgress->text().contains(QStringLiteral(" / 4")));
    QCOMPARE(Shown(FForm->lstImageFiles).size(), 4);
    // Waiting this way keeps the event loop running, so the indexer's results can reach the
    // window. The limit of 60 seconds leaves room for slow text recognition.
    QTRY_VERIFY_WITH_TIMEOUT(!FForm->FIndexer->Busy(), 60000);
    QVERIFY(!FForm->lblSearchProgress->isVisible());
    Type(query);
    QTEST(Shown(FForm->lstImageFiles), "shown");
    QFETCH(QStringList, shown);
    // A search makes its first found entry current; when nothing is found, no entry may stay
    // current, which the list reports as row -1.
    if (!shown.isEmpty())
        QCOMPARE(FForm->lstImageFiles->currentItem()->text(), shown.first());
    else
        QCOMPARE(FForm->lstImageFiles->currentRow(), -1);
    QTEST(FForm->lblSearchWords->text(), "words");
    FForm->edtSearch->clear();
    QCOMPARE(Shown(FForm->lstImageFiles).size(), 4);
    QVERIFY(FForm->lblSearchWords->text().isEmpty());
}

void TestLibrarySearch::keepsOrderAndExclusions()
{
    CreateForm();
    QTRY_VERIFY_WITH_TIMEOUT(!FForm->FIndexer->Busy(), 60000);
    // img004 cut and pasted before img001, img002 left out.
    FForm->lstImageFiles->setCurrentRow(3);
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_X, Qt::ControlModifier);
    FForm->lstImageFiles->setCurrentRow(0);
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_V, Qt::ControlModifier);
    // The list now reads img004, img001, img002, img003, so row 2 is img002. ClearAndSelect leaves
    // it as the only selected entry, so the button excludes nothing else.
    FForm->lstImageFiles->setCurrentRow(2, QItemSelectionModel::ClearAndSelect);
    QCOMPARE(FForm->lstImageFiles->currentItem()->text(), QStringLiteral("img002.jpg"));
    QTest::mouseClick(FForm->btnExcludeImage, Qt::LeftButton);
    const QStringList listed { "img004.jpg", "img001.jpg", "img003.jpg" };
    QCOMPARE(Shown(FForm->lstImageFiles), listed);
    // The letter is also in img002 ("Error"), so its absence from the result shows that a search
    // does not bring back an excluded entry.
    Type(QStringLiteral("e"));
    QCOMPARE(Shown(FForm->lstImageFiles), (QStringList { "img004.jpg", "img003.jpg" }));
    // Ctrl+V in the box pastes text instead of moving an entry.
    QTest::keyClick(FForm->edtSearch, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(FForm->edtSearch, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(FForm->edtSearch->text(), QString());
    QCOMPARE(Shown(FForm->lstImageFiles), listed);
    QTest::keyClick(FForm->edtSearch, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(FForm->edtSearch->text(), QStringLiteral("e"));
    FForm->edtSearch->clear();
    QCOMPARE(Shown(FForm->lstImageFiles), listed);
    // A new capture joins the end while a search is on, once its words are read.
    Type(QStringLiteral("hello"));
    WriteCapture(FPics + "/img005.jpg", { QStringLiteral("Hello again") });
    // The file was written behind the window's back, so the list has to be told to look at the
    // folder again.
    FForm->UpdateImageList();
    QTRY_VERIFY_WITH_TIMEOUT(!FForm->FIndexer->Busy(), 60000);
    QCOMPARE(Shown(FForm->lstImageFiles), (QStringList { "img003.jpg", "img005.jpg" }));
    FForm->edtSearch->clear();
    QCOMPARE(Shown(FForm->lstImageFiles), listed + QStringList { "img005.jpg" });
}

void TestLibrarySearch::prevNextPassHiddenEntries()
{
    CreateForm();
    QTRY_VERIFY_WITH_TIMEOUT(!FForm->FIndexer->Busy(), 60000);
    Type(QStringLiteral("ok"));
    QCOMPARE(FForm->lstImageFiles->currentItem()->text(), QStringLiteral("img001.jpg"));
    // "ok" is in img001 and img004 only, so one step must pass over the hidden img002 and img003.
    // The second click finds nothing further and stays where it is instead of going round to the
    // start.
    QTest::mouseClick(FForm->btnNext, Qt::LeftButton);
    QCOMPARE(FForm->lstImageFiles->currentItem()->text(), QStringLiteral("img004.jpg"));
    QTest::mouseClick(FForm->btnNext, Qt::LeftButton);
    QCOMPARE(FForm->lstImageFiles->currentItem()->text(), QStringLiteral("img004.jpg"));
    QTest::mouseClick(FForm->btnPrev, Qt::LeftButton);
    QCOMPARE(FForm->lstImageFiles->currentItem()->text(), QStringLiteral("img001.jpg"));
    // The arrow key is handled by the list and not by the buttons, and has to pass over hidden
    // entries as well.
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_Down);
    QCOMPARE(FForm->lstImageFiles->currentItem()->text(), QStringLiteral("img004.jpg"));
    QCOMPARE(FForm->lblSearchWords->text(), QStringLiteral("一致：OK"));
}

void TestLibrarySearch::exclusionMovesToAFoundEntry()
{
    CreateForm();
    QTRY_VERIFY_WITH_TIMEOUT(!FForm->FIndexer->Busy(), 60000);
    Type(QStringLiteral("ok"));
    QCOMPARE(FForm->lstImageFiles->currentItem()->text(), QStringLiteral("img001.jpg"));
    // img002, hidden, now sits in img001's place: the next found entry becomes current instead.
    QTest::mouseClick(FForm->btnExcludeImage, Qt::LeftButton);
    QCOMPARE(FForm->lstImageFiles->currentItem()->text(), QStringLiteral("img004.jpg"));
    // Of the three entries still listed, img002, img003 and img004, only img004 is found: hence 1
    // / 1, with 3 as the total.
    QCOMPARE(FForm->lblImageInfo->text(), QStringLiteral("img004.jpg    1 / 1（全 3 件中）"));
    // The last found entry left out: none is current, though hidden ones remain.
    QTest::mouseClick(FForm->btnExcludeImage, Qt::LeftButton);
    QCOMPARE(FForm->lstImageFiles->currentRow(), -1);
    FForm->edtSearch->clear();
    QCOMPARE(Shown(FForm->lstImageFiles), (QStringList { "img002.jpg", "img003.jpg" }));
}

void TestLibrarySearch::replacedFileIsReadAgain()
{
    CreateForm();
    QTRY_VERIFY_WITH_TIMEOUT(!FForm->FIndexer->Busy(), 60000);
    // Same name, same size class, other words: the stamp differs in size or time.
    QTest::qWait(20);
    WriteCapture(FPics + "/img003.jpg", { QStringLiteral("Goodbye everyone"), QStringLiteral("Cancel") });
    // Nothing else happens between rewriting the file and the wait, so sorting has to make the
    // window notice the changed file and queue it for reading.
    QTest::mouseClick(FForm->btnSortByName, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!FForm->FIndexer->Busy(), 60000);
    Type(QStringLiteral("goodbye"));
    QCOMPARE(Shown(FForm->lstImageFiles), QStringList { "img003.jpg" });
    FForm->edtSearch->clear();
    Type(QStringLiteral("hello"));
    // The words read from the old picture must be gone, not merely joined by the new ones.
    QCOMPARE(Shown(FForm->lstImageFiles), QStringList());
    // The typed text still counts.
    FForm->edtSearch->clear();
    Type(QStringLiteral("請求書"));
    QCOMPARE(Shown(FForm->lstImageFiles), QStringList { "img003.jpg" });
}

void TestLibrarySearch::indexOutlivesTheWindowAndNeverWritesCaptures()
{
    // The listing holds the edit record besides the four pictures, so a changed, added or removed
    // record would be noticed too.
    const QStringList before = QDir(FPics).entryList(QDir::Files, QDir::Name);
    QList<QDateTime> times;
    for (const QString &name : before)
        times << QFileInfo(FPics + "/" + name).lastModified();
    CreateForm();
    QTRY_VERIFY_WITH_TIMEOUT(!FForm->FIndexer->Busy(), 60000);
    // The index is looked for only after the window is destroyed, so by then it must have been
    // written to disk.
    FForm.reset();
    const QString index = TSearchIndex::DefaultFileName();
    QVERIFY(index.startsWith(FDir->filePath(QStringLiteral("cache/"))));
    QVERIFY(QFileInfo(index).isFile());
    QCOMPARE(QDir(FPics).entryList(QDir::Files, QDir::Name), before);
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(QFileInfo(FPics + "/" + before[i]).lastModified(), times[i]);
    // A second start finds every capture read: nothing to recognise, the search answers at once.
    CreateForm();
    // Checked without waiting: if any capture had to be read again, the indexer would be busy
    // here.
    QVERIFY(!FForm->FIndexer->Busy());
    QVERIFY(!FForm->lblSearchProgress->isVisible());
    Type(QStringLiteral("retry"));
    QCOMPARE(Shown(FForm->lstImageFiles), QStringList { "img002.jpg" });
}

void TestLibrarySearch::headerCountsFoundEntries_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<int>("nextClicks");
    QTest::addColumn<QString>("header");
    QTest::newRow("no query") << QStringList() << 0 << 1 << QStringLiteral("img002.jpg    2 / 4");
    QTest::newRow("first found") << QStringList { "ok" } << 0 << 0
                                 << QStringLiteral("img001.jpg    1 / 2（全 4 件中）");
    QTest::newRow("next found") << QStringList { "ok" } << 0 << 1 << QStringLiteral("img004.jpg    2 / 2（全 4 件中）");
    // "e" finds img002, img003 and img004 and makes img002 current; adding "rr" leaves img002
    // alone, hence 1 / 1.
    QTest::newRow("narrowed, the current entry kept")
        << QStringList { "e", "rr" } << 0 << 0 << QStringLiteral("img002.jpg    1 / 1（全 4 件中）");
    // Two backspaces turn "err" into "e", so img003 and img004 join img002, which stays current as
    // the first of 3.
    QTest::newRow("widened, the current entry kept")
        << QStringList { "err" } << 2 << 0 << QStringLiteral("img002.jpg    1 / 3（全 4 件中）");
}

void TestLibrarySearch::headerCountsFoundEntries()
{
    QFETCH(QStringList, typed);
    QFETCH(int, backspaces);
    QFETCH(int, nextClicks);
    CreateForm();
    QTRY_VERIFY_WITH_TIMEOUT(!FForm->FIndexer->Busy(), 60000);
    for (const QString &piece : typed)
        Type(piece);
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(FForm->edtSearch, Qt::Key_Backspace);
    for (int i = 0; i < nextClicks; ++i)
        QTest::mouseClick(FForm->btnNext, Qt::LeftButton);
    QTEST(FForm->lblImageInfo->text(), "header");
    // Without the query the place counts every listed entry again.
    const QString current = FForm->lstImageFiles->currentItem()->text();
    FForm->edtSearch->clear();
    // With no query nothing is hidden, so the row number plus one is the place: img004 in row 3
    // gives 4 / 4.
    QCOMPARE(FForm->lblImageInfo->text(),
        QStringLiteral("%1    %2 / 4").arg(current).arg(FForm->lstImageFiles->currentRow() + 1));
}

// The rows expect the list as the test rearranges it, with img004 first and img002 excluded. When
// the search leaves nothing, a message is expected and no picture may be inserted.
void TestLibrarySearch::presentationTakesFoundEntries_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("no query") << QString() << QStringList { "img004.jpg", "img001.jpg", "img003.jpg" } << QStringList();
    QTest::newRow("found, in list order, the left-out one still out")
        << QStringLiteral("e") << QStringList { "img004.jpg", "img003.jpg" } << QStringList();
    QTest::newRow("nothing found") << QStringLiteral("zebra") << QStringList()
                                   << QStringList { QStringLiteral("PowerPointにする画像がありません。") };
}

void TestLibrarySearch::presentationTakesFoundEntries()
{
    QFETCH(QString, query);
    QFETCH(QStringList, pictures);
    for (const char *name : { "img001.jpg", "img002.jpg", "img003.jpg", "img004.jpg" })
        FRecorder.PictureSizes.insert(QString::fromLatin1(name), { 24, 13.5 });
    CreateForm();
    QTRY_VERIFY_WITH_TIMEOUT(!FForm->FIndexer->Busy(), 60000);
    // img004 cut and pasted first, img002 (which "e" finds) left out.
    FForm->lstImageFiles->setCurrentRow(3);
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_X, Qt::ControlModifier);
    FForm->lstImageFiles->setCurrentRow(0);
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_V, Qt::ControlModifier);
    FForm->lstImageFiles->setCurrentRow(2, QItemSelectionModel::ClearAndSelect);
    QCOMPARE(FForm->lstImageFiles->currentItem()->text(), QStringLiteral("img002.jpg"));
    QTest::mouseClick(FForm->btnExcludeImage, Qt::LeftButton);
    // Without a query the search box is not touched at all, so that row covers a window in which
    // no search was ever made.
    if (!query.isEmpty())
        Type(query);
    QTest::mouseClick(FForm->btnCreatePowerPoint, Qt::LeftButton);
    QTEST(FDialogs->Messages, "messages");
    QStringList inserted;
    // The calls are in the order they were made, so this checks the order of the pictures too.
    // Only file names are compared, because the folder is a new temporary one for each test.
    for (const TAutomationCall &c : FRecorder.Calls)
        if (c.Member == QLatin1String("Shapes.AddPicture"))
            inserted << QFileInfo(AutomationString(c.Arguments[0])).fileName();
    QCOMPARE(inserted, pictures);
}

void TestLibrarySearch::captureSavedWhileSearchingStaysShown_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("words");
    QTest::newRow("its words match") << QStringLiteral("hello") << QStringList { "img003.jpg", "img005.jpg" }
                                     << QStringLiteral("一致：Hello");
    // The matched words are empty here because the saved capture is current and "ok" is not among
    // its words.
    QTest::newRow("its words do not match")
        << QStringLiteral("ok") << QStringList { "img001.jpg", "img004.jpg" } << QString();
}

// The library follows every save: the new capture is shown and current while the search is on,
// before and after its words are read, until the query changes.
void TestLibrarySearch::captureSavedWhileSearchingStaysShown()
{
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    CreateForm();
    TfrmCapture capture;
    FForm->FollowCaptures(&capture);
    QTRY_VERIFY_WITH_TIMEOUT(!FForm->FIndexer->Busy(), 60000);
    Type(query);
    const QStringList before = Shown(FForm->lstImageFiles);
    WriteCapture(FPics + "/img005.jpg", { QStringLiteral("Hello again") });
    // The signal is sent by hand in place of a real save, so the file must already be in the
    // folder when the window reacts to it.
    Q_EMIT capture.CaptureSaved(FPics + "/img005.jpg");
    const QStringList withSaved = QStringList(before) << "img005.jpg";
    // Both %1 are replaced by the same number, since the new capture is the last one shown:
    // "hello" gives 2 / 2 and "ok" gives 3 / 3, each out of 5 listed.
    const QString header = QStringLiteral("img005.jpg    %1 / %1（全 5 件中）").arg(withSaved.size());
    // The first pass checks straight after the signal, the second once the indexer has finished;
    // reading the words must change neither the list, the current entry nor the header.
    for (bool read : { false, true }) {
        if (read)
            QTRY_VERIFY_WITH_TIMEOUT(!FForm->FIndexer->Busy(), 60000);
        QCOMPARE(Shown(FForm->lstImageFiles), withSaved);
        QCOMPARE(FForm->lstImageFiles->currentItem()->text(), QStringLiteral("img005.jpg"));
        QCOMPARE(FForm->lblImageInfo->text(), header);
    }
    QTEST(FForm->lblSearchWords->text(), "words");
    // A changed query filters it like any other entry.
    QTest::keyClick(FForm->edtSearch, Qt::Key_Backspace);
    // Deleting the last letter and typing it again ends with the same query, but the text has
    // changed on the way, so the saved capture loses its special place: "ok" now hides img005,
    // while "hello" keeps it as a real match.
    Type(query.right(1));
    QCOMPARE(Shown(FForm->lstImageFiles), found);
    // The current entry stays if it is still found; otherwise the first found one takes over,
    // which is img001 for "ok".
    QCOMPARE(FForm->lstImageFiles->currentItem()->text(),
        found.contains("img005.jpg") ? QStringLiteral("img005.jpg") : found.first());
}

QM_TEST_MAIN(TestLibrarySearch)
#include "tst_library_search.moc"
