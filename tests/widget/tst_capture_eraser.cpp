/*
 * Drives the eraser of the capture window and compares whole snapshots of the annotations before
 * and after. Strokes are drawn first; erasing happens on the moves between press and release,
 * removes the stroke segments within 12 pixels of the pointer and splits strokes into pieces, and
 * one drag makes at most one undo record. The tests read the annotations with State() and the
 * window's mode and undo records with a probe. Later cases end a drag by other means than its
 * release and check that undo still returns to the snapshots.
 */
#include "support/capture_editor.h"
#include "support/model_snapshot.h"
#include "support/test_main.h"

#include <QComboBox>

namespace {
// A pen stroke along y from x = 20 to 180, one point every 20 pixels.
void DrawStroke(TCaptureEditor &e, int y)
{
    // Eight steps over 160 pixels give points at x = 20, 40, up to 180; the reach test counts on
    // one at x = 100.
    e.Drag(QPoint(20, y), QPoint(180, y), 8);
}

TModelSnapshot State(const TCaptureEditor &e)
{
    return Snapshot(e.W().Annotations());
}
} // namespace

class TestCaptureEraser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void circleFollowsPointer();
    void pressAndReleaseErasesNothing();
    void reach_data();
    void reach();
    void dragSplitsStrokesAndIsOneStep();
    void droppedShortStrokeIsRecorded();
    void toolChangeEndsTheDrag();
    void undoDuringDragFinishesItFirst();

private:
    std::unique_ptr<TCaptureEditor> E;
};

// The old editor is destroyed before the next is built. Plain assignment would construct the new
// one first and have both alive for a moment.
void TestCaptureEraser::init()
{
    E.reset();
    E = std::make_unique<TCaptureEditor>();
    QVERIFY(E->Open());
}

void TestCaptureEraser::cleanup()
{
    E.reset();
}

void TestCaptureEraser::circleFollowsPointer()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    E->Tool(probe.Button("btnEraser"));
    QVERIFY(probe.EraserMode());
    QVERIFY(!probe.EraserCursorVisible());
    // Grabbed with the eraser already on but the pointer not yet over the picture, so the circle
    // is the only difference to expect from the later grab.
    const QImage without = probe.Canvas()->grab().toImage();

    E->Hover(E->Canvas(QPoint(100, 75)));
    QVERIFY(probe.EraserCursorVisible());
    QCOMPARE(probe.EraserCursorPos(), QPoint(100, 75));
    QCOMPARE(probe.EraserRadius(), 12);
    const QImage with = probe.Canvas()->grab().toImage();
    // The circle is drawn round the pointer, and nowhere far from it.
    const QRect ring = QRect(E->Canvas(QPoint(88, 63)), E->Canvas(QPoint(112, 87))).adjusted(-1, -1, 1, 1);
    // ring is the circle's box, (100, 75) plus and minus 12, turned into canvas points and widened
    // by a pixel for what rounding or the line width may add.
    QVERIFY(with.copy(ring) != without.copy(ring));
    const QRect far(0, 0, ring.left() - 1, with.height());
    QCOMPARE(with.copy(far), without.copy(far));

    E->Hover(E->Margin());
    QVERIFY(!probe.EraserCursorVisible());
    QCOMPARE(probe.EraserCursorPos(), QPoint(100, 75));
}

void TestCaptureEraser::pressAndReleaseErasesNothing()
{
    DrawStroke(*E, 50);
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    const TModelSnapshot before = State(*E);
    const int items = probe.UndoList().Count();
    E->Tool(probe.Button("btnEraser"));
    E->Press(QPoint(100, 50));
    E->Release(QPoint(100, 50));
    QCOMPARE(State(*E), before);
    QCOMPARE(probe.UndoList().Count(), items);
    QVERIFY(!probe.EraserDragging());
}

// The pair fixes the edge of the reach for a radius of 12: a distance equal to the radius still
// cuts.
void TestCaptureEraser::reach_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("cut");
    QTest::newRow("exactly 12 away") << 12 << true;
    QTest::newRow("13 away") << 13 << false;
}

