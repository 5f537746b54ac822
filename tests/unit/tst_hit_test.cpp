/*
 * Checks the geometry behind picking, resizing, moving and discarding annotations, with rows of
 * plain numbers instead of a user interface. Corners are stored in the order they were dragged, so
 * Left may exceed Right and Top may exceed Bottom, and the rules must hold without reordering the
 * fields. Areas and shapes go through the same rows where they share a rule, with type -1 standing
 * for areas. Rows at both ends of the 32-bit range catch sums and differences that would overflow.
 */
#include "model/drag_rules.h"
#include "model/hit_test.h"
#include "support/capture_model.h"
#include "support/test_main.h"

#include <limits>

namespace {
constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();
} // namespace

// Lets TRect be a column type of the data tables; the macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(TRect)

class TestHitTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void topmostAt_data();
    void topmostAt();
    void handles_data();
    void handles();
    void handleTolerance_data();
    void handleTolerance();
    void moveKeepsSizeAtTheEndsOfTheRange_data();
    void moveKeepsSizeAtTheEndsOfTheRange();
    void keepOrDrop_data();
    void keepOrDrop();
};

void TestHitTest::topmostAt_data()
{
    QTest::addColumn<QList<TRect>>("areas");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("found");
    const TRect a { 10, 10, 60, 50 }, b { 40, 30, 90, 80 };
    QTest::newRow("overlap: the later one") << QList<TRect> { a, b } << QPoint(50, 40) << 1;
    QTest::newRow("only the earlier one there") << QList<TRect> { a, b } << QPoint(20, 20) << 0;
    QTest::newRow("max corner included") << QList<TRect> { a } << QPoint(60, 50) << 0;
    QTest::newRow("min corner included") << QList<TRect> { a } << QPoint(10, 10) << 0;
    QTest::newRow("one past the edge") << QList<TRect> { a } << QPoint(61, 50) << -1;
    // The point is the corner the diagonal does not touch, so a line is hit by its box here, not
    // by its stroke.
    QTest::newRow("stored right to left, bottom to top") << QList<TRect> { { 60, 50, 10, 10 } } << QPoint(10, 50) << 0;
    QTest::newRow("whole 32-bit range") << QList<TRect> { { Min32, Min32, Max32, Max32 } } << QPoint(0, 0) << 0;
    QTest::newRow("nothing") << QList<TRect> {} << QPoint(0, 0) << -1;
}

void TestHitTest::topmostAt()
{
    QFETCH(QList<TRect>, areas);
    QFETCH(QPoint, point);
    QFETCH(int, found);
    TCaptureModel m;
    // One object of each kind per rectangle keeps the three lists in step, so one expected index
    // serves all of them.
    for (const TRect &r : areas) {
        m.AddMosaic(r.Left, r.Top, r.Right, r.Bottom, 5);
        m.AddBlur(r.Left, r.Top, r.Right, r.Bottom, 4);
        m.AddShape(stLine, r.Left, r.Top, r.Right, r.Bottom, clRed, 3);
    }
    QCOMPARE(m.Mosaics.IndexOf(TopmostAt(m.Mosaics, point)), found);
    QCOMPARE(m.BlurAreas.IndexOf(TopmostAt(m.BlurAreas, point)), found);
    QCOMPARE(m.Shapes.IndexOf(TopmostAt(m.Shapes, point)), found);
}

