/*
 * Checks that a capture whose files cannot be written returns to the screen with its drawing, and
 * that a later save still works. The write failure is forced by a file size limit that lives for
 * one block; the same answer is given once on closing the window and once on asking to open a
 * record.
 */
#include "support/capture_editor.h"
#include "support/file_size_limit.h"
#include "support/noise_picture.h"
#include "support/test_main.h"

#include <QDir>
#include <QPushButton>

namespace {
// Hidden files are listed too, so a hidden temporary file left by a failed write would count.
QStringList Saved(const QString &AFolder)
{
    return QDir(AFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
} // namespace

class TestCaptureFailedSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void captureComesBackWhenItsFilesFail_data();
    void captureComesBackWhenItsFilesFail();
};

void TestCaptureFailedSave::captureComesBackWhenItsFilesFail_data()
{
    QTest::addColumn<bool>("byOpening");
    QTest::newRow("はい on close") << false;
    QTest::newRow("はい before 開く") << true;
}

void TestCaptureFailedSave::captureComesBackWhenItsFilesFail()
{
    QFETCH(bool, byOpening);
    TCaptureEditor ed;
    QTemporaryDir folder;
    AppSettings->SetSaveFolder(folder.path() + QLatin1Char('/'));
    AppSettings->SetShowSaveMessage(false);
    QVERIFY(ed.Open(NoisePicture()));
    ed.Drag(QPoint(100, 100), QPoint(300, 200));
    QCOMPARE(ed.P().Lines().Count(), 1);

    {
        // The edit record, written first and small, is complete; the JPEG and the PNG, written on
        // the pool afterwards, fail.
        const TFileSizeLimit limit(64 * 1024);
        ed.Dialogs.Answers.enqueue(TConfirmAnswer::Yes);
        if (byOpening) {
            ed.Click("btnLoadJson");
        } else {
            // The window hides at once and the files are written on the pool, so its return has to
            // be waited for.
            ed.W().close();
            QVERIFY(!ed.W().isVisible());
            QTRY_VERIFY(ed.W().isVisible());
        }
    }

    // Back, modified, with everything drawn and the reason; nothing else was opened.
    QCOMPARE(ed.Dialogs.Questions, QStringList { QStringLiteral("変更内容を保存しますか？") });
    QCOMPARE(ed.Dialogs.Messages.size(), 1);
    QVERIFY2(ed.Dialogs.Messages.first().contains(QStringLiteral("に書き込めません")), qPrintable(ed.Dialogs.Messages.first()));
    QVERIFY(ed.Dialogs.FileFilters.isEmpty());
    QVERIFY(ed.W().isVisible());
    QVERIFY(ed.P().EditMode());
    QVERIFY(ed.P().Modified());
    QCOMPARE(ed.P().Lines().Count(), 1);
    QCOMPARE(ed.P().Picture().size(), QSize(800, 600));
    QCOMPARE(Saved(folder.path()), QStringList());
    // A failed save uses up no file number.
    QCOMPARE(AppSettings->GetNextNumber(AppSettings->FilePrefix()), 1);

    // With room again, the same answer saves it and it goes.
    ed.Dialogs.Answers.enqueue(TConfirmAnswer::Yes);
    ed.W().close();
    QVERIFY(!ed.W().isVisible());
    // Three files: the edit record, the JPEG and the PNG. The wait after it gives a late
    // reappearance of the window time to show.
    QTRY_COMPARE(Saved(folder.path()).size(), 3);
    QTest::qWait(100);
    QVERIFY(!ed.W().isVisible());
    QCOMPARE(ed.Dialogs.Messages.size(), 1);
}

QM_TEST_MAIN(TestCaptureFailedSave)
#include "tst_capture_failed_save.moc"