// One move event, offset pixels straight below the stroke's point at x = 100.
void TestCaptureEraser::reach()
{
    QFETCH(int, offset);
    QFETCH(bool, cut);
    DrawStroke(*E, 50);
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    const TModelSnapshot before = State(*E);
    const int items = probe.UndoList().Count();
    E->Tool(probe.Button("btnEraser"));
    E->Press(QPoint(100, 50 + offset));
    E->Move(QPoint(100, 50 + offset));
    E->Release(QPoint(100, 50 + offset));
    if (!cut) {
        QCOMPARE(State(*E), before);
        QCOMPARE(probe.UndoList().Count(), items);
        return;
    }
    // The two segments that meet at (100, 50) go; their neighbours are 23 pixels away.
    TModelSnapshot expected = before;
    // Copies of the drawn stroke, so the pieces must keep its colour, width and other fields; only
    // the points differ. (100, 50) itself is gone, as no remaining segment holds it.
    TDrawLine left = before.Lines[0], right = before.Lines[0];
    left.Points = { QPoint(20, 50), QPoint(40, 50), QPoint(60, 50), QPoint(80, 50) };
    right.Points = { QPoint(120, 50), QPoint(140, 50), QPoint(160, 50), QPoint(180, 50) };
    expected.Lines = { left, right };
    QCOMPARE(State(*E), expected);
    QCOMPARE(probe.UndoList().Count(), items + 1);
}

void TestCaptureEraser::dragSplitsStrokesAndIsOneStep()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    DrawStroke(*E, 40);
    E->Tool(probe.Button("btnHighlighter"));
    E->Tool(probe.Button("btnPenExtraThick"));
    DrawStroke(*E, 100);
    E->Tool(probe.Button("btnRectangle"));
    E->Drag(QPoint(90, 30), QPoint(110, 110));
    E->Tool(probe.Button("btnMosaic"));
    E->Drag(QPoint(95, 60), QPoint(105, 70));
    E->Tool(probe.Button("btnMosaic"));
    E->Key(Qt::Key_X);
    E->Drag(QPoint(95, 120), QPoint(105, 130));
    E->Key(Qt::Key_X);
    E->Key(Qt::Key_N);
    E->Click(QPoint(100, 85));
    E->Key(Qt::Key_F);
    E->Drag(QPoint(100, 20), QPoint(140, 60));
    QTest::keyClicks(E->P().TextEdit(), QStringLiteral("kept"));
    QTest::keyClick(E->P().TextEdit(), Qt::Key_Return);
    E->Key(Qt::Key_F);
    const TModelSnapshot before = State(*E);
    // These checks keep the later comparisons from passing on empty lists, should a setup gesture
    // have drawn nothing.
    QCOMPARE(before.Lines.size(), std::size_t(2));
    QCOMPARE(before.Redactions.size(), std::size_t(1));
    QCOMPARE(before.Steps.size(), std::size_t(1));
    QCOMPARE(before.Callouts.size(), std::size_t(1));
    QVERIFY(before.Lines[1].IsHighlighter);
    const int items = probe.UndoList().Count();

    E->Tool(probe.Button("btnEraser"));
    E->Drag(QPoint(100, 10), QPoint(100, 140), 26);
    const TModelSnapshot after = State(*E);
    QCOMPARE(probe.UndoList().Count(), items + 1);
    QCOMPARE(KindOf(*probe.UndoList()[items]), ekEraseLine);
    QCOMPARE(after.Lines.size(), std::size_t(4));
    for (int i = 0; i < 4; ++i) {
        TDrawLine piece = after.Lines[i];
        // With the points replaced, the comparison is about the stroke's other fields. i / 2 finds
        // the source stroke: pieces 0 and 1 come from stroke 0, pieces 2 and 3 from stroke 1.
        piece.Points = before.Lines[i / 2].Points;
        QCOMPARE(piece, before.Lines[i / 2]);
    }
    QCOMPARE(after.Shapes, before.Shapes);
    QCOMPARE(after.Mosaics, before.Mosaics);
    QCOMPARE(after.Redactions, before.Redactions);
    QCOMPARE(after.Steps, before.Steps);
    QCOMPARE(after.Callouts, before.Callouts);

    // The second round shows that undo and redo leave the record usable again.
    for (int round = 0; round < 2; ++round) {
        E->Undo();
        QCOMPARE(State(*E), before);
        E->Redo();
        QCOMPARE(State(*E), after);
    }
}

