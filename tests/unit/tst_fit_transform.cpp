/*
 * Table-driven checks of the mapping between a picture and the canvas it is shown on. Fit takes
 * the smaller of the two side ratios as its scale and centres the scaled picture, Map goes from
 * picture to canvas, and ToImage goes back, reporting whether the point hit the picture. Rounding
 * in both directions sends halves to the even neighbour, so the rounding function is tested on its
 * own first. Identity is the case with scale 1 and no margins.
 */
#include "drawing/fit_transform.h"
#include "support/test_main.h"

class TestFitTransform : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundsHalvesToEven_data();
    void roundsHalvesToEven();
    void fitsPictureIntoCanvas_data();
    void fitsPictureIntoCanvas();
    void mapsImagePoints_data();
    void mapsImagePoints();
    void mapsCanvasPointsBack_data();
    void mapsCanvasPointsBack();
    void identityKeepsPicturePixels();
};

void TestFitTransform::roundsHalvesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    QTest::newRow("0.5") << 0.5 << 0.0;
    QTest::newRow("1.5") << 1.5 << 2.0;
    QTest::newRow("2.5") << 2.5 << 2.0;
    // The result may be negative zero, which compares equal to 0.0.
    QTest::newRow("-0.5") << -0.5 << 0.0;
    QTest::newRow("-1.5") << -1.5 << -2.0;
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("below a half") << 2.4999 << 2.0;
    QTest::newRow("above a half") << -2.5001 << -3.0;
    // The value does not fit a 32-bit integer, so rounding by way of int would fail here.
    QTest::newRow("beyond 32 bits") << 10737418235.5 << 10737418236.0;
}

void TestFitTransform::roundsHalvesToEven()
{
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(RoundHalfEven(value), rounded);
}

void TestFitTransform::fitsPictureIntoCanvas_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("shown");
    // The height limits the scale: 1920 × 1000 / 1080 = 1777.8, shown as 1778 columns, leaving
    // (1920 - 1778) / 2 = 71 on the left.
    QTest::newRow("full HD on a shorter canvas")
        << QSize(1920, 1080) << QSize(1920, 1000) << 1000.0 / 1080 << QRect(71, 0, 1778, 1000);
    QTest::newRow("small picture enlarged") << QSize(200, 100) << QSize(1000, 800) << 5.0 << QRect(0, 150, 1000, 500);
    // 5 × 0.5 = 2.5 becomes 2 columns, with a margin of (100 - 2) / 2 = 49. In the next row 3.5
    // becomes 4, with a margin of 48.
    QTest::newRow("half rounds down to even") << QSize(5, 10) << QSize(100, 5) << 0.5 << QRect(49, 0, 2, 5);
    QTest::newRow("half rounds up to even") << QSize(7, 2) << QSize(100, 1) << 0.5 << QRect(48, 0, 4, 1);
    QTest::newRow("same size") << QSize(640, 480) << QSize(640, 480) << 1.0 << QRect(0, 0, 640, 480);
    // An empty side gives scale 0 and a null rectangle, with no division by zero.
    QTest::newRow("empty picture") << QSize(0, 0) << QSize(640, 480) << 0.0 << QRect();
    QTest::newRow("empty canvas") << QSize(640, 480) << QSize(0, 0) << 0.0 << QRect();
}

void TestFitTransform::fitsPictureIntoCanvas()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, canvas);
    QFETCH(double, scale);
    QFETCH(QRect, shown);
    const TFitTransform fit = TFitTransform::Fit(picture, canvas);
    QCOMPARE(fit.Scale, scale);
    QCOMPARE(fit.PictureRect(), shown);
}

void TestFitTransform::mapsImagePoints_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QPoint>("image");
    QTest::addColumn<QPointF>("mapped");
    QTest::newRow("enlarged origin") << QSize(200, 100) << QSize(1000, 800) << QPoint(0, 0) << QPointF(0, 150);
    QTest::newRow("enlarged corner") << QSize(200, 100) << QSize(1000, 800) << QPoint(200, 100) << QPointF(1000, 650);
    // The scale is 0.5 and the top margin 5. The margin is added after rounding: 2.5 becomes 2,
    // then 7, whereas rounding 2.5 + 5 = 7.5 would give 8.
    QTest::newRow("halves to even") << QSize(100, 100) << QSize(50, 60) << QPoint(3, 5) << QPointF(2, 2 + 5);
    QTest::newRow("far outside, no overflow") << QSize(200, 100) << QSize(1000, 800) << QPoint(-2000000000, 2000000000)
                                              << QPointF(-10000000000.0, 10000000150.0);
}

void TestFitTransform::mapsImagePoints()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, canvas);
    QFETCH(QPoint, image);
    QFETCH(QPointF, mapped);
    QCOMPARE(TFitTransform::Fit(picture, canvas).Map(image), mapped);
}

void TestFitTransform::mapsCanvasPointsBack_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QPoint>("image");
    // 200 x 100 on 1000 x 800: s = 5, shown at 0,150 to 1000,650.
    const QSize p(200, 100), c(1000, 800);
    QTest::newRow("first pixel") << p << c << QPoint(0, 150) << true << QPoint(0, 0);
    QTest::newRow("above the picture") << p << c << QPoint(0, 149) << false << QPoint();
    // 999 / 5 = 199.8 rounds to 200, so a hit can return the picture's width or height, one past
    // the last pixel index. Callers that read pixels must allow for that.
    QTest::newRow("last pixel reaches W and H") << p << c << QPoint(999, 649) << true << QPoint(200, 100);
    QTest::newRow("right of the picture") << p << c << QPoint(1000, 300) << false << QPoint();
    QTest::newRow("below the picture") << p << c << QPoint(500, 650) << false << QPoint();
    // 12 / 5 = 2.4 gives 2, and (163 - 150) / 5 = 2.6 gives 3.
    QTest::newRow("nearest") << p << c << QPoint(12, 163) << true << QPoint(2, 3);
    // s = 2 with offsets 10, 0: a canvas pixel between two picture pixels.
    QTest::newRow("half down to even") << QSize(100, 100) << QSize(220, 200) << QPoint(11, 5) << true << QPoint(0, 2);
    QTest::newRow("half up to even") << QSize(100, 100) << QSize(220, 200) << QPoint(13, 7) << true << QPoint(2, 4);
    QTest::newRow("left margin") << QSize(100, 100) << QSize(220, 200) << QPoint(9, 7) << false << QPoint();
    QTest::newRow("empty picture") << QSize() << c << QPoint(0, 0) << false << QPoint();
}

void TestFitTransform::mapsCanvasPointsBack()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, canvas);
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    QFETCH(QPoint, image);
    // The preset value shows that a miss leaves the output argument untouched. The table's image
    // column is ignored in those rows.
    QPoint got(-1, -1);
    QCOMPARE(TFitTransform::Fit(picture, canvas).ToImage(point, got), inside);
    QCOMPARE(got, inside ? image : QPoint(-1, -1));
}

void TestFitTransform::identityKeepsPicturePixels()
{
    const TFitTransform fit = TFitTransform::Identity(QSize(30, 20));
    // Points outside the picture are mapped like others, without clamping.
    QCOMPARE(fit.Map(QPoint(-7, 45)), QPointF(-7, 45));
    QCOMPARE(fit.PictureRect(), QRect(0, 0, 30, 20));
}

QM_TEST_MAIN(TestFitTransform)
#include "tst_fit_transform.moc"
