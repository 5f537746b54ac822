/*
 * Checks the eraser for pen strokes. SegmentWithinRadius tells whether a point lies within a
 * radius of a segment, and EraseStrokes drops the segments in reach and returns what is left as
 * new strokes, with a flag for whether anything changed. The distance rows sit right at the limit,
 * where a rounding or overflow error would flip the answer. The last test covers CloneLines, whose
 * copies must share nothing with their source.
 */
#include "model/line_clone.h"
#include "model/stroke_eraser.h"
#include "support/capture_model.h"
#include "support/test_main.h"

#include <limits>

using TPoints = std::vector<QPoint>;
using TStrokes = std::vector<TPoints>;
// Only whole stroke lists are used as test columns, so TPoints needs no declaration of its own.
Q_DECLARE_METATYPE(TStrokes)

namespace {
// Both ends are included when step divides the distance: 0 to 30 by 10 gives four points. step
// must be positive, or the loop would not end.
TPoints Horizontal(int from, int to, int step, int y = 0)
{
    TPoints points;
    for (int x = from; x <= to; x += step)
        points.emplace_back(x, y);
    return points;
}

// Copies the points out, so that lists are compared by content and not by pointer.
TStrokes PointsOf(const TOwningList<TDrawLine> &lines)
{
    TStrokes strokes;
    for (const auto &l : lines)
        strokes.push_back(l->Points);
    return strokes;
}
} // namespace

class TestStrokeEraser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void distance_data();
    void distance();
    void cuts_data();
    void cuts();
    void piecesKeepTheirStrokesLook();
    void cloneIsDeep();
};

void TestStrokeEraser::distance_data()
{
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<int>("r");
    QTest::addColumn<bool>("within");

    // The limit itself counts as within reach; the next row, one further, does not.
    QTest::newRow("beside the middle at exactly 12") << QPoint(50, 12) << QPoint(0, 0) << QPoint(100, 0) << 12 << true;
    QTest::newRow("beside the middle at 13") << QPoint(50, 13) << QPoint(0, 0) << QPoint(100, 0) << 12 << false;
    // Neither the direction of the segment nor the side the point is on may matter.
    QTest::newRow("reversed segment at exactly 12") << QPoint(50, -12) << QPoint(100, 0) << QPoint(0, 0) << 12 << true;
    QTest::newRow("past the start at exactly 12") << QPoint(-12, 0) << QPoint(0, 0) << QPoint(100, 0) << 12 << true;
    // 12 along the line but 1 off it: the end point, not the line, is the nearest.
    QTest::newRow("past the start, just over 12") << QPoint(-12, 1) << QPoint(0, 0) << QPoint(100, 0) << 12 << false;
    // 12 past the end and 1 off gives 144 + 1 = 145, just over 12 squared.
    QTest::newRow("past the end, just over 12") << QPoint(112, -1) << QPoint(0, 0) << QPoint(100, 0) << 12 << false;
    // Along (3, 4): (4, -3) lies 5 off the line, (4, -4) 5.6.
    QTest::newRow("slanted at exactly 5") << QPoint(4, -3) << QPoint(-30, -40) << QPoint(30, 40) << 5 << true;
    // The cross product of (3, 4) and (4, -4) is -28, and 28 divided by the length 5 is 5.6. For
    // (4, -3) it is -25, which gives exactly 5.
    QTest::newRow("slanted at 5.6") << QPoint(4, -4) << QPoint(-30, -40) << QPoint(30, 40) << 5 << false;
    // A segment without length is a single point; projecting onto it would divide by zero.
    QTest::newRow("zero-length at exactly 12") << QPoint(22, 10) << QPoint(10, 10) << QPoint(10, 10) << 12 << true;
    QTest::newRow("zero-length diagonal, just over 12")
        << QPoint(22, 11) << QPoint(10, 10) << QPoint(10, 10) << 12 << false;
    QTest::newRow("zero-length on the point") << QPoint(10, 10) << QPoint(10, 10) << QPoint(10, 10) << 12 << true;
    // The difference between these two does not fit an int, and its square, close to 2^64, does
    // not fit a signed 64-bit integer.
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    QTest::newRow("segment across the whole range, 11 off")
        << QPoint(0, 11) << QPoint(Min, 0) << QPoint(Max, 0) << 12 << true;
    QTest::newRow("segment across the whole range, 13 off")
        << QPoint(0, -13) << QPoint(Min, 0) << QPoint(Max, 0) << 12 << false;
    // In wrapping 32-bit arithmetic Min - Max comes out as 1, which would make the two farthest
    // corners look like neighbours.
    QTest::newRow("far corners of the range")
        << QPoint(Min, Min) << QPoint(Max, Max) << QPoint(Max, Max) << 12 << false;
}

void TestStrokeEraser::distance()
{
    QFETCH(QPoint, p);
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(int, r);
    QFETCH(bool, within);
    QCOMPARE(SegmentWithinRadius(p, a, b, r), within);
}