// A stroke of one point comes only from an edit record; the eraser drops it, and undo must
// then find every later stroke at its recorded index.
void TestCaptureEraser::droppedShortStrokeIsRecorded()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    auto dot = std::make_unique<TDrawLine>();
    dot->Points = { QPoint(5, 5) };
    dot->Color = clBlue;
    E->Add(std::move(dot));
    const TModelSnapshot loaded = State(*E);
    DrawStroke(*E, 50);
    const TModelSnapshot drawn = State(*E);

    E->Tool(probe.Button("btnEraser"));
    // The drag stays 70 pixels below the drawn stroke and far from the dot, so the dot's loss is
    // not due to the reach. Dropping index 0 moves the stroke from 1 to 0.
    E->Drag(QPoint(100, 120), QPoint(120, 120));
    QCOMPARE(State(*E).Lines, std::vector<TDrawLine> { drawn.Lines[1] });
    QCOMPARE(KindOf(*probe.UndoList()[probe.UndoList().Count() - 1]), ekEraseLine);

    E->Undo();
    QCOMPARE(State(*E), drawn);
    E->Undo();
    QCOMPARE(State(*E), loaded);
}

void TestCaptureEraser::toolChangeEndsTheDrag()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    DrawStroke(*E, 50);
    DrawStroke(*E, 100);
    const TModelSnapshot before = State(*E);
    const int items = probe.UndoList().Count();

    E->Tool(probe.Button("btnEraser"));
    E->Press(QPoint(60, 30));
    E->Move(QPoint(60, 50));
    E->Move(QPoint(60, 70));
    // No release comes before the tool change, so the change itself has to close the drag and
    // record the cut as one step.
    E->Tool(probe.Button("btnPen"));
    QVERIFY(!probe.EraserDragging());
    QCOMPARE(probe.UndoList().Count(), items + 1);
    const TModelSnapshot cut = State(*E);
    QCOMPARE(cut.Lines.size(), std::size_t(3));

    // Back in the eraser, hovering over the other stroke erases nothing.
    E->Tool(probe.Button("btnEraser"));
    for (int x = 20; x <= 180; x += 10)
        E->Hover(E->Canvas(QPoint(x, 100)));
    QCOMPARE(State(*E), cut);
    E->Undo();
    QCOMPARE(State(*E), before);
}

void TestCaptureEraser::undoDuringDragFinishesItFirst()
{
    TfrmCapture &w = E->W();
    const TCaptureProbe probe(w);
    DrawStroke(*E, 50);
    const TModelSnapshot before = State(*E);
    E->Tool(probe.Button("btnEraser"));
    E->Press(QPoint(60, 30));
    E->Move(QPoint(60, 50));
    const TModelSnapshot cut = State(*E);
    // The cut shows while the button is still down. Undo therefore has to turn it into a record
    // first and then take that record back; the redo at the end proves that the record was made.
    QVERIFY(cut != before);
    E->Undo();
    QCOMPARE(State(*E), before);
    QVERIFY(!probe.EraserDragging());
    // The button is still down: the rest of the drag erases nothing.
    E->Move(QPoint(100, 50));
    E->Release(QPoint(100, 50));
    QCOMPARE(State(*E), before);
    E->Redo();
    QCOMPARE(State(*E), cut);
}

QM_TEST_MAIN(TestCaptureEraser)
#include "tst_capture_eraser.moc"