// Areas, rectangles and lines have their handle at the greatest x and y, whichever fields hold
// them; an arrow has it at Right and Bottom, its head. Resizing writes into just those fields. For
// the area { 60, 20, 10, 70 } the handle is (60, 70), made of Left and Bottom, so dragging it to
// (55, 75) gives { 55, 20, 10, 75 }.
void TestHitTest::handles_data()
{
    QTest::addColumn<int>("type"); // -1 for areas
    QTest::addColumn<TRect>("corners");
    QTest::addColumn<QPoint>("handle");
    QTest::addColumn<QPoint>("resizedTo");
    QTest::addColumn<TRect>("resized");
    QTest::newRow("area dragged down right")
        << -1 << TRect { 10, 20, 60, 70 } << QPoint(60, 70) << QPoint(65, 80) << TRect { 10, 20, 65, 80 };
    QTest::newRow("area dragged up left")
        << -1 << TRect { 60, 70, 10, 20 } << QPoint(60, 70) << QPoint(65, 80) << TRect { 65, 80, 10, 20 };
    QTest::newRow("area dragged down left")
        << -1 << TRect { 60, 20, 10, 70 } << QPoint(60, 70) << QPoint(55, 75) << TRect { 55, 20, 10, 75 };
    QTest::newRow("rectangle dragged up left") << int(stRectangle) << TRect { 120, 110, 40, 30 } << QPoint(120, 110)
                                               << QPoint(130, 125) << TRect { 130, 125, 40, 30 };
    // The handle lies on the box's corner, away from the line itself; Top and Right hold its
    // coordinates and both become 120.
    QTest::newRow("line rising to the right")
        << int(stLine) << TRect { 0, 100, 100, 0 } << QPoint(100, 100) << QPoint(120, 120) << TRect { 0, 120, 120, 0 };
    QTest::newRow("arrow dragged up left: its head")
        << int(stArrow) << TRect { 120, 110, 40, 30 } << QPoint(40, 30) << QPoint(35, 20) << TRect { 120, 110, 35, 20 };
}

void TestHitTest::handles()
{
    QFETCH(int, type);
    QFETCH(TRect, corners);
    QFETCH(QPoint, handle);
    QFETCH(QPoint, resizedTo);
    QFETCH(TRect, resized);
    // Takes the object by value, so the resize changes a copy.
    const auto check = [&](auto object) {
        const THandle h = HandleOf(object);
        QCOMPARE(h.At, handle);
        ResizeByHandle(object, h, resizedTo);
        QVERIFY(HasCorners(object, resized));
        // The handle stays under the pointer.
        QCOMPARE(HandleOf(object).At, resizedTo);
    };
    if (type < 0) {
        check(TMosaicArea { corners.Left, corners.Top, corners.Right, corners.Bottom, 5 });
        check(TBlurArea { corners.Left, corners.Top, corners.Right, corners.Bottom, 4 });
    } else {
        TDrawShape s;
        s.ShapeType = TShapeType(type);
        s.Left = corners.Left;
        s.Top = corners.Top;
        s.Right = corners.Right;
        s.Bottom = corners.Bottom;
        check(s);
    }
}

void TestHitTest::handleTolerance_data()
{
    QTest::addColumn<QPoint>("handle");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<bool>("hit");
    QTest::newRow("on it") << QPoint(100, 100) << QPoint(100, 100) << true;
    // The tolerance is 6 on each axis by itself: (106, 94) is about 8.5 away in a straight line
    // and still hits.
    QTest::newRow("6 right, 6 up") << QPoint(100, 100) << QPoint(106, 94) << true;
    QTest::newRow("6 left, 6 down") << QPoint(100, 100) << QPoint(94, 106) << true;
    QTest::newRow("7 right") << QPoint(100, 100) << QPoint(107, 100) << false;
    QTest::newRow("7 up") << QPoint(100, 100) << QPoint(100, 93) << false;
    // In 32 bits the difference would wrap round to 1.
    QTest::newRow("opposite ends of the range") << QPoint(Max32, 0) << QPoint(Min32, 0) << false;
    QTest::newRow("near the top of the range") << QPoint(Max32, Min32) << QPoint(Max32 - 6, Min32 + 6) << true;
}

void TestHitTest::handleTolerance()
{
    QFETCH(QPoint, handle);
    QFETCH(QPoint, press);
    QTEST(HitsHandle(THandle { handle }, press), "hit");
}

