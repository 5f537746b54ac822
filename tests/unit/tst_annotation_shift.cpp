/*
 * Checks moving annotations by an offset and turning two dragged corners into a crop. Rows from
 * the _data slots feed the slot of the same name through Qt Test, so a new case is normally one
 * more row. Coordinates are expected to stop at the 32-bit limits rather than wrap, and several
 * rows use those limits to catch arithmetic done in too narrow a type. The crop rows cover both
 * drag directions, clipping to a 200 x 150 picture and drags that leave nothing.
 */
#include "model/annotation_shift.h"
#include "model/crop_rect.h"
#include "support/test_main.h"

#include <limits>

namespace {
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// Returns a unique_ptr so that the caller can hand the object straight to TOwningList::Add.
std::unique_ptr<TDrawText> TextAt(int x, int y)
{
    auto t = std::make_unique<TDrawText>();
    t->X = x;
    t->Y = y;
    return t;
}
} // namespace

class TestAnnotationShift : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void coordinateSaturates_data();
    void coordinateSaturates();
    void everyKindMoves();
    void cropSpan_data();
    void cropSpan();
    void cropRect_data();
    void cropRect();
};

void TestAnnotationShift::coordinateSaturates_data()
{
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << 110 << -10 << 100;
    QTest::newRow("to negative") << 3 << -10 << -7;
    QTest::newRow("at the lower limit") << Min + 10 << -10 << Min;
    // The true sum is Min - 5, which has no 32-bit value, so the result stays at Min.
    QTest::newRow("past the lower limit") << Min + 5 << -10 << Min;
    QTest::newRow("lowest, moved down") << Min << -Max << Min;
    QTest::newRow("past the upper limit") << Max - 5 << 10 << Max;
    QTest::newRow("highest, moved down") << Max << -Max << 0;
    // Min + Max is -1: opposite extremes add up within range, so clamping an operand before adding
    // would give a wrong answer.
    QTest::newRow("lowest, moved up") << Min << Max << -1;
}

void TestAnnotationShift::coordinateSaturates()
{
    QFETCH(int, c);
    QFETCH(int, d);
    QFETCH(int, expected);
    QCOMPARE(ShiftedCoordinate(c, d), expected);
}

void TestAnnotationShift::everyKindMoves()
{
    const TShift d { -10, -20 };
    TDrawLine line;
    line.Points = { QPoint(10, 20), QPoint(Min + 3, Max), QPoint(-5, 7) };
    ShiftAnnotation(line, d);
    // Each coordinate saturates by itself: in the second point x stops at Min, since Min + 3 - 10
    // is too low, while y still moves by the full 20.
    QCOMPARE(line.Points, (std::vector<QPoint> { QPoint(0, 0), QPoint(Min, Max - 20), QPoint(-15, -13) }));

    TDrawText text;
    text.X = 10;
    text.Y = Min + 1;
    ShiftAnnotation(text, d);
    QCOMPARE(QPoint(text.X, text.Y), QPoint(0, Min));

    // Corners keep their drag order.
    TDrawShape shape { .ShapeType = stArrow, .Left = 300, .Top = 200, .Right = 5, .Bottom = 6 };
    ShiftAnnotation(shape, d);
    // Left stays greater than Right after the move. An arrow's direction depends on that order, so
    // the corners must not be sorted here.
    QCOMPARE(QList<int>({ shape.Left, shape.Top, shape.Right, shape.Bottom }), QList<int>({ 290, 180, -5, -14 }));
    QCOMPARE(shape.ShapeType, stArrow);

    TMosaicArea mosaic { 10, 20, 30, 40, 5 };
    ShiftAnnotation(mosaic, d);
    // The block size 5 is a strength, not a coordinate, and has to come through unshifted.
    QCOMPARE(QList<int>({ mosaic.Left, mosaic.Top, mosaic.Right, mosaic.Bottom, mosaic.BlockSize }),
        QList<int>({ 0, 0, 20, 20, 5 }));

    TBlurArea blur { 10, 20, 30, 40, 8 };
    ShiftAnnotation(blur, d);
    QCOMPARE(
        QList<int>({ blur.Left, blur.Top, blur.Right, blur.Bottom, blur.Radius }), QList<int>({ 0, 0, 20, 20, 8 }));

    TOwningList<TDrawText> texts;
    texts.Add(TextAt(1, 2));
    texts.Add(TextAt(3, 4));
    ShiftAnnotations(texts, TShift { 1, 1 });
    QCOMPARE(QPoint(texts[0]->X, texts[0]->Y), QPoint(2, 3));
    QCOMPARE(QPoint(texts[1]->X, texts[1]->Y), QPoint(4, 5));
}