void TestStrokeEraser::cuts_data()
{
    QTest::addColumn<TStrokes>("strokes");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<TStrokes>("pieces");
    QTest::addColumn<bool>("changed");

    const TPoints line = Horizontal(0, 100, 10);
    // Segments 30-40 to 60-70 come within 12 of (50, 0); 20-30 and 70-80 stay 20 away.
    QTest::newRow("middle of a stroke") << TStrokes { line } << QPoint(50, 0)
                                        << TStrokes { Horizontal(0, 30, 10), Horizontal(70, 100, 10) } << true;
    // Segment 10-20 goes too: its nearest point (10, 0) is at 100 + 9 = 109, under 144. The stroke
    // therefore starts again at 20, not at 10.
    QTest::newRow("an end") << TStrokes { line } << QPoint(0, 3) << TStrokes { Horizontal(20, 100, 10) } << true;
    // Segment 90-100 ends 5 away and is dropped; 80-90 ends 15 away and stays.
    QTest::newRow("the other end") << TStrokes { line } << QPoint(105, 0) << TStrokes { Horizontal(0, 90, 10) } << true;
    // Segments go as a whole and no new points are made at the cut, so nothing is left of a stroke
    // with a single segment.
    QTest::newRow("two-point stroke hit in its middle")
        << TStrokes { { QPoint(0, 0), QPoint(100, 0) } } << QPoint(50, 5) << TStrokes {} << true;
    // An untouched stroke is still returned among the pieces; only the flag stays false.
    QTest::newRow("nothing within reach") << TStrokes { line } << QPoint(50, 13) << TStrokes { line } << false;
    QTest::newRow("a stroke that never moved, missed") << TStrokes { { QPoint(5, 5), QPoint(5, 5) } } << QPoint(5, 18)
                                                       << TStrokes { { QPoint(5, 5), QPoint(5, 5) } } << false;
    QTest::newRow("a stroke that never moved, hit")
        << TStrokes { { QPoint(5, 5), QPoint(5, 5), QPoint(5, 5) } } << QPoint(5, 17) << TStrokes {} << true;
    // Both legs of the U are hit; the bottom between them survives as its own stroke.
    QTest::newRow("both sides of a bend") << TStrokes { { QPoint(0, 0), QPoint(50, 0), QPoint(50, 20), QPoint(0, 20) } }
                                          << QPoint(25, 10) << TStrokes { { QPoint(50, 0), QPoint(50, 20) } } << true;
    // The pieces of a cut stroke take its place between its neighbours, which keeps the drawing
    // order.
    QTest::newRow("strokes keep their order")
        << TStrokes { { QPoint(0, 100), QPoint(10, 100) }, line, { QPoint(0, 200), QPoint(10, 200) } } << QPoint(50, 0)
        << TStrokes { { QPoint(0, 100), QPoint(10, 100) }, Horizontal(0, 30, 10), Horizontal(70, 100, 10),
               { QPoint(0, 200), QPoint(10, 200) } }
        << true;
    // Such strokes come only from an edit record; dropping them changes the list.
    QTest::newRow("a one-point stroke is dropped far away")
        << TStrokes { { QPoint(500, 500) }, line } << QPoint(50, 300) << TStrokes { line } << true;
    QTest::newRow("an empty stroke is dropped") << TStrokes { {} } << QPoint(0, 0) << TStrokes {} << true;
}

void TestStrokeEraser::cuts()
{
    QFETCH(TStrokes, strokes);
    QFETCH(QPoint, at);
    QFETCH(TStrokes, pieces);
    QFETCH(bool, changed);

    TCaptureModel m;
    for (const TPoints &s : strokes)
        m.AddLine(s, clRed, 3);
    const TErasedStrokes erased = EraseStrokes(m.Lines, at, 12);
    QCOMPARE(PointsOf(erased.Pieces), pieces);
    QCOMPARE(erased.Changed, changed);
    for (const auto &piece : erased.Pieces) {
        // A single point left between two erased segments must not come out as a stroke.
        QVERIFY(piece->Points.size() >= 2);
        // Strokes that were not hit must be new objects as well, because the model's list and the
        // result each own theirs.
        for (const auto &old : m.Lines)
            QVERIFY(piece.get() != old.get());
    }
}

void TestStrokeEraser::piecesKeepTheirStrokesLook()
{
    TCaptureModel m;
    TDrawLine *pen = m.AddLine(Horizontal(0, 100, 10), clBlue, 8);
    pen->Style = psDash;
    m.AddLine(Horizontal(0, 100, 10, 5), clYellow, 5, true);
    // The point is 2 away from the first stroke and 3 from the second, so both are cut in two.
    const TErasedStrokes erased = EraseStrokes(m.Lines, QPoint(50, 2), 12);
    QCOMPARE(erased.Pieces.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        // Pieces 0 and 1 come from stroke 0, pieces 2 and 3 from stroke 1.
        const TDrawLine &from = *m.Lines[i / 2];
        const TDrawLine &piece = *erased.Pieces[i];
        QCOMPARE(piece.Color, from.Color);
        QCOMPARE(piece.Width, from.Width);
        QCOMPARE(piece.Style, from.Style);
        QCOMPARE(piece.IsHighlighter, from.IsHighlighter);
        QCOMPARE(piece.Alpha, from.Alpha);
    }
}

void TestStrokeEraser::cloneIsDeep()
{
    TCaptureModel m;
    TDrawLine *a = m.AddLine({ QPoint(1, 2), QPoint(3, 4) }, clGreen, 5, true);
    a->Style = psDot;
    // A one-point stroke must be copied too, although the eraser would drop it.
    m.AddLine({ QPoint(7, 7) }, clBlack, 1);
    TOwningList<TDrawLine> copies = CloneLines(m.Lines);
    QCOMPARE(copies.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        // Different objects with equal content: the first check compares pointers, the second
        // values.
        QVERIFY(copies[i] != m.Lines[i]);
        QCOMPARE(*copies[i], *m.Lines[i]);
    }
    // Changing a copy's points must not reach the original.
    copies[0]->Points[0] = QPoint(9, 9);
    QCOMPARE(a->Points[0], QPoint(1, 2));
}

QM_TEST_MAIN(TestStrokeEraser)
#include "tst_stroke_eraser.moc"
