/*
 * Checks the starting values of a new capture window and what AddUndoItem does to the undo list,
 * the redo list and the modified mark. Each test builds its own editor on the stack and reads the
 * window through a probe, so neither sees state left by the other.
 */
#include "support/capture_editor.h"
#include "support/test_main.h"

class TestCaptureUndoRecording : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initialState();
    void addUndoItem();
};

void TestCaptureUndoRecording::initialState()
{
    const TCaptureEditor E;
    const TfrmCapture &w = E.W();
    const TCaptureProbe probe(w);
    QCOMPARE(probe.PenColor(), clRed);
    QCOMPARE(probe.NormalPenColor(), clRed);
    QCOMPARE(probe.PenWidth(), 3);
    QCOMPARE(probe.NormalPenWidth(), 3);
    QCOMPARE(probe.TextSize(), 20);
    QCOMPARE(probe.EraserRadius(), 12);
    QCOMPARE(probe.ShapeFillColor(), clWhite);
    QCOMPARE(int(probe.ShapeFillAlpha()), 255);
    QCOMPARE(probe.CurrentShapeType(), stRectangle);
    QCOMPARE(probe.TextFontName(), QStringLiteral("ＭＳ ゴシック"));
    QVERIFY(!probe.EditMode() && !probe.Selected() && !probe.Modified() && !probe.Highlighter());
    QVERIFY(!probe.TextEdit() && !probe.SelectedText() && !probe.CurrentShape());
    QVERIFY(!probe.Toolbar()->isVisibleTo(&w));
}

void TestCaptureUndoRecording::addUndoItem()
{
    TCaptureEditor E;
    TfrmCapture &w = E.W();
    const TCaptureProbe probe(w);

    w.AddUndoItem(nullptr);
    QVERIFY(probe.UndoList().IsEmpty());
    QVERIFY(!probe.Modified());

    // The redo list is filled first, so that finding it empty below proves that recording an edit
    // drops what could be redone.
    E.AddRedo(std::make_unique<TObjectAdded<TDrawLine>>(0));
    w.AddUndoItem(std::make_unique<TObjectAdded<TDrawLine>>(0));
    QCOMPARE(probe.UndoList().Count(), 1);
    QVERIFY(probe.RedoList().IsEmpty());
    QVERIFY(probe.Modified());

    // A redo re-records its item without losing the rest of the redo list.
    E.AddRedo(std::make_unique<TObjectAdded<TDrawLine>>(0));
    // While the redoing flag is set, recording appends as usual, which makes the undo count 2, but
    // the redo item added just above stays.
    E.SetRedoing(true);
    w.AddUndoItem(std::make_unique<TObjectAdded<TDrawLine>>(0));
    QCOMPARE(probe.UndoList().Count(), 2);
    QCOMPARE(probe.RedoList().Count(), 1);
}

QM_TEST_MAIN(TestCaptureUndoRecording)
#include "tst_capture_undo_recording.moc"
