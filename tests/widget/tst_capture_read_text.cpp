/*
 * Runs the capture editor's text-copying tool on a picture whose two lines of text are known. A
 * drag should give the text under it and a click the text of the whole picture. The result comes
 * later, in a TfrmRecognizedText dialog found among the window's children, so the tests first wait
 * for the dialog and then for its Finished signal. They also check that the tool leaves no stroke
 * and no undo step.
 */
#include "recognition/recognized_text_dialog.h"
#include "support/capture_editor.h"
#include "support/screen_text.h"
#include "support/test_main.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>

namespace {
const QString Japanese = QStringLiteral("設定を保存しました");
const QString English = QStringLiteral("Cancel");

// Two lines of interface text apart on a light screen: the Japanese one at the top left, the
// English one below it.
QImage TwoLines(QRect &AJapanese)
{
    const QImage top = ScreenText({ Japanese }, QStringLiteral("IPAGothic"), 10, 1, false);
    const QImage bottom = ScreenText({ English }, QStringLiteral("DejaVu Sans"), 10, 1, false);
    QImage screen(480, 200, QImage::Format_RGB32);
    screen.fill(QColor(0xf5, 0xf5, 0xf5));
    QPainter painter(&screen);
    painter.drawImage(QPoint(0, 0), top);
    painter.drawImage(QPoint(0, 120), bottom);
    // The line is drawn at (0, 0), so the rectangle of its own image is also its place on the
    // screen and can be dragged over as it is.
    AJapanese = top.rect();
    return screen;
}
} // namespace

class TestCaptureReadText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keyChoosesTheTool();
    void readsWhatIsDragged_data();
    void readsWhatIsDragged();
};

void TestCaptureReadText::keyChoosesTheTool()
{
    TCaptureEditor ed;
    QVERIFY(ed.Open(QSize(100, 80)));
    ed.Key(Qt::Key_O);
    QCOMPARE(ed.P().Button("btnReadText")->text(), QStringLiteral("[ 文字をコピー ]"));
    QCOMPARE(ed.P().Button("btnPen")->text(), QStringLiteral("ペン"));
    // Nothing is drawn with it, and O again goes back to the pen.
    ed.Drag(QPoint(10, 10), QPoint(60, 50));
    QCOMPARE(ed.P().Lines().Count(), 0);
    QTRY_VERIFY(ed.W().findChild<TfrmRecognizedText *>());
    // The dialog is removed before the next drag, so the pen part starts without it.
    delete ed.W().findChild<TfrmRecognizedText *>();
    ed.Key(Qt::Key_O);
    QCOMPARE(ed.P().Button("btnReadText")->text(), QStringLiteral("文字をコピー"));
    ed.Drag(QPoint(10, 10), QPoint(60, 50));
    QCOMPARE(ed.P().Lines().Count(), 1);
}

void TestCaptureReadText::readsWhatIsDragged_data()
{
    QTest::addColumn<bool>("wholePicture");
    QTest::newRow("a drag over the Japanese line") << false;
    QTest::newRow("a click reads the whole picture") << true;
}

void TestCaptureReadText::readsWhatIsDragged()
{
    QFETCH(bool, wholePicture);
    TCaptureEditor ed;
    QRect japanese;
    QVERIFY(ed.Open(TwoLines(japanese)));
    ed.Click("btnReadText");
    if (wholePicture)
        ed.Click(QPoint(300, 100));
    else
        ed.Drag(japanese.topLeft(), japanese.bottomRight());

    QPointer<TfrmRecognizedText> dialog;
    QTRY_VERIFY((dialog = ed.W().findChild<TfrmRecognizedText *>()));
    QSignalSpy finished(dialog.data(), &TfrmRecognizedText::Finished);
    // wait() counts just the signals that arrive while it runs, so one the spy has already
    // recorded is accepted first.
    QVERIFY(finished.count() > 0 || finished.wait(20000));
    const QString text = dialog->memText->toPlainText();
    QVERIFY2(text.contains(Japanese), qPrintable(text));
    // The English line must be there after the click and absent after the drag, so the column
    // doubles as the expected result.
    QCOMPARE(text.contains(English), wholePicture);
    // The tool stays on for the next area; the capture is unchanged.
    QCOMPARE(ed.P().Button("btnReadText")->text(), QStringLiteral("[ 文字をコピー ]"));
    QCOMPARE(ed.P().Lines().Count(), 0);
    QVERIFY(ed.P().UndoList().IsEmpty());
    delete dialog.data();
}

QM_TEST_MAIN(TestCaptureReadText)
#include "tst_capture_read_text.moc"
