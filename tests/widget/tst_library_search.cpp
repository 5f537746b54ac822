#include "app/main_window.h"
#include "files/edit_record_writer.h"
#include "model/annotation_lists.h"
#include "search/capture_indexer.h"
#include "search/search_index.h"
#include "settings/app_settings.h"
#include "support/fake_platform.h"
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
    void replacedFileIsReadAgain();
    void indexOutlivesTheWindowAndNeverWritesCaptures();

private:
    void CreateForm();
    // Types into the search box as an input method commits text.
    void Type(const QString &text);

    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TScriptedDialogs> FDialogs;
    std::unique_ptr<TAppSettings> FSettings;
    std::unique_ptr<TFakeHotKeys> FHotKeys;
    std::unique_ptr<TFakeScreenGrabber> FScreen;
    std::unique_ptr<TMainWindow> FForm;
    QString FPics;
};

void TestLibrarySearch::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CACHE_HOME", FDir->filePath(QStringLiteral("cache")).toLocal8Bit());
    FPics = FDir->filePath(QStringLiteral("pics"));
    QVERIFY(QDir().mkpath(FPics));
    FDialogs = std::make_unique<TScriptedDialogs>();
    SetDialogs(FDialogs.get());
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
    WriteEditRecord(FPics + "/img003.json", marks.Lists(), QSize(100, 40));
    WriteCapture(FPics + "/img004.jpg", { QStringLiteral("ファイルを開く"), QStringLiteral("Settings saved"), QStringLiteral("OK") });
}

void TestLibrarySearch::cleanup()
{
    FForm.reset();
    AppSettings = nullptr;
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

void TestLibrarySearch::Type(const QString &text)
{
    FForm->edtSearch->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(FForm->edtSearch, &commit);
}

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
    QTest::newRow("typed text, full-width query") << QStringLiteral("メモ") << QStringList { "img003.jpg" }
                                                  << QStringLiteral("一致：ﾒﾓ");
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
    QTRY_VERIFY_WITH_TIMEOUT(!FForm->FIndexer->Busy(), 60000);
    QVERIFY(!FForm->lblSearchProgress->isVisible());
    Type(query);
    QTEST(Shown(FForm->lstImageFiles), "shown");
    QFETCH(QStringList, shown);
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
    FForm->lstImageFiles->setCurrentRow(2, QItemSelectionModel::ClearAndSelect);
    QCOMPARE(FForm->lstImageFiles->currentItem()->text(), QStringLiteral("img002.jpg"));
    QTest::mouseClick(FForm->btnExcludeImage, Qt::LeftButton);
    const QStringList listed { "img004.jpg", "img001.jpg", "img003.jpg" };
    QCOMPARE(Shown(FForm->lstImageFiles), listed);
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
    QTest::mouseClick(FForm->btnNext, Qt::LeftButton);
    QCOMPARE(FForm->lstImageFiles->currentItem()->text(), QStringLiteral("img004.jpg"));
    QTest::mouseClick(FForm->btnNext, Qt::LeftButton);
    QCOMPARE(FForm->lstImageFiles->currentItem()->text(), QStringLiteral("img004.jpg"));
    QTest::mouseClick(FForm->btnPrev, Qt::LeftButton);
    QCOMPARE(FForm->lstImageFiles->currentItem()->text(), QStringLiteral("img001.jpg"));
    QTest::keyClick(FForm->lstImageFiles, Qt::Key_Down);
    QCOMPARE(FForm->lstImageFiles->currentItem()->text(), QStringLiteral("img004.jpg"));
    QCOMPARE(FForm->lblSearchWords->text(), QStringLiteral("一致：OK"));
}

void TestLibrarySearch::replacedFileIsReadAgain()
{
    CreateForm();
    QTRY_VERIFY_WITH_TIMEOUT(!FForm->FIndexer->Busy(), 60000);
    // Same name, same size class, other words: the stamp differs in size or time.
    QTest::qWait(20);
    WriteCapture(FPics + "/img003.jpg", { QStringLiteral("Goodbye everyone"), QStringLiteral("Cancel") });
    QTest::mouseClick(FForm->btnSortByName, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!FForm->FIndexer->Busy(), 60000);
    Type(QStringLiteral("goodbye"));
    QCOMPARE(Shown(FForm->lstImageFiles), QStringList { "img003.jpg" });
    FForm->edtSearch->clear();
    Type(QStringLiteral("hello"));
    QCOMPARE(Shown(FForm->lstImageFiles), QStringList());
    // The typed text still counts.
    FForm->edtSearch->clear();
    Type(QStringLiteral("請求書"));
    QCOMPARE(Shown(FForm->lstImageFiles), QStringList { "img003.jpg" });
}

void TestLibrarySearch::indexOutlivesTheWindowAndNeverWritesCaptures()
{
    const QStringList before = QDir(FPics).entryList(QDir::Files, QDir::Name);
    QList<QDateTime> times;
    for (const QString &name : before)
        times << QFileInfo(FPics + "/" + name).lastModified();
    CreateForm();
    QTRY_VERIFY_WITH_TIMEOUT(!FForm->FIndexer->Busy(), 60000);
    FForm.reset();
    const QString index = TSearchIndex::DefaultFileName();
    QVERIFY(index.startsWith(FDir->filePath(QStringLiteral("cache/"))));
    QVERIFY(QFileInfo(index).isFile());
    QCOMPARE(QDir(FPics).entryList(QDir::Files, QDir::Name), before);
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(QFileInfo(FPics + "/" + before[i]).lastModified(), times[i]);
    // A second start finds every capture read: nothing to recognise, the search answers at once.
    CreateForm();
    QVERIFY(!FForm->FIndexer->Busy());
    QVERIFY(!FForm->lblSearchProgress->isVisible());
    Type(QStringLiteral("retry"));
    QCOMPARE(Shown(FForm->lstImageFiles), QStringList { "img002.jpg" });
}

QM_TEST_MAIN(TestLibrarySearch)
#include "tst_library_search.moc"