void TestAnnotationShift::cropSpan_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<bool>("accepted");
    // The limit is a difference of 3 on both axes: 13 - 10 = 3 passes, while the row with 12 - 10
    // = 2 fails although it is 40 high.
    QTest::newRow("3 x 3") << QPoint(10, 10) << QPoint(13, 13) << true;
    QTest::newRow("3 x 3 backwards") << QPoint(13, 13) << QPoint(10, 10) << true;
    QTest::newRow("2 wide") << QPoint(10, 10) << QPoint(12, 50) << false;
    QTest::newRow("2 high backwards") << QPoint(50, 12) << QPoint(10, 10) << false;
    QTest::newRow("a click") << QPoint(10, 10) << QPoint(10, 10) << false;
    // Max - Min is 4294967295, which overflows a 32-bit int, so the span has to be worked out in a
    // wider type.
    QTest::newRow("whole 32-bit range") << QPoint(Min, Min) << QPoint(Max, Max) << true;
}

void TestAnnotationShift::cropSpan()
{
    QFETCH(QPoint, start);
    QFETCH(QPoint, end);
    QFETCH(bool, accepted);
    QCOMPARE(CropSpanAccepted(start, end), accepted);
}

void TestAnnotationShift::cropRect_data()
{
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<QRect>("expected");
    // QCOMPARE checks the rectangle's exact coordinates, so a crop without content must equal a
    // default QRect, not merely be empty.
    const QRect none;
    QTest::newRow("right and bottom exclusive") << QPoint(10, 20) << QPoint(110, 70) << QRect(10, 20, 100, 50);
    QTest::newRow("dragged backwards") << QPoint(110, 70) << QPoint(10, 20) << QRect(10, 20, 100, 50);
    QTest::newRow("other diagonal") << QPoint(110, 20) << QPoint(10, 70) << QRect(10, 20, 100, 50);
    QTest::newRow("up to the last pixel") << QPoint(0, 0) << QPoint(199, 149) << QRect(0, 0, 199, 149);
    // Clipping cuts x from -50..500 to 0..200 and y from -30..40 to 0..40.
    QTest::newRow("reaching outside") << QPoint(-50, -30) << QPoint(500, 40) << QRect(0, 0, 200, 40);
    QTest::newRow("whole 32-bit range") << QPoint(Min, Min) << QPoint(Max, Max) << QRect(0, 0, 200, 150);
    QTest::newRow("wholly left of the picture") << QPoint(-50, 10) << QPoint(-1, 100) << none;
    QTest::newRow("wholly below the picture") << QPoint(10, 150) << QPoint(100, 400) << none;
    QTest::newRow("no width") << QPoint(10, 20) << QPoint(10, 70) << none;
    QTest::newRow("one pixel") << QPoint(199, 149) << QPoint(200, 150) << QRect(199, 149, 1, 1);
}

void TestAnnotationShift::cropRect()
{
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(QRect, expected);
    QCOMPARE(CropRect(a, b, QSize(200, 150)), expected);
    // An empty picture leaves nothing to crop, whatever the corners are.
    QVERIFY(CropRect(a, b, QSize()).isEmpty());
}

QM_TEST_MAIN(TestAnnotationShift)
#include "tst_annotation_shift.moc"
