#include "editor/capture_window.h"
#include "settings/app_settings.h"
#include "support/test_main.h"

#include <QFrame>
#include <QTemporaryDir>

class TestCaptureUndoRecording : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initialState();
    void addUndoItem();
};

void TestCaptureUndoRecording::initialState()
{
    QTemporaryDir dir;
    TAppSettings settings(dir.filePath(QStringLiteral("q.ini")));
    AppSettings = &settings;
    const TfrmCapture w;
    QCOMPARE(w.FPenColor, clRed);
    QCOMPARE(w.FNormalPenColor, clRed);
    QCOMPARE(w.FPenWidth, 3);
    QCOMPARE(w.FNormalPenWidth, 3);
    QCOMPARE(w.FTextSize, 20);
    QCOMPARE(w.FEraserRadius, 12);
    QCOMPARE(w.FShapeFillColor, clWhite);
    QCOMPARE(int(w.FShapeFillAlpha), 255);
    QCOMPARE(w.FCurrentShapeType, stRectangle);
    QCOMPARE(w.FTextFontName, QStringLiteral("ＭＳ ゴシック"));
    QVERIFY(!w.FEditMode && !w.FSelected && !w.FModified && !w.FHighlighter);
    QVERIFY(!w.FTextEdit && !w.FSelectedText && !w.FCurrentShape);
    QVERIFY(!w.pnlToolbar->isVisibleTo(&w));
    AppSettings = nullptr;
}

void TestCaptureUndoRecording::addUndoItem()
{
    QTemporaryDir dir;
    TAppSettings settings(dir.filePath(QStringLiteral("q.ini")));
    AppSettings = &settings;
    TfrmCapture w;

    w.AddUndoItem(nullptr);
    QVERIFY(w.FUndoList.IsEmpty());
    QVERIFY(!w.FModified);

    w.FRedoList.Add(std::make_unique<TUndoItem>());
    w.AddUndoItem(std::make_unique<TUndoItem>());
    QCOMPARE(w.FUndoList.Count(), 1);
    QVERIFY(w.FRedoList.IsEmpty());
    QVERIFY(w.FModified);

    // A redo re-records its item without losing the rest of the redo list.
    w.FRedoList.Add(std::make_unique<TUndoItem>());
    w.FRedoing = true;
    w.AddUndoItem(std::make_unique<TUndoItem>());
    QCOMPARE(w.FUndoList.Count(), 2);
    QCOMPARE(w.FRedoList.Count(), 1);
    AppSettings = nullptr;
}

QM_TEST_MAIN(TestCaptureUndoRecording)
#include "tst_capture_undo_recording.moc"