// left and top are where the Left and Top fields should go, and are 64-bit so that a row can ask
// for a place outside the range. The other two fields follow at their old distance. Each axis
// stops by itself as soon as either of its corners reaches the limit.
void TestHitTest::moveKeepsSizeAtTheEndsOfTheRange_data()
{
    QTest::addColumn<TRect>("from");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<qint64>("top");
    QTest::addColumn<TRect>("to");
    QTest::newRow("plain move") << TRect { 10, 20, 60, 70 } << qint64(15) << qint64(5) << TRect { 15, 5, 65, 55 };
    // Left goes from 60 to 50, so Right follows from 10 to 0: the position meant is that of the
    // Left field, not of the smaller x.
    QTest::newRow("stored up left") << TRect { 60, 70, 10, 20 } << qint64(50) << qint64(80) << TRect { 50, 80, 0, 30 };
    QTest::newRow("stops at the top of the range")
        << TRect { Max32 - 20, 0, Max32 - 10, 5 } << qint64(Max32) << qint64(0) << TRect { Max32 - 10, 0, Max32, 5 };
    QTest::newRow("stops at the bottom of the range") << TRect { 0, Min32 + 5, 10, Min32 + 50 } << qint64(0)
                                                      << qint64(Min32) - 100 << TRect { 0, Min32, 10, Min32 + 45 };
    // No shift fits in x, so Left stays, while y still moves by 3.
    QTest::newRow("spans the whole range: cannot move")
        << TRect { Min32, 0, Max32, 10 } << qint64(Min32) + 10 << qint64(3) << TRect { Min32, 3, Max32, 13 };
}

void TestHitTest::moveKeepsSizeAtTheEndsOfTheRange()
{
    QFETCH(TRect, from);
    QFETCH(qint64, left);
    QFETCH(qint64, top);
    QFETCH(TRect, to);
    TMosaicArea m { from.Left, from.Top, from.Right, from.Bottom, 5 };
    MoveCornersTo(m, from, left, top);
    QVERIFY2(
        HasCorners(m, to), qPrintable(QStringLiteral("%1 %2 %3 %4").arg(m.Left).arg(m.Top).arg(m.Right).arg(m.Bottom)));
    // One step past either end must come back as the end itself; these two checks do not depend on
    // the row.
    QCOMPARE(ClampedCoordinate(qint64(Max32) + 1), Max32);
    QCOMPARE(ClampedCoordinate(qint64(Min32) - 1), Min32);
}

// Lines, rectangles and areas need at least 3 on both sides, whatever the direction of the drag.
// An arrow is kept at 40 x 0, so one long side is enough for it.
void TestHitTest::keepOrDrop_data()
{
    QTest::addColumn<int>("type"); // -1 for areas
    QTest::addColumn<TRect>("corners");
    QTest::addColumn<bool>("kept");
    QTest::newRow("arrow 40 x 0") << int(stArrow) << TRect { 10, 10, 50, 10 } << true;
    QTest::newRow("arrow 2 x 2") << int(stArrow) << TRect { 10, 10, 12, 12 } << false;
    QTest::newRow("line 40 x 0") << int(stLine) << TRect { 10, 10, 50, 10 } << false;
    QTest::newRow("line 3 x 3 backwards") << int(stLine) << TRect { 13, 13, 10, 10 } << true;
    QTest::newRow("rectangle 40 x 2") << int(stRectangle) << TRect { 10, 10, 50, 12 } << false;
    QTest::newRow("area 2 x 40") << -1 << TRect { 10, 10, 12, 50 } << false;
    QTest::newRow("area 3 x 3") << -1 << TRect { 10, 10, 13, 13 } << true;
    // |Right - Left| does not fit 32 bits.
    QTest::newRow("area across the range") << -1 << TRect { Min32, Min32, Max32, Max32 } << true;
}

void TestHitTest::keepOrDrop()
{
    QFETCH(int, type);
    QFETCH(TRect, corners);
    QFETCH(bool, kept);
    if (type < 0) {
        QCOMPARE(AreaLargeEnough(TMosaicArea { corners.Left, corners.Top, corners.Right, corners.Bottom, 5 }), kept);
        QCOMPARE(AreaLargeEnough(TBlurArea { corners.Left, corners.Top, corners.Right, corners.Bottom, 4 }), kept);
        return;
    }
    TDrawShape s;
    s.ShapeType = TShapeType(type);
    s.Left = corners.Left;
    s.Top = corners.Top;
    s.Right = corners.Right;
    s.Bottom = corners.Bottom;
    QCOMPARE(ShapeLargeEnough(s), kept);
}

QM_TEST_MAIN(TestHitTest)
#include "tst_hit_test.moc"
