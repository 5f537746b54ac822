// "PowerPoint作成" in the main window, against the recording automation object.
#include "app/main_window.h"
#include "export/automation_factory.h"
#include "settings/app_settings.h"
#include "support/fake_platform.h"
#include "support/recording_automation.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

// QtTest calls init() before and cleanup() after each test function and each data row, so every
// run has its own folder, settings and recorder. The tests build the window themselves, because
// its list is filled from the save folder at construction and the pictures must be on disk by
// then.
class TestMainWindowPresentation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void slidesFollowTheListAsLeft_data();
    void slidesFollowTheListAsLeft();
    void emptyListStartsNothing();

private:
    void CreateForm();
    // Without a name this gives the folder itself, trailing slash included, which is the form
    // init() hands to SetSaveFolder().
    QString Pics(const QString &name = {}) const { return FDir->filePath(QStringLiteral("pics/") + name); }

    std::unique_ptr<QTemporaryDir> FDir;
    TScriptedDialogs FDialogs;
    TAutomationRecorder FRecorder;
    std::unique_ptr<TAppSettings> FSettings;
    TFakeHotKeys FHotKeys;
    TFakeScreenGrabber FScreen;
    std::unique_ptr<TMainWindow> FForm;
};

void TestMainWindowPresentation::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("pics")));
    FDialogs = {};
    SetDialogs(&FDialogs);
    FRecorder = {};
    SetAutomationFactory(FRecorder.Factory());
    FSettings = std::make_unique<TAppSettings>(FDir->filePath(QStringLiteral("q.ini")));
    FSettings->SetSaveFolder(Pics());
    AppSettings = FSettings.get();
}

void TestMainWindowPresentation::cleanup()
{
    // The window goes first, while the settings, factory and dialogs it may still use are in
    // place.
    FForm.reset();
    AppSettings = nullptr;
    SetAutomationFactory({});
    SetDialogs(nullptr);
}

void TestMainWindowPresentation::CreateForm()
{
    FForm = std::make_unique<TMainWindow>(FHotKeys, FScreen);
}

void TestMainWindowPresentation::slidesFollowTheListAsLeft_data()
{
    // textBoxes is the total for the whole run: three pictures remain in the list, so layout 1
    // must give 3 boxes and layout 0 none.
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("textBoxes");
    QTest::newRow("layout 1") << 1 << 3;
    QTest::newRow("layout 0") << 0 << 0;
}

void TestMainWindowPresentation::slidesFollowTheListAsLeft()
{
    QFETCH(int, layout);
    QFETCH(int, textBoxes);

    FSettings->SetPowerPointLayout(layout);
    for (const char *name : { "a.jpg", "b.jpg", "c.jpg", "d.jpg" }) {
        QImage picture(32, 18, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        QVERIFY(picture.save(Pics(QString::fromLatin1(name)), "JPEG"));
        // Keyed by the bare file name. 24 by 13.5 is 32 by 18 times 0.75, so the proportions of
        // the saved picture are kept.
        FRecorder.PictureSizes.insert(QString::fromLatin1(name), { 24, 13.5 });
    }
    CreateForm();
    QListWidget *list = FForm->lstImageFiles;
    QCOMPARE(list->count(), 4);

    // Cut a, paste it at c: b, c, a, d. Then leave b out: c, a, d.
    list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    FForm->FormKeyDown(Qt::Key_X, Qt::ControlModifier);
    list->setCurrentRow(2, QItemSelectionModel::NoUpdate);
    FForm->FormKeyDown(Qt::Key_V, Qt::ControlModifier);
    list->clearSelection();
    // The exclude button goes by the selection, whereas cut and paste above were steered by the
    // current row. Clearing the selection first makes sure that row 0 alone is left out.
    list->item(0)->setSelected(true);
    QTest::mouseClick(FForm->btnExcludeImage, Qt::LeftButton);
    // Whatever is selected or current now plays no part.
    list->item(2)->setSelected(true);
    list->setCurrentRow(1, QItemSelectionModel::NoUpdate);

    QTest::mouseClick(FForm->btnCreatePowerPoint, Qt::LeftButton);

    QCOMPARE(FDialogs.Messages, QStringList());
    QStringList inserted;
    int boxes = 0;
    for (const TAutomationCall &c : FRecorder.Calls) {
        if (c.Member == QLatin1String("Shapes.AddPicture"))
            inserted << AutomationString(c.Arguments[0]);
        boxes += c.Member == QLatin1String("Shapes.AddTextbox");
    }
    // Comparing the whole list checks the order and the number of pictures at once, and that b.jpg
    // is absent.
    QCOMPARE(inserted,
        (QStringList { Pics(QStringLiteral("c.jpg")), Pics(QStringLiteral("a.jpg")), Pics(QStringLiteral("d.jpg")) }));
    QCOMPARE(boxes, textBoxes);
}

void TestMainWindowPresentation::emptyListStartsNothing()
{
    CreateForm();
    QCOMPARE(FForm->lstImageFiles->count(), 0);
    QTest::mouseClick(FForm->btnCreatePowerPoint, Qt::LeftButton);
    QCOMPARE(FDialogs.Messages, QStringList { QStringLiteral("PowerPointにする画像がありません。") });
    // Created staying 0 shows that the empty list is noticed before an automation object is made,
    // not after.
    QCOMPARE(FRecorder.Created, 0);
}

QM_TEST_MAIN(TestMainWindowPresentation)
#include "tst_main_window_presentation.moc"
