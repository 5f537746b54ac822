/*
 * Renders known text into an image, has it recognized and checks what the dialog shows, copies or
 * reports. Most tests start at CopyTextOfArea; the last builds the dialog on a service of its own.
 * Recognition runs in the background, so a test waits for Finished before it reads the text. The
 * dialog deletes itself after closing, which the tests see when their QPointer turns null.
 */
#include "recognition/copy_text_of_area.h"
#include "recognition/recognition_service.h"
#include "recognition/recognized_text_dialog.h"
#include "support/screen_text.h"
#include "support/test_main.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

class TestRecognizedTextDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void copiesTheEditedText();
    void closeLeavesTheClipboard();
    void longRecognitionShowsWorkingAndCancels();
    void missingDataNamesThePackage();
};

void TestRecognizedTextDialog::copiesTheEditedText()
{
    QWidget owner;
    owner.show();
    const QString line = QStringLiteral("設定を保存しました");
    QPointer<TfrmRecognizedText> dialog
        = CopyTextOfArea(ScreenText({ line }, QStringLiteral("IPAGothic"), 10, 2, false), 2, &owner);
    QSignalSpy finished(dialog.data(), &TfrmRecognizedText::Finished);
    QVERIFY(finished.wait(10000));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->memText->toPlainText(), line);
    QVERIFY(dialog->lblStatus->isHidden());
    // The click may land anywhere in the text; Ctrl+End then moves the cursor to the very end, so
    // the typed text is appended.
    QTest::mouseClick(dialog->memText->viewport(), Qt::LeftButton, {}, QPoint(200, 8));
    QTest::keyClick(dialog->memText, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(dialog->memText, QStringLiteral(" OK"));
    QTest::mouseClick(dialog->btnCopy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), line + QStringLiteral(" OK"));
    QTest::mouseClick(dialog->btnClose, Qt::LeftButton);
    // The deletion happens later in the event loop, so the pointer is polled.
    QTRY_VERIFY(dialog.isNull());
}

void TestRecognizedTextDialog::closeLeavesTheClipboard()
{
    // A known value to find again at the end: recognizing text and closing the dialog must not
    // touch the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QPointer<TfrmRecognizedText> dialog
        = CopyTextOfArea(ScreenText({ QStringLiteral("Cancel") }, QStringLiteral("DejaVu Sans"), 10, 1, true), 1, nullptr);
    QSignalSpy finished(dialog.data(), &TfrmRecognizedText::Finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(dialog->memText->toPlainText(), QStringLiteral("Cancel"));
    QTest::mouseClick(dialog->btnClose, Qt::LeftButton);
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

void TestRecognizedTextDialog::longRecognitionShowsWorkingAndCancels()
{
    // Eighty lines keep the recognition busy long enough for the dialog to appear while it is
    // still working.
    QStringList lines;
    for (int i = 0; i < 80; ++i)
        lines << QStringLiteral("ログ %1: 設定ファイルを読み込みました (settings.ini)").arg(i);
    const QImage area = ScreenText(lines, QStringLiteral("Noto Sans CJK JP"), 10, 1, false);
    QPointer<TfrmRecognizedText> dialog = CopyTextOfArea(area, 1, nullptr);
    // The dialog does not show at once. It has to come up within two seconds, with the progress
    // bar visible and the text and Copy disabled.
    QVERIFY(!dialog->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 2000);
    QVERIFY(dialog->prgWorking->isVisible());
    QVERIFY(!dialog->btnCopy->isEnabled());
    QVERIFY(!dialog->memText->isEnabled());
    // Started before the click, so the three seconds checked below cover cancelling, the dialog's
    // deletion and the whole second recognition. A worker still busy with the long area would use
    // them up.
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
    QTRY_VERIFY(dialog.isNull());
    // The worker stops too: a next area is read without waiting for the long one.
    QPointer<TfrmRecognizedText> next
        = CopyTextOfArea(ScreenText({ QStringLiteral("OK") }, QStringLiteral("DejaVu Sans"), 10, 1, false), 1, nullptr);
    QSignalSpy finished(next.data(), &TfrmRecognizedText::Finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(next->memText->toPlainText(), QStringLiteral("OK"));
    QCOMPARE_LT(timer.elapsed(), 3000);
    next->close();
}

void TestRecognizedTextDialog::missingDataNamesThePackage()
{
    // An empty directory as the data path leaves the service without any language data, whatever
    // is installed on the machine.
    QTemporaryDir empty;
    TRecognitionService service(TRecognitionPriority::Interactive, nullptr, TRecognitionService::UnloadDelay, empty.path());
    QPointer<TfrmRecognizedText> dialog = new TfrmRecognizedText(
        service, ScreenText({ QStringLiteral("OK") }, QStringLiteral("DejaVu Sans"), 10, 1, false), 1, nullptr);
    QSignalSpy finished(dialog.data(), &TfrmRecognizedText::Finished);
    // Finished is emitted on failure too, so the same wait works here.
    QVERIFY(finished.wait(10000));
    QVERIFY(dialog->isVisible());
    // Both languages are missing, so the message has to name both packages.
    QVERIFY(dialog->lblStatus->text().contains(QStringLiteral("tesseract-ocr-jpn")));
    QVERIFY(dialog->lblStatus->text().contains(QStringLiteral("tesseract-ocr-eng")));
    QVERIFY(!dialog->btnCopy->isEnabled());
    dialog->close();
    // The dialog has no parent and works with the local service, so it must be gone before this
    // function returns and the service is destroyed.
    QTRY_VERIFY(dialog.isNull());
}

QM_TEST_MAIN(TestRecognizedTextDialog)
#include "tst_recognized_text_dialog.moc"
